// What the station window's presenter (PainelProducao) asks of a screen: let
// the operator choose the recipe and the ports, show the recipe's name and
// hash, one tile per port (its big state, a line under it, the passed and
// failed counts), whether the line runs (Iniciar and Parar), a warning, a
// box; close. No toolkit window type appears here: the station window
// implements it (ProducaoFrm), and the presenter's tests implement it with
// a recorder.
#ifndef ZQX_VISTAPRODUCAO_H
#define ZQX_VISTAPRODUCAO_H

#include <cstddef>
#include <functional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

class VistaProducao {
 public:
  virtual ~VistaProducao() = default;

  // The recipe file ("*.zqxreceita") the operator chose; empty when
  // cancelled.
  virtual wxString EscolheReceita() = 0;
  // The ports the operator chose among `portas`, in the order shown; empty
  // when cancelled.
  virtual wxArrayString EscolhePortas(const wxArrayString& portas) = 0;

  // The recipe the line runs: its name and its file's SHA-256.
  virtual void MostraReceita(const wxString& nome, const wxString& sha256) = 0;
  // One tile per port, in this order, each then named by its index.
  virtual void MostraPostos(const wxArrayString& portas) = 0;
  // Tile `posto`'s big state ("Gravando 42%") and the line under it (the
  // serial number given, the reason of a failure; may be empty).
  virtual void MostraEstado(size_t posto, const wxString& estado, const wxString& detalhe) = 0;
  // Tile `posto`'s units passed and failed so far.
  virtual void MostraContagem(size_t posto, int aprovadas, int reprovadas) = 0;
  // Running: "Parar" usable, "Iniciar" not; stopped: the other way round.
  virtual void MostraRodando(bool rodando) = 0;
  // The warning line (the history's trouble, a number that could not be
  // marked, how to resume a unit left in its bootloader).
  virtual void MostraAviso(const wxString& texto) = 0;
  // A message box; returns once the operator has closed it.
  virtual void Informa(const wxString& texto, const wxString& titulo) = 0;
  // The window goes.
  virtual void Fecha() = 0;
  // Runs `tarefa` after the event being handled, never inside it.
  virtual void Depois(std::function<void()> tarefa) = 0;
};

#endif
