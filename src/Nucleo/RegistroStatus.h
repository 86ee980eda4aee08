// The device status record: the device's answer to the configuration query and
// to every setting, decoded into the values and texts the window shows.
//
// Record layout, counted from the frame's start byte:
//   3 model code, 4 hardware version, 5 firmware version, 6 flags,
//   8..11 the four voltage thresholds (under/over 120 V, under/over 220 V),
//   12..15 zeros, room for four more thresholds,
//   16..31 the serial number, ASCII, ended by a NUL or by position 32.
// The record is not checked for length or type: positions a short record does
// not reach read as 0.
#ifndef ZQX_REGISTROSTATUS_H
#define ZQX_REGISTROSTATUS_H

#include <wx/string.h>

#include "BufferResposta.h"

class UpsConstraints;

class RegistroStatus {
 public:
  // Flag bits of position 6.
  static const int FLAG_MODO_OEM = 0x01;
  static const int FLAG_REDE_2 = 0x02;
  static const int FLAG_MODO_SOFTWARE = 0x04;
  static const int FLAG_RESET = 0x08;
  static const int FLAG_BOOTLOADER = 0x10;
  // Longest serial number the record carries.
  static const int TAMANHO_NUMERO_SERIE = 16;

  // Decodes the frame held by `buffer` (copied, not kept).
  explicit RegistroStatus(const BufferResposta& buffer);

  int Modelo() const { return modelo; }
  int VersaoHardware() const { return versaoHardware; }
  int VersaoFirmware() const { return versaoFirmware; }
  int Flags() const { return flags; }
  bool BootloaderHabilitado() const { return (flags & FLAG_BOOTLOADER) != 0; }
  // Thresholds in record order, from position 8: 0 under-voltage 120 V,
  // 1 over-voltage 120 V, 2 under-voltage 220 V, 3 over-voltage 220 V; 4 to 7
  // the room after them (AcoesAjuste's rows say which the device uses). 0 for
  // any other index.
  int Limiar(int indice) const;
  // The serial number's bytes (at most 16, NUL-terminated).
  const char* NumeroSerie() const { return numeroSerie; }

  // Texts of the four flag labels. The software mode's "off" text ends in the
  // digit zero ("DESATIVAD0"), not the letter O, unlike the other three: keep
  // it so, it is the text the technicians know.
  wxString TextoModoOEM() const;
  wxString TextoRedePreferencial() const;
  wxString TextoModoSoftware() const;
  wxString TextoReset() const;
  // Hardware "." firmware, both in decimal: "2.14".
  wxString Versao() const;
  // "VERSÃO: " and Versao().
  wxString TextoVersao() const;
  // "SERIAL: " and the serial number (bytes above 127 read as Latin-1).
  wxString TextoSerial() const;
  // The model text: with hardware version 0, the name the model table `tabela`
  // gives the model code (empty for an unlisted model); with any other
  // hardware version, "QUADRO DE COMUTAÇÃO AUTOMÁTICA" whatever the table holds.
  wxString TextoModelo(const UpsConstraints& tabela) const;
  // The same with the model table read anew from ARQUIVO_MODELOS in the
  // working folder, as for every record shown: an edit to the table shows
  // without a restart. A missing table gives an empty text for hardware 0.
  wxString TextoModelo() const;
  // The warning for a model table in the working folder that exists but
  // cannot be read ("A tabela de modelos Upsconstraints.xml não pôde ser
  // lida (...)"), written to the log the first time each reason is met here
  // or by TextoModelo (the table is read at every record, and must not fill
  // the log); empty when the table reads or is missing.
  static wxString AvisoTabela();

  // The model table's file, looked up in the working folder.
  static constexpr const char* ARQUIVO_MODELOS = "Upsconstraints.xml";

 private:
  // Positions 8 to 15.
  static const int NUMERO_LIMIARES = 8;

  wxString TextoFlag(int bit, const wchar_t* ligado, const wchar_t* desligado) const;

  int modelo;
  int versaoHardware;
  int versaoFirmware;
  int flags;
  int limiares[NUMERO_LIMIARES];
  char numeroSerie[TAMANHO_NUMERO_SERIE + 1];
};

#endif
