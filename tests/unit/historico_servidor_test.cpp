// The history against a PostgreSQL server the test starts in a folder of its
// own, and the station's file beside it: the order of actions that started in
// the same millisecond, on both databases alike; and the faults a plant's
// network and DBA cause: a connection ended mid-send, a row the server
// refuses, a locked table, a server that never answers, a password in the
// address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "AcaoHistorico.h"
#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "ConsultaHistorico.h"
#include "EnderecoServidor.h"
#include "EsquemaHistorico.h"
#include "ConteudoAcao.h"
#include "Historico.h"
#include "IdentificadorAcao.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"
#include "TextoJson.h"
#include "banco_sqlite.h"
#include "log_capture.h"
#include "servidor_postgres.h"

namespace {

using zqxtest::ApagaBanco;

const std::string kArquivo = "historico_servidor_test.sqlite";

class HistoricoServidor : public ::testing::Test {
 protected:
  void SetUp() override {
    ApagaBanco(kArquivo);
    if (!servidor.Disponivel()) {
      GTEST_SKIP() << "PostgreSQL's server programs (initdb, pg_ctl under "
                      "/usr/lib/postgresql/*/bin, package postgresql) are not installed";
    }
    std::string erro;
    ASSERT_TRUE(servidor.Cria(&erro)) << erro;
  }

  // The station's file alone, or the server with the file as its outbox.
  Historico::Destino Destino(bool comServidor) const {
    return {kArquivo, comServidor ? servidor.Uri() : std::string()};
  }

  std::vector<AcaoHistorico> Lista(const Historico::Destino& destino, bool maisNovasPrimeiro) {
    FiltroHistorico filtro;
    filtro.maisNovasPrimeiro = maisNovasPrimeiro;
    std::vector<AcaoHistorico> acoes;
    std::string aviso, erro;
    EXPECT_EQ(ConsultaHistorico::Lista(destino, filtro, &acoes, &aviso, &erro),
              ConsultaHistorico::CONSULTA_OK)
        << erro;
    EXPECT_EQ(aviso, "");
    return acoes;
  }

  zqxtest::ServidorPostgres servidor;
};

// A status on `porta`, started now, named `nome` in what was asked.
AcaoHistorico Status(const std::string& nome, const std::string& porta = "/dev/ttyUSB0") {
  AcaoHistorico acao(AcaoHistorico::STATUS, porta);
  acao.pedido = {{"nome", nome}};
  acao.Conclui(0, "");
  return acao;
}

// Writes `n` actions named "<prefixo>0"... with the server `uri` away: each
// stays kept in the station's file.
void GuardaSemServidor(int n, const std::string& prefixo) {
  const std::string longe = "postgresql://zqx@/zqx?host=/nao-existe&port=1";
  Historico historico({kArquivo, longe}, "zqx");
  for (int i = 0; i < n; ++i) {
    AcaoHistorico acao = Status(prefixo + std::to_string(i));
    ASSERT_TRUE(historico.Registra(acao));
  }
  historico.Encerra();
  EXPECT_NE(historico.TomaAviso().find("o servidor do histórico não respondeu"), std::string::npos);
}

// Writes one action named `nome` to `destino` and ends the history: the
// warning it left.
std::string UmaAcao(const Historico::Destino& destino, const std::string& nome) {
  Historico historico(destino, "zqx");
  AcaoHistorico acao = Status(nome);
  EXPECT_TRUE(historico.Registra(acao));
  historico.Encerra();
  return historico.TomaAviso();
}

std::vector<CaixaSaida::Item> Fila() {
  std::string erro;
  std::unique_ptr<ConexaoSQLite> local = ConexaoSQLite::Abre(kArquivo, ConexaoSQLite::LEITURA, &erro);
  std::vector<CaixaSaida::Item> itens;
  EXPECT_TRUE(local && CaixaSaida::Lista(*local, &itens)) << erro;
  return itens;
}

std::vector<std::string> Pedidos(const std::vector<AcaoHistorico>& acoes) {
  std::vector<std::string> pedidos;
  for (const AcaoHistorico& a : acoes) pedidos.push_back(a.pedido.value("nome", "?"));
  return pedidos;
}

// Two stations write actions that all start in one millisecond (one instant
// given to every action): each database lists them by station, then in the
// order each station wrote them, and backwards for the newest first.
TEST_F(HistoricoServidor, MesmoMilissegundoNaOrdemEscrita) {
  const auto instante = std::chrono::system_clock::time_point(std::chrono::milliseconds(1798761600123));
  const struct {
    const char* estacao;
    const char* nome;
  } escritas[] = {{"linha-b", "b1"}, {"linha-a", "a1"}, {"linha-b", "b2"}, {"linha-a", "a2"},
                  {"linha-b", "b3"}, {"linha-a", "a3"}, {"linha-b", "b4"}};
  const std::vector<std::string> esperada = {"a1", "a2", "a3", "b1", "b2", "b3", "b4"};
  for (const bool comServidor : {false, true}) {
    SCOPED_TRACE(comServidor ? "PostgreSQL" : "SQLite");
    ApagaBanco(kArquivo);
    const Historico::Destino destino = Destino(comServidor);
    {
      Historico historico(destino, "zqx");
      for (const auto& e : escritas) {
        AcaoHistorico acao(AcaoHistorico::STATUS, "/dev/ttyUSB0", instante);
        acao.estacao = e.estacao;
        acao.pedido = {{"nome", e.nome}};
        acao.Conclui(0, "");
        ASSERT_TRUE(historico.Registra(acao));
      }
      historico.Encerra();
      EXPECT_EQ(historico.TomaAviso(), "");
    }
    EXPECT_EQ(Pedidos(Lista(destino, false)), esperada);
    EXPECT_EQ(Pedidos(Lista(destino, true)),
              std::vector<std::string>(esperada.rbegin(), esperada.rend()));
  }
  EXPECT_EQ(servidor.Consulta("SELECT string_agg(estacao || ':' || sequencia, ',' ORDER BY "
                              "estacao, sequencia) FROM acoes")[0],
            "linha-a:1,linha-a:2,linha-a:3,linha-b:1,linha-b:2,linha-b:3,linha-b:4")
      << "each station's sequence carried to the server";
}

// The server ends the connection (a DBA's pg_terminate_backend) in the middle
// of a backlog's batch: nothing crashes (the test runs under
// AddressSanitizer), the warning says the connection failed, and the next pass
// sends every action once, oldest first.
TEST_F(HistoricoServidor, ConexaoEncerradaNoMeioDoEnvio) {
  {
    Historico historico(Destino(true), "zqx");  // makes the schema
  }
  // The fifth row the server is given ends its own connection.
  ASSERT_NE(servidor.Consulta(
                "CREATE SEQUENCE cortes; CREATE FUNCTION corta() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN IF nextval('cortes') = 5 THEN PERFORM "
                "pg_terminate_backend(pg_backend_pid()); PERFORM pg_sleep(1); END IF; RETURN NEW; "
                "END $$; CREATE TRIGGER corta BEFORE INSERT ON acoes FOR EACH ROW EXECUTE "
                "FUNCTION corta()")[0],
            "ERRO");
  GuardaSemServidor(12, "guardada-");
  Historico historico(Destino(true), "zqx");
  // Waits for the first pass to end, cut.
  for (int i = 0; i < 200 && servidor.Consulta("SELECT last_value FROM cortes")[0] != "5"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  AcaoHistorico depois = Status("depois");
  ASSERT_TRUE(historico.Registra(depois));
  historico.Encerra();
  EXPECT_NE(historico.TomaAviso().find("a conexão com o servidor do histórico falhou"),
            std::string::npos);
  EXPECT_EQ(servidor.Consulta("SELECT count(*), count(DISTINCT id) FROM acoes")[0], "13|13");
  EXPECT_EQ(servidor.Consulta("SELECT string_agg(pedido::json->>'nome', ',' ORDER BY sequencia) "
                              "FROM acoes")[0],
            "guardada-0,guardada-1,guardada-2,guardada-3,guardada-4,guardada-5,guardada-6,"
            "guardada-7,guardada-8,guardada-9,guardada-10,guardada-11,depois");
  EXPECT_TRUE(Fila().empty());
}

// A row the server refuses (here a rule a DBA added) is set aside with the
// server's reason; the actions behind it go on. Sent again once the rule is
// gone, it arrives; a discarded one leaves the queue and stays in the file.
TEST_F(HistoricoServidor, AcaoRecusadaFicaAParteEAsOutrasSeguem) {
  {
    Historico historico(Destino(true), "zqx");
  }
  ASSERT_NE(servidor.Consulta("ALTER TABLE acoes ADD CONSTRAINT porta_de_bancada CHECK (porta "
                              "<> '/dev/recusada')")[0],
            "ERRO");
  std::string aviso;
  {
    Historico historico(Destino(true), "zqx");
    for (const char* porta : {"/dev/ttyUSB0", "/dev/recusada", "/dev/ttyUSB1", "/dev/recusada",
                              "/dev/ttyUSB2"}) {
      AcaoHistorico acao = Status(porta, porta);
      ASSERT_TRUE(historico.Registra(acao));
    }
    historico.Encerra();
    aviso = historico.TomaAviso();
  }
  EXPECT_NE(aviso.find("o servidor do histórico recusou uma ação ("), std::string::npos) << aviso;
  EXPECT_NE(aviso.find("porta_de_bancada"), std::string::npos) << aviso;
  EXPECT_EQ(aviso.find("não respondeu"), std::string::npos) << "the server did answer: " << aviso;
  EXPECT_EQ(servidor.Consulta("SELECT string_agg(porta, ',' ORDER BY sequencia) FROM acoes")[0],
            "/dev/ttyUSB0,/dev/ttyUSB1,/dev/ttyUSB2");
  std::vector<CaixaSaida::Item> fila = Fila();
  ASSERT_EQ(fila.size(), 2u);
  for (const CaixaSaida::Item& item : fila) {
    EXPECT_EQ(item.acao.porta, "/dev/recusada");
    EXPECT_NE(item.motivo.find("porta_de_bancada"), std::string::npos) << item.motivo;
    EXPECT_EQ(item.quando.size(), 24u) << item.quando;
  }

  // One discarded, the other sent again after the DBA dropped the rule.
  ASSERT_NE(servidor.Consulta("ALTER TABLE acoes DROP CONSTRAINT porta_de_bancada")[0], "ERRO");
  {
    std::string erro;
    std::unique_ptr<ConexaoSQLite> local =
        ConexaoSQLite::Abre(kArquivo, ConexaoSQLite::ESCRITA, &erro);
    ASSERT_TRUE(local) << erro;
    long long feitas = 0;
    ASSERT_TRUE(CaixaSaida::Descarta(*local, {fila[0].acao.id}, &feitas)) << local->Erro();
    EXPECT_EQ(feitas, 1);
    ASSERT_TRUE(CaixaSaida::Reenvia(*local, {"nenhuma-assim"}, &feitas));
    EXPECT_EQ(feitas, 0) << "an id the queue does not hold";
    ASSERT_TRUE(CaixaSaida::Reenvia(*local, {CaixaSaida::TODAS}, &feitas)) << local->Erro();
    EXPECT_EQ(feitas, 1);
  }
  {
    Historico historico(Destino(true), "zqx");
    historico.Encerra();
    EXPECT_EQ(historico.TomaAviso(), "");
  }
  EXPECT_TRUE(Fila().empty());
  EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes WHERE id = '" + fila[1].acao.id + "'")[0],
            "1");
  EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes WHERE id = '" + fila[0].acao.id + "'")[0],
            "0");
  EXPECT_EQ(zqxtest::ValorSql(kArquivo, "SELECT count(*) FROM acoes"), "5")
      << "a discarded action stays in the station's history";
}

// Eight stations started at once against an empty database: the schema is
// made once, and none of them warns.
TEST_F(HistoricoServidor, EsquemaFeitoUmaVezComOitoEstacoesAoMesmoTempo) {
  const int kEstacoes = 8;
  std::vector<std::string> avisos(kEstacoes);
  std::vector<std::thread> estacoes;
  for (int e = 0; e < kEstacoes; ++e) {
    estacoes.emplace_back([this, e, &avisos] {
      const std::string arquivo = "estacao-" + std::to_string(e) + ".sqlite";
      ApagaBanco(arquivo);
      Historico historico({arquivo, servidor.Uri()}, "zqx");
      AcaoHistorico acao = Status("estacao-" + std::to_string(e));
      acao.estacao = "linha-" + std::to_string(e);
      historico.Registra(acao);
      historico.Encerra();
      avisos[e] = historico.TomaAviso();
    });
  }
  for (std::thread& t : estacoes) t.join();
  for (int e = 0; e < kEstacoes; ++e) EXPECT_EQ(avisos[e], "") << "station " << e;
  EXPECT_EQ(servidor.Consulta("SELECT string_agg(versao::text, ',') FROM esquema")[0],
            std::to_string(EsquemaHistorico::VERSAO));
  EXPECT_EQ(servidor.Consulta("SELECT count(DISTINCT estacao) FROM acoes")[0],
            std::to_string(kEstacoes));
}

// The DBA's script made the tables and the stations' role: a station logged
// in as that role writes and reads its actions, and may not delete them.
TEST_F(HistoricoServidor, ScriptDoDbaEOPapelQueSoLeEInsere) {
  ASSERT_NE(servidor.Consulta(EsquemaHistorico::ScriptDba(EsquemaHistorico::PAPEL_ESTACAO))[0],
            "ERRO");
  EXPECT_EQ(servidor.Consulta("SELECT versao FROM esquema")[0],
            std::to_string(EsquemaHistorico::VERSAO));
  std::string uri = servidor.Uri();
  uri.replace(uri.find("zqx@"), 4, std::string(EsquemaHistorico::PAPEL_ESTACAO) + "@");
  const Historico::Destino estacao{kArquivo, uri};
  EXPECT_EQ(UmaAcao(estacao, "pelo-papel"), "");
  EXPECT_EQ(Pedidos(Lista(estacao, false)), std::vector<std::string>{"pelo-papel"});
  EXPECT_TRUE(Fila().empty());
  EXPECT_EQ(servidor.Consulta("SET ROLE " + std::string(EsquemaHistorico::PAPEL_ESTACAO) +
                              "; DELETE FROM acoes")[0],
            "ERRO")
      << "the role may not delete";
  EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes")[0], "1");
}

// A port name and a file name in another encoding (Latin-1's bytes) are
// kept with each such byte written as "\xFF": the server takes them, nothing
// is set aside, and both databases give the very bytes back.
TEST_F(HistoricoServidor, NomeForaDoUtf8ChegaEscrito) {
  const std::string porta = "/dev/porta-\xFF-\xE9";
  const std::string pacote = "/srv/fw/vers\xE3o \xE7.zqx";
  {
    Historico historico(Destino(true), "zqx");
    AcaoHistorico acao = Status("latin1", porta);
    acao.pedido["pacote"] = pacote;
    ASSERT_TRUE(historico.Registra(acao));
    historico.Encerra();
    EXPECT_EQ(historico.TomaAviso(), "");
  }
  EXPECT_TRUE(Fila().empty());
  EXPECT_EQ(servidor.Consulta("SELECT porta FROM acoes")[0], "/dev/porta-\\xFF-\\xE9");
  EXPECT_EQ(zqxtest::ValorSql(kArquivo, "SELECT porta FROM acoes"), "/dev/porta-\\xFF-\\xE9");
  EXPECT_EQ(servidor.Consulta("SELECT pedido->>'pacote' FROM acoes")[0],
            "/srv/fw/vers\\xE3o \\xE7.zqx");
  for (const bool comServidor : {false, true}) {
    SCOPED_TRACE(comServidor ? "PostgreSQL" : "SQLite");
    const std::vector<AcaoHistorico> lidas = Lista(Destino(comServidor), false);
    ASSERT_EQ(lidas.size(), 1u);
    EXPECT_EQ(lidas[0].porta, porta);
    EXPECT_EQ(lidas[0].pedido.value("pacote", ""), pacote);
  }
}

// An INSERT of `acao` in the text `psql` takes, every value a quoted literal,
// into the columns of TabelaAcoes but `sequencia` when `comSequencia` is
// false: a row as a program of schema 2 wrote it.
std::string InsercaoSql(const AcaoHistorico& acao, bool comSequencia) {
  const std::vector<std::string> colunas = TabelaAcoes::Colunas();
  const std::vector<ConexaoBanco::Valor> valores = TabelaAcoes::Valores(acao);
  std::string nomes, literais;
  for (size_t i = 0; i < colunas.size(); ++i) {
    if (colunas[i] == "sequencia" && !comSequencia) continue;
    std::string literal = "NULL";
    if (valores[i]) {
      literal = "'";
      for (const char c : *valores[i]) literal += c == '\'' ? std::string("''") : std::string(1, c);
      literal += "'";
    }
    nomes += (nomes.empty() ? "" : ", ") + colunas[i];
    literais += (literais.empty() ? "" : ", ") + literal;
  }
  return "INSERT INTO acoes (" + nomes + ") VALUES (" + literais + ")";
}

// The actions the server holds, oldest first, each as `zqx historico --json`
// prints it and read back as plain JSON, whose objects compare whatever
// their members' order.
std::vector<nlohmann::json> Registros(const std::string& uri) {
  std::string erro;
  std::unique_ptr<ConexaoBanco> conexao = ServidorHistorico::Abre(
      uri, "teste", ConexaoBanco::Relogio::now() + std::chrono::seconds(30), &erro);
  std::vector<nlohmann::json> registros;
  EXPECT_TRUE(conexao) << erro;
  if (!conexao) return registros;
  EXPECT_TRUE(TabelaAcoes::Percorre(*conexao, FiltroHistorico(),
                                    [&registros](const ConexaoBanco::Linha& linha) {
                                      registros.push_back(nlohmann::json::parse(
                                          TextoJson::De(TabelaAcoes::Le(linha).Objeto())));
                                      return true;
                                    }))
      << conexao->Erro();
  return registros;
}

// A plant's server made by a program of schema 2 or 3 (every column TEXT),
// with the rows such programs wrote, one of them by hand: the next station
// moves its columns to the types a DBA expects, in place, and every row
// reads back as it did, its start to the millisecond (trailing zeros and
// none), a "pedido" that was no JSON still the same text.
TEST_F(HistoricoServidor, EsquemaAntigoGanhaOsTiposDoServidorSemMudarRegistro) {
  const auto Instante = [](long long ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
  };
  std::vector<AcaoHistorico> acoes;
  {
    AcaoHistorico ajuste(AcaoHistorico::SET, "/dev/ttyUSB0", Instante(1798761600120));
    ajuste.Antes({1, 2, 14, std::string("ZQX0000000000001")});
    ajuste.pedido = ConteudoAcao::PedidoAjuste("subtensao-120", "90");
    ajuste.confirmado = ConteudoAcao::AjusteConfirmado("90");
    ajuste.Conclui(0, "");
    acoes.push_back(ajuste);
    AcaoHistorico falha(AcaoHistorico::FLASH, "", Instante(1798761601000));
    falha.Antes({1, 2, 14, std::string("ZQX0000000000001")});
    falha.Depois({1, 2, 15, std::string("ZQX0000000000001")});
    falha.pedido = {{"pacote", "fw 15 \"ção\".zqx"}, {"semHabilitar", false}};
    falha.Conclui(4, "o dispositivo não respondeu");
    acoes.push_back(falha);
    AcaoHistorico aMao(AcaoHistorico::STATUS, "COM3", Instante(1798761602007));
    aMao.pedido = "escrito à mão, não é JSON";
    aMao.Conclui(0, "");
    acoes.push_back(aMao);
  }
  for (AcaoHistorico& a : acoes) {
    a.id = IdentificadorAcao::Novo();
    a.estacao = "linha-1";
    a.programa = "zqx";
  }
  for (const int antiga : {2, 3}) {
    SCOPED_TRACE("schema " + std::to_string(antiga));
    ASSERT_NE(servidor.Consulta("DROP TABLE IF EXISTS acoes, esquema")[0], "ERRO");
    std::string erro;
    {
      std::unique_ptr<ConexaoBanco> conexao = ServidorHistorico::Abre(
          servidor.Uri(), "teste", ConexaoBanco::Relogio::now() + std::chrono::seconds(30), &erro);
      ASSERT_TRUE(conexao) << erro;
      ASSERT_EQ(EsquemaHistorico::Migra(*conexao, &erro, antiga), EsquemaHistorico::ESQUEMA_OK)
          << erro;
    }
    for (size_t i = 0; i < acoes.size(); ++i) {
      AcaoHistorico a = acoes[i];
      a.sequencia = antiga >= 3 ? static_cast<long long>(i) + 1 : 0;
      ASSERT_NE(servidor.Consulta(InsercaoSql(a, antiga >= 3))[0], "ERRO");
    }
    // The hand-written row's "pedido" is its bare text, as another program
    // would have put it.
    ASSERT_NE(servidor.Consulta("UPDATE acoes SET pedido = 'escrito à mão, não é JSON' WHERE "
                                "comando = 'status'")[0],
              "ERRO");
    // Every record as the programs wrote it.
    std::vector<nlohmann::json> escritos;
    for (const AcaoHistorico& a : acoes)
      escritos.push_back(nlohmann::json::parse(TextoJson::De(a.Objeto())));
    ASSERT_EQ(escritos[0]["inicio"], "2027-01-01T00:00:00.120Z");
    ASSERT_EQ(escritos[2]["pedido"], "escrito à mão, não é JSON");
    if (antiga >= 3) EXPECT_EQ(Registros(servidor.Uri()), escritos) << "as read before";

    EXPECT_EQ(UmaAcao(Destino(true), "depois"), "") << "the station that migrates it warns nothing";
    EXPECT_EQ(servidor.Consulta("SELECT versao FROM esquema")[0],
              std::to_string(EsquemaHistorico::VERSAO));
    EXPECT_EQ(servidor.Consulta("SELECT string_agg(column_name || ' ' || data_type, ', ' ORDER BY "
                                "column_name) FROM information_schema.columns WHERE table_name = "
                                "'acoes' AND column_name IN ('id', 'inicio', 'pedido', "
                                "'confirmado')")[0],
              "confirmado jsonb, id uuid, inicio timestamp with time zone, pedido jsonb");
    std::vector<nlohmann::json> depois = Registros(servidor.Uri());
    ASSERT_EQ(depois.size(), acoes.size() + 1);
    EXPECT_EQ(depois.back()["pedido"]["nome"], "depois");
    depois.pop_back();
    EXPECT_EQ(depois, escritos);
    // What a DBA now asks of the columns' types.
    EXPECT_EQ(servidor.Consulta("SELECT count(*) FROM acoes WHERE pedido->>'ajuste' = "
                                "'subtensao-120' AND inicio < '2027-01-01T00:00:01Z'")[0],
              "1");
    ApagaBanco(kArquivo);
  }
}

// A server the DBA made at schema 3 for a role that may only read and
// insert: that role may not move it on, so it stays at 3, which takes every
// row as it is; the station writes to it without a warning, and only the
// log says why the schema stayed.
TEST_F(HistoricoServidor, PapelSemDireitoDeMigrarEscreveNoEsquemaAntigo) {
  std::string erro;
  {
    std::unique_ptr<ConexaoBanco> conexao = ServidorHistorico::Abre(
        servidor.Uri(), "teste", ConexaoBanco::Relogio::now() + std::chrono::seconds(30), &erro);
    ASSERT_TRUE(conexao) << erro;
    ASSERT_EQ(EsquemaHistorico::Migra(*conexao, &erro, EsquemaHistorico::VERSAO_COLUNAS),
              EsquemaHistorico::ESQUEMA_OK)
        << erro;
  }
  const std::string papel = EsquemaHistorico::PAPEL_ESTACAO;
  ASSERT_NE(servidor.Consulta("CREATE ROLE " + papel + " LOGIN; GRANT SELECT ON esquema TO " +
                              papel + "; GRANT SELECT, INSERT ON acoes TO " + papel)[0],
            "ERRO");
  std::string uri = servidor.Uri();
  uri.replace(uri.find("zqx@"), 4, papel + "@");
  zqxtest::LogCapturado log("historico_servidor_papel.txt");
  EXPECT_EQ(UmaAcao({kArquivo, uri}, "pelo-papel"), "");
  EXPECT_EQ(Pedidos(Lista({kArquivo, uri}, false)), std::vector<std::string>{"pelo-papel"});
  EXPECT_TRUE(Fila().empty());
  EXPECT_EQ(servidor.Consulta("SELECT versao FROM esquema")[0],
            std::to_string(EsquemaHistorico::VERSAO_COLUNAS));
  std::string linhas;
  for (const std::string& linha : log.Linhas()) linhas += linha + "\n";
  EXPECT_NE(linhas.find("não pôde ser atualizado e fica como está (as ações seguem): ERROR:  must "
                        "be owner"),
            std::string::npos)
      << linhas;
}

// How long `passo` takes, in seconds.
double Segundos(const std::function<void()>& passo) {
  const auto inicio = std::chrono::steady_clock::now();
  passo();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
}

// A table a DBA locked for longer than any wait: the action's end and a
// reading each wait about ServidorHistorico::ESPERA_S, not the lock's time;
// the action stays kept, and the reading lists the station's own actions.
TEST_F(HistoricoServidor, TabelaTravadaEsperaSoOPrazo) {
  {
    Historico historico(Destino(true), "zqx");
  }
  const int travaS = 15;
  std::thread dba([this, travaS] {
    servidor.Consulta("BEGIN; LOCK TABLE acoes; SELECT pg_sleep(" + std::to_string(travaS) +
                      "); COMMIT");
  });
  const auto Travas = [this] {
    return servidor.Consulta("SELECT count(*) FROM pg_locks l JOIN pg_class c ON c.oid = "
                             "l.relation WHERE l.mode = 'AccessExclusiveLock' AND l.granted AND "
                             "c.relname = 'acoes'")[0];
  };
  for (int i = 0; i < 400 && Travas() != "1"; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(Travas(), "1") << "the DBA's lock";
  std::string aviso;
  const double escrita = Segundos([&] { aviso = UmaAcao(Destino(true), "travada"); });
  std::vector<AcaoHistorico> lidas;
  std::string avisoLeitura, erro;
  const double leitura = Segundos([&] {
    EXPECT_EQ(ConsultaHistorico::Lista(Destino(true), {}, &lidas, &avisoLeitura, &erro),
              ConsultaHistorico::CONSULTA_OK)
        << erro;
  });
  EXPECT_EQ(Travas(), "1") << "still locked after both";
  dba.join();
  // Far under the lock's time, with room for a loaded machine.
  EXPECT_LT(escrita, travaS / 2.0);
  EXPECT_LT(leitura, travaS / 2.0);
  EXPECT_NE(aviso.find("o servidor do histórico não respondeu"), std::string::npos) << aviso;
  EXPECT_NE(aviso.find("lock timeout"), std::string::npos) << aviso;
  EXPECT_EQ(Fila().size(), 1u);
  EXPECT_NE(avisoLeitura.find("estas são só as ações desta estação"), std::string::npos)
      << avisoLeitura;
  EXPECT_EQ(Pedidos(lidas), std::vector<std::string>{"travada"});
}

// A listening socket whose connections nobody ever answers: a server that
// accepts TCP and says nothing.
class ServidorMudo {
 public:
  ServidorMudo() {
    soquete_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in endereco{};
    endereco.sin_family = AF_INET;
    endereco.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t tamanho = sizeof endereco;
    if (bind(soquete_, reinterpret_cast<sockaddr*>(&endereco), tamanho) != 0 ||
        listen(soquete_, 16) != 0 ||
        getsockname(soquete_, reinterpret_cast<sockaddr*>(&endereco), &tamanho) != 0) {
      return;
    }
    porta_ = ntohs(endereco.sin_port);
  }
  ~ServidorMudo() { close(soquete_); }
  ServidorMudo(const ServidorMudo&) = delete;
  ServidorMudo& operator=(const ServidorMudo&) = delete;

  std::string Uri() const {
    return "postgresql://zqx@127.0.0.1:" + std::to_string(porta_) + "/zqx";
  }
  int Porta() const { return porta_; }

 private:
  int soquete_ = -1;
  int porta_ = 0;
};

// A server that never answers costs a short action one wait, not one at the
// start and another at the end.
TEST_F(HistoricoServidor, ServidorMudoCustaUmPrazoPorAcao) {
  ServidorMudo mudo;
  ASSERT_NE(mudo.Porta(), 0);
  std::string aviso;
  const double total = Segundos([&] { aviso = UmaAcao({kArquivo, mudo.Uri()}, "muda"); });
  EXPECT_GE(total, ServidorHistorico::ESPERA_S - 0.5) << "the server was given its time";
  EXPECT_LT(total, 2.0 * ServidorHistorico::ESPERA_S) << "one wait, not two";
  EXPECT_NE(aviso.find("o servidor do histórico não respondeu"), std::string::npos) << aviso;
  EXPECT_EQ(Fila().size(), 1u);
}

// A password in the address never reaches the warning or the log, neither
// as written nor as libpq echoes a bad %-escape of it.
TEST_F(HistoricoServidor, SenhaNuncaNoAvisoNemNoLog) {
  zqxtest::LogCapturado log("historico_servidor_senha.txt");
  const std::string base = "postgresql://zqx:";
  const struct {
    const char* caso;
    std::string uri;
  } casos[] = {
      {"a wrong server, password in the user part",
       "postgresql://zqx:segredo123@/zqx?host=/nao-existe&port=1"},
      {"a password parameter", "postgresql://zqx@/zqx?host=/nao-existe&port=1&password=segredo123"},
      {"a bad %-escape libpq quotes", "postgresql://zqx:segredo%zz123@/zqx?host=/nao-existe"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    ApagaBanco(kArquivo);
    const std::string aviso = UmaAcao({kArquivo, c.uri}, "senha");
    std::vector<AcaoHistorico> lidas;
    std::string avisoLeitura, erro;
    ConsultaHistorico::Lista({kArquivo, c.uri}, {}, &lidas, &avisoLeitura, &erro);
    EXPECT_FALSE(aviso.empty());
    EXPECT_FALSE(avisoLeitura.empty());
    for (const std::string& texto : {aviso, avisoLeitura, erro}) {
      EXPECT_EQ(texto.find("segredo"), std::string::npos) << texto;
      EXPECT_EQ(texto.find("123"), std::string::npos) << texto;
    }
  }
  for (const std::string& linha : log.Linhas()) {
    EXPECT_EQ(linha.find("segredo"), std::string::npos) << linha;
  }
}

TEST(EnderecoServidor, SenhaOcultaOndeAparecer) {
  const struct {
    const char* uri;
    const char* oculto;
  } casos[] = {
      {"postgresql://zqx:s3nh@@db.fabrica/zqx", "postgresql://zqx:***@db.fabrica/zqx"},
      {"postgresql://zqx@db/zqx?password=abc&sslmode=verify-full",
       "postgresql://zqx@db/zqx?password=***&sslmode=verify-full"},
      {"postgres://u:p%40ss@h:5433/zqx?application_name=x&password=q",
       "postgres://u:***@h:5433/zqx?application_name=x&password=***"},
      {"postgresql://zqx@db/zqx", "postgresql://zqx@db/zqx"},
      {"/home/tec/historico.sqlite", "/home/tec/historico.sqlite"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.uri);
    EXPECT_EQ(EnderecoServidor::SemSenha(c.uri), c.oculto);
  }
  const std::string uri = "postgresql://u:p%40ss%zz@h/zqx";
  EXPECT_EQ(EnderecoServidor::Filtra("invalid percent-encoded token: \"p%40ss%zz\" in " + uri,
                                     uri),
            "invalid percent-encoded token: \"***\" in postgresql://u:***@h/zqx");
  EXPECT_EQ(EnderecoServidor::Filtra("for p@ss", "postgresql://u:p%40ss@h/zqx"), "for ***")
      << "the password as the server reads it";
}

}  // namespace
