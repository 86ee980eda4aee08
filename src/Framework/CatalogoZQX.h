// The frames the window sends to the device: every factory setting, the
// configuration query, the calibrations, the serial number and the pause. Each
// builder fills a ZQX frame (checksum included) into `pkt` and returns its
// length; `pkt` must hold the frame (9, 11 or 22 bytes; 1 for the pause).
#ifndef ZQX_FRAMEWORK_CATALOGOZQX_H
#define ZQX_FRAMEWORK_CATALOGOZQX_H

#include <wx/string.h>

class CatalogoZQX {
 public:
  // Frame lengths.
  static const int TAM_AJUSTE = 9;
  static const int TAM_CALIBRACAO = 11;
  static const int TAM_NUMERO_SERIE = 22;
  static const int TAM_PAUSA = 1;

  // Command parameters shared by every command that expects the device status
  // record, and by the pause that follows it.
  static const int TIMEOUT_COMANDO = 200;
  static const int TIMEOUT_PAUSA = 20;

  // Switch values on the wire.
  static const unsigned char LIGA = 0x55;     // "ATIVAR", "REDE 2"
  static const unsigned char DESLIGA = 0xAA;  // "DESATIVAR", "REDE 1"

  // FF 09 53 83 00 00 00 DF FE: asks for the device status record.
  static int PacoteConsulta(unsigned char* pkt);
  // Switch frames: `escolha` is the selected text of the action's choice;
  // "DESATIVAR" (modes) or "REDE 1" (network) send DESLIGA, anything else LIGA.
  static int PacoteModoSoftware(unsigned char* pkt, const wxString& escolha);
  static int PacoteModoOEM(unsigned char* pkt, const wxString& escolha);
  static int PacoteRedePreferencial(unsigned char* pkt, const wxString& escolha);
  // FF 09 53 00 00 00 0C 68 FE.
  static int PacoteReset(unsigned char* pkt);
  // Threshold frames: only the low 8 bits of `valor` are sent (256 as 0).
  static int PacoteSubtensao120(unsigned char* pkt, int valor);
  static int PacoteSobretensao120(unsigned char* pkt, int valor);
  static int PacoteSubtensao220(unsigned char* pkt, int valor);
  static int PacoteSobretensao220(unsigned char* pkt, int valor);
  // FF 09 53 00 00 55 04 B5 FE: asks the device to enable its bootloader.
  static int PacoteSetaBootloader(unsigned char* pkt);
  // Calibration frames for a voltage typed as `texto`, read with a decimal
  // point whatever the PC's locale ("127,3" reads as 127; not a number reads
  // as 0). Volts in offset 5, truncated tenths in offset 6.
  static int PacoteCalibraEntrada1(unsigned char* pkt, const wxString& texto);
  static int PacoteGravaEntrada1(unsigned char* pkt, const wxString& texto);
  static int PacoteCalibraEntrada2(unsigned char* pkt, const wxString& texto);
  static int PacoteGravaEntrada2(unsigned char* pkt, const wxString& texto);
  // Serial-number frame from a 14- or 20-character entry. Returns 0 and fills
  // nothing for any other length: the device would get a made-up number.
  static int PacoteNumeroSerie(unsigned char* pkt, const wxString& entrada);
  // The single byte 0x5E, sent after a setting and followed by a quiet wait.
  static int PacotePausa(unsigned char* pkt);

  // The voltage a calibration text stands for (locale-independent, see above).
  static double LeTensao(const wxString& texto);
};

#endif
