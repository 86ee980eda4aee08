// The application firmware's receiver: splits the bytes of the line into ZQX
// frames, SEC frames and pause bytes, byte by byte and by the silences between
// them.
//
// The quirk it settles: "^" (0x5E) both starts a SEC frame and is, alone, the
// pause byte the monitor sends after a setting. A "^" followed by "P" or "S" is
// a SEC frame; a "^" followed by anything else, or by kSilencioPausa of
// silence, was a pause, and the byte after it is taken afresh (so "^" then
// 0xFF is a pause and the start of a ZQX frame).
#ifndef ZQX_SIM_RECEPTORQUADROS_H
#define ZQX_SIM_RECEPTORQUADROS_H

#include <cstdint>
#include <optional>
#include <vector>

#include "Quadro.h"
#include "Tempo.h"

namespace zqxsim {

class ReceptorQuadros {
 public:
  // Silence after a lone "^" that makes it a pause byte.
  static constexpr Milissegundos kSilencioPausa{30};
  // Silence inside a frame (or after stray bytes) after which the device gives
  // up on it: the partial frame is dropped as INVALIDO.
  static constexpr Milissegundos kSilencioQuadro{100};
  // Longest ZQX frame the device takes; longer or shorter than 5 is refused at
  // its length byte.
  static constexpr int kMaiorQuadroZQX = 60;

  // Takes byte `b`, received at `t`. Every unit it completes (ZQX frame checked
  // for checksum, length and end byte; SEC frame; pause; INVALIDO) is appended
  // to `concluidos`, in the order in which it completed.
  void Recebe(uint8_t b, Instante t, std::vector<Quadro>& concluidos);
  // Lets time pass with no byte up to `t`: a lone "^" becomes a pause, a
  // stalled frame or stray bytes become INVALIDO (appended to `concluidos`).
  void Avanca(Instante t, std::vector<Quadro>& concluidos);
  // When Avanca next has something to do, or nothing when idle.
  std::optional<Instante> ProximoPrazo() const;
  // Forgets a partial frame without reporting it (the device restarted).
  void Reinicia();

 private:
  enum class Estado { OCIOSO, ZQX, CIRCUNFLEXO, SEC_CABECALHO, SEC_DADOS };

  void RecebeOcioso(uint8_t b, std::vector<Quadro>& concluidos);
  void RecebeZQX(uint8_t b, std::vector<Quadro>& concluidos);
  void RecebeSecCabecalho(uint8_t b, std::vector<Quadro>& concluidos);
  // Ends the unit in `atual` as `tipo` and goes back to OCIOSO.
  void Conclui(TipoQuadro tipo, std::vector<Quadro>& concluidos);
  // Reports the stray bytes gathered so far, if any, as one INVALIDO unit.
  void DescartaLixo(std::vector<Quadro>& concluidos);

  Estado estado = Estado::OCIOSO;
  // Bytes of the unit being received, start byte included.
  std::vector<uint8_t> atual;
  // Bytes that arrived outside any frame since the last unit.
  std::vector<uint8_t> lixo;
  // Total size the current frame will have once complete (ZQX: its length
  // byte; SEC: five header characters plus the count they carry).
  size_t esperado = 0;
  // When the last byte arrived.
  Instante ultimoByte{};
};

}  // namespace zqxsim

#endif
