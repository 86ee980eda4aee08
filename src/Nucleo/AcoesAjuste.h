// The factory settings the main window sends, one row per action: the frame
// the action builds from the value read off its control, the resends of the
// command that carries it, and whether the pause follows it. The window's
// handlers read their control at the moment of the click and hand the value to
// their row; the group around the frame is the window's, the same for every
// command the device answers with its status record.
#ifndef ZQX_ACOESAJUSTE_H
#define ZQX_ACOESAJUSTE_H

#include <wx/string.h>

#include "CatalogoZQX.h"

class AcoesAjuste {
 public:
  // The actions, with the control each one reads.
  enum Acao {
    MODO_SOFTWARE,      // "MODO SOFTWARE": the item selected in WxChoice2
    MODO_OEM,           // "MODO OEM": the item selected in WxChoice3
    REDE_PREFERENCIAL,  // "REDE PREFERENCIAL": the item selected in WxChoice4
    RESET,              // "RESET": nothing
    SUBTENSAO_120,      // "SUBTENSÃO EM 120V": WxSpinCtrl1
    SOBRETENSAO_120,    // "SOBRETENSÃO EM 120V": WxSpinCtrlSobretensao120
    SUBTENSAO_220,      // "SUBTENSÃO EM 220V": WxSpinCtrlSubtensao220
    SOBRETENSAO_220,    // "SOBRETENSÃO EM 220V": WxSpinCtrlSobretensao220
    CALIBRA_ENTRADA_1,  // "TENSÃO DE ENTRADA 1": the text of WxEdit5
    GRAVA_ENTRADA_1,    // "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1": WxEdit5
    ZERA_ENTRADA_1,     // the "RESET" of input 1: nothing
    CALIBRA_ENTRADA_2,  // "TENSÃO DE ENTRADA 2": the text of WxEdit10
    GRAVA_ENTRADA_2,    // "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2": WxEdit10
    ZERA_ENTRADA_2,     // the "RESET" of input 2: nothing
    NUMERO_SERIE,       // Enter in the serial-number box: the text typed
    TOTAL_ACOES
  };

  // What an action read off its control: the text of a choice or a text box,
  // or the number of a spinner; nothing for the resets.
  struct Valor {
    Valor() = default;
    Valor(const wxString& t) : texto(t) {}  // implicit: a handler passes what it read
    Valor(int n) : numero(n) {}             // implicit, as above
    wxString texto;
    int numero = 0;
  };

  struct Linha {
    // Fills the action's frame for `valor` into `pacote`, which must hold
    // TAM_MAXIMO bytes, and returns its length. Returns 0, with `pacote`
    // untouched, when the value makes no frame: a serial entry whose length is
    // neither 14 nor 20 bytes (the device would get a made-up number), or a
    // calibration voltage the frame cannot carry.
    int (*monta)(unsigned char* pacote, const Valor& valor);
    // Resends of the frame's command, and of the pause when there is one.
    int retries;
    // The pause follows the frame in the same group.
    bool pausa;
  };

  // The longest frame an action sends (the serial number).
  static constexpr int TAM_MAXIMO = CatalogoZQX::TAM_NUMERO_SERIE;

  // The row of `acao`, which must be one of the actions (not TOTAL_ACOES).
  static const Linha& Da(Acao acao);
};

#endif
