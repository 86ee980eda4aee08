/*
 * Holds arriving bytes back and hands them over together at the next multiple of a fixed period
 * counted from an origin.
 */
#include "AdaptadorUsb.h"

namespace zqxsim {

void AdaptadorUsb::Recebe(const std::vector<uint8_t>& bytes, Instante t) {
  if (bytes.empty()) return;
  // Only the first held bytes set the deadline; later ones join the burst without postponing it.
  if (retidos.empty()) rajada = RajadaApos(t);
  retidos.insert(retidos.end(), bytes.begin(), bytes.end());
}

bool AdaptadorUsb::Entrega(Instante t, std::vector<uint8_t>& bytes) {
  if (retidos.empty() || t < rajada) return false;
  bytes.clear();
  bytes.swap(retidos);
  return true;
}

std::optional<Instante> AdaptadorUsb::ProximoPrazo() const {
  if (retidos.empty()) return std::nullopt;
  return rajada;
}

Instante AdaptadorUsb::RajadaApos(Instante t) const {
  if (latencia.count() <= 0 || t <= origem) return t;
  const Relogio::duration periodo = latencia;
  // Rounds up: with a 16 ms period, 17 ms past the origin gives 2 periods, while exactly 16 stays
  // at 1.
  const auto passados = (t - origem + periodo - Relogio::duration(1)) / periodo;
  return origem + passados * periodo;
}

}  // namespace zqxsim
