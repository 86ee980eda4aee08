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
  int PegaTestSlot() const { return TestSlot; }
  const wxString& PegaComentario() const { return Comentario; }
  const ComandoUPS* PegaRaiz() const { return RaizComando; }

  // Reads a command script: a "Teste" root holding "Grupo" elements. Returns a
  // new list of new groups in file order, all owned by the caller (the list does
  // not delete them). A file that cannot be read or parsed gives an empty list.
  static GrupoComandoUPSList* Load(const wxString& filename);
  // A new "Grupo" element (owned by the caller) with this group's commands.
  wxXmlNode* Salva() const;
  // Text dump of the group as number `n`.
  std::ostream& Salva(std::ostream& out, int n) const;

 private:
  ComandoUPS* RaizComando;
  const tagTestSlot TestSlot;
  const wxString Comentario;
};

#endif
