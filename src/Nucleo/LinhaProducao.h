// A production line in one process: one PostoProducao per port, each with
// its own link controller, all stepped by one loop every PERIODO_MS (no
// thread per port: a step of every posto is a few non-blocking reads and
// writes). The caller runs the loop: it calls Passo every PERIODO_MS, hands
// each posto that QuerNumero() a serial number between steps, and writes each
// finished unit (TomaUnidades) to the history between steps, so no database
// wait ever delays a step.
#ifndef ZQX_LINHAPRODUCAO_H
#define ZQX_LINHAPRODUCAO_H

#include <memory>
#include <string>
#include <vector>

#include "PostoProducao.h"

class ReceitaProducao;

class LinhaProducao {
 public:
  // The loop's period: the window's fast timer, so every time-out lasts as
  // long as in the window.
  static constexpr int PERIODO_MS = 5;

  // A line running `receita` (not owned; it must outlive the line) on
  // `portas`, in that order; no port is opened yet.
  LinhaProducao(const ReceitaProducao& receita, const std::vector<std::string>& portas,
                bool continuo);
  LinhaProducao(const LinhaProducao&) = delete;
  LinhaProducao& operator=(const LinhaProducao&) = delete;

  // Loads the recipe's package into every posto, its signature checked,
  // before any port opens. False with `*recusa` (never null) the refusal's
  // sentence: nothing is to be opened then.
  bool CarregaPacotes(std::string* recusa);
  // Opens every port, the machine's ports listed once for their
  // descriptions. Returns the sentence of each port that did not open, as
  // "zqx" says it (empty when all did); a port that did not open takes no
  // unit and its posto is Terminado.
  std::vector<std::string> Abre();

  // One step of every posto; appends what happened to `*eventos` (never
  // null), posto by posto.
  void Passo(std::vector<PostoProducao::Evento>* eventos);
  // True once every posto has ended.
  bool Terminada() const;
  // Ctrl-C: every posto stops after its step under way (PostoProducao::Para).
  void Para();

  std::vector<std::unique_ptr<PostoProducao>>& Postos() { return postos; }

 private:
  std::vector<std::unique_ptr<PostoProducao>> postos;
  // Whether each posto's port opened; none before Abre, so a Passo before it
  // steps nothing.
  std::vector<bool> abertos;
};

#endif
