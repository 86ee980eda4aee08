// What the technician typed in a box that does not keep it: the threshold
// spinners take digits and a sign only (the toolkit drops a point or a letter
// as it is typed, so "195.6" shows as "1956"), and rewrite their text as
// they lose the focus (an empty box or "-5" becomes "0" before the click on
// the button beside it arrives). A setting must go out as typed or not at
// all, so the window follows each box's typing here and reads the value from
// this, never from the box.
//
// Fed with the box's events in their order: what the technician does to it
// (Age or Descartado, until Para), and the text it shows after each change
// (Muda). A change of text while the technician does nothing to the box is
// the toolkit's rewriting, and changes nothing here.
#ifndef ZQX_ENTRADADIGITADA_H
#define ZQX_ENTRADADIGITADA_H

#include <string>

class EntradaDigitada {
 public:
  // The window put `texto` in the box (a record shown, the box emptied).
  void Mostra(const std::string& texto);
  // The technician acts on the box (a key that edits, the mouse on it): the
  // changes of its text are theirs until Para.
  void Age();
  // The technician typed `caractere` (UTF-8), which the box drops (a
  // selection it replaced may still go: that change is theirs too, until
  // Para). Typing goes on at the end, as a number is typed; the entry is
  // then what the box showed with everything typed after it, until an edit
  // that is no more typing at the end (a deletion, the arrows) brings it
  // back to what the box shows.
  void Descartado(const std::string& caractere);
  // The technician's action is over (the toolkit has handled the key).
  void Para();
  // The box now shows `texto`.
  void Muda(const std::string& texto);
  // The entry as the technician typed it.
  std::string Texto() const { return digitado + pendente; }

 private:
  // The dropped character of the action under way joins the entry.
  void Assenta();

  // The entry as typed, less `pendente`.
  std::string digitado;
  // What the box shows.
  std::string mostrado;
  // The character dropped by the action under way, joined after any change
  // of text that action brings.
  std::string pendente;
  // The changes of text come from the technician (Age or Descartado, until
  // Para).
  bool agindo = false;
  // `digitado` holds a character the box dropped, so differs from `mostrado`.
  bool diverge = false;
};

#endif
