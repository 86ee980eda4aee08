/*
 * Runs a production line in passes driven by the window's timer. Abre reads the recipe and sizes
 * the per-port state, Inicia builds the line, and Passo then steps it and turns its events into
 * tile texts. Work that touches numbers or history is postponed to Contabiliza, which is also
 * where a finished line is torn down. Those vectors and the line's Postos() share one index, the
 * port's position in `portas`, so Abre must succeed before Inicia does anything.
 */
#include "PainelProducao.h"

namespace {

using P = PostoProducao;

const char* const TITULO = "Linha de produção";

const char* const PARADO = "Parado";
const char* const AGUARDANDO = "Aguardando unidade";
const char* const IDENTIFICANDO = "Identificando unidade";
// wxString::Format's, with the percent done.
const char* const GRAVANDO = "Gravando %d%%";
const char* const APLICANDO = "Aplicando perfil";
const char* const MEDINDO = "Medindo";
const char* const GRAVANDO_NUMERO = "Gravando número de série";
const char* const APROVADO = "Aprovado";
const char* const REPROVADO = "Reprovado";
const char* const SEM_PORTA = "Porta não abriu";

// The literals are UTF-8. Those with accents must pass through here, because wxString's implicit
// conversion from char* follows the locale; the plain ASCII ones may be handed over directly.
wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

// The reason of a failed verdict, without the verdict's own word: the
// posto's "reprovada: limites: rede1-tensao = 150 fora de 200 a 240".
wxString Motivo(const std::string& veredito) {
  // rfind from position 0 matches at the start only: "reprovada: limites: x" gives "limites: x",
  // and a text without the prefix is shown whole.
  static const std::string prefixo = "reprovada: ";
  return Utf8(veredito.rfind(prefixo, 0) == 0 ? veredito.substr(prefixo.size()) : veredito);
}

}  // namespace

wxArrayString PainelProducao::Estados() {
  wxArrayString estados;
  for (const char* e : {PARADO, AGUARDANDO, IDENTIFICANDO, APLICANDO, MEDINDO, GRAVANDO_NUMERO,
                        APROVADO, REPROVADO, SEM_PORTA}) {
    estados.Add(Utf8(e));
  }
  estados.Add(wxString::Format(GRAVANDO, 100));
  return estados;
}

PainelProducao::PainelProducao(VistaProducao& v, const Historico::Destino& d)
    : vista(v), destino(d) {}

PainelProducao::~PainelProducao() {
  if (linha) {
    std::vector<std::string> avisos;
    // Registra reads the units from the line, so it must run before the reset. Its warnings are
    // dropped here: the view is not called during destruction.
    for (const P::Unidade& unidade : registro->Registra(*linha, &avisos)) {
      if (numeros) numeros->Marca(unidade);
    }
    linha.reset();
  }
  // The history's sending thread makes its last try only now: stopped at
  // "Parar", it would send nothing more of this window's later runs.
  if (registro) registro->Encerra();
}

bool PainelProducao::Abre(const wxArrayString& maquina) {
  const wxString caminho = vista.EscolheReceita();
  if (caminho.empty()) return false;
  wxString recusa;
  if (!ReceitaProducao::Le(caminho, &receita, &recusa)) {
    vista.Informa(recusa, Utf8(TITULO));
    return false;
  }
  portas = vista.EscolhePortas(maquina);
  if (portas.empty()) return false;
  registro = std::make_unique<RegistroProducao>(destino, "zqx-monitor", receita, nullptr);
  std::unique_ptr<NumerosSerie> serie = RegistroProducao::NumerosDa(destino, receita);
  if (serie) numeros = std::make_unique<NumerosAssincronos>(std::move(serie));
  // Sized before the first Estado call below, which writes estados[posto]. The counts restart only
  // here, so they add up over several Inicia and Para runs.
  pedidos.assign(portas.size(), false);
  estados.assign(portas.size(), wxString());
  aprovadas.assign(portas.size(), 0);
  reprovadas.assign(portas.size(), 0);
  vista.MostraReceita(Utf8(receita.Nome()), Utf8(receita.Proprio().sha256));
  vista.MostraPostos(portas);
  for (size_t i = 0; i < portas.size(); ++i) {
    Estado(i, PARADO);
    vista.MostraContagem(i, 0, 0);
  }
  vista.MostraRodando(false);
  return true;
}

void PainelProducao::Inicia() {
  if (linha || !registro) return;
  std::vector<std::string> nomes;
  for (const wxString& porta : portas) nomes.push_back(porta.utf8_string());
  // Kept in a local until the package is accepted: a refusal leaves `linha` null, so Rodando()
  // stays false and Inicia can be tried again.
  auto nova = std::make_unique<LinhaProducao>(receita, nomes, true);
  std::string recusa;
  if (!nova->CarregaPacotes(&recusa)) {
    vista.Informa(Utf8(recusa + " Nada foi enviado."), Utf8(TITULO));
    return;
  }
  registro->PacoteCarregado(*nova);
  // Abre gives the sentences of the ports that did not open in posto order.
  const std::vector<std::string> falhas = nova->Abre();
  // `falhas` has entries for failed ports only, hence its own cursor: with three ports and only
  // the second closed, falhas[0] belongs to posto 1.
  size_t falha = 0;
  for (size_t i = 0; i < portas.size(); ++i) {
    if (nova->Postos()[i]->Enlace().Conectado()) {
      Estado(i, AGUARDANDO);
    } else {
      Estado(i, Utf8(SEM_PORTA),
             falha < falhas.size() ? Utf8(falhas[falha++]) : wxString());
    }
  }
  linha = std::move(nova);
  vista.MostraRodando(true);
  vista.MostraAviso(wxString());
}

void PainelProducao::Para() {
  // Only a request: Passo must go on stepping the line until Terminada() holds, and Encerra then
  // releases it.
  if (linha) linha->Para();
}

bool PainelProducao::PedeFechamento() {
  if (!linha) return true;
  fechaAoParar = true;
  linha->Para();
  return false;
}

void PainelProducao::Passo() {
  if (!linha) return;
  std::vector<P::Evento> eventos;
  linha->Passo(&eventos);
  for (const P::Evento& evento : eventos) {
    const int posto = portas.Index(Utf8(evento.porta));
    if (posto != wxNOT_FOUND) Mostra(static_cast<size_t>(posto), evento);
  }
  // A posto waiting for its number keeps this true on every tick, which is how a reply from the
  // numbers' thread gets collected; nothing else announces it.
  bool quer = linha->Terminada();
  for (const std::unique_ptr<P>& p : linha->Postos()) quer = quer || p->QuerNumero();
  for (const P::Evento& evento : eventos) quer = quer || evento.fase == P::FASE_VEREDITO;
  // At most one Contabiliza is queued, however many ticks pass before it runs.
  if (quer && !contabilizaPendente) {
    contabilizaPendente = true;
    vista.Depois([this] { Contabiliza(); });
  }
}

void PainelProducao::Mostra(size_t posto, const P::Evento& e) {
  switch (e.fase) {
    case P::FASE_RESPOSTA:
    case P::FASE_IDENTIDADE:
    case P::FASE_MODELO:
      // A failed phase leaves the tile as it was; the verdict event brings the failure text and
      // the count.
      if (e.resultado != P::RESULTADO_FALHA) Estado(posto, IDENTIFICANDO);
      break;
    case P::FASE_ATUALIZACAO:
      if (e.resultado == P::RESULTADO_ANDAMENTO) {
        // A negative progress is shown as "Gravando 0%".
        Estado(posto, wxString::Format(GRAVANDO, e.progresso < 0 ? 0 : e.progresso));
      }
      break;
    case P::FASE_PERFIL:
      if (e.resultado == P::RESULTADO_ANDAMENTO) Estado(posto, APLICANDO);
      break;
    case P::FASE_MEDICOES:
    case P::FASE_LIMITES:
      if (e.resultado != P::RESULTADO_FALHA) Estado(posto, MEDINDO);
      break;
    case P::FASE_NUMERO_SERIE:
      if (e.resultado == P::RESULTADO_ANDAMENTO) {
        Estado(posto, Utf8(GRAVANDO_NUMERO));
      }
      break;
    case P::FASE_VEREDITO:
      if (e.resultado == P::RESULTADO_OK) {
        Estado(posto, APROVADO, Utf8(e.numeroSerie));
        ++aprovadas[posto];
      } else {
        Estado(posto, REPROVADO, Motivo(e.mensagem));
        ++reprovadas[posto];
      }
      vista.MostraContagem(posto, aprovadas[posto], reprovadas[posto]);
      break;
    case P::TOTAL_FASES: break;
  }
}

void PainelProducao::Contabiliza() {
  // Cleared first, so that a tick coming during the work below can queue the next pass.
  contabilizaPendente = false;
  std::vector<std::string> avisos;
  if (numeros) {
    // Replies go out before new requests: Entrega clears the posto's `pedidos` mark, so one that
    // still wants a number can ask again in this same pass.
    for (const NumerosAssincronos::Resposta& r : numeros->TomaNumeros()) Entrega(r);
  }
  if (linha) {
    for (size_t i = 0; numeros && i < pedidos.size(); ++i) {
      // A posto wants its number over many ticks; the mark keeps it from reserving a second one
      // while the first is on its way.
      if (pedidos[i] || !linha->Postos()[i]->QuerNumero()) continue;
      pedidos[i] = true;
      numeros->Pede(i, linha->Postos()[i]->Porta());
    }
    for (const P::Unidade& unidade : registro->Registra(*linha, &avisos)) {
      if (numeros) numeros->Marca(unidade);
    }
  }
  if (numeros) {
    for (const std::string& a : numeros->TomaAvisos()) avisos.push_back(a);
  }
  std::string aviso;
  for (const std::string& a : avisos) aviso += (aviso.empty() ? "" : "; ") + a;
  // With nothing new to tell, the warning already on screen stays.
  if (!aviso.empty()) vista.MostraAviso(Utf8(aviso));
  // Last, because Encerra destroys the line whose units were just written.
  if (linha && linha->Terminada()) Encerra();
}

void PainelProducao::Entrega(const NumerosAssincronos::Resposta& r) {
  pedidos[r.posto] = false;
  if (linha && linha->Postos()[r.posto]->QuerNumero()) {
    linha->Postos()[r.posto]->Numero(r.numero, r.motivo);
  } else if (!r.numero.empty()) {
    // A reserved number that no unit will take is voided with its reason; an empty one reserved
    // nothing, so there is nothing to void.
    numeros->Anula(r.numero, "a linha parou antes de gravá-lo");
  }
}

void PainelProducao::Encerra() {
  linha.reset();
  for (size_t i = 0; i < estados.size(); ++i) {
    // Only waiting tiles change: verdicts and "Porta não abriu" remain readable after the stop.
    if (estados[i] == AGUARDANDO) Estado(i, PARADO);
  }
  vista.MostraRodando(false);
  if (fechaAoParar) vista.Fecha();
}

void PainelProducao::Estado(size_t posto, const wxString& estado, const wxString& detalhe) {
  // Remembered because Encerra compares it to find the tiles still waiting.
  estados[posto] = estado;
  vista.MostraEstado(posto, estado, detalhe);
}
