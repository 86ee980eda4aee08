// Soak test of the command engine: the real UpsMaster, GrupoComandoUPS,
// ComandoUPS and Serial against the simulated device over a pseudo-terminal,
// for at least 100 000 commands of the three kinds the window sends (the
// configuration query and its pause, a setting and its pause, the three-SEC
// measurement poll), while the simulator drops, corrupts, delays and pads
// about 1 % of the replies, falls silent now and then, and hangs the line up
// twice.
//
// The device runs at 115200 baud instead of 2400 (Configuracao::baudAplicacao)
// and the executor is stepped once a millisecond instead of every 5 ms: at
// line speed 100 000 commands would take hours. Time-outs still count steps,
// so a command waits 200 steps (at least 200 ms) before it resends, and the
// faults that hold a reply back are sized in steps too. The engine's thread
// runs at a lower priority than the simulator's (see main), so that a busy
// machine slows the engine, never the device.
//
// It checks, and exits with 1 when any check fails:
//   - every group ends passed or failed within its worst-case step count;
//   - every group ends as its fault says: a silent device or a hung-up line
//     fails it, every other fault is recovered from by the resends, and a
//     group with no fault passes; a reply taken for another request shows only
//     next to a reply held back past a time-out;
//   - peak memory (VmHWM) at the end is within 10 % of its value after the
//     warm-up (not checked under AddressSanitizer, whose quarantine keeps
//     freed memory resident; LeakSanitizer checks for leaks at exit there);
//   - "ZQXLog.txt" gained one "[Serial::Write]Enviando" line for every write
//     on the port (counted below, where write(2) is called).
//
// The program runs in the current folder: it appends to "ZQXLog.txt" there and
// makes the link "soak-porta" to the simulator's port.
//
// Usage: soak_motor [--comandos N] [--passo-us US] [--aquecimento N] [--semente N]
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <wx/init.h>

#include "AcoesAjuste.h"
#include "BufferResposta.h"
#include "CatalogoZQX.h"
#include "GruposMonitor.h"
#include "ProtocoloUPS.h"
#include "RegistroStatus.h"
#include "Simulador.h"
#include "UpsMaster.h"
#include "apoio_opcoes.h"
#include "apoio_processo.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "Log.h"
#include "RespostaUPS.h"
#include "soak_balanco.h"

// ---------------------------------------------------------------- the port's writes

namespace {
// The thread that runs the engine; 0 until main starts.
pid_t threadMotor = 0;
std::atomic<long> escritasNaPorta{0};
}  // namespace

// Every write(2) of the program passes here. Counted are the engine thread's
// writes to a character device, which in this program is only the serial port:
// the log is a regular file, and the simulator writes its end of the line from
// its own thread. fstat still works on a hung-up port, so a write that fails
// there counts too, as Serial::Write logs it too.
extern "C" ssize_t write(int fd, const void* dados, size_t n) {
  struct stat info;
  if (threadMotor != 0 && gettid() == threadMotor && fstat(fd, &info) == 0 &&
      S_ISCHR(info.st_mode)) {
    ++escritasNaPorta;
  }
  return syscall(SYS_write, fd, dados, n);
}

namespace {

using zqxbench::BalancoSoak;
using zqxbench::Falha;

constexpr int kBaud = 115200;
// Nice value of the engine's thread (see main).
constexpr int kGentilezaMotor = 10;
// How long each hang-up keeps the port away.
constexpr int kDesligamentoMs = 1000;
// Waits for the simulator to act on a hang-up: generous, the machine is shared.
constexpr auto kEsperaPorta = std::chrono::seconds(30);
// Bytes a single send can bring back: the longest frame the device sends (60)
// and the noise bytes before it (kRuidoBytes), once more for a reply held back
// from the send before. Each byte can keep a command waiting one more step.
constexpr int kRuidoBytes = 4;
constexpr long kBytesPorEnvio = 2 * (60 + kRuidoBytes);

struct Opcoes {
  long comandos = 100000;
  int passoUs = 1000;
  long aquecimento = 5000;
  unsigned semente = 1;
};

// Chance per group of each reply fault (hang-ups are scheduled instead). With
// about 1.8 replies a group, drops and corruptions touch about 1 % of replies.
struct Chance {
  Falha falha;
  double chance;
};
const Chance kChances[] = {
    {Falha::DESCARTE, 0.010},     {Falha::CORRUPCAO, 0.010},   {Falha::RUIDO, 0.010},
    {Falha::ATRASO_CURTO, 0.005}, {Falha::ATRASO_LONGO, 0.002}, {Falha::SILENCIO, 0.001},
};

enum class Tipo { CONSULTA, AJUSTE, MEDICAO, RECONEXAO };

// One group the soak queues, with what its replies must show.
struct Pedido {
  Tipo tipo;
  std::unique_ptr<GrupoComandoUPS> grupo;
  // A setting: the byte of the status record that must show `valor` (masked
  // by `mascara`).
  int posicao = 0;
  int valor = 0;
  int mascara = 0xFF;
};

// ---------------------------------------------------------------- groups

// A reconnect command: Serial::Reconecta on the port's own name (the link).
GrupoComandoUPS* NovoGrupoReconexao() {
  GrupoComandoUPS* grupo = new GrupoComandoUPS(SLOT_JIGA_CARGA, wxEmptyString);
  grupo->AddComando(nullptr, -1, 0, kBaud, 0, wxEmptyString);
  return grupo;
}

// One of the window's settings, built by the window's own action table with a
// value the device accepts, so that its record must show it.
Pedido NovoAjuste(std::mt19937& sorteio) {
  struct Limiar {
    AcoesAjuste::Acao acao;
    int minimo, maximo, posicao;
  };
  static const Limiar limiares[] = {
      {AcoesAjuste::SUBTENSAO_120, 80, 115, 8},
      {AcoesAjuste::SOBRETENSAO_120, 125, 150, 9},
      {AcoesAjuste::SUBTENSAO_220, 160, 210, 10},
      {AcoesAjuste::SOBRETENSAO_220, 230, 255, 11},
  };
  Pedido p{Tipo::AJUSTE, nullptr};
  AcoesAjuste::Acao acao;
  AcoesAjuste::Valor valor;
  const int qual = std::uniform_int_distribution<int>(0, 6)(sorteio);
  const bool liga = (sorteio() & 1) != 0;
  p.posicao = 6;  // the flags, unless a threshold
  if (qual < 4) {
    const Limiar& l = limiares[qual];
    acao = l.acao;
    p.valor = valor.numero = std::uniform_int_distribution<int>(l.minimo, l.maximo)(sorteio);
    p.posicao = l.posicao;
  } else if (qual == 4) {
    acao = AcoesAjuste::MODO_SOFTWARE;
    valor.texto = liga ? wxT("ATIVAR") : wxT("DESATIVAR");
    p.mascara = RegistroStatus::FLAG_MODO_SOFTWARE;
    p.valor = liga ? p.mascara : 0;
  } else if (qual == 5) {
    acao = AcoesAjuste::REDE_PREFERENCIAL;
    valor.texto = liga ? wxT("REDE 2") : wxT("REDE 1");
    p.mascara = RegistroStatus::FLAG_REDE_2;
    p.valor = liga ? p.mascara : 0;
  } else {
    // Only the reset's record carries the reset flag.
    acao = AcoesAjuste::RESET;
    p.mascara = p.valor = RegistroStatus::FLAG_RESET;
  }
  p.grupo.reset(GruposMonitor::Ajuste(acao, valor));
  return p;
}

// The window's mix: mostly polls, then queries and settings.
Pedido NovoPedido(std::mt19937& sorteio) {
  const int r = std::uniform_int_distribution<int>(0, 9)(sorteio);
  if (r < 6) {
    return Pedido{Tipo::MEDICAO, std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Medicao())};
  }
  if (r < 8) return NovoAjuste(sorteio);
  Pedido p{Tipo::CONSULTA, std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Consulta())};
  // A query's record never carries the reset flag.
  p.posicao = 6;
  p.mascara = RegistroStatus::FLAG_RESET;
  return p;
}

// The most steps `grupo` can take. Each send is followed by at most Timeout
// quiet steps before the next send or the end, plus one step for each byte
// that arrives (a byte restarts the count); a reconnect takes one step; and
// one step enters execution.
long PassosMaximos(const GrupoComandoUPS& grupo) {
  long total = 1;
  for (const ComandoUPS* c = grupo.PegaRaiz(); c != nullptr; c = c->PegaProximo()) {
    total += c->PegaTamanho() < 0
                 ? 1
                 : (1L + c->PegaRetries()) * (c->PegaTimeout() + 1 + kBytesPorEnvio);
  }
  return total;
}

// ---------------------------------------------------------------- replies

// The status record of a ZQX command: the byte at `posicao` under `mascara`
// must be `valor`.
bool RegistroConfere(const RespostaUPS* resposta, const Pedido& p) {
  const BufferResposta buffer(resposta);
  return buffer.Tamanho() >= 34 && buffer[2] == 'S' && (buffer[p.posicao] & p.mascara) == p.valor;
}

// The simulated device's SEC records, told apart by their fields: "ST2" has
// eight with the second input's number, 2, as the fifth; "ST3" has seven;
// "ST5" eight with a flag (0 or 1) as the fifth. Returns 0, 1, 2 for ST2, ST3,
// ST5, or -1.
int QualRegistroSEC(const RespostaUPS* resposta) {
  const BufferResposta buffer(resposta);
  const std::string texto = buffer.Texto(5);
  std::vector<std::string> campos(1);
  for (char c : texto) {
    if (c == ',') campos.emplace_back();
    else campos.back() += c;
  }
  if (campos.size() == 7) return 1;
  if (campos.size() != 8) return -1;
  return campos[4] == "2" ? 0 : 2;
}

// Replies of a passed group that belong to another request.
int RespostasTrocadas(const Pedido& p) {
  switch (p.tipo) {
    case Tipo::CONSULTA:
    case Tipo::AJUSTE:
      return RegistroConfere(p.grupo->PegaResposta(0), p) ? 0 : 1;
    case Tipo::MEDICAO: {
      int trocadas = 0;
      for (int i = 0; i < 3; ++i) trocadas += QualRegistroSEC(p.grupo->PegaResposta(i)) != i;
      return trocadas;
    }
    case Tipo::RECONEXAO:
      break;
  }
  return 0;
}

// Commands of the group that ran: all of a passed group, up to the failed one
// of a failed group, up to the current one of a group taken out unfinished.
int ComandosRodados(const GrupoComandoUPS& g) {
  if (g.Estado() == CMDUPS_PASSOU) return g.TotalEtapas(0);
  if (g.Estado() == CMDUPS_FALHOU) return g.PegaPosicaoFalha() + 1;
  return g.EtapaAtual(0);
}

long LinhasCom(const char* arquivo, const char* trecho) {
  std::ifstream f(arquivo);
  std::string linha;
  long n = 0;
  while (std::getline(f, linha)) n += linha.find(trecho) != std::string::npos ? 1 : 0;
  return n;
}

// ---------------------------------------------------------------- the run

class Soak {
 public:
  Soak(const Opcoes& o, zqxsim::Simulador& sim, const wxString& link)
      : opcoes(o), sim(sim), link(link), sorteio(o.semente) {}

  // Opens the port; false when it does not open.
  bool Conecta() {
    mestre = std::make_unique<UpsMaster>(link, kBaud);
    return mestre->Connect() == UPSMASTER_IDLE;
  }

  // Runs groups until the command count is reached. False when the run could
  // not go on (the port did not come back after a hang-up).
  bool Roda() {
    const auto inicio = std::chrono::steady_clock::now();
    while (comandos < opcoes.comandos) {
      const bool desliga = desligamentos < 2 && comandos >= (desligamentos + 1) * opcoes.comandos / 3;
      Pedido p = NovoPedido(sorteio);
      const Falha falha = desliga ? Falha::DESLIGAMENTO : SorteiaFalha();
      if (!Injeta(falha)) return false;
      RodaGrupo(p, falha);
      if (falha != Falha::NENHUMA) Limpa();
      if (falha == Falha::DESLIGAMENTO && !Reconecta()) return false;
      AnotaAquecimento();
    }
    segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return true;
  }

  void Imprime() const {
    std::printf("Commands run: %ld in %ld groups, %.1f s, %.1f commands/s\n", comandos,
                balanco.Grupos(), segundos, comandos / segundos);
    std::printf("Steps: %ld, mean %.3f ms, longest %.1f ms\n", passos,
                passos ? tempoPassos / passos * 1000 : 0.0, maiorPasso * 1000);
    balanco.Imprime(stdout);
  }

  // Deletes the executor, which closes the port and logs while doing so: it
  // must go before the log does, as in the window.
  void Desconecta() { mestre.reset(); }

  const BalancoSoak& Balanco() const { return balanco; }
  long HwmAquecido() const { return hwmAquecido; }
  long RssAquecido() const { return rssAquecido; }

 private:
  Falha SorteiaFalha() {
    double r = std::uniform_real_distribution<double>(0, 1)(sorteio);
    for (const Chance& c : kChances) {
      if (r < c.chance) return c.falha;
      r -= c.chance;
    }
    return Falha::NENHUMA;
  }

  // Milliseconds `passosTimeout` steps take at least.
  int Ms(double passosTimeout) const {
    return static_cast<int>(passosTimeout * CatalogoZQX::TIMEOUT_COMANDO * opcoes.passoUs / 1000);
  }

  // Sets the simulator up for `falha`. False when a hang-up did not happen.
  bool Injeta(Falha falha) {
    switch (falha) {
      case Falha::NENHUMA: return true;
      case Falha::DESCARTE: return Cenario("drop next");
      case Falha::CORRUPCAO: return Cenario("corrupt next");
      case Falha::RUIDO: return Cenario("noise " + std::to_string(kRuidoBytes));
      case Falha::ATRASO_CURTO: return Cenario("late next " + std::to_string(Ms(0.3)));
      case Falha::ATRASO_LONGO: return Cenario("late next " + std::to_string(Ms(1.6)));
      case Falha::SILENCIO: return Cenario("silent on");
      case Falha::DESLIGAMENTO:
        ++desligamentos;
        // The group starts once the line is down, so that it meets the hang-up
        // from its first send.
        return Cenario("hangup " + std::to_string(kDesligamentoMs)) &&
               Espera([this] { return sim.Porta().empty(); });
    }
    return true;
  }

  // Takes back every fault a group may have left unused.
  void Limpa() {
    for (const char* c : {"drop off", "corrupt off", "noise 0", "late next 0", "silent off"}) {
      Cenario(c);
    }
  }

  bool Cenario(const std::string& comando) {
    std::string resposta;
    if (sim.Comando(comando, &resposta) == 0) return true;
    std::fprintf(stderr, "soak: the simulator refused \"%s\": %s\n", comando.c_str(),
                 resposta.c_str());
    return false;
  }

  template <class Condicao>
  static bool Espera(Condicao pronto) {
    const auto fim = std::chrono::steady_clock::now() + kEsperaPorta;
    while (!pronto()) {
      if (std::chrono::steady_clock::now() > fim) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }

  // Runs `p` to its end and tallies it.
  void RodaGrupo(Pedido& p, Falha falha) {
    const bool terminou = Executa(*p.grupo);
    comandos += ComandosRodados(*p.grupo);
    if (!terminou) {
      balanco.RegistraPreso();
      std::fprintf(stderr, "soak: a group ran past its worst-case step count (fault: %s)\n",
                   zqxbench::NomeFalha(falha));
    } else {
      const bool passou = p.grupo->Estado() == CMDUPS_PASSOU;
      const int trocadas = passou ? RespostasTrocadas(p) : 0;
      balanco.Registra(falha, falhaAnterior, passou, trocadas);
      if (passou == zqxbench::DerrubaGrupo(falha)) {
        std::fprintf(stderr, "soak: group %ld %s with fault \"%s\"\n", balanco.Grupos(),
                     passou ? "passed" : "failed", zqxbench::NomeFalha(falha));
      }
    }
    falhaAnterior = falha;
    sim.LimpaQuadros();
  }

  // Steps the executor until `g` has finished. False when it ran past its
  // worst case: it is then taken out of the queue unfinished.
  bool Executa(GrupoComandoUPS& g) {
    const long maximo = PassosMaximos(g);
    mestre->Add(&g);
    for (long n = 0; g.Estado() != CMDUPS_PASSOU && g.Estado() != CMDUPS_FALHOU; ++n) {
      if (n >= maximo) {
        mestre->Retira(&g);
        return false;
      }
      const auto antes = std::chrono::steady_clock::now();
      mestre->Exec();
      std::this_thread::sleep_for(std::chrono::microseconds(opcoes.passoUs));
      const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - antes).count();
      tempoPassos += s;
      if (s > maiorPasso) maiorPasso = s;
      ++passos;
    }
    return true;
  }

  // After a hang-up: once the simulator has a new port behind the link, the
  // first time the executor's own port reopens it (Serial::Reconecta, through a
  // reconnect command), the second time a new executor opens it, as the
  // window's "DESCONECTA" and "CONECTA" do.
  bool Reconecta() {
    if (!Espera([this] { return !sim.Porta().empty(); })) {
      std::fprintf(stderr, "soak: the simulator's port did not come back\n");
      return false;
    }
    if (desligamentos > 1) {
      if (Conecta()) return true;
      std::fprintf(stderr, "soak: a new executor could not open the port again\n");
      return false;
    }
    Pedido p{Tipo::RECONEXAO, std::unique_ptr<GrupoComandoUPS>(NovoGrupoReconexao())};
    RodaGrupo(p, Falha::NENHUMA);
    return p.grupo->Estado() == CMDUPS_PASSOU;
  }

  void AnotaAquecimento() {
    if (hwmAquecido >= 0 || comandos < opcoes.aquecimento) return;
    hwmAquecido = zqxbench::MemoriaKb("VmHWM");
    rssAquecido = zqxbench::MemoriaKb("VmRSS");
  }

  const Opcoes opcoes;
  zqxsim::Simulador& sim;
  const wxString link;
  std::mt19937 sorteio;
  std::unique_ptr<UpsMaster> mestre;
  BalancoSoak balanco;
  Falha falhaAnterior = Falha::NENHUMA;
  int desligamentos = 0;
  long comandos = 0;
  long passos = 0;
  double tempoPassos = 0;
  double maiorPasso = 0;
  double segundos = 0;
  long hwmAquecido = -1;
  long rssAquecido = -1;
};

// Prints one check and returns whether it held.
bool Verifica(bool ok, const char* texto) {
  std::printf("  [%s] %s\n", ok ? "ok" : "FAILED", texto);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  threadMotor = gettid();
  Opcoes opcoes;
  if (!zqxbench::LeOpcoesNumericas(argc, argv,
                                   {{"--comandos", &opcoes.comandos},
                                    {"--passo-us", &opcoes.passoUs},
                                    {"--aquecimento", &opcoes.aquecimento},
                                    {"--semente", &opcoes.semente}})) {
    std::fprintf(stderr,
                 "usage: soak_motor [--comandos N] [--passo-us US] [--aquecimento N] "
                 "[--semente N]\n");
    return 2;
  }
  wxInitializer wx;
  const char* const kLog = "ZQXLog.txt";
  const char* const kEnviando = "[Serial::Write]Enviando";
  const long linhasAntes = LinhasCom(kLog, kEnviando);

  char pasta[4096];
  if (getcwd(pasta, sizeof pasta) == nullptr) return 2;
  zqxsim::Configuracao cfg;
  cfg.baudAplicacao = kBaud;
  cfg.link = std::string(pasta) + "/soak-porta";
  cfg.semente = opcoes.semente;
  zqxsim::Simulador sim(cfg);
  std::string erro;
  if (sim.Inicia(&erro) != zqxsim::Simulador::kOk) {
    std::fprintf(stderr, "soak: the simulator did not start: %s\n", erro.c_str());
    return 2;
  }

  // The device is hardware of its own that never waits for the PC. Its
  // stand-in is a thread of this program: on a busy machine the scheduler
  // could hold it back for hundreds of milliseconds while the engine goes on
  // counting steps, and the commands would time out for a reason no real line
  // has. So the engine's thread yields to it (the simulator's thread, started
  // above, keeps the normal priority); a slower engine only makes the steps
  // longer, and time-outs count steps.
  setpriority(PRIO_PROCESS, gettid(), kGentilezaMotor);
  std::printf("Soak of the command engine: %ld commands at %d baud, one step every %d us, seed %u\n",
              opcoes.comandos, kBaud, opcoes.passoUs, opcoes.semente);
  std::fflush(stdout);
  LogMaster = new Log(kLog, nullptr);
  Soak soak(opcoes, sim, wxString::FromUTF8(cfg.link));
  const bool rodou = soak.Conecta() && soak.Roda();
  soak.Imprime();
  const long hwmAquecido = soak.HwmAquecido();
  const long rssAquecido = soak.RssAquecido();
  const long hwmFim = zqxbench::MemoriaKb("VmHWM");
  const long rssFim = zqxbench::MemoriaKb("VmRSS");
  soak.Desconecta();
  sim.Para();
  delete LogMaster;
  LogMaster = nullptr;
  const long linhas = LinhasCom(kLog, kEnviando) - linhasAntes;
  const long escritas = escritasNaPorta.load();

  std::printf("Memory: VmHWM %ld kB after the warm-up (%ld commands), %ld kB at the end (%+.1f %%); "
              "VmRSS %ld kB and %ld kB\n",
              hwmAquecido, opcoes.aquecimento, hwmFim,
              hwmAquecido > 0 ? 100.0 * (hwmFim - hwmAquecido) / hwmAquecido : 0.0, rssAquecido,
              rssFim);
  std::printf("Log: %ld \"%s\" lines, %ld writes on the port\n", linhas, kEnviando, escritas);

  const BalancoSoak& b = soak.Balanco();
  std::printf("Checks:\n");
  bool ok = Verifica(rodou, "the run reached its command count");
  ok &= Verifica(b.Presos() == 0, "every group ended passed or failed within its worst case");
  ok &= Verifica(b.Inexplicados() == 0, "every group ended as its fault says");
  ok &= Verifica(b.TrocadasInexplicadas() == 0,
                 "replies taken for another request only next to a late reply");
  if (zqxbench::ComAddressSanitizer()) {
    std::printf("  [--] peak memory not checked under AddressSanitizer\n");
  } else {
    ok &= Verifica(hwmAquecido > 0 && hwmFim * 10 <= hwmAquecido * 11,
                   "peak memory at the end within 10 % of the warm-up's");
  }
  ok &= Verifica(linhas == escritas, "one \"Enviando\" log line for every write on the port");
  return ok ? 0 : 1;
}
