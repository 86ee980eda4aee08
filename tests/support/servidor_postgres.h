// A PostgreSQL server of the test's own: a cluster made by initdb in a
// temporary folder, listening on a Unix socket in that folder only (no
// network port), with the user "zqx" trusted and the database "zqx". The
// server refuses to run as root, so as root every server program runs as the
// user "nobody" (runuser), in a folder that user owns. Stopped and the folder
// removed by the destructor.
#ifndef ZQX_TESTS_SERVIDOR_POSTGRES_H
#define ZQX_TESTS_SERVIDOR_POSTGRES_H

#include <fcntl.h>
#include <glob.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace zqxtest {

class ServidorPostgres {
 public:
  // Finds the server's programs; Disponivel() says whether they are there.
  ServidorPostgres() {
    glob_t achados{};
    if (glob("/usr/lib/postgresql/*/bin/initdb", 0, nullptr, &achados) == 0) {
      std::vector<std::string> programas(achados.gl_pathv, achados.gl_pathv + achados.gl_pathc);
      // The newest version's folder.
      std::sort(programas.begin(), programas.end());
      bin_ = std::filesystem::path(programas.back()).parent_path().string();
    }
    globfree(&achados);
  }
  ~ServidorPostgres() {
    if (pasta_.empty()) return;
    Para();
    std::filesystem::remove_all(pasta_);
  }
  ServidorPostgres(const ServidorPostgres&) = delete;
  ServidorPostgres& operator=(const ServidorPostgres&) = delete;

  bool Disponivel() const { return !bin_.empty(); }

  // Makes the cluster and the database and starts the server. False, with
  // `*erro`, when a step failed.
  bool Cria(std::string* erro) {
    std::string base = std::filesystem::temp_directory_path().string();
    // A socket's path is limited to about 100 bytes.
    if (base.size() > 60) base = "/tmp";
    std::string modelo = base + "/zqx-pg-XXXXXX";
    if (mkdtemp(&modelo[0]) == nullptr) return Falha("mkdtemp " + modelo, erro);
    pasta_ = modelo;
    if (geteuid() == 0) {
      const passwd* ninguem = getpwnam("nobody");
      if (ninguem == nullptr) return Falha("as root the server runs as nobody, who is missing", erro);
      if (chown(pasta_.c_str(), ninguem->pw_uid, ninguem->pw_gid) != 0)
        return Falha("chown " + pasta_, erro);
    }
    if (Servidor({"initdb", "-D", pasta_ + "/dados", "-A", "trust", "-U", "zqx", "-E", "UTF8",
                  "--locale=C", "--no-sync"}) != 0) {
      return Falha("initdb (see " + pasta_ + ")", erro);
    }
    if (!Inicia()) return Falha("pg_ctl start: " + Log(), erro);
    if (Servidor({"createdb", "-h", pasta_, "-p", kPorta, "-U", "zqx", "zqx"}) != 0)
      return Falha("createdb", erro);
    return true;
  }

  // pg_ctl start, waiting until the server answers; and a fast stop.
  bool Inicia() {
    return Servidor({"pg_ctl", "-D", pasta_ + "/dados", "-o",
                     "-k " + pasta_ + " -c listen_addresses='' -p " + kPorta, "-l",
                     pasta_ + "/servidor.log", "-w", "start"}) == 0;
  }
  bool Para() { return Servidor({"pg_ctl", "-D", pasta_ + "/dados", "-m", "fast", "-w", "stop"}) == 0; }

  // The libpq URI of the database.
  std::string Uri() const { return "postgresql://zqx@/zqx?host=" + pasta_ + "&port=" + kPorta; }

  // psql's command line for the database, to which a caller adds its own
  // arguments.
  std::vector<std::string> Psql() const {
    return {bin_ + "/psql", "-h", pasta_, "-p", kPorta, "-U", "zqx", "-d", "zqx"};
  }

  // The first column of each row `sql` gives, through psql; {"ERRO"} when
  // psql failed.
  std::vector<std::string> Consulta(const std::string& sql) const {
    std::string saida;
    if (Executa({bin_ + "/psql", "-h", pasta_, "-p", kPorta, "-U", "zqx", "-d", "zqx", "-At", "-c",
                 sql},
                false, &saida) != 0) {
      return {"ERRO"};
    }
    std::vector<std::string> linhas;
    for (size_t i = 0; i < saida.size();) {
      const size_t fim = saida.find('\n', i);
      linhas.push_back(saida.substr(i, fim - i));
      i = fim == std::string::npos ? saida.size() : fim + 1;
    }
    return linhas;
  }

 private:
  static constexpr const char* kPorta = "5432";

  static bool Falha(const std::string& texto, std::string* erro) {
    *erro = texto;
    return false;
  }

  std::string Log() const {
    std::string texto;
    Executa({"/bin/cat", pasta_ + "/servidor.log"}, false, &texto);
    return texto;
  }

  // A server program of bin_, as nobody when we are root.
  int Servidor(std::vector<std::string> args) const {
    args[0] = bin_ + "/" + args[0];
    if (geteuid() == 0) args.insert(args.begin(), {"/usr/sbin/runuser", "-u", "nobody", "--"});
    std::string saida;
    return Executa(args, true, &saida);
  }

  // Runs `args` in the server's folder (a folder the test's own may not be
  // readable by nobody) and returns its exit status; its standard output
  // (and, with `juntaErro`, its standard error) goes to `*saida`.
  int Executa(std::vector<std::string> args, bool juntaErro, std::string* saida) const {
    // Close-on-exec: a program another thread starts meanwhile must not
    // inherit this pipe and hold its end open.
    int tubo[2];
    if (pipe2(tubo, O_CLOEXEC) != 0) return -1;
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addchdir_np(&acoes, pasta_.c_str());
    posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDOUT_FILENO);
    if (juntaErro) posix_spawn_file_actions_adddup2(&acoes, tubo[1], STDERR_FILENO);
    // The server started by pg_ctl lives on: it must not keep the pipe open.
    posix_spawn_file_actions_addclose(&acoes, tubo[0]);
    posix_spawn_file_actions_addclose(&acoes, tubo[1]);
    pid_t pid = -1;
    const int r = posix_spawn(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    close(tubo[1]);
    char bloco[4096];
    for (ssize_t n; (n = read(tubo[0], bloco, sizeof bloco)) > 0;) saida->append(bloco, n);
    close(tubo[0]);
    if (r != 0) return -1;
    int estado = 0;
    waitpid(pid, &estado, 0);
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
  }

  std::string bin_;
  std::string pasta_;
};

}  // namespace zqxtest

#endif  // ZQX_TESTS_SERVIDOR_POSTGRES_H
