/*
 * Turns one line of text into an action on a running Dispositivo and a text that tells the
 * technician how it went. Executa splits the line into words, looks the first one up in kComandos
 * and passes the rest to that row's function. That function checks its arguments before it touches
 * the device, then returns kOk, or kArgumentoInvalido through Invalido. Ajuda prints the same
 * table, so a new command needs only a function and a row. Nothing is remembered here between
 * calls: the effects land in the device's electrical model, its stored state, its fault injector
 * or its mode.
 */
#include "Cenario.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "Texto.h"

namespace zqxsim {

namespace {

using Args = std::vector<std::string>;
using Acao = int (*)(const Args& args, Dispositivo& d, std::string& mensagem);

// One hour in milliseconds, the longest time "late" and "hangup" accept.
constexpr int kMaiorEspera = 3600 * 1000;

// Returns the error code as well as filling the message, so that a command can refuse its
// arguments in a single return statement.
int Invalido(const std::string& uso, std::string& mensagem) {
  mensagem = "usage: " + uso;
  return Cenario::kArgumentoInvalido;
}

// "on" / "off" to a bool; false when neither.
bool LeLigado(const std::string& texto, bool& ligado) {
  // Tested before the assignment, so a refused word leaves the caller's value as it was.
  if (texto != "on" && texto != "off") return false;
  ligado = texto == "on";
  return true;
}

// "next" / "on" / "off" to a fault frequency; false when none of them.
bool LeQuando(const std::string& texto, InjetorFalhas::Quando& q) {
  if (texto == "next") q = InjetorFalhas::Quando::PROXIMA;
  else if (texto == "on") q = InjetorFalhas::Quando::SEMPRE;
  else if (texto == "off") q = InjetorFalhas::Quando::NUNCA;
  else return false;
  // Reached only when `q` was assigned; on false it is untouched.
  return true;
}

// `entrada` counts from 0, as RedeEletrica does, while the command names and messages count from
// 1; hence each + 1 in the texts.
int Entrada(int entrada, const Args& a, Dispositivo& d, std::string& mensagem) {
  using E = RedeEletrica::EstadoEntrada;
  const std::string uso = "input" + std::to_string(entrada + 1) + " on|off|low|high";
  if (a.size() != 1) return Invalido(uso, mensagem);
  // Has no initial value: each branch below either assigns it or returns.
  E estado;
  if (a[0] == "on") estado = E::LIGADA;
  else if (a[0] == "off") estado = E::DESLIGADA;
  else if (a[0] == "low") estado = E::BAIXA;
  else if (a[0] == "high") estado = E::ALTA;
  else return Invalido(uso, mensagem);
  d.Rede().DefineEstado(entrada, estado);
  mensagem = "input " + std::to_string(entrada + 1) + " " + a[0];
  return Cenario::kOk;
}

int Entrada1(const Args& a, Dispositivo& d, std::string& m) { return Entrada(0, a, d, m); }
int Entrada2(const Args& a, Dispositivo& d, std::string& m) { return Entrada(1, a, d, m); }

// Both values are limited to 100000, which also keeps w * 100 in the VA estimate well inside an
// int.
int Carga(const Args& a, Dispositivo& d, std::string& mensagem) {
  int w = 0, va = 0;
  if (a.empty() || a.size() > 2 || !LeInteiro(a[0], 0, 100000, w) ||
      (a.size() == 2 && !LeInteiro(a[1], 0, 100000, va)))
    return Invalido("load WATTS [VA]", mensagem);
  // Without VA, a power factor of about 0.92.
  if (a.size() == 1) va = (w * 100 + 46) / 92;
  // When VA was left out, the 46 added above is half the divisor and rounds to the nearest: "load
  // 100" gives 10046 / 92 = 109, where 10000 / 92 alone would be cut to 108.
  d.Rede().DefineCarga(w, va);
  mensagem = "load " + std::to_string(w) + " W, " + std::to_string(va) + " VA";
  return Cenario::kOk;
}

int Curto(const Args& a, Dispositivo& d, std::string& mensagem) {
  bool ligado = false;
  if (a.size() != 1 || !LeLigado(a[0], ligado)) return Invalido("short on|off", mensagem);
  d.Rede().DefineCurto(ligado);
  mensagem = ligado ? "output short-circuited: shut down" : "short circuit removed";
  return Cenario::kOk;
}

// One key of "set": its largest value and how it is applied.
struct Chave {
  const char* nome;
  // The smallest value is 0 for every key; Ajuste passes this one to LeInteiro as the upper bound.
  int maximo;
  // A plain function pointer, so the lambdas in kChaves cannot capture anything.
  void (*aplica)(Dispositivo& d, int valor);
};

// The 255 limits are what makes the casts to uint8_t lossless. The limit of "flags" bounds the
// number and not its single bits, so Ajuste tests kFlagReset separately.
const Chave kChaves[] = {
    {"v1", 9999, [](Dispositivo& d, int v) { d.Rede().DefineTensao(0, v); }},
    {"v2", 9999, [](Dispositivo& d, int v) { d.Rede().DefineTensao(1, v); }},
    {"f1", 9999, [](Dispositivo& d, int v) { d.Rede().DefineFrequencia(0, v); }},
    {"f2", 9999, [](Dispositivo& d, int v) { d.Rede().DefineFrequencia(1, v); }},
    {"model", 255, [](Dispositivo& d, int v) { d.Estado().modelo = static_cast<uint8_t>(v); }},
    {"hw", 255, [](Dispositivo& d, int v) { d.Estado().hardware = static_cast<uint8_t>(v); }},
    {"fw", 255, [](Dispositivo& d, int v) { d.Estado().firmware = static_cast<uint8_t>(v); }},
    {"flags", EstadoDispositivo::kFlagsGuardados | EstadoDispositivo::kFlagBootloader,
     [](Dispositivo& d, int v) { d.Estado().flags = static_cast<uint8_t>(v); }},
};

// The largest value of `chave` and how it is applied: a key of kChaves or a
// threshold's name (EstadoDispositivo::Limiares, a byte). False for none.
bool AchaChave(const std::string& chave, int& maximo, std::function<void(Dispositivo&, int)>& aplica) {
  // The fixed keys are searched first, so one of them would win over a threshold of the same name.
  for (const Chave& c : kChaves) {
    if (chave == c.nome) {
      maximo = c.maximo;
      aplica = c.aplica;
      return true;
    }
  }
  const int i = EstadoDispositivo::IndiceDoNome(chave);
  if (i < 0) return false;
  maximo = 255;
  // The threshold's index has to be captured, which is why `aplica` is a std::function and not a
  // pointer as in Chave.
  aplica = [i](Dispositivo& d, int v) { d.Estado().limiares[i] = static_cast<uint8_t>(v); };
  return true;
}

// Values of "set" bypass the device's acceptance ranges: they are what its
// memory holds, for example a threshold the window must show as it is.
int Ajuste(const Args& a, Dispositivo& d, std::string& mensagem) {
  static const char kUso[] = "set v1|v2|f1|f2|model|hw|fw|flags|THRESHOLD|serial VALUE";
  if (a.size() != 2) return Invalido(kUso, mensagem);
  const std::string& chave = a[0];
  if (chave == "serial") {
    // A serial number that is too long is refused whole, not cut to fit.
    if (a[1].size() > EstadoDispositivo::kTamanhoSerie) return Invalido(kUso, mensagem);
    d.Estado().DefineSerie(a[1]);
  } else {
    // AchaChave must run before LeInteiro because it supplies `maximo`. The || chain keeps that
    // order, and it returns for an unknown key before the still empty `aplica` could be called.
    int maximo = 0, v = 0;
    std::function<void(Dispositivo&, int)> aplica;
    if (!AchaChave(chave, maximo, aplica) || !LeInteiro(a[1], 0, maximo, v) ||
        (chave == "flags" && (v & EstadoDispositivo::kFlagReset)))
      return Invalido(kUso, mensagem);
    aplica(d, v);
  }
  // These changes bypass Aplicacao, whose alterouMemoria result normally leads to the save, so the
  // state file is written from here.
  d.SalvaEstado();
  mensagem = chave + " = " + a[1];
  return Cenario::kOk;
}

// A threshold or the serial number whose memory cell no longer takes a new
// value.
int Preso(const Args& a, Dispositivo& d, std::string& mensagem) {
  bool ligado = false;
  const bool serie = a.size() == 2 && a[0] == "serial";
  // A wrong number of arguments gives -1 here and false in `serie`, so the test below refuses it
  // before a[1] is read. Past that test, `i` is a valid index whenever `serie` is false.
  const int i = a.size() == 2 ? EstadoDispositivo::IndiceDoNome(a[0]) : -1;
  if ((i < 0 && !serie) || !LeLigado(a[1], ligado)) {
    return Invalido("stuck THRESHOLD|serial on|off", mensagem);
  }
  (serie ? d.Estado().seriePresa : d.Estado().presos[i]) = ligado;
  mensagem = "threshold " + a[0] + (ligado ? " stuck" : " free");
  return Cenario::kOk;
}

// Noise on the measured voltages, kept by RedeEletrica. The "noise" command (Ruidos) is a
// different thing: extra bytes on the line, kept by InjetorFalhas.
int Ruido(const Args& a, Dispositivo& d, std::string& mensagem) {
  int n = 0;
  if (a.size() != 1 || !LeInteiro(a[0], 0, 1000, n)) return Invalido("jitter TENTHS", mensagem);
  d.Rede().DefineRuido(n);
  mensagem = "measurement noise up to " + std::to_string(n) + " tenths of a volt";
  return Cenario::kOk;
}

int CongelaRuido(const Args& a, Dispositivo& d, std::string& mensagem) {
  if (!a.empty()) return Invalido("freeze-noise", mensagem);
  d.Rede().DefineRuido(0);
  mensagem = "measurements exact (no noise)";
  return Cenario::kOk;
}

// silent and mute-settings: "on" or "off".
int Alterna(const Args& a, Dispositivo& d, std::string& mensagem, const char* nome,
            void (InjetorFalhas::*define)(bool)) {
  // `define` points to the InjetorFalhas setter to call. The wrappers below supply it together
  // with the command's name, because the Acao signature used by kComandos has room for neither.
  bool ligado = false;
  if (a.size() != 1 || !LeLigado(a[0], ligado)) return Invalido(std::string(nome) + " on|off", mensagem);
  (d.Falhas().*define)(ligado);
  mensagem = std::string(nome) + " " + a[0];
  return Cenario::kOk;
}

int Silencio(const Args& a, Dispositivo& d, std::string& m) {
  return Alterna(a, d, m, "silent", &InjetorFalhas::DefineSilencio);
}
int AjustesMudos(const Args& a, Dispositivo& d, std::string& m) {
  return Alterna(a, d, m, "mute-settings", &InjetorFalhas::DefineAjustesMudos);
}

// drop, corrupt, burst and short-header: "next", "on" or "off".
int Falha(const Args& a, Dispositivo& d, std::string& mensagem, const char* nome,
          void (InjetorFalhas::*define)(InjetorFalhas::Quando)) {
  // Has no initial value: LeQuando writes it only when it returns true, and otherwise the function
  // returns before reading it.
  InjetorFalhas::Quando q;
  if (a.size() != 1 || !LeQuando(a[0], q)) return Invalido(std::string(nome) + " next|on|off", mensagem);
  (d.Falhas().*define)(q);
  mensagem = std::string(nome) + " " + a[0];
  return Cenario::kOk;
}

int Descarta(const Args& a, Dispositivo& d, std::string& m) {
  return Falha(a, d, m, "drop", &InjetorFalhas::DefineDescarte);
}
int Corrompe(const Args& a, Dispositivo& d, std::string& m) {
  return Falha(a, d, m, "corrupt", &InjetorFalhas::DefineCorrupcao);
}
int Rajada(const Args& a, Dispositivo& d, std::string& m) {
  return Falha(a, d, m, "burst", &InjetorFalhas::DefineRajada);
}
int CabecalhoCurto(const Args& a, Dispositivo& d, std::string& m) {
  return Falha(a, d, m, "short-header", &InjetorFalhas::DefineCabecalhoCurto);
}

int Atraso(const Args& a, Dispositivo& d, std::string& mensagem) {
  int ms = 0;
  // The number is the last word in both forms, "late 500" and "late next 500", so a.back() serves
  // both. With no arguments the size test returns first, and a.back() is never taken of an empty
  // list.
  const bool proxima = a.size() == 2 && a[0] == "next";
  if ((a.size() != 1 && !proxima) || !LeInteiro(a.back(), 0, kMaiorEspera, ms))
    return Invalido("late MS | late next MS", mensagem);
  if (proxima) d.Falhas().DefineAtrasoProxima(ms);
  else d.Falhas().DefineAtraso(ms);
  mensagem = (proxima ? "next answer " : "every answer ") + std::to_string(ms) + " ms late";
  return Cenario::kOk;
}

int Ruidos(const Args& a, Dispositivo& d, std::string& mensagem) {
  int n = 0;
  if (a.size() != 1 || !LeInteiro(a[0], 0, 100, n)) return Invalido("noise N", mensagem);
  d.Falhas().DefineRuido(n);
  mensagem = std::to_string(n) + " noise bytes before every answer";
  return Cenario::kOk;
}

int Desliga(const Args& a, Dispositivo& d, std::string& mensagem) {
  int ms = 0;
  if (a.size() != 1 || !LeInteiro(a[0], 0, kMaiorEspera, ms)) return Invalido("hangup MS", mensagem);
  // Only leaves a request with InjetorFalhas; the port is not touched here.
  d.Falhas().PedeDesligamento(ms);
  mensagem = "hanging up for " + std::to_string(ms) + " ms";
  return Cenario::kOk;
}

int IdentidadeCabecalho(const Args& a, Dispositivo& d, std::string& mensagem) {
  int modelo = 0, hardware = 0;
  if (a.size() != 2 || !LeInteiro(a[0], 0, 255, modelo) || !LeInteiro(a[1], 0, 255, hardware))
    return Invalido("header-id MODEL HW", mensagem);
  // Affects the header alone: the model and hardware in the device's state stay as they are. A
  // restart does not undo it, since EsqueceConversa leaves the announced identity in place.
  d.DefineIdentidadeCabecalho(static_cast<uint8_t>(modelo), static_cast<uint8_t>(hardware));
  mensagem = "bootloader header: model " + a[0] + ", hw " + a[1];
  return Cenario::kOk;
}

int Bootloader(const Args& a, Dispositivo& d, std::string& mensagem) {
  if (!a.empty()) return Invalido("bootloader", mensagem);
  // Goes straight into the bootloader, without needing the enable flag. No header is planned yet;
  // that happens when Linha reports the monitor present at the bootloader's rate.
  d.EntraBootloader();
  mensagem = "restarted into the bootloader";
  return Cenario::kOk;
}

int Reinicio(const Args& a, Dispositivo& d, std::string& mensagem) {
  if (!a.empty()) return Invalido("restart", mensagem);
  // Works from either mode, and ends a firmware transfer that is under way.
  d.Reinicia();
  mensagem = "restarted into the application";
  return Cenario::kOk;
}

int Situacao(const Args& a, Dispositivo& d, std::string& mensagem) {
  if (!a.empty()) return Invalido("status", mensagem);
  const EstadoDispositivo& e = d.Estado();
  // Holds only the part with a bounded length. The thresholds, the serial number and the fault
  // description are appended to the string instead, where no buffer size limits them.
  char texto[256];
  std::snprintf(texto, sizeof texto, "%s; model %d, hw %d, fw %d, flags 0x%02X, thresholds",
                d.ModoAtual() == Dispositivo::Modo::APLICACAO ? "application" : "bootloader",
                e.modelo, e.hardware, e.firmware, e.flags);
  mensagem = texto;
  for (size_t i = 0; i < EstadoDispositivo::Limiares().size(); ++i)
    mensagem += " " + std::to_string(e.limiares[i]);
  mensagem += ", serial " + Imprimivel(std::vector<uint8_t>(e.serie.begin(), e.serie.end())) +
              "; faults: " + d.Falhas().Descricao();
  return Cenario::kOk;
}

int UltimosQuadros(const Args& a, Dispositivo& d, std::string& mensagem) {
  int n = 10;
  if (a.size() > 1 || (a.size() == 1 && !LeInteiro(a[0], 1, 1000, n)))
    return Invalido("frames [N]", mensagem);
  const std::deque<Quadro>& quadros = d.Quadros();
  // The sizes are compared before subtracting because the difference is unsigned and would wrap.
  // With 25 units kept and n = 10, entries 15 to 24 are shown; with 4 kept, the list starts at 0.
  const size_t inicio = quadros.size() > static_cast<size_t>(n) ? quadros.size() - n : 0;
  for (size_t i = inicio; i < quadros.size(); ++i) {
    const Quadro& q = quadros[i];
    // Relies on Executa having cleared `mensagem`: empty here means the first entry, and still
    // empty after the loop means there was none.
    if (!mensagem.empty()) mensagem += "\n";
    mensagem += std::string(NomeTipoQuadro(q.tipo)) + " " + ParaHex(q.bytes) +
                (q.resposta.empty() ? " (no answer)" : " -> " + ParaHex(q.resposta));
  }
  if (mensagem.empty()) mensagem = "no frames received";
  return Cenario::kOk;
}

int Ajuda(const Args&, Dispositivo&, std::string& mensagem) {
  // The class name is needed: plain Ajuda() would call this function again.
  mensagem = Cenario::Ajuda();
  return Cenario::kOk;
}

struct Comando {
  const char* nome;
  // An empty string when there are none, never null, because Cenario::Ajuda reads its first
  // character.
  const char* argumentos;
  const char* descricao;
  Acao acao;  // null: handled by the reader of the lines
};

// The order here is the order of the help list. Names are compared exactly, including upper and
// lower case.
const Comando kComandos[] = {
    {"input1", "on|off|low|high", "REDE 1 at its voltage, off, 10 V under or over its thresholds", Entrada1},
    {"input2", "on|off|low|high", "the same for REDE 2", Entrada2},
    {"load", "WATTS [VA]", "load on the output (VA defaults to a power factor of 0.92)", Carga},
    {"short", "on|off", "short circuit on the output (shuts it down) / removed", Curto},
    {"set", "KEY VALUE", "v1 v2 f1 f2 (tenths), model hw fw flags, a threshold by its option's name, serial", Ajuste},
    {"stuck", "THRESHOLD|serial on|off", "the threshold or serial number keeps its value whatever is sent (a worn memory cell)", Preso},
    {"jitter", "TENTHS", "largest noise on the voltage readings (default 3)", Ruido},
    {"freeze-noise", "", "exact measurements (jitter 0)", CongelaRuido},
    {"silent", "on|off", "the device answers nothing", Silencio},
    {"mute-settings", "on|off", "setting frames (\"S\") are carried out but not answered", AjustesMudos},
    {"drop", "next|on|off", "answers are not sent", Descarta},
    {"corrupt", "next|on|off", "answers are sent with a wrong checksum (SEC: \"^X\")", Corrompe},
    {"late", "[next] MS", "every answer (or with next only the next one) is held back MS ms", Atraso},
    {"noise", "N", "N noise bytes before every answer (0: none)", Ruidos},
    {"burst", "next|on|off", "XOFF and XON of a bootloader line in one write", Rajada},
    {"short-header", "next|on|off", "the bootloader header has 69 bytes", CabecalhoCurto},
    {"header-id", "MODEL HW", "the bootloader header announces MODEL and HW, not the status record's", IdentidadeCabecalho},
    {"hangup", "MS", "close the port and open a new one MS ms later (--link follows)", Desliga},
    {"bootloader", "", "restart into the bootloader (header once the line is at 19200 baud)", Bootloader},
    {"restart", "", "power cycle into the application", Reinicio},
    {"status", "", "show mode, settings and faults", Situacao},
    {"frames", "[N]", "show the last N (10) units received, in hex, with the answers", UltimosQuadros},
    {"help", "", "this list", Ajuda},
    {"wait", "MS", "pause the script or input for MS ms", nullptr},
    {"quit", "", "stop the simulator (program only)", nullptr},
};

}  // namespace

int Cenario::Executa(const std::string& linha, Dispositivo& d, std::string& mensagem) {
  std::vector<std::string> palavras = Palavras(linha);
  mensagem.clear();
  if (palavras.empty() || palavras[0][0] == '#') return kOk;
  // A copy, because the erase below moves the other words down over the first one. After it, a
  // command finds its first argument at index 0.
  const std::string nome = palavras[0];
  palavras.erase(palavras.begin());
  for (const Comando& c : kComandos) {
    // A row with a null `acao` is passed over, which is how "wait" and "quit" end as unknown
    // although the help lists them.
    if (nome == c.nome && c.acao) return c.acao(palavras, d, mensagem);
  }
  mensagem = "unknown command \"" + nome + "\" (try \"help\")";
  return kDesconhecido;
}

std::string Cenario::Ajuda() {
  std::string texto;
  for (const Comando& c : kComandos) {
    std::string uso = std::string(c.nome) + (*c.argumentos ? " " : "") + c.argumentos;
    // Descriptions line up at column 28, and a longer usage still gets one blank. "input1
    // on|off|low|high" has 22 characters and is padded to 28; "stuck THRESHOLD|serial on|off" has
    // 29 and becomes 30.
    uso.resize(std::max<size_t>(uso.size() + 1, 28), ' ');
    texto += "  " + uso + c.descricao + "\n";
  }
  return texto;
}

}  // namespace zqxsim
