// The device's application firmware: answers the monitor's ZQX commands with
// the status record and its SEC get requests with the status records of the
// inputs, the output and the alarms.
//
// Only the frames the device knows are answered; anything else (a ZQX frame of
// an unknown type or with unknown parameter bytes, a pause byte) is taken in
// silence, so a monitor that sends a wrong frame sees its command fail.
#ifndef ZQX_SIM_APLICACAO_H
#define ZQX_SIM_APLICACAO_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "EstadoDispositivo.h"
#include "Quadro.h"
#include "RedeEletrica.h"

namespace zqxsim {

class Aplicacao {
 public:
  // What one frame did to the device.
  struct Resultado {
    // The answer; empty when the device stays silent.
    std::vector<uint8_t> resposta;
    // A kept setting changed (a state file should be written).
    bool alterouMemoria = false;
    // The frame enabled the bootloader.
    bool habilitouBootloader = false;
  };

  // Neither is owned; both must outlive this object.
  Aplicacao(EstadoDispositivo& estado, RedeEletrica& rede);

  // Acts on one unit from ReceptorQuadros (ZQX, SEC or PAUSA; an INVALIDO unit
  // is never answered).
  Resultado Atende(const Quadro& quadro);
  // The device restarts (reset command, power cycle, end of a firmware update):
  // the bootloader enable is dropped and the stored calibration is back in use.
  void Reinicia();

  // The data text of the SEC status records (what follows "^D" and the three
  // digits), from one sample: ST2 "1,ok1,F1,V1,2,ok2,F2,V2"; ST3
  // "on,feeding input,Fs,Vs,Is,P,load %"; ST5 "fail1,fail2,overload,short,
  // over-temperature,temperature,short-circuit shutdown,0".
  static std::string TextoST2(const RedeEletrica::Medidas& m);
  static std::string TextoST3(const RedeEletrica::Medidas& m);
  static std::string TextoST5(const RedeEletrica::Medidas& m);

 private:
  Resultado AtendeAjuste(const std::vector<uint8_t>& q);
  Resultado AtendeCalibracao(const std::vector<uint8_t>& q);
  Resultado AtendeSerie(const std::vector<uint8_t>& q);
  std::vector<uint8_t> AtendeSEC(const std::vector<uint8_t>& q);
  // Sets or clears `flag` from a switch value: 0x55 sets, 0xAA clears. False
  // for any other value (the frame is not one the device knows).
  bool Comuta(uint8_t flag, uint8_t valor, Resultado& r);
  // The measurements of the current poll. A request for "ST2" starts a poll
  // with a new sample; "ST3" and "ST5" report the same sample, so a poll's
  // three records describe one moment. A change to the electrical model also
  // forces a new sample.
  const RedeEletrica::Medidas& Amostra(bool novaAmostra);

  EstadoDispositivo& estado;
  RedeEletrica& rede;
  std::optional<RedeEletrica::Medidas> amostra;
  // RedeEletrica::Alteracoes() when `amostra` was taken.
  unsigned alteracoesDaAmostra = 0;
};

}  // namespace zqxsim

#endif
