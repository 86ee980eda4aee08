// A profile put on a device, one setting at a time: what would change (the
// profile against the device's status record), the next setting to send, and
// each answer judged by the record it brought back, as "Carregar" and `zqx
// perfil aplicar` both do. The caller sends Proxima() (ControladorEnlace::
// EnviaAjuste), hands the answer to Resposta, and goes on until Proxima()
// is null; a setting the device did not answer stops the sequence there.
#ifndef ZQX_APLICACAOPERFIL_H
#define ZQX_APLICACAOPERFIL_H

#include <vector>

#include <wx/string.h>

#include "PedidoAjuste.h"

class PerfilAjustes;
class RegistroStatus;

class AplicacaoPerfil {
 public:
  // What became of a setting of the profile.
  enum Estado {
    JA_ESTAVA,     // the device held it already: not sent
    PENDENTE,      // to be sent (after a SEM_RESPOSTA: never sent)
    APLICADO,      // sent, and the record that answered holds it
    NAO_ACEITO,    // sent, and the record holds something else
    SEM_RESPOSTA,  // sent, and the device did not answer: the sequence stopped
  };

  struct Mudanca {
    PedidoAjuste ajuste;
    // The record's text for the setting before ("DESATIVADO", "REDE 1",
    // "100") and after the answer (the same as `antes` until there is one).
    wxString antes;
    wxString depois;
    Estado estado;
  };

  // Every setting of `perfil`, in the table's order, against the device's
  // status record `registro` (AcoesAjuste::Confere: a setting the record
  // holds already is JA_ESTAVA, any other PENDENTE).
  AplicacaoPerfil(const PerfilAjustes& perfil, const RegistroStatus& registro);

  const std::vector<Mudanca>& Mudancas() const { return mudancas; }
  // True when no setting of the profile differs from the device's.
  bool NadaAMudar() const;
  // The next setting to send; null when every one was answered or the
  // sequence stopped. Points into Mudancas(), valid until Resposta.
  const Mudanca* Proxima() const;
  // The device's answer to Proxima(): the status record it brought back, or
  // null when the setting's group failed (no answer), which stops the
  // sequence. Nothing when there is no Proxima().
  void Resposta(const RegistroStatus* registro);
  // True when a setting was sent and not taken (NAO_ACEITO, SEM_RESPOSTA), or
  // never sent after the sequence stopped.
  bool AlgumaRecusa() const;

  // The question before anything is sent: the profile `arquivo` and one line
  // per setting that would change ("SUBTENSÃO EM 120V: 100 → 95"), asking to
  // apply them.
  wxString Confirmacao(const wxString& arquivo) const;
  // The summary at the end: what was applied ("Aplicados:") and what was
  // not ("Não aceitos:", with what the device kept; "Sem resposta:"; "Não
  // enviados:"), each group only when it has a setting.
  wxString Resumo() const;
  // One setting as zqx prints it: the setting, before, after, and what became
  // of it ("SUBTENSÃO EM 120V: 100 → 95: aplicado"); a refused one names the
  // value asked ("... : não aceito (pedido 50)").
  static wxString Linha(const Mudanca& mudanca);
  // "já estava", "não enviado", "aplicado", "não aceito", "sem resposta".
  static wxString TextoEstado(Estado estado);

 private:
  std::vector<Mudanca> mudancas;
  // The setting Proxima() gives; mudancas.size() when there is none.
  size_t atual;
};

#endif
