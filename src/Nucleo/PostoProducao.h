// One port of a production line: its own link controller, stepped by the
// line's 5 ms loop (LinhaProducao), taking each unit connected to it through
// the recipe's phases in order:
//
//   resposta     the device answers the status query
//   identidade   its status record read (model, versions, serial number)
//   modelo       its model and hardware against the recipe's package
//   atualizacao  the package flashed when the unit's firmware differs from it
//                (always with sempre="sim"): the update sequence the window
//                and `zqx flash` run, ended by the new firmware version
//   perfil       the recipe's profile applied one setting at a time, each
//                judged by the record that answered it (AplicacaoPerfil)
//   medicoes     a last status record and the measurement poll
//   limites      each of the recipe's limits judged on those readings
//   numeroSerie  the number the line's source gave (Numero), written and made
//                final by the record that answers the write
//   veredito     aprovado only when every phase passed
//
// The serial number comes last of all so that a unit that fails anything
// never gets one: a number is asked for only once every other phase passed.
//
// The posto never waits and never writes a file or a database: it tells its
// caller, through its events, what happened, asks for a serial number with
// QuerNumero() and hands back each finished unit (Unidade) for the history.
#ifndef ZQX_POSTOPRODUCAO_H
#define ZQX_POSTOPRODUCAO_H

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AplicacaoPerfil.h"
#include "ControladorEnlace.h"
#include "PedidoAjuste.h"
#include "ReceitaProducao.h"
#include "RegistroStatus.h"

class PostoProducao {
 public:
  enum Fase {
    FASE_RESPOSTA,
    FASE_IDENTIDADE,
    FASE_MODELO,
    FASE_ATUALIZACAO,
    FASE_PERFIL,
    FASE_MEDICOES,
    FASE_LIMITES,
    FASE_NUMERO_SERIE,
    FASE_VEREDITO,
    TOTAL_FASES
  };
  // The phase's name in the events and the history ("atualizacao").
  static const char* NomeFase(Fase fase);

  enum Resultado {
    RESULTADO_ANDAMENTO,  // the phase started, or moved on (progresso)
    RESULTADO_OK,         // the device confirmed it
    RESULTADO_PULADA,     // nothing to do (no package, firmware current, ...)
    RESULTADO_FALHA,      // the unit fails here; `mensagem` says why
  };
  // "andamento", "ok", "pulada", "falha".
  static const char* NomeResultado(Resultado resultado);

  // What happened at one port in one step.
  struct Evento {
    std::string porta;
    // The unit's number at this port, from 1.
    int unidade = 0;
    Fase fase = FASE_RESPOSTA;
    Resultado resultado = RESULTADO_ANDAMENTO;
    // Percent of the phase done, for the update; -1 otherwise.
    int progresso = -1;
    // Why the phase failed, in the words zqx uses for the same failure, or
    // what the phase found ("versão 2.15"); may be empty.
    std::string mensagem;
    // The serial number given, with the verdict of a unit that passed.
    std::string numeroSerie;
  };

  // A unit whose verdict is in, for the history.
  struct Unidade {
    std::string porta;
    int unidade = 0;
    bool aprovada = false;
    // Each phase reached, in order, with its result and message.
    struct Passo {
      Fase fase;
      Resultado resultado;
      std::string mensagem;
    };
    std::vector<Passo> fases;
    // Ctrl-C stopped it before its verdict could pass: not aprovada.
    bool interrompida = false;
    // The device's record before anything was sent and the last one it
    // answered.
    std::optional<RegistroStatus> antes;
    std::optional<RegistroStatus> depois;
    // The serial number the record confirmed: given. A number the line gave
    // for this unit whose write the record did not confirm: `anulado`, with
    // `motivoAnulacao`. Empty otherwise.
    std::string numeroSerie;
    std::string anulado;
    std::string motivoAnulacao;
    // Set when the unit was left in its bootloader: how to resume it.
    std::string retomada;
    long long duracaoMs = 0;
  };

  // A posto for `porta` running `receita` (not owned; it must outlive the
  // posto). `continuo`: after each verdict, wait for the unit to be removed
  // (its port lost or its device silent) and then for the next one.
  PostoProducao(const std::string& porta, const ReceitaProducao& receita, bool continuo);
  PostoProducao(const PostoProducao&) = delete;
  PostoProducao& operator=(const PostoProducao&) = delete;

  // Loads the recipe's package, from the bytes the recipe read, into the
  // controller, its signature checked as `zqx flash` checks it
  // (ControladorEnlace::CarregaPacote). True without a package; false with
  // `*recusa` (never null) the refusal's sentence.
  bool CarregaPacote(std::string* recusa);
  // Opens the port with `listada` (what the machine's list says of it).
  // False with `*erro` (never null) the window's sentence when it did not.
  bool Abre(const PortaSerial& listada, std::string* erro);

  // One step of the 5 ms loop; appends what happened to `*eventos` (never
  // null).
  void Passo(std::vector<Evento>* eventos);

  // True while the posto waits for a serial number: its unit passed every
  // other phase. The caller asks the line's source and answers with Numero
  // outside the step.
  bool QuerNumero() const { return estado == ESPERA_NUMERO && !parar; }
  // The number for the unit (the serial number's full text), or an empty
  // `numero` with `motivo` saying why there is none: the unit fails at
  // numeroSerie with it. Its events come with the next Passo.
  void Numero(const std::string& numero, const std::string& motivo);

  // Units whose verdict came in since the last call, handed over.
  std::vector<Unidade> TomaUnidades();

  // Ctrl-C: no new unit starts; the unit under way ends after the group
  // under way (an update after the line under way) without a verdict.
  void Para();
  // True once the posto has nothing more to do: its one unit is judged
  // (without `continuo`), or it was stopped and the steps under way ended.
  bool Terminado() const { return estado == TERMINADO && pendentes.empty(); }

  const std::string& Porta() const { return porta; }
  // Units judged at this port so far, and those that passed.
  int Aprovadas() const { return aprovadas; }
  int Reprovadas() const { return reprovadas; }
  // The controller, for a test that looks at the link.
  const ControladorEnlace& Enlace() const { return enlace; }

 private:
  enum Estado {
    AGUARDA_UNIDADE,   // querying until a device answers
    CONSULTA,          // the first query of a unit, its answer awaited
    ATUALIZANDO,       // the update's groups
    APLICANDO_PERFIL,  // one setting of the profile awaits its answer
    CONSULTA_FINAL,    // the last status record
    MEDINDO,           // the measurement poll
    ESPERA_NUMERO,     // the caller's Numero
    GRAVANDO_NUMERO,   // the serial number's setting awaits its record
    AGUARDA_REMOCAO,   // continuo: the judged unit still answers
    TERMINADO,
  };
  using Relogio = std::chrono::steady_clock;

  void Emite(Fase fase, Resultado resultado, const std::string& mensagem = std::string(),
             int progresso = -1);
  // Ends the phase `fase` as failed with `mensagem` and the unit with it.
  void Falha(Fase fase, const std::string& mensagem);
  void Veredito();
  void NovaUnidade(const RegistroStatus& registro);
  void DepoisDaIdentidade();
  void IniciaAtualizacao();
  void AvancaAtualizacao(ControladorEnlace::Efeito& efeito);
  void ProximoAjuste();
  void RespostaAjuste(const ControladorEnlace::Efeito& efeito);
  void IniciaMedicoes();
  void JulgaLimites(const Medicoes& medicoes);
  void RespostaNumero(const ControladorEnlace::Efeito& efeito);
  // The unit's end in `--continuo`, or the posto's.
  void Proxima();
  // Every PERIODO_CONSULTA steps, a query to see whether a unit is there.
  void Sonda(ControladorEnlace::Efeito& efeito);
  // zqx's sentence for a group the device did not answer: "o dispositivo na
  // porta P não respondeu `oQue`".
  std::string SemResposta(const std::string& oQue) const;

  const std::string porta;
  const ReceitaProducao& receita;
  const bool continuo;
  ControladorEnlace enlace;
  // What the machine's list said of the port, for reopening it.
  PortaSerial listadaPorta;
  // The unit just judged failed its update: the port may be at 19200 baud.
  bool falhouAtualizacao = false;
  Estado estado = AGUARDA_UNIDADE;
  bool parar = false;
  // Steps since the last query while waiting for a unit or its removal.
  int passosSemConsulta = 0;
  int unidades = 0;
  int aprovadas = 0;
  int reprovadas = 0;
  // The unit under way; `atual.unidade` 0 when none.
  Unidade atual;
  Relogio::time_point inicio;
  std::optional<AplicacaoPerfil> aplicacao;
  // The serial number under way and its setting.
  std::string numero;
  PedidoAjuste pedidoNumero;
  // Events not yet handed to Passo's caller (Numero's come with the next
  // step).
  std::vector<Evento> pendentes;
  std::vector<Unidade> prontas;
};

#endif
