/*
 * Merges the ports a detector reports with names kept for the session. Lista is the only method
 * that runs the detector; it stores the records in `detectadas`, and Descricao, Registro and Dica
 * answer from them through Procura, so they find no record before the first Lista. Fixa and
 * AcrescentaRede add to `fixas`, whose names appear from the next Lista on.
 */
#include "PortasDisponiveis.h"

#include <algorithm>

#include "AvisosJanela.h"
#include "PortaRede.h"

// The default detector captures `this`, so it is tied to this object's address; a copied detector
// would go on listing through the original's `maquina`.
PortasDisponiveis::PortasDisponiveis() : detector([this] { return maquina.Lista(); }) {}

void PortasDisponiveis::UsaDetector(Detector d) { detector = std::move(d); }

void PortasDisponiveis::Fixa(const wxArrayString& nomes) {
  for (const wxString& nome : nomes) {
    if (fixas.Index(nome) == wxNOT_FOUND) fixas.Add(nome);
  }
}

wxString PortasDisponiveis::AcrescentaRede(const wxString& entrada, wxString* recusa) {
  wxString nome = entrada;
  nome.Trim(true).Trim(false);
  PortaRede::Endereco endereco;
  if (!PortaRede::Interpreta(nome.utf8_string(), &endereco)) {
    *recusa = AvisosJanela::PortaRedeRecusada(nome);
    return wxString();
  }
  Fixa(wxArrayString(1, &nome));
  return nome;
}

wxString PortasDisponiveis::ItemRede() { return wxString::FromUTF8("Serial/IP..."); }

wxString PortasDisponiveis::TituloRede() { return wxString::FromUTF8("Porta serial na rede"); }

wxString PortasDisponiveis::PedidoRede() {
  return wxString::FromUTF8(
      "Endereço da porta serial no servidor de portas seriais ou no ser2net:\n"
      "rfc2217://HOST:PORTA  o monitor ajusta a linha (RFC 2217), gravação de firmware inclusive\n"
      "tcp://HOST:PORTA  os bytes como estão, na linha do servidor; sem gravação de firmware");
}

wxArrayString PortasDisponiveis::Lista() {
  detectadas = detector();
  wxArrayString lista;
  for (const PortaSerial& porta : detectadas) lista.Add(wxString::FromUTF8(porta.nome.c_str()));
  for (const wxString& nome : fixas) {
    // Only the listed name is compared: a by-id link to a detected port is an item of its own.
    if (lista.Index(nome) == wxNOT_FOUND) lista.Add(nome);
  }
  return lista;
}

void PortasDisponiveis::DispositivosMudaram() { maquina.Renova(); }

// The pointer leads into `detectadas` and must not be kept past the next Lista, which replaces the
// records; Registro returns a copy instead.
const PortaSerial* PortasDisponiveis::Procura(const wxString& nome) const {
  const std::string procurado = nome.utf8_string();
  const auto porta = std::find_if(detectadas.begin(), detectadas.end(),
                                  [&](const PortaSerial& p) { return p.Chamada(procurado); });
  return porta == detectadas.end() ? nullptr : &*porta;
}

wxString PortasDisponiveis::Descricao(const wxString& nome) const {
  return wxString::FromUTF8(Registro(nome).descricao.c_str());
}

PortaSerial PortasDisponiveis::Registro(const wxString& nome) const {
  const PortaSerial* porta = Procura(nome);
  return porta == nullptr ? PortaSerial{nome.utf8_string(), std::string(), {}} : *porta;
}

wxString PortasDisponiveis::Dica(const wxString& nome) const {
  wxString dica = nome;
  const PortaSerial* porta = Procura(nome);
  if (porta == nullptr) return dica;
  if (!porta->descricao.empty()) dica += "\n" + wxString::FromUTF8(porta->descricao.c_str());
  for (const std::string& estavel : porta->nomesEstaveis) {
    // `nome` may itself be one of the stable names, and it already heads the tip.
    if (estavel != nome.utf8_string()) dica += "\n" + wxString::FromUTF8(estavel.c_str());
  }
  return dica;
}
