#include "ComandoFlash.h"

#include <chrono>
#include <memory>
#include <optional>

#include "AcaoHistorico.h"
#include "AtualizacaoFirmware.h"
#include "AvisosJanela.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "GruposMonitor.h"
#include "Identificacao.h"
#include "Interrupcao.h"
#include "LinhaComandoZqx.h"
#include "Progresso.h"
#include "Sessao.h"
#include "GrupoComandoUPS.h"
#include "Log.h"

namespace {

using S = SequenciaAtualizacao;
using Relogio = std::chrono::steady_clock;

// How to start again once the device waits in its bootloader.
std::string Retomada(const Pedido& pedido) {
  return "O dispositivo espera no bootloader. Para gravar de novo (desde a primeira linha): zqx "
         "flash " +
         pedido.argumentos[0] + " " + pedido.argumentos[1] + " --sem-habilitar\n";
}

// The device's status record, when it answers one status query at 2400 baud
// (no resend): a device in its bootloader listens at 19200 baud and answers
// nothing (one time-out, a second). A device whose application runs answers,
// and its flags say whether its bootloader is enabled.
std::optional<RegistroStatus> Responde(Sessao& sessao) {
  sessao.Enlace().Executa(std::unique_ptr<GrupoComandoUPS>(GruposMonitor::ConsultaUnica()));
  const std::optional<Sessao::Efeito> consulta = sessao.Espera();
  if (!consulta || !consulta->passou) return std::nullopt;
  return GruposMonitor::RegistroLido(*consulta->grupo);
}

// For --sem-habilitar: whether the device runs its application firmware
// without the bootloader enabled, so that no header would ever come (one
// whose bootloader is enabled still answers at 2400 and takes over once the
// line is at 19200).
bool ForaDoBootloader(Sessao& sessao) {
  const std::optional<RegistroStatus> registro = Responde(sessao);
  return registro && !registro->BootloaderHabilitado();
}

// How to flash again after an update that failed at `fim`, read off the
// device where it can be: a device that answers at 2400 baud left its
// bootloader (a restart mid-update, the old firmware back) and is flashed
// from the enable request; one that does not waits in its bootloader.
std::string Conselho(Sessao& sessao, const Sessao::Efeito& fim, const Pedido& pedido) {
  const S::Etapa etapa = fim.etapaFinal;
  const std::string refaz = "zqx flash " + pedido.argumentos[0] + " " + pedido.argumentos[1];
  if (sessao.Enlace().PortaPerdida()) {
    return S::NoBootloader(etapa) ? "Se o dispositivo ficou no bootloader, quando a porta voltar: " +
                                        refaz + " --sem-habilitar\n"
                                  : std::string();
  }
  // The bootloader announced another device before any line: it waits there
  // for a package of its own.
  if (etapa == S::ETAPA_CABECALHO && fim.passou) {
    return "O dispositivo espera no bootloader, que é do modelo " +
           std::to_string(sessao.Enlace().Modelo()) + ", hardware " +
           std::to_string(sessao.Enlace().VersaoHardware()) +
           ": grave nele um pacote desse modelo (zqx flash " + pedido.argumentos[0] +
           " PACOTE --sem-habilitar).\n";
  }
  if (!S::NoBootloader(etapa) && etapa != S::ETAPA_CONSULTA) return std::string();
  std::optional<RegistroStatus> registro = fim.registro;
  // Not asked yet (Conclui asks once the query after the last line went
  // unanswered, and its answer is then `fim`).
  if (!registro && fim.aparelho == ControladorEnlace::APARELHO_A_SONDAR) {
    // Asked as the window asks it: at 2400 baud again, one query.
    sessao.Enlace().SondaAparelho();
    const std::optional<Sessao::Efeito> sonda = sessao.Espera();
    if (sonda && sonda->aparelho == ControladorEnlace::APARELHO_NO_FIRMWARE) registro = sonda->registro;
  }
  if (!registro) return Retomada(pedido);
  return "O dispositivo saiu do bootloader e responde com o firmware " +
         std::to_string(registro->VersaoFirmware()) + ". Para gravar de novo: " + refaz + "\n";
}

// Loads and checks the package as the window does; SAIDA_OK or SAIDA_ARQUIVO.
int CarregaPacote(Sessao& sessao, const std::string& arquivo, std::ostream& erro) {
  S::AnunciaCarga();
  wxString recusa;
  if (sessao.Enlace().CarregaPacote(wxString::FromUTF8(arquivo.c_str()), &recusa) ==
      AtualizacaoFirmware::PACOTE_OK) {
    erro << sessao.Enlace().AssinaturaPacote()->Mensagem().utf8_string() << "\n";
    return SAIDA_OK;
  }
  erro << "zqx: " << recusa.utf8_string() << " Nada foi enviado.\n";
  return SAIDA_ARQUIVO;
}

// What the update ended with (`ultimo`), as an exit code, and in `acao` the
// lines the bootloader took and the device's new identity. The verdict is
// the sequence's: done only when the device came back with the package's
// firmware. A device silent to the query after the last line is asked
// again, as the window asks it: its answer is then the verdict.
int Conclui(Sessao& sessao, const Sessao::Efeito& ultimo, const Pedido& pedido,
            std::ostream& saida, std::ostream& erro, AcaoHistorico& acao) {
  std::optional<Sessao::Efeito> depois;
  if (sessao.Enlace().ConfirmacaoPendente()) {
    sessao.Enlace().SondaAparelho();
    depois = sessao.Espera();
  }
  const bool comAtraso = depois && depois->fimAtualizacao;
  const Sessao::Efeito& fim = comAtraso ? *depois : ultimo;
  const S& sequencia = sessao.Enlace().Atualizacao();
  acao.confirmado = ConteudoAcao::AtualizacaoConfirmada(sequencia.LinhasConfirmadas(), nullptr);
  // The device answered after the last line, whatever firmware it runs.
  if (fim.registro) acao.Depois(AcaoHistorico::Identidade::De(*fim.registro));
  switch (fim.fimAtualizacao.value_or(S::ACAO_FALHOU)) {
    case S::ACAO_CONCLUIDA:
      acao.confirmado =
          ConteudoAcao::AtualizacaoConfirmada(sequencia.LinhasConfirmadas(), &*fim.registro);
      saida << "Firmware gravado; o dispositivo respondeu: "
            << fim.registro->TextoVersao().utf8_string()
            << (comAtraso ? " " + AvisosJanela::ConfirmadaComAtraso().utf8_string() : std::string())
            << "\n";
      return SAIDA_OK;
    case S::ACAO_INTERROMPIDA:
      erro << "zqx: " << fim.mensagem.utf8_string() << "\n" << Retomada(pedido);
      return SAIDA_INTERROMPIDO;
    default: break;
  }
  erro << "zqx: " << fim.mensagem.utf8_string() << "\n" << Conselho(sessao, fim, pedido);
  return sessao.Enlace().PortaPerdida() ? SAIDA_PORTA : SAIDA_DISPOSITIVO;
}

// Runs the update's groups from `efeito`, the answer to its start, one after
// another, showing the progress after each line; returns the exit code.
int Transfere(Sessao& sessao, Sessao::Efeito efeito, const Pedido& pedido, std::ostream& saida,
              std::ostream& erro, bool terminal, AcaoHistorico& acao) {
  ControladorEnlace& enlace = sessao.Enlace();
  const Progresso progresso(enlace.Atualizacao().TotalLinhas(), terminal);
  Relogio::time_point inicio = Relogio::now();
  while (enlace.AtualizandoFirmware()) {
    // A factory line cannot press OK: the text is shown and the update goes on.
    if (!efeito.confirma.empty()) {
      erro << efeito.confirma.utf8_string() << ".\n";
      enlace.Confirma();
    }
    // Waiting for the header, nothing has reached the bootloader yet: Ctrl-C
    // need not wait up to a minute. Any other group runs to its end.
    const bool cabecalho = enlace.Atualizacao().EtapaAtual() == S::ETAPA_CABECALHO;
    if (cabecalho) {
      erro << "Esperando o cabeçalho do bootloader (até "
           << AtualizacaoFirmware::TIMEOUT_CABECALHO * Sessao::PERIODO_MS / 1000 << " s)...\n";
    }
    std::optional<Sessao::Efeito> passo = sessao.Espera(cabecalho);
    if (!passo) {
      erro << "zqx: interrompido (" << Interrupcao::Motivo()
           << ") antes do cabeçalho do bootloader.\n"
           << Retomada(pedido);
      return SAIDA_INTERROMPIDO;
    }
    efeito = std::move(*passo);
    if (cabecalho) inicio = Relogio::now();
    // A device already in its bootloader is known only by its header.
    if (acao.antes.Vazia() && enlace.Modelo() != 0) {
      acao.antes.modelo = enlace.Modelo();
      acao.antes.hardware = enlace.VersaoHardware();
    }
    if (efeito.transferiu) {
      const int linhas = enlace.Atualizacao().LinhasConfirmadas();
      const double segundos = std::chrono::duration<double>(Relogio::now() - inicio).count();
      erro << progresso.Atualiza(linhas, enlace.Atualizacao().BytesConfirmados(), segundos,
                                 progresso.Marco(linhas))
           << std::flush;
    }
  }
  erro << progresso.Fim();
  return Conclui(sessao, efeito, pedido, saida, erro, acao);
}

}  // namespace

int ComandoFlash::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                          bool terminal, AcaoHistorico& acao) {
  Sessao sessao(pedido.argumentos[0]);
  int codigo = CarregaPacote(sessao, pedido.argumentos[1], erro);
  const VerificacaoAssinatura* assinatura = sessao.Enlace().AssinaturaPacote();
  acao.pedido = ConteudoAcao::PedidoAtualizacao(
      pedido.argumentos[1], sessao.Enlace().Pacote(), pedido.semHabilitar,
      assinatura ? assinatura->ChaveConfirmada() : std::string());
  if (codigo != SAIDA_OK) return codigo;
  if (!sessao.Abre(erro)) return SAIDA_PORTA;
  const wxString recusa = sessao.Enlace().RecusaGravacao();
  if (!recusa.empty()) {
    RegistraLinha("[ComandoFlash]", recusa);
    erro << "zqx: " << recusa.utf8_string() << "\n";
    return SAIDA_USO;
  }
  // The device's model and hardware for the package check, as the window has
  // them from its last record.
  if (!pedido.semHabilitar) {
    std::optional<RegistroStatus> registro;
    codigo = Identificacao::Le(sessao, erro, acao, &registro);
    if (codigo != SAIDA_OK) return codigo;
  }
  if (pedido.semHabilitar && ForaDoBootloader(sessao)) {
    const std::string mensagem = "o dispositivo na porta " + pedido.argumentos[0] +
                                 " respondeu a 2400 baud: não está no bootloader. Para gravar "
                                 "habilitando o bootloader: zqx flash " +
                                 pedido.argumentos[0] + " " + pedido.argumentos[1];
    RegistraLinha(wxString::FromUTF8("[ComandoFlash]" + mensagem));
    erro << "zqx: " << mensagem << "\n";
    return SAIDA_DISPOSITIVO;
  }
  Sessao::Efeito inicio = sessao.Enlace().IniciaAtualizacao(
      pedido.semHabilitar ? S::ENTRADA_CABECALHO : S::ENTRADA_HABILITA);
  return Transfere(sessao, std::move(inicio), pedido, saida, erro, terminal, acao);
}
