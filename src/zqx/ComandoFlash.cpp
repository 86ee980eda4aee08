#include "ComandoFlash.h"

#include <chrono>
#include <memory>

#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "CodigoSaida.h"
#include "GruposMonitor.h"
#include "Interrupcao.h"
#include "LinhaComandoZqx.h"
#include "Progresso.h"
#include "RegistroStatus.h"
#include "SequenciaAtualizacao.h"
#include "Sessao.h"
#include "grupocomandoups.h"
#include "log.h"

namespace {

using S = SequenciaAtualizacao;
using Relogio = std::chrono::steady_clock;

// How to start again once the device waits in its bootloader.
std::string Retomada(const Pedido& pedido) {
  return "O dispositivo espera no bootloader. Para gravar de novo (desde a primeira linha): zqx "
         "flash " +
         pedido.argumentos[0] + " " + pedido.argumentos[1] + " --sem-habilitar\n";
}

// The device's model and hardware from its status record, for the package
// check; the window has them from its last record. False when it does not
// answer (the exit code is in `*codigo`).
bool IdentificaDispositivo(Sessao& sessao, int* modelo, int* hardware, int* codigo,
                           std::ostream& erro) {
  const std::unique_ptr<GrupoComandoUPS> consulta(GruposMonitor::Consulta());
  *codigo = sessao.Conclusao(sessao.Executa(*consulta), "à consulta", erro);
  if (*codigo != SAIDA_OK) return false;
  const RegistroStatus registro = GruposMonitor::RegistroLido(*consulta);
  *modelo = registro.Modelo();
  *hardware = registro.VersaoHardware();
  return true;
}

// Loads and checks the package as the window does; SAIDA_OK or SAIDA_ARQUIVO.
int CarregaPacote(const std::string& arquivo, Bootloader* pacote, std::ostream& erro) {
  const wxString caminho = wxString::FromUTF8(arquivo.c_str());
  S::AnunciaCarga();
  const int carga = AtualizacaoFirmware::Carrega(*pacote, caminho);
  if (carga == AtualizacaoFirmware::PACOTE_OK) return SAIDA_OK;
  const wxString mensagem = AtualizacaoFirmware::MensagemRecusa(carga, caminho, *pacote);
  RegistraLinha(mensagem);
  erro << "zqx: " << mensagem.utf8_string() << " Nada foi enviado.\n";
  return SAIDA_ARQUIVO;
}

// What the update ended with, as an exit code. `grupo` is the last group run.
int Conclui(const S::Passo& passo, const GrupoComandoUPS* grupo, const Pedido& pedido,
            std::ostream& saida, std::ostream& erro) {
  switch (passo.acao) {
    case S::ACAO_CONCLUIDA: {
      const RegistroStatus registro = GruposMonitor::RegistroLido(*grupo);
      saida << "Firmware gravado; o dispositivo respondeu: " << registro.TextoVersao().utf8_string()
            << "\n";
      return SAIDA_OK;
    }
    case S::ACAO_INTERROMPIDA:
      erro << "zqx: " << passo.mensagem.utf8_string() << "\n" << Retomada(pedido);
      return SAIDA_INTERROMPIDO;
    default: break;
  }
  erro << "zqx: " << passo.mensagem.utf8_string() << "\n";
  // From the header on, the device is in its bootloader.
  if (passo.etapa >= S::ETAPA_LINHA) erro << Retomada(pedido);
  return SAIDA_DISPOSITIVO;
}

// Runs the sequence's groups from `passo` on, one after another, showing the
// progress after each line; returns the exit code.
int Transfere(Sessao& sessao, S& sequencia, S::Passo passo, const Pedido& pedido,
              std::ostream& saida, std::ostream& erro, bool terminal) {
  const Progresso progresso(sequencia.TotalLinhas(), terminal);
  Relogio::time_point inicio = Relogio::now();
  std::unique_ptr<GrupoComandoUPS> grupo;
  while (passo.acao == S::ACAO_ENFILEIRA) {
    if (!passo.aviso.empty()) erro << passo.aviso.utf8_string() << ".\n";
    grupo = std::move(passo.grupo);
    // Waiting for the header, nothing has reached the bootloader yet: Ctrl-C
    // need not wait up to a minute. Any other group runs to its end.
    const bool cabecalho = passo.etapa == S::ETAPA_CABECALHO;
    if (cabecalho) {
      erro << "Esperando o cabeçalho do bootloader (até "
           << AtualizacaoFirmware::TIMEOUT_CABECALHO * Sessao::PERIODO_MS / 1000 << " s)...\n";
    }
    if (sessao.Executa(*grupo, cabecalho) == Sessao::INTERROMPIDO) {
      sequencia.Abandona();
      erro << "zqx: interrompido (Ctrl-C) antes do cabeçalho do bootloader.\n" << Retomada(pedido);
      return SAIDA_INTERROMPIDO;
    }
    if (Interrupcao::Pedida()) sequencia.Interrompe();
    if (cabecalho) inicio = Relogio::now();
    passo = sequencia.Avanca(*grupo);
    // The next group is a line or, after the end record, the status query:
    // the bootloader has taken one more line.
    const bool fimDasLinhas = passo.etapa == S::ETAPA_CONSULTA;
    if (passo.acao == S::ACAO_ENFILEIRA &&
        (passo.etapa == S::ETAPA_LINHA || passo.etapa == S::ETAPA_ULTIMA_LINHA || fimDasLinhas)) {
      const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
      erro << progresso.Atualiza(sequencia.LinhasConfirmadas(), sequencia.BytesConfirmados(),
                                 segundos, passo.gauge > 0 || fimDasLinhas)
           << std::flush;
    }
  }
  erro << progresso.Fim();
  return Conclui(passo, grupo.get(), pedido, saida, erro);
}

}  // namespace

int ComandoFlash::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                          bool terminal) {
  Bootloader pacote;
  int codigo = CarregaPacote(pedido.argumentos[1], &pacote, erro);
  if (codigo != SAIDA_OK) return codigo;
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  int modelo = 0, hardware = 0;
  if (!pedido.semHabilitar && !IdentificaDispositivo(*sessao, &modelo, &hardware, &codigo, erro)) {
    return codigo;
  }
  S sequencia;
  S::Passo passo = sequencia.Inicia(
      &pacote, pedido.semHabilitar ? S::ENTRADA_CABECALHO : S::ENTRADA_HABILITA, modelo, hardware);
  return Transfere(*sessao, sequencia, std::move(passo), pedido, saida, erro, terminal);
}
