#include "ComandoFlash.h"

#include <chrono>
#include <memory>
#include <optional>

#include "AcaoHistorico.h"
#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "CatalogoZQX.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "GruposMonitor.h"
#include "Identificacao.h"
#include "Interrupcao.h"
#include "LinhaComandoZqx.h"
#include "Progresso.h"
#include "RegistroStatus.h"
#include "SequenciaAtualizacao.h"
#include "Sessao.h"
#include "comandoups.h"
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

// For --sem-habilitar: whether the device runs its application firmware
// without the bootloader enabled, so that no header would ever come. One
// status query, no resend: a device in its bootloader listens at 19200 baud
// and answers nothing (one time-out, a second); one whose bootloader is
// enabled still answers at 2400 and takes over once the line is at 19200.
bool ForaDoBootloader(Sessao& sessao) {
  unsigned char quadro[CatalogoZQX::TAM_AJUSTE];
  const int n = CatalogoZQX::PacoteConsulta(quadro);
  const std::unique_ptr<GrupoComandoUPS> consulta(GruposMonitor::Registro(quadro, n, 0, true));
  if (sessao.Executa(*consulta) != CMDUPS_PASSOU) return false;
  return !GruposMonitor::RegistroLido(*consulta).BootloaderHabilitado();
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

// What the update ended with, as an exit code, and in `acao` the lines the
// bootloader took and the device's new identity. `grupo` is the last group run.
int Conclui(const S::Passo& passo, const GrupoComandoUPS* grupo, const S& sequencia,
            const Pedido& pedido, std::ostream& saida, std::ostream& erro, AcaoHistorico& acao) {
  acao.confirmado = ConteudoAcao::AtualizacaoConfirmada(sequencia.LinhasConfirmadas(), nullptr);
  switch (passo.acao) {
    case S::ACAO_CONCLUIDA: {
      const RegistroStatus registro = GruposMonitor::RegistroLido(*grupo);
      acao.Depois(AcaoHistorico::Identidade::De(registro));
      acao.confirmado =
          ConteudoAcao::AtualizacaoConfirmada(sequencia.LinhasConfirmadas(), &registro);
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
              std::ostream& saida, std::ostream& erro, bool terminal, AcaoHistorico& acao) {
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
    // A device already in its bootloader is known only by its header.
    if (passo.modelo >= 0 && acao.antes.Vazia()) {
      acao.antes.modelo = passo.modelo;
      acao.antes.hardware = passo.hardware;
    }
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
  return Conclui(passo, grupo.get(), sequencia, pedido, saida, erro, acao);
}

}  // namespace

int ComandoFlash::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                          bool terminal, AcaoHistorico& acao) {
  Bootloader pacote;
  int codigo = CarregaPacote(pedido.argumentos[1], &pacote, erro);
  acao.pedido =
      ConteudoAcao::PedidoAtualizacao(pedido.argumentos[1], &pacote, pedido.semHabilitar);
  if (codigo != SAIDA_OK) return codigo;
  std::unique_ptr<Sessao> sessao = Sessao::Abre(pedido.argumentos[0], erro);
  if (!sessao) return SAIDA_PORTA;
  // The device's model and hardware for the package check, as the window has
  // them from its last record.
  std::optional<RegistroStatus> registro;
  if (!pedido.semHabilitar) {
    codigo = Identificacao::Le(*sessao, erro, acao, &registro);
    if (codigo != SAIDA_OK) return codigo;
  }
  if (pedido.semHabilitar && ForaDoBootloader(*sessao)) {
    const std::string mensagem = "o dispositivo na porta " + pedido.argumentos[0] +
                                 " respondeu a 2400 baud: não está no bootloader. Para gravar "
                                 "habilitando o bootloader: zqx flash " +
                                 pedido.argumentos[0] + " " + pedido.argumentos[1];
    RegistraLinha(wxString::FromUTF8("[ComandoFlash]" + mensagem));
    erro << "zqx: " << mensagem << "\n";
    return SAIDA_DISPOSITIVO;
  }
  S sequencia;
  S::Passo passo = sequencia.Inicia(
      &pacote, pedido.semHabilitar ? S::ENTRADA_CABECALHO : S::ENTRADA_HABILITA,
      registro ? registro->Modelo() : 0, registro ? registro->VersaoHardware() : 0);
  return Transfere(*sessao, sequencia, std::move(passo), pedido, saida, erro, terminal, acao);
}
