// The frames the window sends to the device: every factory setting, the
// configuration query, the calibrations, the serial number and the pause. Each
// builder fills a complete ZQX frame (checksum included, computed by
// ChecksumZQX after the variable bytes are in place) into `pkt` and returns its
// length; `pkt` is not owned and must hold the frame: TAM_AJUSTE (9) bytes for
// the setting frames, TAM_CALIBRACAO (11) for the calibrations,
// TAM_NUMERO_SERIE (22) for the serial number, TAM_PAUSA (1) for the pause.
// Nothing is logged and nothing is sent here: the caller puts the frame in a
// command, which keeps its own copy.
#ifndef ZQX_FRAMEWORK_CATALOGOZQX_H
#define ZQX_FRAMEWORK_CATALOGOZQX_H

#include <wx/string.h>

class CatalogoZQX {
 public:
  // Frame lengths.
  static constexpr int TAM_AJUSTE = 9;
  static constexpr int TAM_CALIBRACAO = 11;
  static constexpr int TAM_NUMERO_SERIE = 22;
  static constexpr int TAM_PAUSA = 1;

  // Command parameters shared by every command that expects the device status
  // record (quiet steps before a resend), and by the pause that follows it
  // (quiet steps after which the pause passes).
  static constexpr int TIMEOUT_COMANDO = 200;
  static constexpr int TIMEOUT_PAUSA = 20;

  // Switch values on the wire.
  static constexpr unsigned char LIGA = 0x55;     // "ATIVAR", "REDE 2"
  static constexpr unsigned char DESLIGA = 0xAA;  // "DESATIVAR", "REDE 1"
  // The items of the window's switch choices, the one that sends DESLIGA
  // first: the modes' and the preferred network's. A switch frame compares
  // the text it is given with the first.
  static constexpr const char* ITENS_MODO[2] = {"DESATIVAR", "ATIVAR"};
  static constexpr const char* ITENS_REDE[2] = {"REDE 1", "REDE 2"};

  // FF 09 53 83 00 00 00 DF FE: asks for the device status record. Returns 9.
  static int PacoteConsulta(unsigned char* pkt);
  // Switch frames: `escolha` is the selected text of the action's choice,
  // compared case-sensitively; "DESATIVAR" (modes) or "REDE 1" (network) send
  // DESLIGA, anything else (the other item, or nothing selected) LIGA.
  // Return 9.
  static int PacoteModoSoftware(unsigned char* pkt, const wxString& escolha);
  static int PacoteModoOEM(unsigned char* pkt, const wxString& escolha);
  static int PacoteRedePreferencial(unsigned char* pkt, const wxString& escolha);
  // FF 09 53 00 00 00 0C 68 FE. Returns 9.
  static int PacoteReset(unsigned char* pkt);
  // Threshold frames: FF 09 53 00 seletor valor 00 C FE, where the selector
  // (offset 4) is the threshold's bit. The device keeps one byte per
  // threshold, so only the low 8 bits of `valor` are sent (256 as 0, 300 as
  // 44); the window and zqx refuse such values before building a frame
  // (AcoesAjuste::Recusa). Return 9.
  static constexpr unsigned char SELETOR_SUBTENSAO_120 = 0x02;
  static constexpr unsigned char SELETOR_SOBRETENSAO_120 = 0x04;
  static constexpr unsigned char SELETOR_SUBTENSAO_220 = 0x08;
  static constexpr unsigned char SELETOR_SOBRETENSAO_220 = 0x10;
  static int PacoteLimiar(unsigned char* pkt, unsigned char seletor, int valor);
  static int PacoteSubtensao120(unsigned char* pkt, int valor);
  static int PacoteSobretensao120(unsigned char* pkt, int valor);
  static int PacoteSubtensao220(unsigned char* pkt, int valor);
  static int PacoteSobretensao220(unsigned char* pkt, int valor);
  // FF 09 53 00 00 55 04 B5 FE: asks the device to enable its bootloader.
  // Returns 9.
  static int PacoteSetaBootloader(unsigned char* pkt);
  // Calibration frames for a voltage typed as `texto` (read by LeTensao).
  // Offset 5 is the low byte of the truncated volts, offset 6 the low byte of
  // the truncated tenths left over, each a 16-bit integer on the device's
  // side: 127.3 gives 7F 03, 220 gives DC 00. Above 255.9 V the two bytes no
  // longer read as volts and tenths (300.5 gives 2C 05). An empty or
  // non-numeric text gives 00 00, which for the "T" frames is the input's
  // calibration reset. Return 11, or 0 with `pkt` untouched for a voltage
  // that does not fit the frame: volts or tenths beyond a 16-bit integer
  // (from about 3300 V up, or below -3276 V; "1e308"), or a number beyond a
  // double's range ("1e999").
  static int PacoteCalibraEntrada1(unsigned char* pkt, const wxString& texto);
  static int PacoteGravaEntrada1(unsigned char* pkt, const wxString& texto);
  static int PacoteCalibraEntrada2(unsigned char* pkt, const wxString& texto);
  static int PacoteGravaEntrada2(unsigned char* pkt, const wxString& texto);
  // Serial-number frame from the entry. The record carries one byte per
  // character, so only printable ASCII (a blank to "~") is taken: an accented
  // letter would reach the device as two bytes and come back as two other
  // characters.
  // 14 characters: all of them at offsets 4 to 17, zeros at 18 and 19.
  // 16 characters (the whole serial number as the device shows it, such as
  // "ZQX0000000000002"): all of them at offsets 4 to 19.
  // 20 characters: positions 2, 3, 5, 6 and 8 to 19 at offsets 4 to 19 (the
  // letters and separators of "NS12.34.567890123456" are dropped).
  // Returns 22, or 0 with `pkt` untouched for an entry of any other length or
  // with a character outside printable ASCII (ForaDoNumeroSerie): the device
  // would get a made-up number.
  static int PacoteNumeroSerie(unsigned char* pkt, const wxString& entrada);
  // Where the first character of `entrada` that the serial-number record
  // cannot carry as one byte sits, counted in characters from 0 (anything but
  // printable ASCII: accented letters, control characters); wxString::npos
  // when every character can.
  static size_t ForaDoNumeroSerie(const wxString& entrada);
  // Whether an entry of `caracteres` characters makes a serial number: 14, 16
  // or 20.
  static bool TamanhoDeNumeroSerie(size_t caracteres);
  // The single byte 0x5E, sent after a setting and followed by a quiet wait.
  // No framing. Returns 1.
  static int PacotePausa(unsigned char* pkt);

  // The voltage a calibration text stands for, read with a decimal point
  // whatever the PC's locale: leading blanks and a sign are allowed, and the
  // number ends at the first character that cannot continue it ("127,3" reads
  // as 127, "220V" as 220). 0 when the text does not start with a decimal
  // number (hexadecimal, "inf" and "nan" included); NaN when the number is
  // beyond a double's range, too large or too small ("1e999", "1e-999"), so
  // that it is never taken for no voltage at all.
  static double LeTensao(const wxString& texto);

 private:
  // The "S" setting-frame family: FF 09 53 comando1 comando2 valor funcao C FE.
  static int PacoteAjuste(unsigned char* pkt, unsigned char comando1, unsigned char comando2,
                          unsigned char valor, unsigned char funcao);
  // The calibration family: FF 0B entrada 03 operacao I F 00 00 C FE.
  static int PacoteCalibracao(unsigned char* pkt, unsigned char entrada, unsigned char operacao,
                              const wxString& texto);
  // DESLIGA when `escolha` is exactly the first of `itens`, else LIGA.
  static unsigned char ValorChave(const wxString& escolha, const char* const (&itens)[2]);
};

#endif
