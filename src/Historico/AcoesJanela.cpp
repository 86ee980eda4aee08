/*
 * Turns what the window does on its link into history records. Conexao, Ajuste and Atualizacao
 * open an action through Inicia; Observa then takes each effect of the link and, according to
 * espera, keeps waiting, moves to another wait or closes the action through one of the Termina
 * methods. Closed actions queue in prontas until Grava hands them to the history. One action at
 * most is open at a time, and dispositivo carries the last identity read from one action to the
 * next.
 */
#include "AcoesJanela.h"

#include <utility>

#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "Historico.h"
#include "PedidoAjuste.h"
#include "RelatorioStatus.h"

namespace {

using S = SequenciaAtualizacao;

std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

}  // namespace

AcoesJanela::AcoesJanela(Historico& h) : historico(h) {}

void AcoesJanela::Conexao(const wxString& porta) {
  // Forgets the previous device, so that a connection that fails is not recorded under its
  // identity. The action's own antes is filled in by TerminaRegistro once a record arrives.
  dispositivo = AcaoHistorico::Identidade();
  AcaoHistorico acao(AcaoHistorico::STATUS, Utf8(porta));
  acao.pedido = ConteudoAcao::PedidoStatus(false);
  Inicia(std::move(acao), ESPERA_REGISTRO);
}

void AcoesJanela::Ajuste(const wxString& porta, AcoesAjuste::Acao qual,
                         const AcoesAjuste::Valor& valor) {
  AcaoHistorico acao(AcaoHistorico::SET, Utf8(porta));
  acao.Antes(dispositivo);
  acao.pedido = ConteudoAcao::PedidoAjuste(AcoesAjuste::Da(qual), valor);
  Inicia(std::move(acao), ESPERA_REGISTRO);
  // Kept because the answer comes in a later effect: TerminaRegistro and TerminaMedicao need the
  // setting and the value asked for to check it and to word a refusal.
  ajuste = {qual, valor};
}

void AcoesJanela::Atualizacao(const wxString& porta, const wxString& caminho,
                              const Bootloader* pacote, bool semHabilitar,
                              const std::string& chave) {
  AcaoHistorico acao(AcaoHistorico::FLASH, Utf8(porta));
  acao.Antes(dispositivo);
  acao.pedido = ConteudoAcao::PedidoAtualizacao(Utf8(caminho), pacote, semHabilitar, chave);
  Inicia(std::move(acao), ESPERA_ATUALIZACAO);
}

void AcoesJanela::AtualizacaoRecusada(const wxString& porta, const wxString& caminho,
                                      bool semHabilitar, const wxString& motivo) {
  // Opens the action as a normal update would, with no package and an empty key, so the request is
  // on record, then closes it at once with the reason.
  Atualizacao(porta, caminho, nullptr, semHabilitar, std::string());
  Termina(SAIDA_ARQUIVO, Utf8(motivo));
}

void AcoesJanela::Inicia(AcaoHistorico acao, Espera qual) {
  // Has to come before the assignments below: Termina empties emCurso and resets espera, which
  // would wipe out the new action.
  if (emCurso) Termina(SAIDA_INTERROMPIDO, "substituída por outra ação");
  emCurso = std::move(acao);
  espera = qual;
}

// Inicia sets emCurso and espera together and Termina clears both, so in every wait other than
// ESPERA_NADA there is an action to work on.
void AcoesJanela::Observa(const ControladorEnlace& enlace, const ControladorEnlace::Efeito& efeito) {
  // Done first, even with no action open: the Termina methods below pass dispositivo to Antes or
  // Depois and must see the new reading.
  if (efeito.registro) dispositivo = AcaoHistorico::Identidade::De(*efeito.registro);
  switch (espera) {
    case ESPERA_NADA: return;
    case ESPERA_REGISTRO:
      if (efeito.terminou) {
        TerminaRegistro(efeito);
        return;
      }
      break;
    case ESPERA_MEDICAO:
      // An effect that ended well but brought no measurements does not settle the setting, so the
      // wait goes on; a failure, or measurements, settles it.
      if (efeito.terminou && (efeito.medicoes || !efeito.passou)) {
        TerminaMedicao(efeito);
        return;
      }
      break;
    case ESPERA_ATUALIZACAO:
      if (!enlace.AtualizandoFirmware() && enlace.ConfirmacaoPendente()) {
        espera = ESPERA_CONFIRMACAO;
        // The message is saved because the effect that finally closes the update may carry none;
        // TerminaAtualizacao falls back on this one.
        falhaAConfirmar = Utf8(efeito.mensagem);
        return;
      }
      if (!enlace.AtualizandoFirmware()) {
        TerminaAtualizacao(enlace, efeito);
        return;
      }
      // A device already in its bootloader is known only by its header.
      if (emCurso->antes.Vazia() && enlace.Modelo() != 0) {
        emCurso->antes.modelo = enlace.Modelo();
        emCurso->antes.hardware = enlace.VersaoHardware();
      }
      break;
    case ESPERA_CONFIRMACAO:
      // The link dropped the question (the port lost, closed): the failure
      // stands.
      if (efeito.fimAtualizacao || !enlace.ConfirmacaoPendente()) {
        TerminaAtualizacao(enlace, efeito);
        return;
      }
      break;
  }
  // Reached only by actions still waiting. The branches that close one return earlier, since a
  // second Termina would find emCurso empty.
  if (!enlace.Conectado()) Termina(SAIDA_INTERROMPIDO, "desconectado antes do fim");
}

void AcoesJanela::TerminaRegistro(const ControladorEnlace::Efeito& efeito) {
  // A SET that failed is caught before the general test, which would give it the window's warning
  // instead.
  if (!efeito.passou && emCurso->comando == AcaoHistorico::SET) {
    // In zqx's sentence: the row reads the same from either program.
    Termina(SAIDA_DISPOSITIVO,
            Utf8(PedidoAjuste::SemResposta(AcoesAjuste::Da(ajuste.first), ajuste.second)));
    return;
  }
  if (!efeito.passou || !efeito.registro) {
    // The warning the window shows for it, when there is one.
    Termina(SAIDA_DISPOSITIVO, efeito.aviso.empty() ? "o dispositivo não respondeu"
                                                    : Utf8(efeito.aviso));
    return;
  }
  if (emCurso->comando == AcaoHistorico::STATUS) {
    // A connection has no earlier reading, so the record just received becomes antes and depois
    // stays unset.
    emCurso->Antes(dispositivo);
    emCurso->confirmado =
        RelatorioStatus(*efeito.registro, efeito.registro->TextoModelo()).Objeto();
  } else {
    emCurso->Depois(dispositivo);
    // What the device holds, confirmed as zqx set confirms it and by the
    // rule the window's warning follows (AcoesAjuste::Confere); a value not
    // taken in zqx's sentence, so that the row reads the same from either.
    const AcoesAjuste::Linha& linha = AcoesAjuste::Da(ajuste.first);
    wxString mantido;
    // Three ways to confirm a setting: by the record, by a later measurement, or, for the rest, by
    // the absence of a warning. In the last case confirmado stays null.
    if (linha.conferencia == AcoesAjuste::PELO_REGISTRO) {
      if (!AcoesAjuste::Confere(linha, ajuste.second, *efeito.registro, &mantido)) {
        Termina(SAIDA_DISPOSITIVO,
                Utf8(PedidoAjuste::NaoAceito(linha, ajuste.second,
                                             wxString::FromUTF8("mantém ") + mantido)));
        return;
      }
      emCurso->confirmado = ConteudoAcao::AjusteConfirmado(Utf8(mantido));
    } else if (linha.conferencia == AcoesAjuste::PELA_MEDICAO) {
      // Taken only once the input reads it: nothing is recorded as done before.
      espera = ESPERA_MEDICAO;
      // Returns without Termina, so the action stays open and its duration includes the wait for
      // the measurement.
      return;
    } else if (!efeito.aviso.empty()) {
      Termina(SAIDA_DISPOSITIVO, Utf8(efeito.aviso));
      return;
    }
  }
  Termina(SAIDA_OK, std::string());
}

// Observa calls this on measurements or on a failure, so missing measurements here mean that the
// reading failed. Otherwise the value read, lido, goes into the refusal or into confirmado.
void AcoesJanela::TerminaMedicao(const ControladorEnlace::Efeito& efeito) {
  if (!efeito.medicoes) {
    Termina(SAIDA_DISPOSITIVO,
            PedidoAjuste::SemRespostaNaPorta(emCurso->porta, PedidoAjuste::LEITURA_MEDICOES));
    return;
  }
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(ajuste.first);
  wxString lido;
  if (!PedidoAjuste::Confere(linha, ajuste.second, *efeito.medicoes, &lido)) {
    Termina(SAIDA_DISPOSITIVO, Utf8(PedidoAjuste::NaoAceito(linha, ajuste.second,
                                                            wxString::FromUTF8("a entrada lê ") +
                                                                lido)));
    return;
  }
  emCurso->confirmado = ConteudoAcao::AjusteConfirmado(Utf8(lido));
  Termina(SAIDA_OK, std::string());
}

void AcoesJanela::TerminaAtualizacao(const ControladorEnlace& enlace,
                                     const ControladorEnlace::Efeito& efeito) {
  const int linhas = enlace.Atualizacao().LinhasConfirmadas();
  // Finishing the lines is not enough: without a status record from the device the update is
  // recorded as a failure.
  if (efeito.fimAtualizacao == S::ACAO_CONCLUIDA && efeito.registro) {
    emCurso->Depois(dispositivo);
    emCurso->confirmado = ConteudoAcao::AtualizacaoConfirmada(linhas, &*efeito.registro);
    Termina(SAIDA_OK, std::string());
    return;
  }
  // The count of confirmed lines is kept on failure too, showing how far the update got; the null
  // stands for no accepted record.
  emCurso->confirmado = ConteudoAcao::AtualizacaoConfirmada(linhas, nullptr);
  // The device answered after the last line, with other firmware than the package's.
  if (efeito.registro) emCurso->Depois(dispositivo);
  const bool interrompida = efeito.fimAtualizacao == S::ACAO_INTERROMPIDA || !enlace.Conectado();
  // The first cause that holds decides the code: interruption or a closed link, then a lost port,
  // then the device. The text is chosen likewise: this effect's message, the one saved before the
  // confirmation, then a fixed sentence.
  Termina(interrompida           ? SAIDA_INTERROMPIDO
          : enlace.PortaPerdida() ? SAIDA_PORTA
                                  : SAIDA_DISPOSITIVO,
          !efeito.mensagem.empty()  ? Utf8(efeito.mensagem)
          : !falhaAConfirmar.empty() ? falhaAConfirmar
                                     : "atualização abandonada");
}

// Needs an open action. Clearing falhaAConfirmar keeps this failure's text from turning up in a
// later update.
void AcoesJanela::Termina(int codigo, const std::string& mensagem) {
  emCurso->Conclui(codigo, mensagem);
  prontas.push_back(std::move(*emCurso));
  emCurso.reset();
  espera = ESPERA_NADA;
  falhaAConfirmar.clear();
}

std::string AcoesJanela::Grava() {
  // Actions are registered in the order they ended, which is therefore the order of the sequencia
  // numbers Registra gives them.
  for (AcaoHistorico& acao : prontas) historico.Registra(acao);
  prontas.clear();
  return historico.TomaAviso();
}

// Empty until a record has been read, and again from the start of each new connection.
std::string AcoesJanela::Serie() const { return dispositivo.serie.value_or(std::string()); }
