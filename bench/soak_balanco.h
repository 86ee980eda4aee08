// The soak test's tally: the faults it injected, how each group ended, and the
// judgement of every failure and every reply taken for another request against
// the fault that could explain it.
#ifndef ZQX_BENCH_SOAK_BALANCO_H
#define ZQX_BENCH_SOAK_BALANCO_H

#include <array>
#include <cstdio>
#include <string>

namespace zqxbench {

// The faults the simulator injects into a group's replies, and the one the
// soak injects into the line.
enum class Falha {
  NENHUMA,
  DESCARTE,      // the group's first reply is not sent
  CORRUPCAO,     // the group's first reply has a wrong checksum ("^X" for SEC)
  RUIDO,         // noise bytes before every reply of the group
  ATRASO_CURTO,  // the first reply is held back well within the time-out
  ATRASO_LONGO,  // the first reply is held back past one time-out, less than two
  SILENCIO,      // the device answers nothing while the group runs
  DESLIGAMENTO,  // the port is hung up before the group starts
};
constexpr int kTiposFalha = 8;

inline const char* NomeFalha(Falha f) {
  static const char* const nomes[kTiposFalha] = {
      "none",
      "reply dropped",
      "reply corrupted",
      "noise bytes before each reply",
      "reply late, within the time-out",
      "reply late, past one time-out",
      "device silent",
      "line hung up",
  };
  return nomes[static_cast<int>(f)];
}

// Whether the fault must fail its group. The others must be recovered from by
// the engine's resends: each command that meets them has a resend left (the
// SEC requests have 1, the ZQX commands 3), and a reply held back past one
// time-out still arrives before the second one ends.
inline bool DerrubaGrupo(Falha f) { return f == Falha::SILENCIO || f == Falha::DESLIGAMENTO; }

// A reply taken for another request can only come from a reply that arrived
// after its command had resent: the late one, then the answer to the resend,
// one behind the other. It shows in the group of the late reply or the next.
inline bool ExplicaRespostaTrocada(Falha f) { return f == Falha::ATRASO_LONGO; }

class BalancoSoak {
 public:
  // One finished group: the fault injected into it and into the group before
  // it, whether it passed, and how many of its replies belonged to another
  // request.
  void Registra(Falha falha, Falha anterior, bool passou, int respostasTrocadas) {
    Contagem& c = porFalha[static_cast<int>(falha)];
    ++(passou ? c.passaram : c.falharam);
    if (passou != !DerrubaGrupo(falha)) ++gruposInexplicados;
    if (respostasTrocadas > 0) {
      const bool explicada = ExplicaRespostaTrocada(falha) || ExplicaRespostaTrocada(anterior);
      (explicada ? trocadasExplicadas : trocadasInexplicadas) += respostasTrocadas;
    }
  }
  // A group that ran past its worst-case step count (it was taken out of the
  // queue unfinished).
  void RegistraPreso() { ++presos; }

  long Grupos() const { return Passaram() + Falharam() + presos; }
  long Passaram() const { return Soma(&Contagem::passaram); }
  long Falharam() const { return Soma(&Contagem::falharam); }
  long Presos() const { return presos; }
  // Groups that ended otherwise than their fault says: a failure with no fault
  // that fails a group, or a group that passed through one.
  long Inexplicados() const { return gruposInexplicados; }
  long TrocadasInexplicadas() const { return trocadasInexplicadas; }

  // The table of faults and outcomes, and the failures by cause.
  void Imprime(std::FILE* saida) const {
    std::fprintf(saida, "Groups: %ld finished, %ld passed, %ld failed, %ld stuck\n", Grupos(),
                 Passaram(), Falharam(), presos);
    std::fprintf(saida, "  %-34s %8s %8s %8s  %s\n", "fault in the group", "groups", "passed",
                 "failed", "expected");
    for (int i = 0; i < kTiposFalha; ++i) {
      const Contagem& c = porFalha[i];
      if (c.passaram + c.falharam == 0) continue;
      const Falha f = static_cast<Falha>(i);
      std::fprintf(saida, "  %-34s %8ld %8ld %8ld  %s\n", NomeFalha(f), c.passaram + c.falharam,
                   c.passaram, c.falharam, DerrubaGrupo(f) ? "fail" : "pass");
    }
    std::fprintf(saida, "  failed groups by cause:");
    for (int i = 0; i < kTiposFalha; ++i) {
      if (DerrubaGrupo(static_cast<Falha>(i)) && porFalha[i].falharam > 0) {
        std::fprintf(saida, " %s %ld;", NomeFalha(static_cast<Falha>(i)), porFalha[i].falharam);
      }
    }
    std::fprintf(saida, " not explained by their fault %ld\n", gruposInexplicados);
    std::fprintf(saida,
                 "Replies taken for another request: %ld explained by a reply late past a "
                 "time-out, %ld unexplained\n",
                 trocadasExplicadas, trocadasInexplicadas);
  }

 private:
  struct Contagem {
    long passaram = 0;
    long falharam = 0;
  };
  long Soma(long Contagem::*campo) const {
    long total = 0;
    for (const Contagem& c : porFalha) total += c.*campo;
    return total;
  }

  std::array<Contagem, kTiposFalha> porFalha{};
  long presos = 0;
  long gruposInexplicados = 0;
  long trocadasExplicadas = 0;
  long trocadasInexplicadas = 0;
};

}  // namespace zqxbench

#endif
