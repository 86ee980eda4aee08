/*
 * Turns the units a production line has judged into history rows. The numbers from NumerosDa go to
 * the constructor, and PacoteCarregado runs once the package is loaded, so that `chave` is set
 * before the first row. After that DaNumeros answers the postos waiting for a number, and Registra
 * takes the judged units from each posto. For each unit the private Registra marks its number,
 * builds one AcaoHistorico from the recipe and the unit, and hands it to `historico`. Trouble goes
 * to `avisos` as sentences and does not keep the next unit from being written.
 */
#include "RegistroProducao.h"

#include <chrono>

#include "AcaoHistorico.h"
#include "CodigoSaida.h"
#include "DataUtc.h"
#include "VerificacaoAssinatura.h"

namespace {

using P = PostoProducao;
using Json = nlohmann::ordered_json;

Json ObjetoArquivo(const ReceitaProducao::Arquivo& arquivo) {
  // Becomes a JSON object, not an array of arrays: nlohmann reads a list as an object when each
  // element is a pair that starts with a string.
  return {{"arquivo", arquivo.nome}, {"sha256", arquivo.sha256}};
}

// What a unit's history row says was asked: the recipe and its files.
Json PedidoReceita(const ReceitaProducao& receita) {
  Json pedido{{"receita", receita.Nome()},
                                {"arquivo", receita.Proprio().nome},
                                {"sha256", receita.Proprio().sha256}};
  // Null, not absent, when the recipe names no package, so the row always has the field; `perfil`
  // follows the same rule.
  pedido["pacote"] = receita.PacoteFirmware() ? ObjetoArquivo(receita.PacoteFirmware()->arquivo)
                                              : Json();
  pedido["perfil"] = receita.PerfilAjuste() ? ObjetoArquivo(receita.PerfilAjuste()->arquivo)
                                            : Json();
  // The trusted key that signed the recipe, as the package's below.
  const std::string chave = receita.Assinatura()->ChaveConfirmada();
  // Left out altogether when empty, unlike the two fields above.
  if (!chave.empty()) pedido["chave"] = chave;
  return pedido;
}

// What the unit's row says the device confirmed: each phase's result, the
// number given or voided.
Json Confirmado(const P::Unidade& unidade) {
  // Made an array explicitly, so that a unit without phases is written as [] and not as null.
  Json fases = Json::array();
  for (const P::Unidade::Passo& p : unidade.fases) {
    fases.push_back({{"fase", P::NomeFase(p.fase)},
                     {"resultado", P::NomeResultado(p.resultado)},
                     {"mensagem", p.mensagem}});
  }
  Json confirmado{
      {"unidade", unidade.unidade}, {"aprovada", unidade.aprovada}, {"fases", fases}};
  confirmado["numeroSerie"] = unidade.numeroSerie.empty()
                                  ? Json()
                                  : Json(unidade.numeroSerie);
  if (!unidade.anulado.empty()) {
    confirmado["numeroAnulado"] = unidade.anulado;
    confirmado["motivoAnulacao"] = unidade.motivoAnulacao;
  }
  return confirmado;
}

// The verdict's sentence: the phase that failed and why.
std::string MensagemFalha(const P::Unidade& unidade) {
  // The last phase in the list is taken as the one that failed. The empty test guards back(),
  // which is undefined on an empty vector.
  return unidade.fases.empty() || unidade.aprovada ? std::string() : unidade.fases.back().mensagem;
}

}  // namespace

std::unique_ptr<NumerosSerie> RegistroProducao::NumerosDa(const Historico::Destino& destino,
                                                          const ReceitaProducao& r) {
  if (!r.Serie()) return nullptr;
  return std::make_unique<NumerosSerie>(destino, r.Nome(), r.Serie()->prefixo, r.Serie()->digitos,
                                        r.Serie()->reserva, Historico::Estacao());
}

void RegistroProducao::Marca(NumerosSerie& numeros, const P::Unidade& unidade,
                             std::vector<std::string>* avisos) {
  std::string motivo;
  // The two tests are independent: a unit may carry a confirmed number, a voided one, both or
  // neither, and a failure of the first does not skip the second.
  if (!unidade.numeroSerie.empty() && !numeros.Confirma(unidade.numeroSerie, &motivo)) {
    avisos->push_back(motivo);
  }
  if (!unidade.anulado.empty() && !numeros.Anula(unidade.anulado, unidade.motivoAnulacao, &motivo)) {
    avisos->push_back(motivo);
  }
}

RegistroProducao::RegistroProducao(const Historico::Destino& destino, const std::string& programa,
                                   const ReceitaProducao& r, NumerosSerie* n)
    : receita(r), historico(destino, programa), numeros(n) {}

void RegistroProducao::PacoteCarregado(LinhaProducao& linha) {
  if (!receita.PacoteFirmware() || linha.Postos().empty()) return;
  // Read from the first posto only and kept for all later rows.
  chave = linha.Postos()[0]->Enlace().AssinaturaPacote()->ChaveConfirmada();
}

void RegistroProducao::DaNumeros(LinhaProducao& linha) {
  for (const std::unique_ptr<P>& posto : linha.Postos()) {
    if (!posto->QuerNumero()) continue;
    std::string motivo;
    // With `numeros` null the posto would be handed an empty number and an empty reason, hence the
    // rule that the constructor got them.
    const std::string numero = numeros ? numeros->Reserva(posto->Porta(), &motivo) : "";
    posto->Numero(numero, motivo);
  }
}

std::vector<P::Unidade> RegistroProducao::Registra(LinhaProducao& linha,
                                                  std::vector<std::string>* avisos) {
  std::vector<P::Unidade> registradas;
  for (const std::unique_ptr<P>& posto : linha.Postos()) {
    for (P::Unidade& unidade : posto->TomaUnidades()) {
      Registra(unidade, avisos);
      // Moved only after the row is written, since Registra still reads the unit.
      registradas.push_back(std::move(unidade));
    }
  }
  return registradas;
}

void RegistroProducao::Registra(const P::Unidade& unidade, std::vector<std::string>* avisos) {
  if (numeros) Marca(*numeros, unidade, avisos);
  if (!unidade.retomada.empty()) avisos->push_back(unidade.retomada);
  AcaoHistorico acao("producao", unidade.porta);
  // The start is counted back from now: a unit of 30000 ms recorded at 10:00:30 starts at
  // 10:00:00. Each delay between the verdict and this call moves the start later by as much.
  acao.inicio = DataUtc::Iso(std::chrono::system_clock::now() -
                             std::chrono::milliseconds(unidade.duracaoMs));
  if (unidade.antes) acao.Antes(AcaoHistorico::Identidade::De(*unidade.antes));
  if (unidade.depois) acao.Depois(AcaoHistorico::Identidade::De(*unidade.depois));
  // Set before the key below, which is added inside its `pacote` object; assigning it afterwards
  // would drop the key.
  acao.pedido = PedidoReceita(receita);
  // The key that signed the package, as `zqx flash` records it.
  if (!chave.empty()) acao.pedido["pacote"]["chave"] = chave;
  acao.confirmado = Confirmado(unidade);
  acao.Conclui(unidade.aprovada ? SAIDA_OK : SAIDA_DISPOSITIVO, MensagemFalha(unidade));
  acao.duracaoMs = unidade.duracaoMs;
  historico.Registra(acao);
  const std::string aviso = historico.TomaAviso();
  if (!aviso.empty()) avisos->push_back(aviso);
}
