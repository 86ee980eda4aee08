// The station window's presenter without a window: a recording view, units
// played by simulators on pseudo-terminals, the presenter stepped every 5 ms
// as the window's timer steps it. What each tile shows through a unit's
// phases and verdicts (passed with its number, failed with its reason, a port
// that does not open), a recipe refused before any tile, "Parar" and the
// close box while the line waits for units, and a plant's server that takes
// the connection and never answers: the ticks go on meanwhile.
#include "PainelProducao.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NumerosSerie.h"
#include "ServidorHistorico.h"
#include "Simulador.h"
#include "par_tcp.h"
#include "pasta_temporaria.h"
#include "arquivos_receita.h"

namespace {

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// What one tile was asked to show, in order.
struct Tile {
  std::vector<std::string> estados;
  std::string detalhe;
  int aprovadas = -1;
  int reprovadas = -1;
};

// Records what the presenter asked; chooses `receita` and `portas`; runs
// each deferred task after the tick that asked for it.
class VistaGravada : public VistaProducao {
 public:
  wxString EscolheReceita() override { return receita; }
  wxArrayString EscolhePortas(const wxArrayString&) override { return portas; }
  void MostraReceita(const wxString& n, const wxString& h) override {
    nome = Utf8(n);
    hash = Utf8(h);
  }
  void MostraPostos(const wxArrayString& p) override { tiles.assign(p.size(), Tile()); }
  void MostraEstado(size_t posto, const wxString& estado, const wxString& detalhe) override {
    tiles.at(posto).estados.push_back(Utf8(estado));
    tiles.at(posto).detalhe = Utf8(detalhe);
  }
  void MostraContagem(size_t posto, int a, int r) override {
    tiles.at(posto).aprovadas = a;
    tiles.at(posto).reprovadas = r;
  }
  void MostraRodando(bool r) override { rodando = r; }
  void MostraAviso(const wxString& t) override { aviso = Utf8(t); }
  void Informa(const wxString& t, const wxString& titulo) override {
    caixas.push_back(Utf8(titulo) + ": " + Utf8(t));
  }
  void Fecha() override { fechou = true; }
  void Depois(std::function<void()> tarefa) override { tarefas.push_back(std::move(tarefa)); }

  void RodaTarefas() {
    std::vector<std::function<void()>> agora;
    agora.swap(tarefas);
    for (auto& t : agora) t();
  }
  const std::string& Ultimo(size_t posto) const { return tiles.at(posto).estados.back(); }

  wxString receita;
  wxArrayString portas;
  std::string nome;
  std::string hash;
  std::vector<Tile> tiles;
  bool rodando = false;
  std::string aviso;
  std::vector<std::string> caixas;
  bool fechou = false;
  std::vector<std::function<void()>> tarefas;
};

class Estacao : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(pasta.Pasta().empty());
    zqxtest::Escreve(pasta.Caminho("firmware-15.zqx"), zqxtest::PacoteReceita());
    zqxtest::Escreve(pasta.Caminho("linha3.zqxperfil"), zqxtest::kPerfilReceita);
    Receita("");
    vista.receita = wxString::FromUTF8(pasta.Caminho("linha3.zqxreceita"));
  }
  void TearDown() override {
    painel.reset();
    for (auto& sim : sims) sim->Para();
  }

  void Receita(const std::string& extra) {
    zqxtest::Escreve(pasta.Caminho("linha3.zqxreceita"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<zqxreceita versao=\"1\" nome=\"Linha 3 - modelo 5\">\n"
            " <pacote arquivo=\"firmware-15.zqx\"/>\n"
            " <perfil arquivo=\"linha3.zqxperfil\"/>\n"
            " <numeroSerie prefixo=\"L3A\" digitos=\"11\"/>\n"
            " <aceite medida=\"rede1-tensao\" min=\"200\" max=\"240\"/>\n" +
                extra + "</zqxreceita>\n");
  }

  // A unit of model 5, hardware 2 with firmware `firmware`; its port offered.
  zqxsim::Simulador& Unidade(int firmware) {
    zqxsim::Configuracao cfg;
    cfg.ruido = 0;
    cfg.atrasoCabecalhoMs = 100;
    cfg.dispositivo.firmware = static_cast<uint8_t>(firmware);
    cfg.dispositivo.modelo = 5;
    cfg.dispositivo.hardware = 2;
    cfg.novoFirmware = 15;
    sims.push_back(std::make_unique<zqxsim::Simulador>(cfg));
    std::string erro;
    EXPECT_EQ(sims.back()->Inicia(&erro), zqxsim::Simulador::kOk) << erro;
    vista.portas.Add(wxString::FromUTF8(sims.back()->Porta()));
    return *sims.back();
  }

  bool Abre(const std::string& destino = std::string()) {
    painel = std::make_unique<PainelProducao>(
        vista, Historico::Resolve(destino.empty() ? historico() : destino));
    return painel->Abre(vista.portas);
  }
  std::string historico() const { return pasta.Caminho("historico.sqlite"); }

  // Ticks every 5 ms, the deferred tasks after each, until `pronto` or `ms`
  // (by default a generous minute: the machine is shared). `maisLongo`, the
  // longest tick with its tasks.
  bool Roda(const std::function<bool()>& pronto, int ms = 60000) {
    const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pronto() && std::chrono::steady_clock::now() < fim) {
      const auto antes = std::chrono::steady_clock::now();
      painel->Passo();
      vista.RodaTarefas();
      maisLongo = std::max(maisLongo, std::chrono::steady_clock::now() - antes);
      std::this_thread::sleep_for(std::chrono::milliseconds(LinhaProducao::PERIODO_MS));
    }
    return pronto();
  }
  std::chrono::steady_clock::duration maisLongo{};

  zqxtest::PastaTemporaria pasta;
  VistaGravada vista;
  std::vector<std::unique_ptr<zqxsim::Simulador>> sims;
  std::unique_ptr<PainelProducao> painel;
};

std::string Serie(const zqxsim::Simulador& sim) {
  const auto serie = sim.Ajustes().serie;
  return std::string(serie.begin(), std::find(serie.begin(), serie.end(), 0));
}

bool Contem(const std::vector<std::string>& v, const std::string& s) {
  return std::find(v.begin(), v.end(), s) != v.end();
}

TEST_F(Estacao, CadaTileMostraAsFasesEOVeredito) {
  zqxsim::Simulador& aprovada = Unidade(14);
  zqxsim::Simulador& fora = Unidade(15);
  ASSERT_EQ(fora.Comando("set v1 1500"), 0);
  vista.portas.Add("/dev/nao-existe");
  ASSERT_TRUE(Abre());
  EXPECT_EQ(vista.nome, "Linha 3 - modelo 5");
  EXPECT_EQ(vista.hash, painel->Receita().Proprio().sha256);
  EXPECT_EQ(vista.hash.size(), 64u);
  ASSERT_EQ(vista.tiles.size(), 3u);
  for (const Tile& t : vista.tiles) {
    EXPECT_EQ(t.estados, std::vector<std::string>{"Parado"});
    EXPECT_EQ(t.aprovadas, 0);
    EXPECT_EQ(t.reprovadas, 0);
  }
  EXPECT_FALSE(vista.rodando);

  painel->Inicia();
  EXPECT_TRUE(vista.rodando);
  EXPECT_EQ(vista.Ultimo(2), "Porta não abriu");
  EXPECT_NE(vista.tiles[2].detalhe.find("/dev/nao-existe"), std::string::npos)
      << vista.tiles[2].detalhe;
  ASSERT_TRUE(Roda([&] { return vista.tiles[0].aprovadas + vista.tiles[1].reprovadas == 2; }))
      << vista.Ultimo(0) << " / " << vista.Ultimo(1);

  // The passing unit went through every phase the tile names, in order.
  const std::vector<std::string>& a = vista.tiles[0].estados;
  const std::vector<std::string> ordem = {"Parado",           "Aguardando unidade",
                                          "Identificando unidade", "Gravando 0%",
                                          "Gravando 100%",    "Aplicando perfil",
                                          "Medindo",          "Gravando número de série",
                                          "Aprovado"};
  auto de = a.begin();
  for (const std::string& fase : ordem) {
    de = std::find(de, a.end(), fase);
    ASSERT_NE(de, a.end()) << "\"" << fase << "\" missing or out of order";
  }
  EXPECT_EQ(vista.tiles[0].detalhe, "L3A00000000001");
  EXPECT_EQ(aprovada.Ajustes().firmware, 15);
  EXPECT_EQ(vista.tiles[0].reprovadas, 0);

  // The failed one: its reason, no number, never a "Gravando número de série".
  EXPECT_EQ(vista.Ultimo(1), "Reprovado");
  EXPECT_EQ(vista.tiles[1].detalhe,
            "limites: rede1-tensao = 150 fora de 200 a 240 (linha 6 da receita)");
  EXPECT_EQ(vista.tiles[1].aprovadas, 0);
  EXPECT_FALSE(Contem(vista.tiles[1].estados, "Gravando número de série"));

  // The numbers as the database has them: one given, to the unit that passed.
  vista.RodaTarefas();
  std::vector<NumerosSerie::Registro> numeros;
  std::string motivo;
  ASSERT_TRUE(NumerosSerie::Lista(Historico::Resolve(historico()), "", &numeros, &motivo))
      << motivo;
  ASSERT_EQ(numeros.size(), 1u);
  EXPECT_EQ(numeros[0].numero, "L3A00000000001");
  EXPECT_EQ(numeros[0].estado, "dado");
  EXPECT_EQ(numeros[0].porta, aprovada.Porta());

  // Parar: the verdicts stay on their tiles, the line stops and closes.
  painel->Para();
  ASSERT_TRUE(Roda([&] { return !painel->Rodando(); }));
  EXPECT_FALSE(vista.rodando);
  EXPECT_EQ(vista.Ultimo(0), "Aprovado");
  EXPECT_EQ(vista.Ultimo(1), "Reprovado");
  EXPECT_TRUE(vista.caixas.empty()) << vista.caixas[0];
}

TEST_F(Estacao, ReceitaRecusadaNaoMostraTiles) {
  Unidade(14);
  Receita(" <aceite medida=\"rede9-tensao\" min=\"1\" max=\"2\"/>\n");
  EXPECT_FALSE(Abre());
  ASSERT_EQ(vista.caixas.size(), 1u);
  EXPECT_NE(vista.caixas[0].find("linha3.zqxreceita, linha 7: medida desconhecida"),
            std::string::npos)
      << vista.caixas[0];
  EXPECT_TRUE(vista.tiles.empty());
  EXPECT_TRUE(sims[0]->Quadros().empty()) << "nothing was sent";
}

TEST_F(Estacao, PararEFecharEnquantoAguarda) {
  zqxsim::Simulador& sim = Unidade(15);
  ASSERT_EQ(sim.Comando("silent on"), 0);
  ASSERT_TRUE(Abre());
  painel->Inicia();
  EXPECT_EQ(vista.Ultimo(0), "Aguardando unidade");
  // A second "Iniciar" while running changes nothing.
  painel->Inicia();
  EXPECT_EQ(vista.tiles[0].estados.size(), 2u);
  Roda([] { return false; }, 300);

  // The close box while running: the line stops first, then the window goes.
  EXPECT_FALSE(painel->PedeFechamento());
  EXPECT_FALSE(vista.fechou);
  ASSERT_TRUE(Roda([&] { return vista.fechou; }));
  EXPECT_FALSE(painel->Rodando());
  EXPECT_EQ(vista.Ultimo(0), "Parado");
  EXPECT_FALSE(vista.rodando);
  EXPECT_EQ(painel->Linha(), nullptr);
  EXPECT_TRUE(painel->PedeFechamento());
}

TEST_F(Estacao, ServidorQueNaoRespondeNaoParaOsTiques) {
  // A plant's server that takes the connection and never says a word: each
  // attempt waits for it as long as the history waits for a server.
  zqxtest::ParTcp mudo;
  ASSERT_TRUE(mudo.pronto);
  Unidade(15);
  ASSERT_TRUE(Abre("postgresql://127.0.0.1:" + std::to_string(mudo.porta) + "/fabrica"));
  painel->Inicia();
  ASSERT_TRUE(Roda([&] { return vista.tiles[0].reprovadas == 1; }));
  // The unit fails at its number, saying why, and no tick waited for the
  // server: the waiting was the numbers' own thread's. (A tick that waited
  // would last the server's whole wait, seconds.)
  EXPECT_EQ(vista.tiles[0].detalhe.rfind("numeroSerie: o banco dos números de série não respondeu",
                                         0),
            0u)
      << vista.tiles[0].detalhe;
  EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(maisLongo).count(),
            ServidorHistorico::ESPERA_S * 1000 / 2)
      << "ms, the longest tick";
  EXPECT_EQ(Serie(*sims[0]), "ZQX0000000000001");
}

}  // namespace
