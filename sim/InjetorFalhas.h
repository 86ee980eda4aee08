// The line faults a technician or a test can switch on: answers dropped,
// corrupted, late or preceded by noise, XOFF and XON in one burst, a short
// bootloader header, a silent device, and a hang-up of the port.
#ifndef ZQX_SIM_INJETORFALHAS_H
#define ZQX_SIM_INJETORFALHAS_H

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "Tempo.h"

namespace zqxsim {

class InjetorFalhas {
 public:
  // How often a fault applies.
  enum class Quando { NUNCA, PROXIMA, SEMPRE };

  // `semente` seeds the noise bytes.
  explicit InjetorFalhas(unsigned semente);

  // Applies the answer faults to one answer of the device (a ZQX record, a SEC
  // reply, an XOFF, a bootloader header). Returns false when the answer is not
  // to be sent at all (dropped, or the device is silent). Otherwise `resposta`
  // may have been corrupted, `atraso` holds how long to hold it back and
  // `ruido` the noise bytes to send before it. A one-time fault is used up by
  // the answer it touches.
  //
  // Corruption: a ZQX frame gets a wrong checksum; a SEC reply's "D" (or "1",
  // "0") becomes "X"; anything else has the bits of its first byte inverted.
  // Noise bytes are never 0x00, 0xFF, 0x5E, 0x11 or 0x13: they stand for line
  // noise the monitor must skip, not for a false frame or handshake.
  bool Aplica(std::vector<uint8_t>& resposta, Milissegundos& atraso, std::vector<uint8_t>& ruido);

  // The device answers nothing at all while this is on.
  bool Silencioso() const { return silencioso; }
  // Whether this handshake's XOFF and XON go out in one write.
  bool TomaRajada() { return Toma(rajada); }
  // Whether this bootloader header is one byte short (69 bytes).
  bool TomaCabecalhoCurto() { return Toma(cabecalhoCurto); }
  // A hang-up asked for: how long the port stays away, in ms; -1 when none.
  // The request is used up.
  int TomaDesligamento();

  void DefineDescarte(Quando q) { descarte = q; }
  void DefineCorrupcao(Quando q) { corrupcao = q; }
  void DefineRajada(Quando q) { rajada = q; }
  void DefineCabecalhoCurto(Quando q) { cabecalhoCurto = q; }
  // Every answer from now on waits `ms` (0: none).
  void DefineAtraso(int ms) { atrasoSempre = ms; }
  // Only the next answer waits `ms`, on top of DefineAtraso.
  void DefineAtrasoProxima(int ms) { atrasoProxima = ms; }
  // `n` noise bytes before every answer from now on (0: none).
  void DefineRuido(int n) { ruidoBytes = n; }
  void DefineSilencio(bool s) { silencioso = s; }
  // The setting frames ("S" but the status query: thresholds, switches,
  // resets) are carried out but never answered while this is on, as a return
  // line that fails only on their answer; queries and polls are answered.
  bool AjustesMudos() const { return ajustesMudos; }
  void DefineAjustesMudos(bool m) { ajustesMudos = m; }
  // Asks for a hang-up of `ms` milliseconds.
  void PedeDesligamento(int ms) { desligamentoMs = ms; }

  // One line describing the faults in force, for the "status" command.
  std::string Descricao() const;

 private:
  // True when `q` applies now; a PROXIMA is used up.
  static bool Toma(Quando& q);
  static void Corrompe(std::vector<uint8_t>& resposta);
  uint8_t ByteDeRuido();

  Quando descarte = Quando::NUNCA;
  Quando corrupcao = Quando::NUNCA;
  Quando rajada = Quando::NUNCA;
  Quando cabecalhoCurto = Quando::NUNCA;
  int atrasoSempre = 0;
  int atrasoProxima = 0;
  int ruidoBytes = 0;
  bool silencioso = false;
  bool ajustesMudos = false;
  int desligamentoMs = -1;
  std::mt19937 gerador;
};

}  // namespace zqxsim

#endif
