// The station window's presenter: a production line run from a window,
// without a window. It reads the recipe the operator chose (refused in a box
// naming the file and the line, as `zqx producao` refuses it), takes the
// ports chosen, and on "Iniciar" runs the same engine as `zqx producao
// --continuo` (LinhaProducao): every port at once, stepped by the window's
// 5 ms timer, each waiting for its next unit after a verdict. Between steps,
// never inside one, each unit is written to the history (RegistroProducao);
// the serial numbers are reserved and marked by a thread of their own
// (NumerosAssincronos), so that a plant's server out of reach never stops
// the window: a posto waits for its number while the others go on. Nothing
// here changes the recipe.
//
// Each tile shows its port's unit as the line's events say:
//   "Aguardando unidade"        the line runs, no unit on the port yet
//   "Identificando unidade"     a unit answered: its identity and model
//   "Gravando 42%"              the package being flashed
//   "Aplicando perfil"          the recipe's profile, one setting at a time
//   "Medindo"                   the last status record, readings and limits
//   "Gravando número de série"  the number given, its write awaiting its record
//   "Aprovado"                  under it the serial number given
//   "Reprovado"                 under it the phase and the reason
//   "Porta não abriu"           under it why
//   "Parado"                    the line is not running
// The verdict stays on the tile until the next unit on that port answers.
#ifndef ZQX_PAINELPRODUCAO_H
#define ZQX_PAINELPRODUCAO_H

#include <memory>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "Historico.h"
#include "LinhaProducao.h"
#include "NumerosAssincronos.h"
#include "ReceitaProducao.h"
#include "RegistroProducao.h"
#include "VistaProducao.h"

class PainelProducao {
 public:
  // Every big state a tile shows (the class comment), the update's at
  // 100%: a view makes its tiles wide enough for the widest.
  static wxArrayString Estados();

  // Shows on `vista` (not owned; must outlive the presenter) and writes the
  // units and numbers to `destino` (Historico::Resolve) as "zqx-monitor".
  PainelProducao(VistaProducao& vista, const Historico::Destino& destino);
  // Ends a line still running at once (its ports close; a unit under way is
  // left where it was), writes what was judged, and lets the history's
  // sending thread make its last try (Historico::Encerra: a bounded wait).
  ~PainelProducao();
  PainelProducao(const PainelProducao&) = delete;
  PainelProducao& operator=(const PainelProducao&) = delete;

  // "Abrir receita...": the recipe the operator chooses, read whole, then the
  // ports among `portas` (the machine's list). True with the recipe and the
  // tiles shown, stopped; false when cancelled or the recipe was refused (in
  // a box): the window has nothing to run then.
  bool Abre(const wxArrayString& portas);

  // "Iniciar": the recipe's package loaded and checked (refused in a box:
  // nothing opened), every port opened (one that does not open says why on
  // its tile; the others run), then every port waits for its unit. Ignored
  // while running.
  void Inicia();
  // "Parar": no new unit starts; each unit under way ends after its step
  // under way, and the line stops once all have (the tiles "Parado", the
  // ports closed). Ignored when stopped.
  void Para();
  // The 5 ms tick: one step of every port, shown; numbers and history rows
  // follow after the tick (VistaProducao::Depois).
  void Passo();
  // The window is asked to close: true when it may close now. While running
  // the line is stopped first, and the window closes once it has
  // (VistaProducao::Fecha): false.
  bool PedeFechamento();

  bool Rodando() const { return linha != nullptr; }
  const ReceitaProducao& Receita() const { return receita; }
  // The line while running, for a test that looks at a port's link; null
  // when stopped.
  const LinhaProducao* Linha() const { return linha.get(); }

 private:
  // Shows one event on its posto's tile (the class comment gives the texts).
  void Mostra(size_t posto, const PostoProducao::Evento& evento);
  // After the tick: numbers handed out and asked for, units written and
  // their numbers marked, warnings shown; the line ended once it has stopped.
  void Contabiliza();
  // The number reserved for a posto: to its unit when it still waits for
  // one, else void (the line stopped meanwhile).
  void Entrega(const NumerosAssincronos::Resposta& resposta);
  // The line has stopped: the ports closed, the tiles still waiting
  // "Parado", the buttons; the window closes if it asked to.
  void Encerra();
  void Estado(size_t posto, const wxString& estado, const wxString& detalhe = wxString());

  VistaProducao& vista;
  const Historico::Destino destino;
  ReceitaProducao receita;
  wxArrayString portas;
  // Made once the recipe is read; `numeros` only when it gives serial
  // numbers.
  std::unique_ptr<RegistroProducao> registro;
  std::unique_ptr<NumerosAssincronos> numeros;
  // A number asked for each posto and not yet come back.
  std::vector<bool> pedidos;
  // The line while running; null when stopped.
  std::unique_ptr<LinhaProducao> linha;
  // Each tile's big state as last shown, and its counts.
  std::vector<wxString> estados;
  std::vector<int> aprovadas;
  std::vector<int> reprovadas;
  // A Contabiliza waits to run after the tick.
  bool contabilizaPendente = false;
  // The window asked to close while running: it closes once the line stops.
  bool fechaAoParar = false;
};

#endif
