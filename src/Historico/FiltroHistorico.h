// Which of the history's actions to read: a device's (by serial number), a
// period's, a station's, a kind's, a result's, or any of these together, in
// the order of their start.
#ifndef ZQX_HISTORICO_FILTROHISTORICO_H
#define ZQX_HISTORICO_FILTROHISTORICO_H

#include <cstddef>
#include <string>
#include <vector>

struct FiltroHistorico {
  // The serial number, as the device reports it; an action matches when the
  // device had it before or got it from the action. Empty: every device.
  std::string serie;
  // Where the same device had other numbers (TrocasSerie::Segue fills them
  // from the history's changes of number): an action matches too when the
  // device had `serie` before or got it from the action, at `estacao` and
  // `porta` when they are given, started after `depoisDe` and not after
  // `ate` (each empty: no bound; times in DataUtc::Iso form).
  struct Trecho {
    std::string serie;
    std::string estacao;
    std::string porta;
    std::string depoisDe;
    std::string ate;
  };
  std::vector<Trecho> trechos;
  // The first start taken and the first start left out, in DataUtc::Iso form
  // (DataUtc::Le gives both for a typed date). Empty: no bound.
  std::string desde;
  std::string ate;
  // The station, the kind of action (AcaoHistorico::STATUS...) and the
  // result ("ok" or "falha"); empty for any.
  std::string estacao;
  std::string comando;
  std::string resultado;
  // Newest first, as the window lists a device's actions; oldest first
  // otherwise, as `zqx historico` prints them.
  bool maisNovasPrimeiro = false;
  // The most actions to read (the first ones in the order above); 0 for all.
  size_t limite = 0;
};

#endif
