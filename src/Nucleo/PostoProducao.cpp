/*
 * Runs a production recipe on the units that pass through one serial port: identify, update the
 * firmware, apply the profile, measure, judge the limits and write the serial number. Passo drives
 * it all: each call advances `enlace` once, hands the effect to the code for the current `estado`,
 * and delivers the events queued in `pendentes`. A handler makes a request and sets the state that
 * awaits its answer. A unit ends in Veredito, which moves `atual` to `prontas` and lets Proxima
 * choose between waiting for removal and ending.
 */
#include "PostoProducao.h"

#include <cmath>

#include "AtualizacaoFirmware.h"
#include "AvisosJanela.h"
#include "Medicoes.h"
#include "TextoNumerico.h"

namespace {

using S = SequenciaAtualizacao;

std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

// Steps between two queries while a posto looks for a unit or for its
// removal, and between two looks for a lost port: a second at 5 ms.
constexpr int PERIODO_CONSULTA = 200;

// How to resume a unit left waiting in its bootloader.
std::string Retomada(const std::string& porta, const ReceitaProducao& receita) {
  return "a unidade na porta " + porta +
         " espera no bootloader; para gravar de novo (desde a primeira linha): zqx flash " + porta +
         " " + Utf8(receita.PacoteFirmware()->arquivo.caminho) + " --sem-habilitar";
}

}  // namespace

const char* PostoProducao::NomeFase(Fase fase) {
  // The array is declared without a size so that sizeof counts the names listed and the assertion
  // can catch a missing one. Only the count is checked; the order has to follow Fase by hand.
  static const char* const nomes[] = {"resposta", "identidade", "modelo",
                                      "atualizacao", "perfil",     "medicoes",
                                      "limites",   "numeroSerie", "veredito"};
  static_assert(sizeof nomes / sizeof nomes[0] == TOTAL_FASES, "one name per phase");
  return nomes[fase];
}

const char* PostoProducao::NomeResultado(Resultado resultado) {
  switch (resultado) {
    case RESULTADO_ANDAMENTO: return "andamento";
    case RESULTADO_OK: return "ok";
    case RESULTADO_PULADA: return "pulada";
    case RESULTADO_FALHA: break;
  }
  return "falha";
}

PostoProducao::PostoProducao(const std::string& p, const ReceitaProducao& r, bool c)
    : porta(p), receita(r), continuo(c) {}

bool PostoProducao::CarregaPacote(std::string* recusa) {
  if (!receita.PacoteFirmware()) return true;
  wxString motivo;
  // The bytes the recipe read and checked against its digest: the file is
  // not read again, so one swapped since never reaches a unit.
  const ReceitaProducao::Arquivo& arquivo = receita.PacoteFirmware()->arquivo;
  if (enlace.CarregaPacote(arquivo.caminho, arquivo.conteudo, &motivo) ==
      AtualizacaoFirmware::PACOTE_OK) {
    return true;
  }
  *recusa = Utf8(motivo);
  return false;
}

bool PostoProducao::Abre(const PortaSerial& listada, std::string* erro) {
  listadaPorta = listada;
  const ControladorEnlace::Efeito efeito =
      enlace.Conecta(wxString::FromUTF8(porta.c_str()), listada);
  if (enlace.Conectado()) return true;
  *erro = Utf8(efeito.aviso);
  return false;
}

std::string PostoProducao::SemResposta(const std::string& oQue) const {
  return "o dispositivo na porta " + porta + " não respondeu " + oQue;
}

void PostoProducao::Emite(Fase fase, Resultado resultado, const std::string& mensagem,
                          int progresso) {
  Evento evento;
  evento.porta = porta;
  evento.unidade = atual.unidade;
  evento.fase = fase;
  evento.resultado = resultado;
  evento.progresso = progresso;
  evento.mensagem = mensagem;
  // Only settled results enter the unit's history. The announcement that a phase is under way goes
  // out as an event but leaves `fases` alone, so Veredito sees which phases were really finished.
  if (resultado != RESULTADO_ANDAMENTO) atual.fases.push_back({fase, resultado, mensagem});
  pendentes.push_back(evento);
}

void PostoProducao::Passo(std::vector<Evento>* eventos) {
  ControladorEnlace::Efeito efeito = enlace.Passo();
  if (!efeito.confirma.empty()) enlace.Confirma();
  switch (estado) {
    case AGUARDA_UNIDADE:
    case AGUARDA_REMOCAO: Sonda(efeito); break;
    case CONSULTA:
      if (!efeito.terminou) break;
      if (parar) {
        estado = TERMINADO;
      } else if (efeito.passou && efeito.registro) {
        NovaUnidade(*efeito.registro);
      } else if (continuo && !parar) {
        estado = AGUARDA_UNIDADE;
      } else {
        // A single run counts the silence as a unit, so that it too ends in a verdict. `inicio` is
        // set before Falha because Veredito measures the duration from it.
        atual.unidade = ++unidades;
        inicio = Relogio::now();
        Falha(FASE_RESPOSTA, SemResposta("à consulta"));
      }
      break;
    case ATUALIZANDO: AvancaAtualizacao(efeito); break;
    case APLICANDO_PERFIL:
      if (efeito.terminou) RespostaAjuste(efeito);
      break;
    case CONSULTA_FINAL:
      if (!efeito.terminou) break;
      if (!efeito.passou || !efeito.registro) {
        Falha(FASE_MEDICOES, SemResposta("à consulta"));
        break;
      }
      atual.depois = *efeito.registro;
      enlace.Mede();
      estado = MEDINDO;
      break;
    case MEDINDO:
      if (!efeito.terminou) break;
      if (!efeito.passou || !efeito.medicoes) {
        Falha(FASE_MEDICOES, SemResposta("às medições"));
        break;
      }
      Emite(FASE_MEDICOES, RESULTADO_OK);
      JulgaLimites(*efeito.medicoes);
      break;
    case GRAVANDO_NUMERO:
      if (efeito.terminou) RespostaNumero(efeito);
      break;
    case ESPERA_NUMERO:
      if (parar) Veredito();
      break;
    case TERMINADO: break;
  }
  // Events raised between calls, by Numero for instance, wait in `pendentes` until here. TERMINADO
  // also reaches this point, so a verdict given outside Passo is delivered by the next call.
  eventos->insert(eventos->end(), pendentes.begin(), pendentes.end());
  pendentes.clear();
}

void PostoProducao::Sonda(ControladorEnlace::Efeito& efeito) {
  // While removal is awaited, the query's answer comes back here, since `estado` does not change
  // to CONSULTA: an answer means the judged unit is still in place.
  if (estado == AGUARDA_REMOCAO && efeito.terminou) {
    // The unit judged no longer answers, or its port went: it was removed.
    if (!efeito.passou) estado = AGUARDA_UNIDADE;
    return;
  }
  if (estado == AGUARDA_UNIDADE && parar) {
    enlace.Cancela();
    estado = TERMINADO;
    return;
  }
  // The short circuit lets the counter advance only while the link is idle, so the query goes out
  // on the 200th idle step and not 200 steps after the previous one was sent.
  if (enlace.Ocupado() || ++passosSemConsulta < PERIODO_CONSULTA) return;
  passosSemConsulta = 0;
  // A port lost (the adapter unplugged, the unit's line hung up) is looked
  // for again; nothing can be asked until it is back.
  enlace.Vigia();
  if (enlace.PortaPerdida()) {
    if (estado == AGUARDA_REMOCAO) estado = AGUARDA_UNIDADE;
    return;
  }
  enlace.Consulta();
  if (estado == AGUARDA_UNIDADE) estado = CONSULTA;
}

void PostoProducao::NovaUnidade(const RegistroStatus& registro) {
  atual = Unidade();
  atual.porta = porta;
  atual.unidade = ++unidades;
  atual.antes = registro;
  atual.depois = registro;
  inicio = Relogio::now();
  Emite(FASE_RESPOSTA, RESULTADO_OK);
  Emite(FASE_IDENTIDADE, RESULTADO_OK,
        Utf8(registro.TextoVersao()) + ", " + Utf8(registro.TextoSerial()));
  DepoisDaIdentidade();
}

void PostoProducao::DepoisDaIdentidade() {
  const std::optional<ReceitaProducao::Pacote>& pacote = receita.PacoteFirmware();
  if (!pacote) {
    Emite(FASE_MODELO, RESULTADO_PULADA);
    Emite(FASE_ATUALIZACAO, RESULTADO_PULADA);
    ProximoAjuste();
    return;
  }
  const RegistroStatus& registro = *atual.antes;
  if (registro.Modelo() != pacote->modelo || registro.VersaoHardware() != pacote->hardware) {
    // The update's own check refuses it before anything is sent, in its words.
    const ControladorEnlace::Efeito recusa = enlace.IniciaAtualizacao(S::ENTRADA_HABILITA);
    Falha(FASE_MODELO, Utf8(recusa.mensagem));
    return;
  }
  Emite(FASE_MODELO, RESULTADO_OK);
  // With firmware 210 both on the device and in the package, the update is skipped and the unit
  // goes on to the profile, unless `sempre` asks for it anyway.
  if (!pacote->sempre && registro.VersaoFirmware() == pacote->firmware) {
    Emite(FASE_ATUALIZACAO, RESULTADO_PULADA, Utf8(registro.TextoVersao()));
    ProximoAjuste();
    return;
  }
  // The last point to stop before the firmware is touched. The history then ends at FASE_MODELO
  // with no failure, which Veredito reports as interrupted.
  if (parar) {
    Veredito();
    return;
  }
  IniciaAtualizacao();
}

void PostoProducao::IniciaAtualizacao() {
  ControladorEnlace::Efeito efeito = enlace.IniciaAtualizacao(S::ENTRADA_HABILITA);
  if (!enlace.AtualizandoFirmware()) {
    Falha(FASE_ATUALIZACAO, Utf8(efeito.mensagem));
    return;
  }
  if (!efeito.confirma.empty()) enlace.Confirma();
  estado = ATUALIZANDO;
  Emite(FASE_ATUALIZACAO, RESULTADO_ANDAMENTO, std::string(), 0);
}

void PostoProducao::AvancaAtualizacao(ControladorEnlace::Efeito& efeito) {
  if (parar) enlace.InterrompeAtualizacao();
  const S& sequencia = enlace.Atualizacao();
  if (efeito.transferiu && sequencia.TotalLinhas() > 0 && sequencia.LinhasConfirmadas() > 0) {
    // Reports a whole percentage only when it changes, by comparing with the line before. Of 400
    // lines, the 4th goes from 3 * 100 / 400 = 0 to 1 and is reported; the 5th stays at 1 and is
    // not.
    const int antes = (sequencia.LinhasConfirmadas() - 1) * 100 / sequencia.TotalLinhas();
    const int agora = sequencia.LinhasConfirmadas() * 100 / sequencia.TotalLinhas();
    if (agora != antes) Emite(FASE_ATUALIZACAO, RESULTADO_ANDAMENTO, std::string(), agora);
  }
  if (!efeito.fimAtualizacao) return;
  if (*efeito.fimAtualizacao != S::ACAO_CONCLUIDA) {
    // The unit may be left in its bootloader by a failure or by an interruption; this comes before
    // the two cases part, so both carry the resume command into the verdict.
    if (S::NoBootloader(efeito.etapaFinal)) atual.retomada = Retomada(porta, receita);
    if (*efeito.fimAtualizacao == S::ACAO_INTERROMPIDA) {
      Veredito();
      return;
    }
    Falha(FASE_ATUALIZACAO, Utf8(efeito.mensagem));
    return;
  }
  atual.depois = *efeito.registro;
  // Done only when the restarted device reports the package's version.
  if (efeito.registro->VersaoFirmware() != receita.PacoteFirmware()->firmware) {
    Falha(FASE_ATUALIZACAO,
          "o dispositivo respondeu com o firmware " +
              std::to_string(efeito.registro->VersaoFirmware()) + ", não o " +
              std::to_string(receita.PacoteFirmware()->firmware) + " do pacote");
    return;
  }
  Emite(FASE_ATUALIZACAO, RESULTADO_OK, Utf8(efeito.registro->TextoVersao()), 100);
  ProximoAjuste();
}

// Sends one change of the profile and returns; RespostaAjuste feeds the answer to `aplicacao` and
// calls this again, until Proxima gives null. `aplicacao` is created on the first call for a unit
// and reset on each way out, since one left over would keep the next unit from getting its own.
void PostoProducao::ProximoAjuste() {
  if (!receita.PerfilAjuste()) {
    Emite(FASE_PERFIL, RESULTADO_PULADA);
    IniciaMedicoes();
    return;
  }
  if (!aplicacao) {
    aplicacao.emplace(receita.PerfilAjuste()->ajustes, *atual.depois);
    Emite(FASE_PERFIL, RESULTADO_ANDAMENTO);
  }
  if (parar) {
    aplicacao.reset();
    Veredito();
    return;
  }
  const AplicacaoPerfil::Mudanca* m = aplicacao->Proxima();
  if (m == nullptr) {
    // Refusals are gathered once nothing is left to send, so a single failure message names all
    // the settings not accepted, joined by "; ".
    std::string recusas;
    for (const AplicacaoPerfil::Mudanca& feita : aplicacao->Mudancas()) {
      if (feita.estado != AplicacaoPerfil::NAO_ACEITO) continue;
      recusas += (recusas.empty() ? "" : "; ") +
                 Utf8(feita.ajuste.NaoAceito(wxString::FromUTF8("mantém ") + feita.depois));
    }
    aplicacao.reset();
    if (!recusas.empty()) {
      Falha(FASE_PERFIL, recusas);
      return;
    }
    Emite(FASE_PERFIL, RESULTADO_OK);
    IniciaMedicoes();
    return;
  }
  const ControladorEnlace::Envio envio = enlace.EnviaAjuste(m->ajuste.Acao(), m->ajuste.Valor());
  if (envio.resultado != ControladorEnlace::ENVIO_FEITO) {
    aplicacao.reset();
    Falha(FASE_PERFIL, Utf8(envio.recusa.empty() ? AvisosJanela::PortaDesconectada(
                                                       wxString::FromUTF8(porta.c_str()))
                                                 : envio.recusa));
    return;
  }
  estado = APLICANDO_PERFIL;
}

void PostoProducao::RespostaAjuste(const ControladorEnlace::Efeito& efeito) {
  const AplicacaoPerfil::Mudanca* m = aplicacao->Proxima();
  if (!efeito.passou || !efeito.registro) {
    // The sentence is built before the reset because `m` comes from `aplicacao`.
    const std::string frase = SemResposta("ao ajuste " + Utf8(m->ajuste.Rotulo()));
    aplicacao.reset();
    Falha(FASE_PERFIL, frase);
    return;
  }
  atual.depois = *efeito.registro;
  aplicacao->Resposta(&*efeito.registro);
  ProximoAjuste();
}

void PostoProducao::IniciaMedicoes() {
  if (parar) {
    Veredito();
    return;
  }
  Emite(FASE_MEDICOES, RESULTADO_ANDAMENTO);
  // The record is read once more before measuring, so `depois` shows the unit as the update and
  // the profile left it.
  enlace.Consulta();
  estado = CONSULTA_FINAL;
}

void PostoProducao::JulgaLimites(const Medicoes& medicoes) {
  std::string fora;
  for (const ReceitaProducao::Aceite& aceite : receita.Aceites()) {
    double valor = 0;
    ReceitaProducao::Medida(aceite.medida, medicoes, &valor);
    // Both bounds are inclusive: with limits of 118 to 122, a reading of 122 passes and 122.5 is
    // listed. A NaN fails both comparisons and so counts as out of limits. The loop goes on after
    // a miss, so the message names each measurement that is out.
    if (valor >= aceite.minimo && valor <= aceite.maximo) continue;
    fora += (fora.empty() ? "" : "; ") + aceite.medida + " = " +
            Utf8(TextoNumerico::FormataG(valor)) + " fora de " +
            Utf8(TextoNumerico::FormataG(aceite.minimo)) + " a " +
            Utf8(TextoNumerico::FormataG(aceite.maximo)) + " (linha " +
            std::to_string(aceite.linha) + " da receita)";
  }
  if (!fora.empty()) {
    Falha(FASE_LIMITES, fora);
    return;
  }
  Emite(FASE_LIMITES, receita.Aceites().empty() ? RESULTADO_PULADA : RESULTADO_OK);
  if (!receita.Serie()) {
    Emite(FASE_NUMERO_SERIE, RESULTADO_PULADA);
    Veredito();
    return;
  }
  // Stopping here comes before a number is asked for, so none is spent on this unit.
  if (parar) {
    Veredito();
    return;
  }
  Emite(FASE_NUMERO_SERIE, RESULTADO_ANDAMENTO);
  estado = ESPERA_NUMERO;
}

void PostoProducao::Numero(const std::string& dado, const std::string& motivo) {
  if (!QuerNumero()) return;
  if (dado.empty()) {
    Falha(FASE_NUMERO_SERIE, motivo);
    return;
  }
  numero = dado;
  std::string erro;
  if (pedidoNumero.Le("numero-serie", ReceitaProducao::NumeroSerie::Quadro(numero), &erro) !=
          PedidoAjuste::Resultado::AJUSTE_OK ||
      enlace.EnviaAjuste(pedidoNumero.Acao(), pedidoNumero.Valor()).resultado !=
          ControladorEnlace::ENVIO_FEITO) {
    // The number was given out for this unit, so it is recorded as void although it was not sent.
    // An empty `erro` means that Le gave no reason, and the fixed text stands in.
    atual.anulado = numero;
    atual.motivoAnulacao = erro.empty() ? "não enviado" : erro;
    Falha(FASE_NUMERO_SERIE, atual.motivoAnulacao);
    return;
  }
  estado = GRAVANDO_NUMERO;
}

void PostoProducao::RespostaNumero(const ControladorEnlace::Efeito& efeito) {
  wxString mantido;
  std::string motivo;
  if (!efeito.passou || !efeito.registro) {
    motivo = SemResposta("ao ajuste " + Utf8(pedidoNumero.Rotulo()));
  } else {
    atual.depois = *efeito.registro;
    // Silence is not the only failure: the device may answer and still hold another number.
    // Confere checks the record, and `mantido` goes into the message as what the device kept.
    if (!pedidoNumero.Confere(*efeito.registro, &mantido)) {
      motivo = Utf8(pedidoNumero.NaoAceito(wxString::FromUTF8("mantém ") + mantido));
    }
  }
  if (!motivo.empty()) {
    // Reserved for this unit and perhaps half written: never given again.
    atual.anulado = numero;
    atual.motivoAnulacao = motivo;
    Falha(FASE_NUMERO_SERIE, motivo);
    return;
  }
  atual.numeroSerie = numero;
  Emite(FASE_NUMERO_SERIE, RESULTADO_OK, numero);
  Veredito();
}

// Closes the unit, so callers have to return straight after it: `atual` is by then a fresh Unidade
// and `estado` already belongs to what follows.
void PostoProducao::Falha(Fase fase, const std::string& mensagem) {
  Emite(fase, RESULTADO_FALHA, mensagem);
  Veredito();
}

void PostoProducao::Veredito() {
  bool aprovada = !atual.fases.empty();
  for (const Unidade::Passo& p : atual.fases) {
    if (p.resultado == RESULTADO_FALHA) aprovada = false;
  }
  // A unit stopped by Ctrl-C before its last phase has no verdict to pass.
  const Fase ultima = atual.fases.empty() ? FASE_RESPOSTA : atual.fases.back().fase;
  // Approval needs both no failed phase and a history that ends at FASE_NUMERO_SERIE, done or
  // skipped. A unit stopped after FASE_MODELO has no failure and still is not approved.
  if (ultima != FASE_NUMERO_SERIE) aprovada = false;
  atual.aprovada = aprovada;
  atual.duracaoMs =
      std::chrono::duration_cast<std::chrono::milliseconds>(Relogio::now() - inicio).count();
  std::string mensagem;
  for (const Unidade::Passo& p : atual.fases) {
    if (p.resultado == RESULTADO_FALHA) mensagem = std::string(NomeFase(p.fase)) + ": " + p.mensagem;
  }
  falhouAtualizacao = false;
  for (const Unidade::Passo& p : atual.fases) {
    if (p.fase == FASE_ATUALIZACAO && p.resultado == RESULTADO_FALHA) falhouAtualizacao = true;
  }
  // A failed phase always leaves text in `mensagem`, its name at least, so an empty one means that
  // the unit was cut short and not that it failed.
  atual.interrompida = !aprovada && mensagem.empty();
  if (atual.interrompida) mensagem = "interrompida (Ctrl-C)";
  Evento evento;
  evento.porta = porta;
  evento.unidade = atual.unidade;
  evento.fase = FASE_VEREDITO;
  // An interrupted unit also goes out as RESULTADO_FALHA and is counted in `reprovadas`;
  // `interrompida` tells the two apart.
  evento.resultado = aprovada ? RESULTADO_OK : RESULTADO_FALHA;
  evento.mensagem = aprovada ? "aprovada" : "reprovada: " + mensagem;
  if (!atual.retomada.empty()) evento.mensagem += "; " + atual.retomada;
  evento.numeroSerie = atual.numeroSerie;
  atual.fases.push_back({FASE_VEREDITO, evento.resultado, evento.mensagem});
  pendentes.push_back(evento);
  (aprovada ? aprovadas : reprovadas)++;
  prontas.push_back(std::move(atual));
  atual = Unidade();
  Proxima();
}

void PostoProducao::Proxima() {
  passosSemConsulta = 0;
  // In a continuous run the judged unit may still be connected, so its removal has to be seen
  // first; otherwise the next query would test it again.
  estado = continuo && !parar ? AGUARDA_REMOCAO : TERMINADO;
  if (estado == TERMINADO || !falhouAtualizacao || enlace.PortaPerdida()) return;
  // An update that failed from the header on leaves the port at the
  // bootloader's rate: the next unit answers at the application's.
  enlace.Conecta(wxString::FromUTF8(porta.c_str()), listadaPorta);
  if (!enlace.Conectado()) estado = TERMINADO;
}

std::vector<PostoProducao::Unidade> PostoProducao::TomaUnidades() {
  std::vector<Unidade> tomadas;
  tomadas.swap(prontas);
  return tomadas;
}

void PostoProducao::Para() {
  // The flag is read at the points where a unit can be left. GRAVANDO_NUMERO does not look at it:
  // the answer to a number already sent is still awaited, so that its outcome is recorded.
  parar = true;
  if (estado == AGUARDA_REMOCAO) estado = TERMINADO;
}
