// The station's history in its SQLite file: every field of an action written
// and read back, the picks by serial number and period in order, the move of
// an older file to this version and the refusal of a newer one, and the
// databases that cannot be written (locked, broken, read-only), each logged
// for every action it loses and told to the technician once.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AcaoHistorico.h"
#include "ConexaoSQLite.h"
#include "ConsultaHistorico.h"
#include "EsquemaHistorico.h"
#include "Historico.h"
#include "banco_sqlite.h"
#include "log_capture.h"

namespace {

using zqxtest::ApagaBanco;
using zqxtest::ConsultaSql;
using zqxtest::ValorSql;

const std::string kArquivo = "historico_banco_test.sqlite";
const Historico::Destino kDestino{kArquivo, ""};

// A set on the device `serie`, started at `inicio`.
AcaoHistorico Ajuste(const std::string& serie, const std::string& inicio) {
  AcaoHistorico acao(AcaoHistorico::SET, "/dev/ttyUSB0");
  acao.antes.serie = serie;
  acao.inicio = inicio;
  acao.Conclui(0, "");
  return acao;
}

std::vector<AcaoHistorico> Lista(const FiltroHistorico& filtro) {
  std::vector<AcaoHistorico> acoes;
  std::string aviso, erro;
  EXPECT_EQ(ConsultaHistorico::Lista(kDestino, filtro, &acoes, &aviso, &erro),
            ConsultaHistorico::CONSULTA_OK)
      << erro;
  EXPECT_EQ(aviso, "");
  return acoes;
}

std::vector<std::string> Ids(const std::vector<AcaoHistorico>& acoes) {
  std::vector<std::string> ids;
  for (const AcaoHistorico& a : acoes) ids.push_back(a.id);
  return ids;
}

class HistoricoBanco : public ::testing::Test {
 protected:
  void SetUp() override { ApagaBanco(kArquivo); }
};

TEST_F(HistoricoBanco, CadaCampoGravadoELidoDeVolta) {
  AcaoHistorico acao(AcaoHistorico::FLASH, "/dev/ttyUSB0");
  acao.antes.modelo = 5;
  acao.antes.hardware = 2;
  acao.antes.firmware = 14;
  acao.antes.serie = "ZQX0000000000001";
  AcaoHistorico::Identidade depois = acao.antes;
  depois.firmware = 15;
  acao.Depois(depois);
  acao.pedido = {{"pacote", "versão \"nova\".zqx"}, {"semHabilitar", false}};
  acao.confirmado = {{"linhas", 67}, {"versaoFirmware", 15}};
  acao.Conclui(1, "não chega ao histórico: só uma falha tem mensagem");
  acao.codigo = 1;
  {
    Historico historico(kDestino, "zqx-monitor");
    ASSERT_TRUE(historico.Registra(acao));
    EXPECT_EQ(historico.TomaAviso(), "");
  }
  EXPECT_EQ(acao.id.size(), 36u) << "an id given on the way in";
  EXPECT_EQ(acao.estacao, Historico::Estacao());
  EXPECT_EQ(acao.programa, "zqx-monitor");
  const std::vector<AcaoHistorico> lidas = Lista({});
  ASSERT_EQ(lidas.size(), 1u);
  EXPECT_EQ(lidas[0].Objeto(), acao.Objeto());
  EXPECT_EQ(lidas[0].mensagem, "não chega ao histórico: só uma falha tem mensagem");
  // Looked at with SQLite itself: the journal that lets two programs write,
  // the schema's version and the row's columns.
  EXPECT_EQ(ValorSql(kArquivo, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(ValorSql(kArquivo, "SELECT versao FROM esquema"),
            std::to_string(EsquemaHistorico::VERSAO));
  EXPECT_EQ(ValorSql(kArquivo, "SELECT firmware || '>' || firmware_depois FROM acoes"), "14>15");
  EXPECT_EQ(ValorSql(kArquivo, "SELECT resultado FROM acoes"), "falha");
}

TEST_F(HistoricoBanco, UmAparelhoOuUmPeriodoEmOrdem) {
  // Written out of order; one action gave SN1 the serial number SN9.
  std::vector<AcaoHistorico> acoes = {
      Ajuste("SN1", "2026-03-07T10:00:00.000Z"), Ajuste("SN2", "2026-03-06T23:59:59.999Z"),
      Ajuste("SN1", "2026-03-06T08:00:00.000Z"), Ajuste("SN9", "2026-03-08T00:00:00.000Z"),
      Ajuste("SN1", "2026-03-07T09:00:00.000Z")};
  AcaoHistorico::Identidade nova;
  nova.serie = "SN9";
  acoes[0].Depois(nova);
  {
    Historico historico(kDestino, "zqx");
    for (AcaoHistorico& a : acoes) ASSERT_TRUE(historico.Registra(a));
  }
  const auto id = [&acoes](size_t i) { return acoes[i].id; };
  // The device is followed through its change of number, either way.
  FiltroHistorico sn1;
  sn1.serie = "SN1";
  EXPECT_EQ(Ids(Lista(sn1)), (std::vector<std::string>{id(2), id(4), id(0), id(3)}));
  FiltroHistorico sn9;
  sn9.serie = "SN9";
  EXPECT_EQ(Ids(Lista(sn9)), (std::vector<std::string>{id(2), id(4), id(0), id(3)}))
      << "the serial number an action gave counts as the device's";
  FiltroHistorico sn2;
  sn2.serie = "SN2";
  EXPECT_EQ(Ids(Lista(sn2)), (std::vector<std::string>{id(1)}));
  FiltroHistorico dia;
  dia.desde = "2026-03-07T00:00:00.000Z";
  dia.ate = "2026-03-08T00:00:00.000Z";
  EXPECT_EQ(Ids(Lista(dia)), (std::vector<std::string>{id(4), id(0)}));
  FiltroHistorico recentes;
  recentes.maisNovasPrimeiro = true;
  recentes.limite = 2;
  EXPECT_EQ(Ids(Lista(recentes)), (std::vector<std::string>{id(3), id(0)}));
  EXPECT_EQ(Lista({}).size(), 5u);
}

TEST_F(HistoricoBanco, ArquivoQueNaoExisteEHistoricoVazio) {
  EXPECT_TRUE(Lista({}).empty());
  EXPECT_FALSE(std::ifstream(kArquivo).good()) << "reading creates nothing";
}

// A file a version-1 program wrote: migrated on opening, its actions kept.
TEST_F(HistoricoBanco, ArquivoDaVersaoAnteriorMigrado) {
  {
    std::string erro;
    std::unique_ptr<ConexaoSQLite> v1 = ConexaoSQLite::Abre(kArquivo, ConexaoSQLite::ESCRITA, &erro);
    ASSERT_TRUE(v1) << erro;
    ASSERT_EQ(EsquemaHistorico::Migra(*v1, &erro, 1), EsquemaHistorico::ESQUEMA_OK) << erro;
    // As a version-1 program wrote it: the columns of that version only.
    ASSERT_TRUE(v1->Executa("INSERT INTO acoes (id, estacao, programa, comando, porta, serie, "
                            "resultado, codigo, inicio, duracao_ms) VALUES ('antiga', 'bancada', "
                            "'zqx', 'set', '/dev/ttyUSB0', 'SN1', 'ok', 0, "
                            "'2025-01-02T03:04:05.006Z', 0)"))
        << v1->Erro();
  }
  ASSERT_EQ(ValorSql(kArquivo, "SELECT versao FROM esquema"), "1");
  ASSERT_EQ(ValorSql(kArquivo, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                               "name LIKE 'acoes_%'"),
            "0");
  AcaoHistorico nova = Ajuste("SN1", "2026-03-07T10:00:00.000Z");
  {
    Historico historico(kDestino, "zqx");
    ASSERT_TRUE(historico.Registra(nova));
  }
  EXPECT_EQ(ValorSql(kArquivo, "SELECT versao FROM esquema"),
            std::to_string(EsquemaHistorico::VERSAO));
  EXPECT_EQ(ConsultaSql(kArquivo, "SELECT name FROM sqlite_master WHERE type = 'index' AND name "
                                  "LIKE 'acoes_%' ORDER BY name"),
            (std::vector<std::string>{"acoes_estacao_sequencia", "acoes_inicio", "acoes_serie",
                                      "acoes_serie_depois"}));
  EXPECT_EQ(ConsultaSql(kArquivo, "SELECT sequencia FROM acoes ORDER BY inicio"),
            (std::vector<std::string>{"0", "1"}))
      << "an older row holds 0, the first new one of the station 1";
  FiltroHistorico sn1;
  sn1.serie = "SN1";
  EXPECT_EQ(Ids(Lista(sn1)), (std::vector<std::string>{"antiga", nova.id}));
}

// A file a newer program moved on is neither written nor changed.
TEST_F(HistoricoBanco, ArquivoDeVersaoMaisNovaNaoETocado) {
  {
    Historico historico(kDestino, "zqx");
    AcaoHistorico primeira = Ajuste("SN1", "2026-03-07T10:00:00.000Z");
    ASSERT_TRUE(historico.Registra(primeira));
  }
  ASSERT_EQ(ValorSql(kArquivo, "UPDATE esquema SET versao = 99 RETURNING versao"), "99");
  Historico historico(kDestino, "zqx");
  AcaoHistorico segunda = Ajuste("SN1", "2026-03-07T11:00:00.000Z");
  EXPECT_FALSE(historico.Registra(segunda));
  const std::string aviso = historico.TomaAviso();
  EXPECT_NE(aviso.find("versão mais nova do programa, esquema versão 99"), std::string::npos)
      << aviso;
  EXPECT_EQ(ValorSql(kArquivo, "SELECT count(*) FROM acoes"), "1");
  EXPECT_EQ(ValorSql(kArquivo, "SELECT versao FROM esquema"), "99");
}

// Another program holds the write lock (a transaction left open) for as long
// as it lives.
class TravaDeOutroPrograma {
 public:
  explicit TravaDeOutroPrograma(const std::string& arquivo) {
    sqlite3_open(arquivo.c_str(), &banco_);
    sqlite3_exec(banco_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  }
  ~TravaDeOutroPrograma() { sqlite3_close(banco_); }
  TravaDeOutroPrograma(const TravaDeOutroPrograma&) = delete;
  TravaDeOutroPrograma& operator=(const TravaDeOutroPrograma&) = delete;

 private:
  sqlite3* banco_ = nullptr;
};

// A history that opened and migrated well, with one action.
void CriaHistorico() {
  Historico historico(kDestino, "zqx");
  AcaoHistorico primeira = Ajuste("SN1", "2026-03-07T10:00:00.000Z");
  ASSERT_TRUE(historico.Registra(primeira));
}

// Byte 18 of a SQLite file is the format version needed to write it: a file
// that asks for a newer one than this SQLite has is read-only to it.
void SoLeitura() {
  CriaHistorico();
  std::fstream arquivo(kArquivo, std::ios::in | std::ios::out | std::ios::binary);
  arquivo.seekp(18);
  arquivo.put(3);
}

TEST_F(HistoricoBanco, BancoQueNaoGravaAvisaUmaVezERegistraCadaPerda) {
  std::unique_ptr<TravaDeOutroPrograma> trava;
  const struct {
    const char* caso;
    std::function<void()> prepara;
    const char* motivo;
  } casos[] = {
      {"travado por outro programa",
       [&trava] {
         CriaHistorico();
         trava = std::make_unique<TravaDeOutroPrograma>(kArquivo);
       },
       "outro programa o mantém travado: database is locked"},
      {"quebrado", [] { std::ofstream(kArquivo) << "isto não é um banco de dados\n"; },
       "o arquivo não é um banco de dados: file is not a database"},
      {"só de leitura", SoLeitura, "arquivo só de leitura: attempt to write a readonly database"},
  };
  for (const auto& c : casos) {
    ApagaBanco(kArquivo);
    c.prepara();
    zqxtest::LogCapturado log("historico_banco_test.log");
    Historico historico(kDestino, "zqx");
    AcaoHistorico primeira = Ajuste("SN2", "2026-03-07T11:00:00.000Z");
    AcaoHistorico segunda = Ajuste("SN2", "2026-03-07T12:00:00.000Z");
    EXPECT_FALSE(historico.Registra(primeira)) << c.caso;
    const std::string aviso = historico.TomaAviso();
    EXPECT_EQ(aviso, "o histórico " + kArquivo + " não pôde ser gravado (" + c.motivo +
                         "): a ação foi feita, mas não ficou registrada")
        << c.caso;
    EXPECT_FALSE(historico.Registra(segunda)) << c.caso;
    EXPECT_EQ(historico.TomaAviso(), "") << c.caso << ": told once";
    int perdas = 0;
    for (const std::string& linha : log.Linhas()) {
      perdas += linha.find("[Historico::Registra]Falha ao gravar o histórico " + kArquivo + ": " +
                           c.motivo) != std::string::npos;
    }
    EXPECT_EQ(perdas, 2) << c.caso << ": each lost action in the log";
    trava.reset();
  }
  // Once the other program lets go, the next action is written.
  ApagaBanco(kArquivo);
  CriaHistorico();
  Historico historico(kDestino, "zqx");
  {
    const TravaDeOutroPrograma outro(kArquivo);
    AcaoHistorico perdida = Ajuste("SN3", "2026-03-07T13:00:00.000Z");
    EXPECT_FALSE(historico.Registra(perdida));
  }
  AcaoHistorico depois = Ajuste("SN3", "2026-03-07T14:00:00.000Z");
  EXPECT_TRUE(historico.Registra(depois));
  EXPECT_EQ(ValorSql(kArquivo, "SELECT count(*) FROM acoes"), "2");
}

}  // namespace

namespace {

// Overwrites page `pagina` (1 the first) of the SQLite file `arquivo` with
// bytes no page holds, as a failing disk leaves it.
void Danifica(const std::string& arquivo, long pagina) {
  const long tamanho = std::atol(ValorSql(arquivo, "PRAGMA page_size").c_str());
  std::fstream f(arquivo, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp((pagina - 1) * tamanho);
  const std::string lixo(static_cast<size_t>(tamanho), '\xA5');
  f.write(lixo.data(), static_cast<std::streamsize>(lixo.size()));
}

// A file damaged in some pages (here the index of starts): the next action is
// not written beside them but into a new file at the same place, the damaged
// one set aside whole and the warning naming both; the rows of the damaged
// one that can be read are listed, with a warning.
TEST_F(HistoricoBanco, ArquivoDanificadoPostoDeLadoELidoNoQueSeLe) {
  std::vector<std::string> escritas;
  {
    Historico historico(kDestino, "zqx");
    for (int i = 0; i < 40; ++i) {
      AcaoHistorico acao = Ajuste("SN" + std::to_string(i), "2026-03-07T10:00:00.000Z");
      acao.inicio[15] = static_cast<char>('0' + i / 10);
      acao.inicio[16] = static_cast<char>('0' + i % 10);
      ASSERT_TRUE(historico.Registra(acao));
      escritas.push_back(acao.id);
    }
  }
  // Checkpointed into the file, as a later run finds it.
  ASSERT_EQ(ValorSql(kArquivo, "PRAGMA wal_checkpoint(TRUNCATE)").substr(0, 1), "0");
  Danifica(kArquivo,
           std::atol(ValorSql(kArquivo, "SELECT rootpage FROM sqlite_master WHERE name = "
                                        "'acoes_inicio'").c_str()));
  const auto agora = std::chrono::system_clock::now();
  const std::string lado = Historico::NomeDeLado(kArquivo, agora);
  ApagaBanco(lado);

  zqxtest::LogCapturado log("historico_danificado_log.txt");
  AcaoHistorico nova = Ajuste("SN-nova", "2026-03-08T00:00:00.000Z");
  std::string aviso;
  {
    Historico historico(kDestino, "zqx");
    EXPECT_TRUE(historico.Registra(nova));
    aviso = historico.TomaAviso();
  }
  // The name carries the second it was set aside; the test's clock read just
  // before may be a second behind.
  std::string posto;
  for (int s = 0; s <= 2 && posto.empty(); ++s) {
    const std::string nome = Historico::NomeDeLado(kArquivo, agora + std::chrono::seconds(s));
    if (std::ifstream(nome).good()) posto = nome;
  }
  ASSERT_FALSE(posto.empty()) << aviso;
  EXPECT_NE(aviso.find("o histórico " + kArquivo + " está danificado ("), std::string::npos)
      << aviso;
  EXPECT_NE(aviso.find("guardado como " + posto), std::string::npos) << aviso;
  EXPECT_NE(aviso.find("as ações novas vão para um " + kArquivo + " novo"), std::string::npos)
      << aviso;
  EXPECT_EQ(Ids(Lista({})), std::vector<std::string>{nova.id}) << "the new file";
  bool registrado = false;
  for (const std::string& linha : log.Linhas()) {
    registrado = registrado || linha.find("[Historico::Registra]O histórico " + kArquivo +
                                          " está danificado") == 0;
  }
  EXPECT_TRUE(registrado) << "logged";

  std::vector<AcaoHistorico> lidas;
  std::string avisoLeitura, erro;
  ASSERT_EQ(ConsultaHistorico::Lista({posto, ""}, {}, &lidas, &avisoLeitura, &erro),
            ConsultaHistorico::CONSULTA_OK)
      << erro;
  EXPECT_NE(avisoLeitura.find("está danificado"), std::string::npos) << avisoLeitura;
  EXPECT_NE(avisoLeitura.find("estas 40 ações puderam ser lidas"), std::string::npos)
      << avisoLeitura;
  EXPECT_EQ(Ids(lidas), escritas) << "every row of the table, in the order written";
  ApagaBanco(posto);
}

}  // namespace
