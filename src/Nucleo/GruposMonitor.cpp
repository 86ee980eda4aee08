/*
 * Builds command groups on the heap and reads their replies back by command position. Ajuste and
 * both queries end in Registro, which adds the frame first and the pause second, so RegistroLido
 * can take reply 0 of any of them. Medicao and MedicoesLidas are paired in the same way through
 * the order of the CMD_ values.
 */
#include "GruposMonitor.h"

#include "BufferResposta.h"
#include "CatalogoZQX.h"
#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"

namespace {
// The poll's requests, in the order of their replies.
enum { CMD_ENTRADA, CMD_SAIDA, CMD_ALARME, TOTAL_REGISTROS_SEC };
// The command whose reply is the device status record.
const int CMD_REGISTRO = 0;
}  // namespace

GrupoComandoUPS* GruposMonitor::Registro(const unsigned char* pacote, int tamanho, int retries,
                                         bool pausa) {
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_JIGA_CARGA, wxEmptyString);
  grupo->AddComando(pacote, tamanho, EST_ZQXRESP_OK, CatalogoZQX::TIMEOUT_COMANDO, retries,
                    wxEmptyString);
  if (pausa) {
    unsigned char byte[CatalogoZQX::TAM_PAUSA];
    const int n = CatalogoZQX::PacotePausa(byte);
    // The pause expects EST_TIMEOUT where the frame before it expects EST_ZQXRESP_OK: silence is
    // the awaited outcome here.
    grupo->AddComando(byte, n, EST_TIMEOUT, CatalogoZQX::TIMEOUT_PAUSA, retries, wxEmptyString);
  }
  return grupo;
}

GrupoComandoUPS* GruposMonitor::Ajuste(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor) {
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(acao);
  // An empty refusal means the value is accepted. This test and the zero length below both return
  // before Registro allocates, so a null result leaves the caller nothing to delete.
  if (!AcoesAjuste::Recusa(linha, valor).empty()) return nullptr;
  unsigned char pacote[AcoesAjuste::TAM_MAXIMO];
  const int tamanho = linha.monta(pacote, valor);
  if (tamanho == 0) return nullptr;
  return Registro(pacote, tamanho, linha.retries, linha.pausa);
}

namespace {
GrupoComandoUPS* ConsultaCom(int retries) {
  unsigned char pacote[CatalogoZQX::TAM_AJUSTE];
  const int n = CatalogoZQX::PacoteConsulta(pacote);
  return GruposMonitor::Registro(pacote, n, retries, true);
}
}  // namespace

GrupoComandoUPS* GruposMonitor::Consulta() { return ConsultaCom(RETRIES_CONSULTA); }

GrupoComandoUPS* GruposMonitor::ConsultaUnica() { return ConsultaCom(0); }

GrupoComandoUPS* GruposMonitor::Medicao() {
  // The order must match CMD_ENTRADA, CMD_SAIDA, CMD_ALARME, since MedicoesLidas picks replies by
  // those indexes. TOTAL_REGISTROS_SEC fixes the size: a fourth name without its own enumerator
  // does not compile.
  static const char* const registros[TOTAL_REGISTROS_SEC] = {"ST2", "ST3", "ST5"};
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_JIGA_CARGA, wxEmptyString);
  for (const char* nome : registros) {
    unsigned char pacote[9];  // 8 bytes and the builder's NUL
    const int n = ProtocoloUPS::PacoteGetSEC(pacote, reinterpret_cast<const unsigned char*>(nome));
    grupo->AddComando(pacote, n, EST_SECDATA_OK, CatalogoZQX::TIMEOUT_COMANDO, RETRIES_MEDICAO,
                      wxEmptyString);
  }
  return grupo;
}

RegistroStatus GruposMonitor::RegistroLido(const GrupoComandoUPS& grupo) {
  return RegistroStatus(BufferResposta(grupo.PegaResposta(CMD_REGISTRO)));
}

Medicoes GruposMonitor::MedicoesLidas(const GrupoComandoUPS& grupo) {
  return Medicoes::DasRespostas(grupo.PegaResposta(CMD_ENTRADA), grupo.PegaResposta(CMD_SAIDA),
                                grupo.PegaResposta(CMD_ALARME));
}
