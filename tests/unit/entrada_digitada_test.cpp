// A threshold box's entry as typed, followed through the box's events as the
// toolkit delivers them: a dropped character kept, the toolkit's rewriting
// on focus loss ignored, an edit that is no more typing at the end taking
// the box's text again.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EntradaDigitada.h"

namespace {

// One event of the box: the technician typed a character the box kept (with
// the text it shows after), typed one it dropped, or the box's text changed
// by itself.
struct Evento {
  enum { TECLA, DESCARTADO, MUDANCA } tipo;
  const char* texto;
};

const Evento T(const char* mostrado) { return {Evento::TECLA, mostrado}; }
const Evento D(const char* caractere) { return {Evento::DESCARTADO, caractere}; }
const Evento M(const char* mostrado) { return {Evento::MUDANCA, mostrado}; }

TEST(EntradaDigitada, SegueOQueFoiDigitado) {
  const struct {
    const char* nome;
    std::vector<Evento> eventos;
    const char* esperado;
  } casos[] = {
      {"digits", {T("1"), T("12"), T("120")}, "120"},
      {"a point dropped, then a digit", {T("1"), T("19"), T("195"), D("."), T("1956")}, "195.6"},
      {"rewritten as the focus leaves", {T("1"), T("19"), T("195"), D("."), T("1956"), M("1000")},
       "195.6"},
      {"emptied, then rewritten to 0", {T("10"), T("1"), T(""), M("0")}, ""},
      {"a minus kept, then clamped", {T("-"), T("-5"), M("0")}, "-5"},
      {"letters only", {D("a"), D("b"), D("c"), M("0")}, "abc"},
      {"a deletion after a dropped character", {T("19"), D("."), T("1")}, "1"},
      {"the arrows after a dropped character", {T("19"), D("."), T("20")}, "20"},
      {"a letter after the digits", {T("12"), D("a"), M("12")}, "12a"},
      {"a multi-byte letter", {T("1"), D("é")}, "1é"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.nome);
    EntradaDigitada e;
    e.Mostra("");
    for (const Evento& ev : c.eventos) {
      switch (ev.tipo) {
        case Evento::TECLA:
          e.Age();
          e.Muda(ev.texto);
          e.Para();
          break;
        case Evento::DESCARTADO:
          e.Descartado(ev.texto);
          e.Para();
          break;
        case Evento::MUDANCA: e.Muda(ev.texto); break;
      }
    }
    EXPECT_EQ(e.Texto(), c.esperado);
  }
}

// A letter typed over the selected text: the box drops the letter but still
// deletes the selection, as part of the same key.
TEST(EntradaDigitada, LetraSobreASelecao) {
  EntradaDigitada e;
  e.Mostra("135");
  e.Descartado("a");
  e.Muda("");
  e.Para();
  e.Descartado("b");
  e.Para();
  EXPECT_EQ(e.Texto(), "ab");
}

// Keys come faster than their Para: each key starts where the one before
// ended.
TEST(EntradaDigitada, TeclasAntesDoParaDaAnterior) {
  EntradaDigitada e;
  e.Mostra("");
  for (const char* t : {"1", "19", "195"}) {
    e.Age();
    e.Muda(t);
  }
  e.Descartado(".");
  e.Age();
  e.Muda("1956");
  e.Para();
  EXPECT_EQ(e.Texto(), "195.6");
  e.Muda("1000");
  EXPECT_EQ(e.Texto(), "195.6") << "the rewriting as the focus leaves";
}

// What the window shows replaces whatever was typed, a dropped character too.
TEST(EntradaDigitada, OMostradoSubstituiODigitado) {
  EntradaDigitada e;
  e.Age();
  e.Muda("19");
  e.Para();
  e.Descartado(".");
  e.Mostra("135");
  EXPECT_EQ(e.Texto(), "135");
  e.Age();
  e.Muda("1356");
  e.Para();
  EXPECT_EQ(e.Texto(), "1356") << "typing after the record starts from what it showed";
  e.Mostra("");
  EXPECT_EQ(e.Texto(), "");
}

}  // namespace
