// Which of the main window's controls serve each factory setting: the one
// whose event sends it and that event, the one read at that moment, the one
// that shows what the device holds. The settings table (AcoesAjuste) says
// what a setting is and knows no window; the window's layout, its handlers
// and its tests find a setting's controls here, one row per setting in the
// settings table's order.
#ifndef ZQX_CONTROLESAJUSTE_H
#define ZQX_CONTROLESAJUSTE_H

#include <vector>

#include <wx/arrstr.h>

#include "AcoesAjuste.h"

class ControlesAjuste {
 public:
  // The event of the window that sends a setting.
  enum Disparo {
    CLIQUE,       // a button's click; the button is in the enable list
    ALTERNANCIA,  // a toggle button's click, pressing or releasing
    ENTER,        // Enter in a text box
  };

  struct Linha {
    // The setting: the table is in AcoesAjuste::Acao's order.
    AcoesAjuste::Acao acao;
    // The control whose event sends it, and that event.
    int botao;
    Disparo disparo;
    // The control read at that moment (a switch's choice, a threshold's
    // spinner, a voltage's or the serial number's text box); 0 for none.
    int controle;
    // The control that shows what the device holds (a flag's label, a
    // threshold's spinner); 0 for none.
    int mostrador;
  };

  // The controls of `acao`, which must be one of the settings (not
  // AcoesAjuste::TOTAL_ACOES).
  static const Linha& Da(AcoesAjuste::Acao acao);
  // The row whose event comes from the control `botao`; null for none.
  static const Linha* DoBotao(int botao);
  // The items of the choice `controle`, in order, when a switch setting
  // reads it (AcoesAjuste::Itens); empty for any other control.
  static wxArrayString ItensDoControle(int controle);
  // The enable list: the fourteen buttons a running group disables and its
  // end enables, always in this order: the switches', the reset's, the
  // thresholds', "HABILITAR BOOTLOADER" and "ATUALIZAR FIRMWARE", then the
  // inputs' calibration buttons.
  static const std::vector<int>& BotoesHabilitacao();
  // The thresholds' spinners, in the record's order.
  static const std::vector<int>& Limiares();
};

#endif
