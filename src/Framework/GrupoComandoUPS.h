// An ordered group of commands treated as one unit of work (a poll, one setting,
// one firmware stage), and the typed list of groups.
#ifndef ZQX_FRAMEWORK_GRUPOCOMANDOUPS_H
#define ZQX_FRAMEWORK_GRUPOCOMANDOUPS_H

#include <ostream>

#include <wx/list.h>
#include <wx/string.h>

class ComandoUPS;
class GrupoComandoUPS;
class RespostaUPS;
class Serial;
class wxXmlNode;

// The test slot a group is labelled with; stored and saved, not used by the
// executor.
enum tagTestSlot {
  SLOT_DUT = 0,
  SLOT_JIGA_FONTE = 1,
  SLOT_JIGA_CARGA = 2,
};

// A list of groups that never owns them: removing an entry, clearing the list or
// deleting it never deletes a group.
WX_DECLARE_LIST(GrupoComandoUPS, GrupoComandoUPSList);

class GrupoComandoUPS {
 public:
  GrupoComandoUPS(tagTestSlot testslot, const wxString& coment);
  // Deletes the whole command chain.
  ~GrupoComandoUPS();

  GrupoComandoUPS(const GrupoComandoUPS&) = delete;
  GrupoComandoUPS& operator=(const GrupoComandoUPS&) = delete;

  // Appends `comando` at the tail; the group takes ownership. Returns 0.
  int AddComando(ComandoUPS* comando);
  // Builds a command from these arguments (the frame is copied) and appends it.
  // Returns 0.
  int AddComando(const unsigned char* pacote, int tamanho, int resposta, int timeout, int retries,
                 const wxString& coment);

  // Each forwards to the head command; the value after "empty:" is the result
  // for a group with no commands.
  int Exec(Serial* s, int ch);           // empty: -1
  int Estado() const;                    // empty: -1
  void Falha();                          // empty: nothing
  wxString TituloEtapa() const;          // empty: the group's Comentario
  int EtapaAtual(int n) const;           // empty: n
  int TotalEtapas(int n) const;          // empty: n
  // The reply of the command at `posicao` (from 0), owned by the command; null
  // when there is none.
  RespostaUPS* PegaResposta(int posicao) const;
  int PegaPosicaoFalha() const;          // empty: -1
  wxString MotivoFalha() const;          // empty: empty (ComandoUPS::MotivoFalha)
  int PegaTestSlot() const { return TestSlot; }
  const wxString& PegaComentario() const { return Comentario; }
  const ComandoUPS* PegaRaiz() const { return RaizComando; }

  // Reads a command script: a "Teste" root holding "Grupo" elements, each
  // holding "Comando" elements, each holding "Condicao" elements; other elements
  // are skipped with their content. Returns a new list of new groups in file
  // order, all owned by the caller (the list does not delete them). A file that
  // cannot be read or parsed (also one that is no regular file or is larger
  // than LIMITE_SCRIPT), or whose root is not "Teste", gives an empty list,
  // with why in `*recusa` (CarregaRaizXML's reason, the XML parser's line
  // with it) for all but a missing file and another root; nothing is
  // reported.
  //
  // Numbers read as a base-10 strtol would in the "C" locale (leading blanks and
  // a sign, stop at the first non-digit, no number gives 0); a missing attribute
  // reads as 0 or empty text. "Pacote" gives exactly "Tamanho" numbers (missing
  // ones are 0, extra ones ignored). A "TestSlot" that names no slot reads as
  // SLOT_DUT. A "Condicao" whose "TipoPacote" is not 129, 130 or 133 is
  // skipped.
  //
  // The reading stops at the first "Grupo" that holds no "Comando", a
  // "Comando" whose "Tamanho" is below -1 or above ProtocoloUPS::TAMANHO_BUFFER,
  // whose "Timeout" is outside 0 to MAIOR_TIMEOUT_SCRIPT (a reconnect's, its
  // baud rate, 0 to MAIOR_VELOCIDADE_SCRIPT) or whose "Retries" is outside 0
  // to MAIOR_RETRIES_SCRIPT, or a byte of a "Comando"'s "Pacote" or a "Condicao"'s "ValorZQX" outside 0
  // to 255 (a frame never carries a byte cut down): that group and every later
  // one are not returned, so no group runs with a command missing or a frame
  // other than written. `*recusa`, when not null, then says where and why
  // ("linha 7: o número 295 de Pacote não cabe em um byte (0 a 255)"); it is
  // emptied otherwise, also for a file that cannot be read.
  static GrupoComandoUPSList* Load(const wxString& filename, wxString* recusa = nullptr);
  // Bounds of a script's command: quiet steps before a resend (a minute at
  // the 5 ms step, as long as the bootloader's header may take), the baud
  // rate of a reconnect, and resends (or, for raw data, bytes to collect;
  // the header is 70).
  static constexpr int MAIOR_TIMEOUT_SCRIPT = 12000;
  static constexpr int MAIOR_VELOCIDADE_SCRIPT = 115200;
  static constexpr int MAIOR_RETRIES_SCRIPT = 255;
  // A new "Grupo" element (owned by the caller) with the attributes "TestSlot"
  // and "Comentario" and one "Comando" child per command (none for an empty
  // group, which Load does not read back).
  wxXmlNode* Salva() const;
  // Text dump of the group as number `n`: "<Grupo id=n>", one line per command
  // (ComandoUPS::Salva, indices from 0), "</Grupo>", each line ending in '\n'.
  // Returns `out`.
  std::ostream& Salva(std::ostream& out, int n) const;

 private:
  // Head of the command chain; owned. Null while the group is empty.
  ComandoUPS* RaizComando;
  const tagTestSlot TestSlot;
  // A comment; also the step title of an empty group.
  const wxString Comentario;
};

#endif
