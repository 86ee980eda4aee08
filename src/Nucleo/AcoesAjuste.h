// The factory settings, one row each: what the technician sees (the label of
// its button, zqx's name), what its value is and which values are accepted,
// the frame it builds with its resends and pause, and how the device's answer
// shows it. The window (which maps each row to its controls in its own
// folder), `zqx set`, `zqx status` and the tests all read this one table, so
// a setting is written once; nothing here knows of a window.
//
// The device answers every setting with its status record, which carries the
// mode flags, the preferred network, the four thresholds and the serial
// number. The input calibrations show only in the measurements: the input's
// voltage should read the voltage it was calibrated to. The resets leave
// nothing to compare.
#ifndef ZQX_ACOESAJUSTE_H
#define ZQX_ACOESAJUSTE_H

#include <cstddef>
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

#include "CatalogoZQX.h"
#include "RegistroStatus.h"

class AcoesAjuste {
 public:
  // The settings, in the table's order.
  enum Acao {
    MODO_SOFTWARE,
    MODO_OEM,
    REDE_PREFERENCIAL,
    RESET,
    SUBTENSAO_120,
    SOBRETENSAO_120,
    SUBTENSAO_220,
    SOBRETENSAO_220,
    CALIBRA_ENTRADA_1,
    GRAVA_ENTRADA_1,
    ZERA_ENTRADA_1,
    CALIBRA_ENTRADA_2,
    GRAVA_ENTRADA_2,
    ZERA_ENTRADA_2,
    NUMERO_SERIE,
    TOTAL_ACOES
  };

  // What a setting's value is, and so what zqx takes for it.
  enum Tipo {
    CHAVE,   // one of CatalogoZQX::ITENS_MODO (Itens); zqx: "ativar" or "desativar"
    REDE,    // one of CatalogoZQX::ITENS_REDE (Itens); zqx: "1" or "2"
    LIMIAR,  // whole volts; zqx: from `minimo` to `maximo`
    TENSAO,  // volts as typed; zqx: at most one decimal, in tenths from `minimo` to `maximo`
    SERIE,   // the serial number's text; zqx: 14 or 20 bytes
    NENHUM,  // no value
  };

  // How the device's answer shows that it holds what was asked.
  enum Conferencia {
    PELO_REGISTRO,    // the status record that answers the setting
    PELA_MEDICAO,     // the next measurement poll
    SEM_CONFERENCIA,  // the answer itself is all there is
  };

  // A setting's value: the text of a switch's item, a voltage or a serial
  // number, or a threshold's volts; nothing for the resets.
  struct Valor {
    Valor() = default;
    Valor(const wxString& t) : texto(t) {}  // implicit: a caller passes what it read
    Valor(int n) : numero(n) {}             // implicit, as above
    wxString texto;
    int numero = 0;
  };

  struct Linha {
    // The row's own setting: the table is in Acao's order.
    Acao acao;
    // The label of its button in the window (for the serial number, of the
    // label beside its box); zqx calls the setting so too.
    const wchar_t* rotulo;
    // How zqx calls it where the label alone does not say which setting it
    // is (the inputs' "RESET"); null: the label.
    const wchar_t* titulo;
    // Its name on zqx's command line.
    const char* nome;
    Tipo tipo;
    // LIMIAR and TENSAO: the values the frame carries as they are (TENSAO in
    // tenths of a volt); the window and zqx refuse any other before sending
    // (NaFaixa, Recusa).
    int minimo, maximo;
    // Fills the setting's frame for `valor` into `pacote`, which must hold
    // TAM_MAXIMO bytes, and returns its length. Returns 0, with `pacote`
    // untouched, when the value makes no frame: a serial entry whose length
    // is neither 14 nor 20 bytes (the device would get a made-up number), or
    // a calibration voltage the frame cannot carry.
    int (*monta)(unsigned char* pacote, const Valor& valor);
    // Resends of the frame's command, and of the pause when there is one.
    int retries;
    // The pause follows the frame in the same group.
    bool pausa;
    Conferencia conferencia;
    // CHAVE and REDE: the record's flag; LIMIAR: the threshold's index in the
    // record (RegistroStatus::Limiar); TENSAO: the input, 1 or 2; else 0.
    int indicador;
    // The record's text for what the setting changed (a flag); null for none.
    wxString (RegistroStatus::*textoRegistro)() const;
  };

  // The longest frame a setting sends (the serial number).
  static constexpr int TAM_MAXIMO = CatalogoZQX::TAM_NUMERO_SERIE;

  // True when `tabela` has one row per setting, each at its Acao's index:
  // a table kept beside this one (the window's map of controls) checks
  // itself with it when it compiles, as this one does.
  template <class Fileira, size_t N>
  static constexpr bool UmaFileiraPorAcao(const Fileira (&tabela)[N]) {
    if (N != TOTAL_ACOES) return false;
    for (size_t i = 0; i < N; ++i) {
      if (tabela[i].acao != static_cast<int>(i)) return false;
    }
    return true;
  }

  // The row of `acao`, which must be one of the settings (not TOTAL_ACOES).
  static const Linha& Da(Acao acao);
  // Every row, in the table's order.
  static const std::vector<Linha>& Todas();
  // How zqx calls the setting: its `titulo`, or its label.
  static wxString Titulo(const Linha& linha);
  // The items a switch (CHAVE or REDE) chooses from, in order; the frame
  // takes the first as "off". Empty for any other row.
  static wxArrayString Itens(const Linha& linha);

  // The one range rule of the window and zqx: true when `valor` (whole volts
  // for LIMIAR, tenths of a volt for TENSAO) is within the row's `minimo` and
  // `maximo`.
  static bool NaFaixa(const Linha& linha, int valor);
  // The range of a LIMIAR or TENSAO row as the messages say it: "0 a 255",
  // "0 a 255.9 V".
  static wxString Faixa(const Linha& linha);
  // Why `valor`, given for `linha`, must not be sent: a threshold outside
  // its range (the window's boxes go up to 1000, a byte does not), a
  // calibration voltage whose volts do not fit their byte (read as
  // CatalogoZQX::LeTensao reads it; beyond a double's range too). The
  // sentence names the setting, the value and the range ("SOBRETENSÃO EM
  // 220V = 496 está fora da faixa aceita (0 a 255): nada foi enviado.").
  // Empty when the value may be sent, and for every other type.
  static wxString Recusa(const Linha& linha, const Valor& valor);
  // Recusa's sentence for `texto`, the value as the technician gave it.
  static wxString ForaDaFaixa(const Linha& linha, const wxString& texto);

  // The serial number's 16 bytes as the frame of `valor` carries them and
  // the status record gives them back, up to the first zero; empty for an
  // entry that makes no frame.
  static std::string SerieDoQuadro(const Valor& valor);
  // Whether the status record `registro`, the device's answer to `linha` (a
  // PELO_REGISTRO row) sent for `valor`, holds what was asked: the flag of a
  // switch (the frame's rule: anything but the first item sets it), the
  // threshold, the serial number. `*mantido` (never null) receives the
  // record's text for the setting ("DESATIVADO", "245", the serial). False
  // for any other row.
  static bool Confere(const Linha& linha, const Valor& valor, const RegistroStatus& registro,
                      wxString* mantido);
};

#endif
