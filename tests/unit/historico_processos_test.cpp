// The history's file under several programs at once: writers started
// together on a new file (each creating and migrating it) lose nothing and
// double nothing; a writer killed in the middle of its writes leaves a file
// that checks whole and takes the next action; and a file its user may not
// write is told, not fatal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "AcaoHistorico.h"
#include "EsquemaHistorico.h"
#include "Historico.h"
#include "banco_sqlite.h"

namespace {

using zqxtest::ApagaBanco;
using zqxtest::ValorSql;

// A status read of the device `serie`.
AcaoHistorico Status(const std::string& serie) {
  AcaoHistorico acao(AcaoHistorico::STATUS, "/dev/ttyUSB0");
  acao.antes.serie = serie;
  acao.pedido = {{"medicoes", false}};
  acao.Conclui(0, "");
  return acao;
}

// Runs `corpo` in a child process and returns its exit code (the child ends
// with what `corpo` returns; 128 + the signal when killed).
int EmOutroProcesso(const std::function<int()>& corpo) {
  const pid_t filho = fork();
  if (filho == 0) _exit(corpo());
  int estado = 0;
  waitpid(filho, &estado, 0);
  return WIFEXITED(estado) ? WEXITSTATUS(estado) : 128 + WTERMSIG(estado);
}

TEST(HistoricoProcessos, EscritoresAoMesmoTempoNumArquivoNovo) {
  const std::string arquivo = "historico_escritores.sqlite";
  ApagaBanco(arquivo);
  constexpr int kEscritores = 4;
  constexpr int kAcoes = 40;
  std::vector<pid_t> filhos;
  for (int e = 0; e < kEscritores; ++e) {
    const pid_t filho = fork();
    if (filho == 0) {
      // Each child counts the actions it could not write.
      Historico historico({arquivo, ""}, "escritor-" + std::to_string(e));
      int perdidas = 0;
      for (int i = 0; i < kAcoes; ++i) {
        AcaoHistorico acao = Status("SN" + std::to_string(e));
        perdidas += historico.Registra(acao) ? 0 : 1;
      }
      _exit(perdidas);
    }
    filhos.push_back(filho);
  }
  for (const pid_t filho : filhos) {
    int estado = 0;
    waitpid(filho, &estado, 0);
    EXPECT_TRUE(WIFEXITED(estado) && WEXITSTATUS(estado) == 0) << "a writer lost actions";
  }
  EXPECT_EQ(ValorSql(arquivo, "SELECT count(*) FROM acoes"),
            std::to_string(kEscritores * kAcoes));
  EXPECT_EQ(ValorSql(arquivo, "SELECT count(DISTINCT id) FROM acoes"),
            std::to_string(kEscritores * kAcoes));
  EXPECT_EQ(ValorSql(arquivo, "SELECT count(DISTINCT programa) FROM acoes"),
            std::to_string(kEscritores));
  EXPECT_EQ(ValorSql(arquivo, "SELECT group_concat(versao) FROM esquema"),
            std::to_string(EsquemaHistorico::VERSAO))
      << "migrated once";
}

TEST(HistoricoProcessos, EscritorMortoNoMeioDeixaArquivoInteiro) {
  const std::string arquivo = "historico_morto.sqlite";
  ApagaBanco(arquivo);
  long long antes = 0;
  for (int rodada = 1; rodada <= 3; ++rodada) {
    const pid_t filho = fork();
    if (filho == 0) {
      Historico historico({arquivo, ""}, "zqx");
      for (;;) {
        AcaoHistorico acao = Status("SN1");
        historico.Registra(acao);
      }
    }
    // Killed once it has written a few actions, at whatever point of a
    // write it then is.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::atoll(ValorSql(arquivo, "SELECT count(*) FROM acoes").c_str()) < antes + 20 &&
           std::chrono::steady_clock::now() < limite) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(filho, SIGKILL);
    waitpid(filho, nullptr, 0);
    EXPECT_EQ(ValorSql(arquivo, "PRAGMA integrity_check"), "ok") << "round " << rodada;
    EXPECT_EQ(ValorSql(arquivo, "SELECT count(*) FROM acoes WHERE id IS NULL OR estacao IS NULL "
                                "OR inicio IS NULL OR pedido IS NULL OR json_valid(pedido) = 0"),
              "0")
        << "round " << rodada << ": every row whole";
    const long long escritas = std::atoll(ValorSql(arquivo, "SELECT count(*) FROM acoes").c_str());
    EXPECT_GE(escritas, antes + 20) << "round " << rodada;
    antes = escritas;
  }
  Historico historico({arquivo, ""}, "zqx");
  AcaoHistorico depois = Status("SN1");
  EXPECT_TRUE(historico.Registra(depois)) << historico.TomaAviso();
  EXPECT_EQ(ValorSql(arquivo, "SELECT count(*) FROM acoes"), std::to_string(antes + 1));
}

// A file whose mode lets nobody write it. Root writes past any mode, so as
// root the writer runs as the user "nobody", in a folder of that user's.
TEST(HistoricoProcessos, ArquivoSemPermissaoDeEscrita) {
  const passwd* ninguem = getpwnam("nobody");
  const bool root = geteuid() == 0;
  ASSERT_TRUE(!root || ninguem) << "root needs the user nobody to write as someone else";
  char modelo[] = "/tmp/zqx-historico-XXXXXX";
  ASSERT_NE(mkdtemp(modelo), nullptr);
  const std::string pasta = modelo;
  const std::string arquivo = pasta + "/historico.sqlite";
  if (root) {
    ASSERT_EQ(chown(pasta.c_str(), ninguem->pw_uid, ninguem->pw_gid), 0);
  }
  const auto comoUsuario = [&](const std::function<int()>& corpo) {
    return EmOutroProcesso([&] {
      if (root && (setgid(ninguem->pw_gid) != 0 || setuid(ninguem->pw_uid) != 0)) return 99;
      return corpo();
    });
  };
  // The writer makes the file with one action, then takes away its own right
  // to write it; the next action is told once and lost, nothing else.
  EXPECT_EQ(comoUsuario([&] {
              {
                Historico historico({arquivo, ""}, "zqx");
                AcaoHistorico primeira = Status("SN1");
                if (!historico.Registra(primeira)) return 1;
              }
              if (chmod(arquivo.c_str(), 0444) != 0) return 2;
              Historico historico({arquivo, ""}, "zqx");
              AcaoHistorico segunda = Status("SN1");
              if (historico.Registra(segunda)) return 3;
              const std::string aviso = historico.TomaAviso();
              if (aviso.find("não pôde ser gravado (arquivo só de leitura: attempt to write a readonly database)") ==
                  std::string::npos) {
                return 4;
              }
              return 0;
            }),
            0);
  EXPECT_EQ(ValorSql(arquivo, "SELECT count(*) FROM acoes"), "1");
  std::system(("rm -rf " + pasta).c_str());
}

}  // namespace
