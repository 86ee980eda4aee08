// The pieces of a firmware update: checking a package, the command groups the
// update queues, the gauge's arithmetic and the reading of the device's
// answers. SequenciaAtualizacao puts them in order for the window and the
// command line.
//
// The conversation with the device's bootloader:
//   1. at 2400 baud the device answers the enable request with its status
//      record, whose flags byte carries RegistroStatus::FLAG_BOOTLOADER when
//      the bootloader will take over;
//   2. the port is reopened at 19200 baud; once the technician has switched
//      the no-break off, the bootloader sends a header of TAMANHO_CABECALHO
//      bytes (model code at POSICAO_MODELO, hardware version at
//      POSICAO_HARDWARE);
//   3. each line of the package goes out as its bare characters (no
//      terminator, no framing); the bootloader answers XOFF when it has taken
//      the line and XON when it is ready for the next. "Aguarda Xon" sends
//      nothing, so it takes the XON even from the step that read the XOFF
//      (a fast flash write, a USB adapter's packet, a late step);
//   4. after the XON of the line that starts with "S7" (the end record) the
//      port is reopened at 2400 baud and the device is queried again.
#ifndef ZQX_ATUALIZACAOFIRMWARE_H
#define ZQX_ATUALIZACAOFIRMWARE_H

#include <string>

#include <wx/string.h>

class Bootloader;
class GrupoComandoUPS;
class Log;
class RespostaUPS;

class AtualizacaoFirmware {
 public:
  static constexpr int VELOCIDADE_BOOTLOADER = 19200;
  // The rate of every connection, to which the port returns after the end
  // record.
  static constexpr int VELOCIDADE_APLICACAO = 2400;
  static constexpr int TAMANHO_CABECALHO = 70;
  static constexpr int POSICAO_MODELO = 67;
  static constexpr int POSICAO_HARDWARE = 68;
  // Header bytes written to the log: 0 to 67 (the last two are not logged).
  static constexpr int BYTES_CABECALHO_LOG = 68;
  // Quiet steps the header may take: the technician switches the no-break off
  // meanwhile (a minute at the window's 5 ms tick).
  static constexpr int TIMEOUT_CABECALHO = 12000;
  // Quiet steps for the XOFF and for the XON of a line. Neither is resent: a
  // line sent twice would be written twice.
  static constexpr int TIMEOUT_HANDSHAKE = 200;
  // The gauge moves every PASSO_GAUGE lines.
  static constexpr int PASSO_GAUGE = 32;

  // Results of Carrega.
  enum {
    PACOTE_OK = 0,
    PACOTE_ILEGIVEL = -1,        // missing, not well-formed XML, or not a package
    PACOTE_SEM_FIM = -2,         // no end record (S7)
    PACOTE_DADOS_APOS_FIM = -3,  // a line goes on after the end record
    PACOTE_INVALIDO = -4,        // any other fault ProvaPacote finds
  };

  // Loads `pacote` from `caminho` (Bootloader::Load) and proves that it can
  // be sent whole (ProvaPacote::Prova: its count, every line a record the
  // bootloader takes, no overlap, one S7 end record, last, and some data).
  // Every line the package holds is looked at once. The read cursor is at
  // the first line afterwards. Returns PACOTE_OK, PACOTE_ILEGIVEL,
  // PACOTE_SEM_FIM, PACOTE_DADOS_APOS_FIM or PACOTE_INVALIDO; on a refusal
  // the package is not to be sent and nothing has been.
  static int Carrega(Bootloader& pacote, const wxString& caminho);
  // The same from `conteudo`, the bytes of the package file `caminho` read
  // whole beforehand: what is proved and later sent is exactly the bytes
  // whose signature or digest the caller checked, never a second read of the
  // file, which could have been replaced in between.
  static int CarregaConteudo(Bootloader& pacote, const std::string& conteudo,
                             const wxString& caminho);
  // The technician's message for Carrega's refusal `resultado` of the file
  // `caminho`, loaded into `pacote` (whose lines it names): which file, which
  // line and why (ProvaPacote::RecusaPacote).
  static wxString MensagemRecusa(int resultado, const wxString& caminho, const Bootloader& pacote);

  // True for the end record: the line starts with "S7".
  static bool EhUltimaLinha(const wxString& linha);

  // Position (from 0) of each command in the start group and in a line's
  // group, as PegaPosicaoFalha names the one that failed.
  enum { CMD_RECONEXAO_INICIO = 0, CMD_CABECALHO = 1 };
  enum { CMD_XOFF = 0, CMD_XON = 1 };

  // The start group (owned by the caller): "Muda Velocidade da Porta" to
  // VELOCIDADE_BOOTLOADER, then "Cabecalho", which collects the
  // TAMANHO_CABECALHO header bytes and fails after TIMEOUT_CABECALHO quiet
  // steps. Test slot SLOT_DUT, comment "Bootloader".
  static GrupoComandoUPS* NovoGrupoInicio();
  // A group (owned by the caller) of one "Muda Velocidade da Porta" back to
  // VELOCIDADE_APLICACAO: after a failed update, to ask the device at 2400
  // baud whether it left its bootloader. Test slot SLOT_DUT, comment "Volta".
  static GrupoComandoUPS* NovoGrupoVolta();
  // The header that `inicio`, a start group, collected; owned by the group;
  // null when it has none.
  static const RespostaUPS* Cabecalho(const GrupoComandoUPS& inicio);
  // The group (owned by the caller) for the package line `linha`: "Aguarda
  // Xoff" sends the line's characters (one byte each) and waits for XOFF,
  // "Aguarda Xon" waits for XON, and for the end record (EhUltimaLinha) "Muda
  // Velocidade da Porta" returns the port to VELOCIDADE_APLICACAO. Test slot
  // SLOT_DUT, comment "Linha". An empty line would send nothing and wait for
  // an XOFF that never comes: the caller skips those.
  static GrupoComandoUPS* NovoGrupoLinha(const wxString& linha);

  // The gauge's range for `pacote`: the lines it really holds
  // (Bootloader::QuantasLinhas), at least 1. Not its "Linhas": an overstated
  // count would leave the gauge empty for the whole transfer, an understated
  // one would show it full from the first step.
  static int FaixaGauge(const Bootloader& pacote);
  // Counts one more line in `*enviadas` (the lines queued since the start or
  // since the end record) and returns the gauge's new value, or -1 to leave it
  // as it is. The end record first puts the count and the gauge back to 0;
  // then every PASSO_GAUGE-th line shows its count, held to `faixa`, the
  // gauge's range (the toolkit refuses a value past it).
  static int ContaLinha(int* enviadas, bool ultima, int faixa);

  // The model code and hardware version of the header `cabecalho` (not owned;
  // a short or null one reads as 0 where it ends).
  static int ModeloCabecalho(const RespostaUPS* cabecalho);
  static int HardwareCabecalho(const RespostaUPS* cabecalho);
  // Writes one new line to `log` (nothing when null) holding header bytes 0 to
  // BYTES_CABECALHO_LOG - 1, each as a blank and its decimal value.
  static void RegistraCabecalho(Log* log, const RespostaUPS* cabecalho);
};

#endif
