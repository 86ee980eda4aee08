// The export of a big history: `zqx historico --csv` of ROWS actions, from a
// SQLite file and from a PostgreSQL server this program starts, against
// `sqlite3 -csv` and `psql`'s COPY of the same rows in the same order, in the
// same run. Prints each one's wall time and peak resident memory, and the
// ratios to the reference. Goal: within 2 x the reference's time, under 50 MB.
// A plain program (each figure is one run of a child process).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ConexaoSQLite.h"
#include "EsquemaHistorico.h"
#include "ServidorHistorico.h"
#include "TabelaAcoes.h"
#include "apoio_processo.h"
#include "banco_sqlite.h"
#include "servidor_postgres.h"

extern char** environ;

namespace {

const long long ROWS = 1000000;

// One action per row, each a set on one of 50 devices with the fields a real
// one has (about 450 bytes of CSV).
const char* const GERA =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %lld) "
    "INSERT INTO acoes (id, estacao, programa, comando, porta, serie, modelo, hardware, firmware, "
    "pedido, confirmado, resultado, codigo, mensagem, inicio, duracao_ms, sequencia) "
    "SELECT printf('%%08x-2fa1-4d2b-a3c5-%%012x', i, i), 'linha-3-bancada-2', 'zqx', 'set', "
    "'/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0', "
    "printf('ZQX%%013d', i %% 50), 5, 2, 15, "
    "'{\"ajuste\":\"subtensao-120\",\"valor\":\"95\"}', '{\"valor\":\"95\"}', 'ok', 0, NULL, "
    "strftime('%%Y-%%m-%%dT%%H:%%M:%%fZ', '2026-01-01', '+' || (i / 3) || ' seconds'), 612, i "
    "FROM n";

struct Medida {
  double segundos = -1;
  long picoKb = -1;
  int codigo = -1;
};

// Runs `args` with standard output to /dev/null, `ambiente` added to the
// environment; its wall time and peak resident memory.
Medida Mede(std::vector<std::string> args, const std::vector<std::string>& ambiente = {}) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  std::vector<std::string> variaveis(ambiente);
  for (char** e = environ; *e; ++e) variaveis.push_back(*e);
  std::vector<char*> envp;
  for (std::string& v : variaveis) envp.push_back(&v[0]);
  envp.push_back(nullptr);
  posix_spawn_file_actions_t acoes;
  posix_spawn_file_actions_init(&acoes);
  posix_spawn_file_actions_addopen(&acoes, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  const auto inicio = std::chrono::steady_clock::now();
  pid_t pid = -1;
  Medida m;
  if (posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), envp.data()) != 0) return m;
  posix_spawn_file_actions_destroy(&acoes);
  int estado = 0;
  struct rusage uso {};
  wait4(pid, &estado, 0, &uso);
  m.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
  m.picoKb = uso.ru_maxrss;
  m.codigo = WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  return m;
}

void Imprime(const char* nome, const Medida& m, const Medida& referencia) {
  std::printf("%-34s %8.2f s %8.1f MB  exit %d", nome, m.segundos, m.picoKb / 1024.0, m.codigo);
  if (&m != &referencia)
    std::printf("   %.2f x the time, %.1f x the memory", m.segundos / referencia.segundos,
                static_cast<double>(m.picoKb) / referencia.picoKb);
  std::printf("\n");
}

std::string Ordem() { return TabelaAcoes::Ordem(false); }

std::string Colunas() {
  std::string nomes;
  for (const std::string& c : TabelaAcoes::Colunas()) nomes += (nomes.empty() ? "" : ", ") + c;
  return nomes;
}

}  // namespace

int main() {
  if (zqxbench::ComAddressSanitizer()) {
    std::fprintf(stderr, "historico_exportacao_bench: built with AddressSanitizer; memory "
                         "figures would say nothing (use scripts/bench)\n");
  }
  const std::string zqx = zqxbench::UsaZqxDoBuild();
  const std::string arquivo = "historico_exportacao.sqlite";
  zqxtest::ApagaBanco(arquivo);
  {
    std::string erro;
    std::unique_ptr<ConexaoSQLite> banco = ConexaoSQLite::Abre(arquivo, ConexaoSQLite::ESCRITA, &erro);
    char sql[4096];
    std::snprintf(sql, sizeof sql, GERA, ROWS);
    if (!banco || EsquemaHistorico::Migra(*banco, &erro) != EsquemaHistorico::ESQUEMA_OK ||
        !banco->Executa(sql)) {
      std::fprintf(stderr, "could not fill %s: %s\n", arquivo.c_str(),
                   banco ? banco->Erro().c_str() : erro.c_str());
      return 1;
    }
  }
  std::printf("%lld actions, CSV of every column in the listing's order\n\n", ROWS);
  const std::string consulta = "SELECT " + Colunas() + " FROM acoes ORDER BY " + Ordem();
  const Medida sqlite = Mede({"/usr/bin/sqlite3", "-csv", "-header", arquivo, consulta});
  const Medida zqxSqlite = Mede({zqx, "historico", "--csv", "--historico", arquivo});
  Imprime("sqlite3 -csv", sqlite, sqlite);
  Imprime("zqx historico --csv (SQLite)", zqxSqlite, sqlite);

  zqxtest::ServidorPostgres servidor;
  std::string erro;
  if (!servidor.Disponivel() || !servidor.Cria(&erro)) {
    std::printf("no PostgreSQL server to start (%s): the server's figures are left out\n",
                erro.c_str());
    return 0;
  }
  // The server's rows: the file's, through COPY.
  const std::string csv = "historico_exportacao.csv";
  Mede({"/bin/sh", "-c", "sqlite3 -csv " + arquivo + " \"" + consulta + "\" > " + csv});
  {
    // The schema as a station makes it.
    std::unique_ptr<ConexaoBanco> banco = ServidorHistorico::Abre(
        servidor.Uri(), "bench", ConexaoBanco::Relogio::now() + std::chrono::seconds(10), &erro);
    if (!banco || EsquemaHistorico::Migra(*banco, &erro) != EsquemaHistorico::ESQUEMA_OK) {
      std::fprintf(stderr, "could not make the server's schema: %s\n", erro.c_str());
      return 1;
    }
  }
  char* caminho = realpath(csv.c_str(), nullptr);
  servidor.Consulta("\\copy acoes (" + Colunas() + ") FROM '" + caminho + "' WITH CSV");
  std::free(caminho);
  std::remove(csv.c_str());
  std::printf("\nserver: %s rows\n", servidor.Consulta("SELECT count(*) FROM acoes")[0].c_str());
  std::vector<std::string> copia = servidor.Psql();
  copia.insert(copia.end(), {"-c", "COPY (" + consulta + ") TO STDOUT WITH CSV HEADER"});
  const Medida copy = Mede(copia);
  const Medida zqxServidor = Mede({zqx, "historico", "--csv", "--historico", servidor.Uri()});
  Imprime("psql COPY ... TO STDOUT CSV", copy, copy);
  Imprime("zqx historico --csv (PostgreSQL)", zqxServidor, copy);
  zqxtest::ApagaBanco(arquivo);
  return 0;
}
