#include "PortasDisponiveis.h"

#include "serial.h"

PortasDisponiveis::PortasDisponiveis(Detector d) : detector(std::move(d)) {}

void PortasDisponiveis::UsaDetector(Detector d) { detector = std::move(d); }

void PortasDisponiveis::Fixa(const wxArrayString& nomes) {
  for (const wxString& nome : nomes) {
    if (fixas.Index(nome) == wxNOT_FOUND) fixas.Add(nome);
  }
}

wxArrayString PortasDisponiveis::Lista() const {
  wxArrayString lista = detector();
  for (const wxString& nome : fixas) {
    if (lista.Index(nome) == wxNOT_FOUND) lista.Add(nome);
  }
  return lista;
}

wxArrayString PortasDisponiveis::DaMaquina() {
  wxArrayString nomes;
  ListaSeriais* portas = Serial::DetectaSeriais();
  for (ListaSeriais::compatibility_iterator no = portas->GetFirst(); no; no = no->GetNext()) {
    nomes.Add(*no->GetData());
    delete no->GetData();
  }
  delete portas;
  return nomes;
}
