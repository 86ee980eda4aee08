/*
 * Works out which settings of a profile a device still lacks and tracks them as they are sent one
 * by one. The constructor judges each setting against the record and leaves `atual` on the first
 * PENDENTE one; the caller then alternates Proxima and Resposta, and each answer sets that entry's
 * state and moves `atual` on. The texts are built from the same entries, so Confirmacao belongs
 * before the first answer and Resumo after the last.
 */
#include "AplicacaoPerfil.h"

#include <algorithm>

#include "PerfilAjustes.h"
#include "RegistroStatus.h"

namespace {

using A = AplicacaoPerfil;

wxString U(const char* texto) { return wxString::FromUTF8(texto); }

// The first setting at or after `inicio` that is still to be sent.
size_t Pendente(const std::vector<A::Mudanca>& mudancas, size_t inicio) {
  while (inicio < mudancas.size() && mudancas[inicio].estado != A::PENDENTE) ++inicio;
  return inicio;
}

// "TÍTULO: antes → novo", the value the profile asks for as zqx names it.
wxString Troca(const A::Mudanca& m) {
  return m.ajuste.Rotulo() + ": " + m.antes + U(" → ") + m.ajuste.TextoPedido();
}

}  // namespace

AplicacaoPerfil::AplicacaoPerfil(const PerfilAjustes& perfil, const RegistroStatus& registro) {
  for (const PedidoAjuste& ajuste : perfil.Ajustes()) {
    wxString mantido;
    const bool tem = ajuste.Confere(registro, &mantido);
    // `depois` starts equal to `antes`, so an entry that never gets an answer still has a text to
    // print.
    mudancas.push_back({ajuste, mantido, mantido, tem ? JA_ESTAVA : PENDENTE});
  }
  atual = Pendente(mudancas, 0);
}

bool AplicacaoPerfil::NadaAMudar() const {
  return std::all_of(mudancas.begin(), mudancas.end(),
                     [](const Mudanca& m) { return m.estado == JA_ESTAVA; });
}

const AplicacaoPerfil::Mudanca* AplicacaoPerfil::Proxima() const {
  return atual < mudancas.size() ? &mudancas[atual] : nullptr;
}

void AplicacaoPerfil::Resposta(const RegistroStatus* registro) {
  if (atual >= mudancas.size()) return;
  Mudanca& m = mudancas[atual];
  if (registro == nullptr) {
    m.estado = SEM_RESPOSTA;
    // With five settings and no answer to index 2, entries 3 and 4 stay PENDENTE, which Resumo
    // lists under "Não enviados:".
    atual = mudancas.size();
    return;
  }
  // `depois` is filled by the same call that judges the answer, so a refused setting can show what
  // the device kept.
  m.estado = m.ajuste.Confere(*registro, &m.depois) ? APLICADO : NAO_ACEITO;
  atual = Pendente(mudancas, atual + 1);
}

bool AplicacaoPerfil::AlgumaRecusa() const {
  return std::any_of(mudancas.begin(), mudancas.end(), [](const Mudanca& m) {
    // PENDENTE counts too, so the result speaks for the whole profile only once Proxima is null.
    return m.estado != JA_ESTAVA && m.estado != APLICADO;
  });
}

wxString AplicacaoPerfil::Confirmacao(const wxString& arquivo) const {
  wxString texto = U("O perfil ") + arquivo +
                   U(" muda estes ajustes do aparelho conectado (ajuste: agora → novo):\n\n");
  for (const Mudanca& m : mudancas) {
    if (m.estado == PENDENTE) texto += Troca(m) + "\n";
  }
  return texto + U("\nAplicar, um de cada vez?");
}

wxString AplicacaoPerfil::Resumo() const {
  const struct {
    Estado estado;
    const char* titulo;
  } grupos[] = {{APLICADO, "Aplicados:"},
                {NAO_ACEITO, "Não aceitos:"},
                {SEM_RESPOSTA, "Sem resposta:"},
                {PENDENTE, "Não enviados:"}};
  wxString texto;
  for (const auto& g : grupos) {
    wxString linhas;
    for (const Mudanca& m : mudancas) {
      if (m.estado != g.estado) continue;
      // An applied setting shows the value read back from the device; the other groups show the
      // change that was asked for.
      linhas += "  " + (g.estado == APLICADO ? m.ajuste.Rotulo() + ": " + m.depois : Troca(m));
      if (g.estado == NAO_ACEITO) linhas += U(" (mantém ") + m.depois + ")";
      linhas += "\n";
    }
    if (!linhas.empty()) texto += (texto.empty() ? "" : "\n") + U(g.titulo) + "\n" + linhas;
  }
  return texto;
}

wxString AplicacaoPerfil::Linha(const Mudanca& m) {
  wxString texto = m.ajuste.Rotulo() + ": " + m.antes + U(" → ") + m.depois + ": " +
                   TextoEstado(m.estado);
  // The arrow above ends in what the device holds, so the refused value has to be named
  // separately.
  if (m.estado == NAO_ACEITO) texto += " (pedido " + m.ajuste.TextoPedido() + ")";
  return texto;
}

wxString AplicacaoPerfil::TextoEstado(Estado estado) {
  switch (estado) {
    case JA_ESTAVA: return U("já estava");
    case PENDENTE: return U("não enviado");
    case APLICADO: return U("aplicado");
    case NAO_ACEITO: return U("não aceito");
    case SEM_RESPOSTA: return U("sem resposta");
  }
  return wxString();
}
