/*
 * Decides for each answer whether it is sent and in what state: a drop is settled first, then
 * corruption, delay and noise. Toma switches a one-time fault off as it reads it, so asking about
 * one already uses it up. Noise bytes come from the seeded generator, so one build repeats them
 * for the same seed and sequence of calls.
 */
#include "InjetorFalhas.h"

#include "FormatoZQX.h"

namespace zqxsim {

namespace {
const char* NomeQuando(InjetorFalhas::Quando q) {
  switch (q) {
    case InjetorFalhas::Quando::PROXIMA: return "next";
    case InjetorFalhas::Quando::SEMPRE: return "on";
    case InjetorFalhas::Quando::NUNCA: break;
  }
  return "off";
}
}  // namespace

InjetorFalhas::InjetorFalhas(unsigned semente) : gerador(semente) {}

bool InjetorFalhas::Toma(Quando& q) {
  if (q == Quando::NUNCA) return false;
  if (q == Quando::PROXIMA) q = Quando::NUNCA;
  return true;
}

bool InjetorFalhas::Aplica(std::vector<uint8_t>& resposta, Milissegundos& atraso,
                           std::vector<uint8_t>& ruido) {
  // Silence is tested first, so it does not use up a pending one-time drop. An answer stopped here
  // also leaves one-time corruption and delay for the next.
  if (silencioso || Toma(descarte)) return false;
  if (Toma(corrupcao)) Corrompe(resposta);
  atraso = Milissegundos(atrasoSempre + atrasoProxima);
  atrasoProxima = 0;
  ruido.clear();
  for (int i = 0; i < ruidoBytes; ++i) ruido.push_back(ByteDeRuido());
  return true;
}

void InjetorFalhas::Corrompe(std::vector<uint8_t>& resposta) {
  if (resposta.empty()) return;
  if (resposta.size() >= 5 && resposta[0] == kInicioZQX) {
    // Adding one always spoils a right checksum; 0xFF wraps to 0x00.
    resposta[resposta.size() - 2] = static_cast<uint8_t>(resposta[resposta.size() - 2] + 1);
  } else if (resposta.size() >= 2 && resposta[0] == '^') {
    resposta[1] = 'X';
  } else {
    resposta[0] = static_cast<uint8_t>(~resposta[0]);
  }
}

uint8_t InjetorFalhas::ByteDeRuido() {
  std::uniform_int_distribution<int> distribuicao(1, 254);
  for (;;) {
    const auto b = static_cast<uint8_t>(distribuicao(gerador));
    // The range already excludes 0x00 and 0xFF; these three are drawn again.
    if (b != 0x5E && b != 0x11 && b != 0x13) return b;
  }
}

int InjetorFalhas::TomaDesligamento() {
  const int ms = desligamentoMs;
  desligamentoMs = -1;
  return ms;
}

std::string InjetorFalhas::Descricao() const {
  return std::string("drop ") + NomeQuando(descarte) + ", corrupt " + NomeQuando(corrupcao) +
         ", burst " + NomeQuando(rajada) + ", short-header " + NomeQuando(cabecalhoCurto) +
         ", late " + std::to_string(atrasoSempre) + " ms (next +" + std::to_string(atrasoProxima) +
         "), noise " + std::to_string(ruidoBytes) + ", silent " + (silencioso ? "on" : "off") +
         ", mute-settings " + (ajustesMudos ? "on" : "off");
}

}  // namespace zqxsim
