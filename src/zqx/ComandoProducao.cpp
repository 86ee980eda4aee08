/*
 * Runs a production recipe on several ports at once, checks a recipe's signatures, and lists
 * serial numbers. For a run, Executa reads the recipe and hands it to Execucao, whose Roda loads
 * the packages, opens the ports and then steps the line at a fixed period until it ends. After
 * each step the events are printed, serial numbers are handed out and finished units are recorded,
 * and those records supply the counts and times behind the summary and the exit code. All of this
 * happens in one loop on the calling thread.
 */
#include "ComandoProducao.h"

#include <chrono>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <thread>

#include "ChavesConfiaveis.h"
#include "CodigoSaida.h"
#include "Historico.h"
#include "Interrupcao.h"
#include "LinhaComandoZqx.h"
#include "LinhaProducao.h"
#include "NumerosSerie.h"
#include "ReceitaProducao.h"
#include "RegistroProducao.h"
#include "VerificacaoAssinatura.h"

namespace {

using P = PostoProducao;
using Json = nlohmann::ordered_json;
using Relogio = std::chrono::steady_clock;

std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

// Shared by the three commands, so a refused recipe gives the same message in each. On false the
// caller must not use receita.
bool LeReceita(const std::string& arquivo, ReceitaProducao* receita, std::ostream& erro) {
  wxString recusa;
  if (ReceitaProducao::Le(wxString::FromUTF8(arquivo.c_str()), receita, &recusa)) return true;
  erro << "zqx: " << Utf8(recusa) << "; nada foi enviado\n";
  return false;
}

// One line of text for an event; empty for a progress step between tens.
std::string Linha(const P::Evento& e) {
  // Thins the text output: 0%, 10% and 20% give a line, 13% gives none. Only steps in progress are
  // dropped; a final result is shown whatever its percentage.
  if (e.resultado == P::RESULTADO_ANDAMENTO && e.progresso > 0 && e.progresso % 10 != 0) {
    return std::string();
  }
  std::string linha = e.porta + " unidade " + std::to_string(e.unidade) + ": " +
                      P::NomeFase(e.fase) + ": " + P::NomeResultado(e.resultado);
  // A negative progress means the event has no percentage; 0 is a real value and is printed.
  if (e.progresso >= 0) linha += " " + std::to_string(e.progresso) + "%";
  if (!e.mensagem.empty()) linha += " (" + e.mensagem + ")";
  return linha + "\n";
}

Json ObjetoEvento(const P::Evento& e) {
  Json objeto{{"porta", e.porta},
              {"unidade", e.unidade},
              {"fase", P::NomeFase(e.fase)},
              {"resultado", P::NomeResultado(e.resultado)}};
  // A missing progress or serial number becomes null instead of being left out, so every event
  // object has the same keys.
  objeto["progresso"] = e.progresso >= 0 ? Json(e.progresso) : Json();
  objeto["mensagem"] = e.mensagem;
  objeto["numeroSerie"] = e.numeroSerie.empty() ? Json() : Json(e.numeroSerie);
  return objeto;
}

// The run: the line, the numbers and the history, with what the summary
// counts.
class Execucao {
 public:
  // Argument 0 is the recipe and the remaining ones are the ports, so the list must hold at least
  // the recipe.
  Execucao(const Pedido& p, const ReceitaProducao& r, std::ostream& s, std::ostream& e)
      : pedido(p),
        receita(r),
        saida(s),
        erro(e),
        destino(Historico::Resolve(p.historico)),
        numeros(RegistroProducao::NumerosDa(destino, r)),
        registro(destino, "zqx", r, numeros.get()),
        linha(r, std::vector<std::string>(p.argumentos.begin() + 1, p.argumentos.end()),
              p.continuo) {}

  int Roda() {
    // Signature sentences go to erro, leaving saida with nothing but events and the summary, which
    // keeps the JSON output parseable line by line.
    erro << receita.Assinatura()->Mensagem().utf8_string() << "\n";
    std::string recusa;
    // Must come before Abre: a refused package ends the run while no port has been opened.
    if (!linha.CarregaPacotes(&recusa)) {
      erro << "zqx: " << recusa << " Nada foi enviado.\n";
      return SAIDA_ARQUIVO;
    }
    if (receita.PacoteFirmware() && !linha.Postos().empty()) {
      // The first station answers for the line, since the package comes from the one recipe they
      // all share; the check above covers a line with no stations.
      const VerificacaoAssinatura* assinatura = linha.Postos()[0]->Enlace().AssinaturaPacote();
      erro << assinatura->Mensagem().utf8_string() << "\n";
      registro.PacoteCarregado(linha);
    }
    // A port that fails to open does not stop the others; the list is kept to decide the exit code
    // at the end.
    const std::vector<std::string> falhas = linha.Abre();
    for (const std::string& f : falhas) erro << "zqx: " << f << "\n";
    bool parou = false;
    // Set to now, so the first step runs without waiting. The clock is steady, so changes to the
    // system time do not disturb the pace.
    Relogio::time_point proximo = Relogio::now();
    while (!linha.Terminada()) {
      std::this_thread::sleep_until(proximo);
      // As the window's timer: the next step one period after this one
      // starts, however late it came.
      proximo = Relogio::now() + std::chrono::milliseconds(LinhaProducao::PERIODO_MS);
      std::vector<P::Evento> eventos;
      linha.Passo(&eventos);
      Mostra(eventos);
      // Outside the step: numbers asked for, units written to the history.
      registro.DaNumeros(linha);
      Registra();
      // parou makes the notice and the call to Para happen once. The loop goes on stepping until
      // the line reports its end, which lets steps under way finish and their units be recorded.
      if (!parou && Interrupcao::Pedida()) {
        parou = true;
        erro << "zqx: interrompido (Ctrl-C): termina as etapas em curso\n";
        linha.Para();
      }
    }
    Resumo();
    // The order sets the priority: with one port that did not open, one interrupted unit and two
    // failed ones, the result is SAIDA_PORTA.
    if (!falhas.empty()) return SAIDA_PORTA;
    if (interrompidas > 0) return SAIDA_INTERROMPIDO;
    return reprovadas > 0 ? SAIDA_DISPOSITIVO : SAIDA_OK;
  }

 private:
  void Mostra(const std::vector<P::Evento>& eventos) {
    for (const P::Evento& e : eventos) {
      if (pedido.json) {
        saida << ObjetoEvento(e).dump() << "\n";
      } else {
        // Writes nothing for a progress step that Linha drops; the JSON branch keeps every step.
        saida << Linha(e);
      }
    }
    // Flushed once per step, so a program reading through a pipe sees events as they happen.
    saida << std::flush;
  }

  void Registra() {
    std::vector<std::string> avisos;
    // A unit can raise both counters, when it was interrupted and not approved; Roda therefore
    // tests interruptions before failures. Durations are kept for every unit, failed ones
    // included.
    for (const P::Unidade& unidade : registro.Registra(linha, &avisos)) {
      if (unidade.interrompida) ++interrompidas;
      if (!unidade.aprovada) ++reprovadas;
      duracoes[unidade.porta].push_back(unidade.duracaoMs);
    }
    for (const std::string& aviso : avisos) erro << "zqx: " << aviso << "\n";
  }

  void Resumo() {
    Json portas = Json::array();
    for (const std::unique_ptr<P>& posto : linha.Postos()) {
      // Indexing creates an empty list for a port that finished no unit, and the average below
      // then becomes 0 instead of dividing by zero.
      const std::vector<long long>& tempos = duracoes[posto->Porta()];
      long long total = 0;
      for (long long t : tempos) total += t;
      // Whole milliseconds: units of 41500 and 42000 ms average 41750, shown as 41.75 s in text
      // and 41750 in JSON.
      const long long medio = tempos.empty() ? 0 : total / static_cast<long long>(tempos.size());
      if (pedido.json) {
        portas.push_back({{"porta", posto->Porta()},
                          {"aprovadas", posto->Aprovadas()},
                          {"reprovadas", posto->Reprovadas()},
                          {"msPorUnidade", medio}});
      } else {
        saida << posto->Porta() << ": " << posto->Aprovadas() << " aprovada(s), "
              << posto->Reprovadas() << " reprovada(s), " << medio / 1000.0
              << " s por unidade\n";
      }
    }
    if (pedido.json) saida << Json{{"resumo", portas}}.dump() << "\n";
    // Closes the record only after the loop has ended and the last units have been registered.
    registro.Encerra();
  }

  // References, not copies: the request, recipe and streams must outlive this object, as they do
  // in Executa.
  const Pedido& pedido;
  const ReceitaProducao& receita;
  std::ostream& saida;
  std::ostream& erro;
  // Members are built in declaration order, and the constructor depends on it: numeros needs
  // destino, and registro takes both destino and the raw pointer from numeros. Moving registro
  // above them would pass it unbuilt values.
  const Historico::Destino destino;
  std::unique_ptr<NumerosSerie> numeros;
  RegistroProducao registro;
  LinhaProducao linha;
  int reprovadas = 0;
  int interrompidas = 0;
  // Milliseconds spent on each unit, by port name.
  std::map<std::string, std::vector<long long>> duracoes;
};

}  // namespace

int ComandoProducao::Executa(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  ReceitaProducao receita;
  if (!LeReceita(pedido.argumentos[0], &receita, erro)) return SAIDA_ARQUIVO;
  Execucao execucao(pedido, receita, saida, erro);
  return execucao.Roda();
}

int ComandoProducao::Verifica(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  ReceitaProducao receita;
  if (!LeReceita(pedido.argumentos[0], &receita, erro)) return SAIDA_ARQUIVO;
  const VerificacaoAssinatura& assinatura = *receita.Assinatura();
  saida << "RECEITA: " << receita.Nome() << "\n"
        << "SHA256: " << receita.Proprio().sha256 << "\n";
  // Starts with the recipe's verdict and can only be lowered by the package's, so a signed recipe
  // with an unsigned package still returns SAIDA_ARQUIVO. Printing continues either way, so one
  // run shows every problem.
  bool assinada = assinatura.Qual() == VerificacaoAssinatura::Resultado::ASSINADO;
  if (assinada) {
    saida << "CHAVE: " << assinatura.Chave() << "\n"
          << "COMENTARIO: " << assinatura.Comentario() << "\n";
  } else {
    erro << "zqx: " << Utf8(assinatura.Mensagem()) << "\n";
  }
  if (receita.PacoteFirmware()) {
    const ReceitaProducao::Arquivo& pacote = receita.PacoteFirmware()->arquivo;
    const VerificacaoAssinatura doPacote = VerificacaoAssinatura::Verifica(
        pacote.caminho, pacote.conteudo, ChavesConfiaveis::DaEstacao());
    saida << "PACOTE: " << pacote.nome << " " << pacote.sha256 << "\n";
    if (doPacote.Qual() == VerificacaoAssinatura::Resultado::ASSINADO) {
      saida << Utf8(doPacote.Mensagem()) << "\n";
    } else {
      erro << "zqx: " << Utf8(doPacote.Mensagem()) << "\n";
      assinada = false;
    }
  }
  if (receita.PerfilAjuste()) {
    saida << "PERFIL: " << receita.PerfilAjuste()->arquivo.nome << " "
          << receita.PerfilAjuste()->arquivo.sha256 << "\n";
  }
  return assinada ? SAIDA_OK : SAIDA_ARQUIVO;
}

int ComandoProducao::Numeros(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  std::string nome;
  if (!pedido.argumentos.empty()) {
    ReceitaProducao receita;
    if (!LeReceita(pedido.argumentos[0], &receita, erro)) return SAIDA_ARQUIVO;
    // Narrows the list to this recipe; without the argument nome stays empty.
    nome = receita.Nome();
  }
  std::vector<NumerosSerie::Registro> numeros;
  std::string motivo;
  if (!NumerosSerie::Lista(Historico::Resolve(pedido.historico), nome, &numeros, &motivo)) {
    erro << "zqx: " << motivo << "\n";
    return SAIDA_ARQUIVO;
  }
  // The last station given a heading. One is printed whenever the station changes, so rows A, A, B
  // give two headings, while A, B, A would give three: the rows need to arrive grouped by station.
  std::string estacao;
  for (const NumerosSerie::Registro& n : numeros) {
    if (pedido.json) {
      saida << Json{{"estacao", n.estacao}, {"estado", n.estado},   {"numeroSerie", n.numero},
                    {"porta", n.porta},     {"receita", n.receita}, {"motivo", n.motivo},
                    {"momento", n.momento}}
                   .dump()
            << "\n";
      // JSON rows skip the headings, as each object names its own station.
      continue;
    }
    if (n.estacao != estacao) saida << "Estação " << n.estacao << ":\n";
    estacao = n.estacao;
    saida << "  " << n.numero << "  " << n.estado << "  " << n.porta << "  " << n.momento;
    if (!n.motivo.empty()) saida << "  (" << n.motivo << ")";
    saida << "\n";
  }
  return SAIDA_OK;
}
