/*
 * Limits how often something happens; a refused call changes nothing, so it postpones nothing.
 */
#include "Cadencia.h"

Cadencia::Cadencia(Relogio::duration intervalo) : intervalo(intervalo), houve(false) {}

bool Cadencia::Vence(Relogio::time_point agora) {
  if (houve && agora - ultima < intervalo) return false;
  ultima = agora;
  houve = true;
  return true;
}
