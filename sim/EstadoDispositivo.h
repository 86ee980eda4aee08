// What the device keeps: identity, mode flags, the four voltage thresholds, the
// serial number and the stored input calibration; and the status record that
// reports them. Optionally kept in a state file between runs.
#ifndef ZQX_SIM_ESTADODISPOSITIVO_H
#define ZQX_SIM_ESTADODISPOSITIVO_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace zqxsim {

class EstadoDispositivo {
 public:
  // Bits of the flags byte (offset 6 of the status record).
  static constexpr uint8_t kFlagOEM = 0x01;
  static constexpr uint8_t kFlagRede2 = 0x02;  // preferred network is "REDE 2"
  static constexpr uint8_t kFlagSoftware = 0x04;
  // Set only in the record that answers the reset command: the device reports
  // that it is restarting. Never stored.
  static constexpr uint8_t kFlagReset = 0x08;
  // The bootloader is enabled: it takes over once the line is reopened at
  // 19200 baud. Cleared by any restart; never stored.
  static constexpr uint8_t kFlagBootloader = 0x10;
  // The bits that survive a restart and go to the state file.
  static constexpr uint8_t kFlagsGuardados = kFlagOEM | kFlagRede2 | kFlagSoftware;

  static constexpr size_t kTamanhoSerie = 16;

  // A threshold the device keeps: the selector of its setting frame (offset
  // 4), its name in the state file, in the scenario's "set" and as a
  // command-line option, the option's help, the volts the device accepts and
  // its factory value.
  struct Limiar {
    uint8_t seletor;
    const char* nome;
    const char* descricao;
    int minimo, maximo, padrao;
  };
  // The record's room for thresholds (positions 8 to 15).
  static constexpr size_t kVagasLimiares = 8;
  using ValoresLimiares = std::array<uint8_t, kVagasLimiares>;

  // The thresholds, in record order: under-voltage at 120 V 80..115,
  // over-voltage at 120 V 125..150, under-voltage at 220 V 160..210,
  // over-voltage at 220 V 230..260 (the line model reads these four by
  // their order).
  static const std::vector<Limiar>& Limiares();
  // The index of the threshold whose frame carries `seletor`, or named
  // `nome`; -1 for none.
  static int IndiceDoSeletor(uint8_t seletor);
  static int IndiceDoNome(const std::string& nome);

  // The default device: model 5, hardware 2, firmware 14, no flags, the
  // thresholds' factory values (100, 135, 190, 245 V), serial number
  // "ZQX0000000000001", no calibration.
  EstadoDispositivo();

  // Sets threshold `indice` to `valor` if the device accepts it (Limiares)
  // and its memory cell is not stuck (`presos`); otherwise keeps the value it
  // holds. Returns true when accepted.
  bool DefineLimiar(int indice, int valor);
  // Stores the first 16 characters of `texto`, NUL-padded.
  void DefineSerie(const std::string& texto);
  // The status record: FF 22 53, model, hardware, firmware, flags | `extras`,
  // 00, the thresholds' room (zeros after the last), the 16 serial bytes,
  // checksum, FE.
  std::vector<uint8_t> RegistroStatus(uint8_t extras) const;

  // Writes the state file (key=value lines; written to a temporary file and
  // renamed over `caminho`, so a crash never leaves half a file). Returns 0, or
  // -1 when it cannot be written.
  int Salva(const std::string& caminho) const;
  // Reads a state file written by Salva (keys may come in any order or be
  // missing; "#" starts a comment line). Returns 0 when read, 1 when the file
  // does not exist (nothing changed), -1 when it cannot be read or holds an
  // unknown key or a bad value (`erro` names the line; nothing changed).
  int Carrega(const std::string& caminho, std::string& erro);

  uint8_t modelo;
  uint8_t hardware;
  uint8_t firmware;
  // Only kFlagsGuardados and kFlagBootloader are ever set here.
  uint8_t flags;
  // Volts, in record order (Limiares); 0 past the last.
  ValoresLimiares limiares;
  // Thresholds whose memory cell is stuck (scenario "stuck"): the device
  // answers a setting of one with its record, holding the old value. Not
  // kept in the state file: a property of this unit's hardware.
  std::array<bool, kVagasLimiares> presos{};
  // The same for the serial number.
  bool seriePresa = false;
  // The 16 bytes as the serial-number command carried them.
  std::array<uint8_t, kTamanhoSerie> serie;
  // Stored calibration of each input: tenths of a volt added to its reading.
  std::array<int, 2> calibracao;
};

}  // namespace zqxsim

#endif
