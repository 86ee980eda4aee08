#include "EntradaDigitada.h"

void EntradaDigitada::Mostra(const std::string& texto) {
  digitado = texto;
  mostrado = texto;
  pendente.clear();
  agindo = false;
  diverge = false;
}

// Each action starts once the one before it is over, even when its Para is
// still on its way.
void EntradaDigitada::Age() {
  Assenta();
  agindo = true;
}

void EntradaDigitada::Descartado(const std::string& caractere) {
  Assenta();
  pendente = caractere;
  agindo = true;
}

void EntradaDigitada::Para() {
  Assenta();
  agindo = false;
}

void EntradaDigitada::Assenta() {
  if (pendente.empty()) return;
  digitado += pendente;
  pendente.clear();
  diverge = true;
}

void EntradaDigitada::Muda(const std::string& texto) {
  const std::string antes = mostrado;
  mostrado = texto;
  if (!agindo) return;
  const bool acrescentou = texto.size() > antes.size() && texto.compare(0, antes.size(), antes) == 0;
  if (diverge && acrescentou) {
    digitado += texto.substr(antes.size());
    return;
  }
  digitado = texto;
  diverge = false;
}
