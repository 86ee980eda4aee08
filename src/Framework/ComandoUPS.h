// One exchange with the device: a frame to send, the reply state that counts as
// right, a time-out in quiet steps and a number of resends. Commands chain; the
// head runs them in order, each starting when the one before has passed.
#ifndef ZQX_FRAMEWORK_COMANDOUPS_H
#define ZQX_FRAMEWORK_COMANDOUPS_H

#include <ostream>

#include <wx/string.h>

class CondicaoUPS;
class ProtocoloUPS;
class RespostaUPS;
class Serial;
class wxXmlNode;

enum tagEstadoComandoUPS {
  CMDUPS_IDLE = 0,    // not started
  CMDUPS_EXEC = 1,    // frame sent, waiting
  CMDUPS_PASSOU = 2,  // finished and passed
  CMDUPS_FALHOU = 3,  // finished and failed
};

// Special forms:
//  - reconnect: `tamanho` -1; closes the port and reopens it at the baud rate
//    given as `timeout`, on its first step (passes when the port reopens, fails
//    otherwise). Any other negative size fails on its first step and sends
//    nothing;
//  - pure wait: `resposta` EST_TIMEOUT; sends the frame and passes once the line
//    has been quiet for `timeout` steps;
//  - raw reception: `resposta` EST_RAWDATA_OK; sends the frame, then collects
//    exactly `retries` bytes, whatever they are, into one reply (no resend). With
//    `retries` below 1 it sends the frame and fails in that same step.
//
// A quiet step is a step whose `ch` is negative. The time-out counts quiet steps
// and restarts at every received byte and every send. When the count reaches
// `timeout` the command resends, or fails when no resend is left (a pure wait
// passes instead); a `timeout` of 0 or less acts at the first quiet step. A
// wrong, malformed or condition-failing reply also costs one resend, so a frame
// goes out at most 1 + `retries` times.
class ComandoUPS {
 public:
  // Copies `tamanho` bytes of `pacote` (the caller keeps its buffer, which must
  // hold them; it may be null when `tamanho` is 0 or less).
  ComandoUPS(const unsigned char* pacote, int tamanho, int resposta, int timeout, int retries,
             const wxString& coment);
  // Deletes the frame copy, receiver, reply, conditions, raw buffer and the rest
  // of the chain.
  ~ComandoUPS();

  ComandoUPS(const ComandoUPS&) = delete;
  ComandoUPS& operator=(const ComandoUPS&) = delete;

  // One step of the chain, handed to its current command. `s` is the port (not
  // owned, never null); `ch` is what Serial::GetChar returned for this step: a
  // byte 0..255, -1 (nothing came) or -2 (read error). A command that sends a
  // frame does not look at the byte of the step in which it starts: that byte
  // was read before the frame went out, so it answers something else. Nor does
  // a reconnect. A command that sends nothing (`tamanho` 0, such as the wait
  // for the bootloader's XON) takes the byte of its first step as a reply like
  // any later one: the executor hands a chain every byte of a step in turn, and
  // the device answers each S-record with XOFF, then XON; a fast flash write, a
  // USB adapter that delivers what it received in packets (every 16 ms on an
  // FTDI chip) or a step that came late puts both in one step, and the XON
  // that follows the XOFF ending "Aguarda Xoff" is the one "Aguarda Xon"
  // waits for. The first step is never counted as quiet. Returns the
  // tagEstadoComandoUPS of the command that handled the step: CMDUPS_EXEC
  // while it waits, CMDUPS_PASSOU or CMDUPS_FALHOU once it has finished (and
  // for every later call on a finished command).
  int Exec(Serial* s, int ch);
  // Appends `cmd` at the tail of the chain, which takes ownership. Returns 0.
  int AddItem(ComandoUPS* cmd);
  // Appends `condicao` to this command's conditions, which take ownership.
  // Returns 0.
  int AddCondicao(CondicaoUPS* condicao);
  // Forces the current command of the chain to fail, unless it has finished
  // already (a failed chain, or one whose commands all passed, stays as it is).
  // Sends and logs nothing.
  void Falha();

  // The current command is the first that has not passed, or the last. Estado
  // is its tagEstadoComandoUPS: CMDUPS_PASSOU only when every command passed,
  // CMDUPS_FALHOU as soon as one failed.
  int Estado() const;
  // The Comentario of the current command.
  wxString TituloEtapa() const;
  // n plus the position (from 1) of the current command.
  int EtapaAtual(int n) const;
  // n plus the number of commands in the chain from this one.
  int TotalEtapas(int n) const;
  // The reply of the command n places down the chain (0 is this one); null when
  // the chain is shorter or it has none. The command keeps ownership.
  RespostaUPS* PegaResposta(int n) const;
  // n plus the index (from 0) of the failed command, or -1 when none failed.
  int PegaPosicaoFalha(int n) const;
  // Why the failed command of the chain failed, in the words of the log and
  // of `zqx run`: "sem resposta: esperava a resposta 129", "esperava a
  // resposta 129, recebeu 65", "a resposta 129 chegou, mas a condição ...
  // não se cumpriu: ...", "a porta não reabriu a 9600 baud", "comando
  // inválido", "interrompido". Empty when no command failed.
  wxString MotivoFalha() const;
  // Changes nothing (a finished command never runs again). Returns 0.
  int ResetaEstado();

  // Script writers: one "Comando" element (with its "Condicao" children) for this
  // command and each later one, appended to `raiz`, which owns them. Attributes
  // in this order: "Pacote" (bytes in decimal, single spaces; empty when Tamanho
  // is 0 or less), "Tamanho", "RespostaEsperada", "Timeout", "Retries",
  // "Comentario". Returns `raiz`.
  wxXmlNode* Salva(wxXmlNode* raiz) const;
  // Text dump, not meant to be read back: one line for this command with index
  // `n`, then the later ones with n+1, n+2... Each line is
  //   <Comando id=n Tamanho=t Resposta=r Pacote="b0 b1 ... "></Comando>
  // with a space after every byte. Returns `out`.
  std::ostream& Salva(std::ostream& out, int n) const;

  const unsigned char* PegaPacote() const { return Pacote; }
  int PegaTamanho() const { return Tamanho; }
  int PegaRespostaEsperada() const { return RespostaEsperada; }
  int PegaTimeout() const { return Timeout; }
  int PegaRetries() const { return Retries; }
  const wxString& PegaComentario() const { return Comentario; }
  const CondicaoUPS* PegaCondicoes() const { return RaizCondicao; }
  const ComandoUPS* PegaProximo() const { return ProximoComando; }

 private:
  // The current command of the chain that starts here, and its position (from
  // 1) in `*posicao` when that is not null. The one walk behind Exec, Falha,
  // Estado, TituloEtapa, EtapaAtual and PegaPosicaoFalha.
  const ComandoUPS* Atual(int* posicao) const;
  // One step of this command, which has not finished.
  int Passo(Serial* s, int ch);
  // The step of a command with a negative size (reconnect, or nothing to do).
  int Especial(Serial* s);
  // First step: sends the frame and starts waiting.
  int Inicia(Serial* s);
  int RecebeRaw(int ch);
  int PassoQuieto(Serial* s);
  int RecebeByte(Serial* s, unsigned char ch);
  void Reenvia(Serial* s);
  // Keeps `resposta` (owned from now on) in place of any earlier reply.
  void GuardaResposta(RespostaUPS* resposta);
  // Finishes the command, passed or failed, and frees the raw buffer.
  void Conclui(bool passou);
  // Finishes the command as failed for `motivo`.
  void Falhou(int motivo);
  // The frame's bytes in decimal separated by single spaces.
  wxString TextoPacote() const;

  ComandoUPS* ProximoComando;
  // Owned copy of the frame; null when Tamanho is negative.
  unsigned char* Pacote;
  // Bytes of Pacote (0: nothing is sent); -1 marks a reconnect command.
  const int Tamanho;
  const int RespostaEsperada;
  // Quiet steps before a resend or failure; the new baud rate of a reconnect.
  const int Timeout;
  // Resends allowed after the first send; bytes to collect in raw reception.
  const int Retries;
  const wxString Comentario;
  bool Concluido;
  bool Passou;
  tagEstadoComandoUPS EstadoComando;
  // The reply that completed the command; owned.
  RespostaUPS* RespostaObtida;
  CondicaoUPS* RaizCondicao;
  ProtocoloUPS* const Protocolo;
  // Quiet steps counted since the last send or the last received byte.
  int timeout_exec;
  // Resends made so far; in raw reception, bytes collected so far.
  int retries_exec;
  // Buffer of Retries bytes, present only during a raw reception.
  unsigned char* RawData;
  // Why the command failed (a MotivoFalha of the .cpp); 0 while it has not.
  int Motivo;
  // The protocol state of the last reply that ended wrong (another type than
  // RespostaEsperada, or a malformed frame).
  int RespostaRecebida;
};

#endif
