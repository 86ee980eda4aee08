// The window's actions as rows of the station's history, in the same form as
// zqx's: the connection with its status read (STATUS), each setting (SET)
// and each firmware update from either button (FLASH). The window says what
// the technician started and hands over every Efeito of the link
// controller; the action ends with the group or the update that concludes
// it (or with the link closed under it) and then waits to be written, which
// the window does after the timer's step (Grava), never inside it.
//
// It also remembers the identity of the device last read on the link, for
// the actions that follow and for the window's history list.
#ifndef ZQX_HISTORICO_ACOESJANELA_H
#define ZQX_HISTORICO_ACOESJANELA_H

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

#include "AcaoHistorico.h"
#include "AcoesAjuste.h"
#include "ControladorEnlace.h"

class Bootloader;
class Historico;

class AcoesJanela {
 public:
  // Writes to `historico` (not owned; must outlive this object).
  explicit AcoesJanela(Historico& historico);

  AcoesJanela(const AcoesJanela&) = delete;
  AcoesJanela& operator=(const AcoesJanela&) = delete;

  // "CONECTA" opened `porta`: a STATUS action that ends with the
  // connection's query. The device last read is forgotten.
  void Conexao(const wxString& porta);
  // The setting `acao` was queued on `porta` with `valor` (as read off its
  // control); the device before is the one last read.
  void Ajuste(const wxString& porta, AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor);
  // An update of the package `caminho` (`pacote`, owned by the caller, may
  // be null when it could not be read; signed by the trusted key `chave`,
  // empty for none) started on `porta`, from the bootloader's header when
  // `semHabilitar`. Call it with the Efeito the start returned still to be
  // observed.
  void Atualizacao(const wxString& porta, const wxString& caminho, const Bootloader* pacote,
                   bool semHabilitar, const std::string& chave);
  // An update of the package `caminho` on `porta` refused before anything was
  // sent (it cannot be read, cannot be sent whole, or its signature does not
  // let it be flashed here), for `motivo`: ended at once as zqx flash ends
  // it, SAIDA_ARQUIVO.
  void AtualizacaoRecusada(const wxString& porta, const wxString& caminho, bool semHabilitar,
                           const wxString& motivo);

  // What the controller `enlace` said in `efeito`: ends the action under
  // way when it concludes it (ok; failed with the sentence the technician
  // saw, a setting the device did not take among them; or interrupted when
  // the link closed), and keeps the identity of a status record read. A
  // calibration ends, as zqx set ends it, with the next measurement poll:
  // ok with the reading when the input reads the voltage asked, failed
  // otherwise or when the poll was not answered.
  void Observa(const ControladorEnlace& enlace, const ControladorEnlace::Efeito& efeito);

  // True when an ended action waits to be written.
  bool Pendente() const { return !prontas.empty(); }
  // Writes the ended actions, in their order (Historico::Registra: never
  // stops, a failure is logged). Returns the sentence to show the
  // technician once when the history could not take one
  // (Historico::TomaAviso); empty otherwise.
  std::string Grava();

  // The serial number of the device last read on the link; empty when none
  // was read (or it reported none).
  std::string Serie() const;

 private:
  // What ends the action under way.
  enum Espera {
    ESPERA_NADA,
    ESPERA_REGISTRO,     // the group of a query or a setting
    ESPERA_ATUALIZACAO,  // the update's end
    ESPERA_CONFIRMACAO,  // the device asked again after the query that ends
                         // the update went unanswered: its answer, the verdict
                         // (ControladorEnlace::ConfirmacaoPendente)
    ESPERA_MEDICAO,      // the poll after a calibration, which confirms it
  };

  // Starts `acao` as the action under way; an action still under way is
  // ended first as interrupted.
  void Inicia(AcaoHistorico acao, Espera espera);
  // Ends the action under way with `codigo` and `mensagem`.
  void Termina(int codigo, const std::string& mensagem);
  // The end of a query's or a setting's group.
  void TerminaRegistro(const ControladorEnlace::Efeito& efeito);
  // The poll after a calibration: its reading confirms the setting or not.
  void TerminaMedicao(const ControladorEnlace::Efeito& efeito);
  // The end of an update.
  void TerminaAtualizacao(const ControladorEnlace& enlace, const ControladorEnlace::Efeito& efeito);

  Historico& historico;
  std::optional<AcaoHistorico> emCurso;
  Espera espera = ESPERA_NADA;
  std::vector<AcaoHistorico> prontas;
  // ESPERA_CONFIRMACAO: the failure the update ended with, which stands
  // unless the device's answer says otherwise.
  std::string falhaAConfirmar;
  // The device as its last status record showed it.
  AcaoHistorico::Identidade dispositivo;
  // The setting last started (Ajuste) and its value, to confirm it by.
  std::pair<AcoesAjuste::Acao, AcoesAjuste::Valor> ajuste{AcoesAjuste::TOTAL_ACOES, {}};
};

#endif
