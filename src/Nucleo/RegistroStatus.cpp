/*
 * Turns one status frame into plain numbers and the label texts built from them. The constructor
 * copies what it needs out of the buffer, so the text methods work from the object's own fields
 * and need no frame later. The model name is the exception: it comes from a table file, read anew
 * at each call through LeTabela, which also words the warning for an unreadable table and limits
 * how often it is logged.
 */
#include "RegistroStatus.h"

#include <cstring>

#include <wx/strconv.h>

#include "Log.h"
#include "UpsConstraints.h"

namespace {
// Positions in the record.
const int POS_MODELO = 3;
const int POS_HARDWARE = 4;
const int POS_FIRMWARE = 5;
const int POS_FLAGS = 6;
// Eight thresholds from here end at position 15, right before the serial number; position 7 is not
// decoded.
const int POS_LIMIARES = 8;
const int POS_NUMERO_SERIE = 16;
}  // namespace

RegistroStatus::RegistroStatus(const BufferResposta& buffer)
    : modelo(buffer[POS_MODELO]),
      versaoHardware(buffer[POS_HARDWARE]),
      versaoFirmware(buffer[POS_FIRMWARE]),
      flags(buffer[POS_FLAGS]),
      limiares{},
      numeroSerie{} {
  for (int i = 0; i < NUMERO_LIMIARES; ++i) limiares[i] = buffer[POS_LIMIARES + i];
  // The serial number fills positions 16 to 31 and may run into the checksum
  // without a NUL: it is cut at 16 characters.
  BufferResposta copia = buffer;
  copia.Termina(POS_NUMERO_SERIE + TAMANHO_NUMERO_SERIE);
  // The array has 17 bytes, zeroed by the initialiser, and at most 16 are written, so the last one
  // stays NUL even for a full-length serial.
  std::strncpy(numeroSerie, copia.Texto(POS_NUMERO_SERIE).c_str(), TAMANHO_NUMERO_SERIE);
}

int RegistroStatus::Limiar(int indice) const {
  // Valid indices are 0 to 7; 8 or -1 gives 0, which a caller cannot tell from a threshold stored
  // as 0.
  if (indice < 0 || indice >= NUMERO_LIMIARES) return 0;
  return limiares[indice];
}

// Each label tests its own bit: flags 0x06 give "REDE 2" and software mode "ATIVADO", while OEM
// mode reads "DESATIVADO".
wxString RegistroStatus::TextoFlag(int bit, const wchar_t* ligado, const wchar_t* desligado) const {
  return (flags & bit) != 0 ? wxString(ligado) : wxString(desligado);
}

wxString RegistroStatus::TextoModoOEM() const {
  return TextoFlag(FLAG_MODO_OEM, L"ATIVADO", L"DESATIVADO");
}

wxString RegistroStatus::TextoRedePreferencial() const {
  return TextoFlag(FLAG_REDE_2, L"REDE 2", L"REDE 1");
}

wxString RegistroStatus::TextoModoSoftware() const {
  return TextoFlag(FLAG_MODO_SOFTWARE, L"ATIVADO", L"DESATIVAD0");
}

wxString RegistroStatus::TextoReset() const {
  return TextoFlag(FLAG_RESET, L"ATIVADO", L"DESATIVADO");
}

wxString RegistroStatus::Versao() const {
  return wxString() << versaoHardware << L"." << versaoFirmware;
}

wxString RegistroStatus::TextoVersao() const { return L"VERSÃO: " + Versao(); }

wxString RegistroStatus::TextoSerial() const {
  // Latin-1 maps every byte to a character, so an odd byte in the serial cannot make the
  // conversion fail.
  return wxString(L"SERIAL: ") + wxString(numeroSerie, wxConvISO8859_1);
}

wxString RegistroStatus::TextoModelo(const UpsConstraints& tabela) const {
  if (versaoHardware != 0) return wxString(L"QUADRO DE COMUTAÇÃO AUTOMÁTICA");
  return tabela.getName(modelo);
}

namespace {

// Reads the working folder's model table into `tabela`; a table that cannot
// be read is logged once for each reason. Returns the warning, or empty.
wxString LeTabela(UpsConstraints& tabela) {
  // Shared by TextoModelo and AvisoTabela: whichever meets a reason first logs it, and the other
  // still gets the warning returned.
  static wxString dito;
  wxString motivo;
  tabela.Load(RegistroStatus::ARQUIVO_MODELOS, &motivo);
  // A good read leaves `dito` as it was, so the same reason met again afterwards is not logged a
  // second time.
  if (motivo.empty()) return motivo;
  const wxString aviso = wxString::FromUTF8("A tabela de modelos ") +
                         RegistroStatus::ARQUIVO_MODELOS +
                         wxString::FromUTF8(" não pôde ser lida (") + motivo +
                         wxString::FromUTF8("): os modelos aparecem sem nome.");
  if (aviso != dito) RegistraLinha("[RegistroStatus]", aviso);
  dito = aviso;
  return aviso;
}

}  // namespace

wxString RegistroStatus::TextoModelo() const {
  UpsConstraints tabela;
  // The returned warning is dropped here; callers that want to show it ask AvisoTabela.
  LeTabela(tabela);
  return TextoModelo(tabela);
}

wxString RegistroStatus::AvisoTabela() {
  UpsConstraints tabela;
  return LeTabela(tabela);
}
