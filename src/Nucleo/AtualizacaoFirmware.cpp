/*
 * Proves a firmware package and builds the command groups that carry it to the device, but sends
 * nothing itself. Both loading functions end in ProvaCarregado, which turns the proof into a
 * result code. The caller queues the start group, then one group for each line; the group of the
 * end record also brings the port back to its normal rate. The functions keep no state between
 * calls: the groups belong to the caller, and so does the line counter that ContaLinha advances.
 */
#include "AtualizacaoFirmware.h"

#include <algorithm>
#include <vector>

#include "Bootloader.h"
#include "BufferResposta.h"
#include "ProtocoloUPS.h"
#include "GrupoComandoUPS.h"
#include "Log.h"
#include "ProvaPacote.h"

namespace {

// A reconnect command carries no frame: its size -1 marks it, and its
// time-out is the new baud rate.
const int TAMANHO_RECONEXAO = -1;

// Its place in the group decides when the rate changes: first in the start group, so that the
// header is read at the new rate, and last in the group of the end record.
void AdicionaReconexao(GrupoComandoUPS* grupo, int velocidade) {
  grupo->AddComando(nullptr, TAMANHO_RECONEXAO, EST_TIMEOUT, velocidade, 0,
                    wxT("Muda Velocidade da Porta"));
}

// The line as the bootloader reads it: one byte per character. The package
// keeps each byte of the image as the character of that code, so every
// character of a package built from an image fits; anything above 0xFF (a
// hand-edited package) goes out as '?', which the bootloader refuses.
std::vector<unsigned char> BytesDaLinha(const wxString& linha) {
  std::vector<unsigned char> bytes;
  bytes.reserve(linha.length());
  for (wxString::const_iterator c = linha.begin(); c != linha.end(); ++c) {
    // The full code is compared before it is narrowed. A plain cast would turn character 0x153
    // into 0x53, an 'S', and so send a wrong character that looks valid.
    const wxUniChar::value_type codigo = (*c).GetValue();
    bytes.push_back(codigo <= 0xFF ? static_cast<unsigned char>(codigo) : '?');
  }
  return bytes;
}

}  // namespace

namespace {

// Carrega's verdict on a package just loaded (`carregado`: the load passed).
int ProvaCarregado(bool carregado, const Bootloader& pacote) {
  // A failed load is settled first, so the proof runs only on a package that was read.
  if (!carregado) return AtualizacaoFirmware::PACOTE_ILEGIVEL;
  switch (ProvaPacote::Prova(pacote).falha) {
    case ProvaPacote::Falha::NENHUMA: return AtualizacaoFirmware::PACOTE_OK;
    case ProvaPacote::Falha::SEM_FIM: return AtualizacaoFirmware::PACOTE_SEM_FIM;
    case ProvaPacote::Falha::DEPOIS_DO_FIM: return AtualizacaoFirmware::PACOTE_DADOS_APOS_FIM;
    // The remaining faults share one code; MensagemRecusa runs the proof again to name the exact
    // one.
    default: return AtualizacaoFirmware::PACOTE_INVALIDO;
  }
}

}  // namespace

int AtualizacaoFirmware::Carrega(Bootloader& pacote, const wxString& caminho) {
  return ProvaCarregado(pacote.Load(caminho), pacote);
}

int AtualizacaoFirmware::CarregaConteudo(Bootloader& pacote, const std::string& conteudo,
                                         const wxString& caminho) {
  return ProvaCarregado(pacote.LoadConteudo(conteudo, caminho), pacote);
}

wxString AtualizacaoFirmware::MensagemRecusa(int resultado, const wxString& caminho,
                                             const Bootloader& pacote) {
  if (resultado == PACOTE_ILEGIVEL) {
    return wxString::Format(wxString::FromUTF8("Não foi possível ler o pacote de firmware %s."),
                            caminho);
  }
  ProvaPacote::Resultado prova = ProvaPacote::Prova(pacote);
  // For this fault the caller's result wins over the second proof, so the sentence agrees with the
  // code already returned.
  if (resultado == PACOTE_SEM_FIM) prova.falha = ProvaPacote::Falha::SEM_FIM;
  return ProvaPacote::RecusaPacote(prova, caminho);
}

bool AtualizacaoFirmware::EhUltimaLinha(const wxString& linha) {
  return Bootloader::EhRegistroFinal(linha);
}

GrupoComandoUPS* AtualizacaoFirmware::NovoGrupoInicio() {
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_DUT, wxT("Bootloader"));
  AdicionaReconexao(grupo, VELOCIDADE_BOOTLOADER);
  // Sends no bytes and only collects what the bootloader sends by itself.
  grupo->AddComando(nullptr, 0, EST_RAWDATA_OK, TIMEOUT_CABECALHO, TAMANHO_CABECALHO,
                    wxT("Cabecalho"));
  return grupo;
}

GrupoComandoUPS* AtualizacaoFirmware::NovoGrupoVolta() {
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_DUT, wxT("Volta"));
  AdicionaReconexao(grupo, VELOCIDADE_APLICACAO);
  return grupo;
}

GrupoComandoUPS* AtualizacaoFirmware::NovoGrupoLinha(const wxString& linha) {
  const std::vector<unsigned char> bytes = BytesDaLinha(linha);
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_DUT, wxT("Linha"));
  grupo->AddComando(bytes.data(), static_cast<int>(bytes.size()), EST_XOFF_OK, TIMEOUT_HANDSHAKE, 0,
                    wxT("Aguarda Xoff"));
  grupo->AddComando(nullptr, 0, EST_XON_OK, TIMEOUT_HANDSHAKE, 0, wxT("Aguarda Xon"));
  // Placed after "Aguarda Xon", so the answer to the last line is still read at the bootloader's
  // rate.
  if (EhUltimaLinha(linha)) AdicionaReconexao(grupo, VELOCIDADE_APLICACAO);
  return grupo;
}

int AtualizacaoFirmware::FaixaGauge(const Bootloader& pacote) {
  // The floor of 1 keeps an empty package from giving the gauge a range of zero.
  return std::max(pacote.QuantasLinhas(), 1);
}

// With `faixa` 40, calls 1 to 31 return -1, call 32 returns 32 and calls 33 to 39 return -1. If
// call 40 is the end record it returns 0 and leaves the count at 1, since the end record itself is
// counted after the reset.
int AtualizacaoFirmware::ContaLinha(int* enviadas, bool ultima, int faixa) {
  int valor = -1;
  if (ultima) {
    *enviadas = 0;
    valor = 0;
  }
  ++*enviadas;
  // A count of 64 with a range of 50 shows 50. Just after a reset the count is 1, so this test
  // does not replace the 0 set above.
  if (*enviadas % PASSO_GAUGE == 0) valor = std::min(*enviadas, faixa);
  return valor;
}

const RespostaUPS* AtualizacaoFirmware::Cabecalho(const GrupoComandoUPS& inicio) {
  // The reply is found by the command's position, so CMD_CABECALHO must follow the order in which
  // NovoGrupoInicio adds its commands.
  return inicio.PegaResposta(CMD_CABECALHO);
}

int AtualizacaoFirmware::ModeloCabecalho(const RespostaUPS* cabecalho) {
  return BufferResposta(cabecalho)[POSICAO_MODELO];
}

int AtualizacaoFirmware::HardwareCabecalho(const RespostaUPS* cabecalho) {
  return BufferResposta(cabecalho)[POSICAO_HARDWARE];
}

void AtualizacaoFirmware::RegistraCabecalho(Log* log, const RespostaUPS* cabecalho) {
  const BufferResposta bytes(cabecalho);
  Registra(log, '\r');
  for (int i = 0; i < BYTES_CABECALHO_LOG; ++i) Registra(log, ' ', static_cast<int>(bytes[i]));
}
