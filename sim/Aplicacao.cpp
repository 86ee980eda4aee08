/*
 * Answers the frames a simulated device receives and carries out their effects on its state.
 * Atende picks a handler by frame type, command byte and exact length. The handler works on the
 * shared EstadoDispositivo and RedeEletrica, then returns the reply along with flags telling the
 * caller what changed. A ZQX frame that isn't recognised gets an empty reply, while a SEC query
 * that isn't recognised gets a negative one. SEC readings come from a kept sample, so consecutive
 * queries can describe the same moment.
 */
#include "Aplicacao.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace zqxsim {

namespace {
constexpr uint8_t kTipoAjuste = 0x53;      // "S"
constexpr uint8_t kTipoEntrada1 = 0x41;    // "A"
constexpr uint8_t kTipoEntrada2 = 0x43;    // "C"
constexpr uint8_t kTipoSerie = 0x4E;       // "N"
constexpr uint8_t kSubcomando = 0x03;      // offset 3 of the calibration and serial frames
constexpr uint8_t kCalibra = 0x54;         // "T": calibrate to this voltage
constexpr uint8_t kGrava = 0x47;           // "G": calibrate and store
constexpr uint8_t kConsulta = 0x83;
constexpr uint8_t kLiga = 0x55;
constexpr uint8_t kDesliga = 0xAA;

// Function codes (offset 6 of a setting frame).
constexpr uint8_t kFuncaoOEM = 0x01;
constexpr uint8_t kFuncaoBootloader = 0x04;
constexpr uint8_t kFuncaoRede = 0x0A;
constexpr uint8_t kFuncaoSoftware = 0x0B;
constexpr uint8_t kFuncaoReset = 0x0C;

constexpr size_t kTamanhoAjuste = 9;
constexpr size_t kTamanhoCalibracao = 11;
constexpr size_t kTamanhoSerie = 22;

// Joins values with commas: {1, 0, 60} gives "1,0,60". Booleans passed in come out as 1 or 0.
std::string Campos(std::initializer_list<int> valores) {
  std::string texto;
  for (int v : valores) {
    if (!texto.empty()) texto += ',';
    texto += std::to_string(v);
  }
  return texto;
}

// The header carries the data length as three digits, so 17 characters of data start with "^D017".
// The modulo holds the count to three digits, which keeps the header within its buffer.
std::vector<uint8_t> RegistroSEC(const std::string& dados) {
  char cabecalho[8];
  std::snprintf(cabecalho, sizeof cabecalho, "^D%03u", static_cast<unsigned>(dados.size() % 1000));
  std::string texto = cabecalho + dados;
  return std::vector<uint8_t>(texto.begin(), texto.end());
}
}  // namespace

Aplicacao::Aplicacao(EstadoDispositivo& estado, RedeEletrica& rede) : estado(estado), rede(rede) {}

Aplicacao::Resultado Aplicacao::Atende(const Quadro& quadro) {
  const std::vector<uint8_t>& q = quadro.bytes;
  Resultado r;
  if (quadro.tipo == TipoQuadro::SEC) {
    r.resposta = AtendeSEC(q);
    return r;
  }
  if (quadro.tipo != TipoQuadro::ZQX) return r;
  // The exact length tests here are what let the handlers index fixed offsets without checking
  // again.
  if (q[2] == kTipoAjuste && q.size() == kTamanhoAjuste) return AtendeAjuste(q);
  if ((q[2] == kTipoEntrada1 || q[2] == kTipoEntrada2) && q.size() == kTamanhoCalibracao)
    return AtendeCalibracao(q);
  if (q[2] == kTipoSerie && q.size() == kTamanhoSerie) return AtendeSerie(q);
  return r;
}

Aplicacao::Resultado Aplicacao::AtendeAjuste(const std::vector<uint8_t>& q) {
  const uint8_t operacao = q[3], seletor = q[4], valor = q[5], funcao = q[6];
  Resultado r;
  uint8_t extras = 0;
  bool conhecido = false;
  if (operacao == kConsulta) {
    conhecido = seletor == 0 && valor == 0 && funcao == 0;
  } else if (operacao != 0) {
    conhecido = false;
  } else if (EstadoDispositivo::IndiceDoSeletor(seletor) >= 0 && funcao == 0) {
    // The reply goes out whatever DefineLimiar returns; that result only sets alterouMemoria.
    r.alterouMemoria = estado.DefineLimiar(EstadoDispositivo::IndiceDoSeletor(seletor), valor);
    conhecido = true;
  } else if (seletor == 0) {
    switch (funcao) {
      case kFuncaoOEM: conhecido = Comuta(EstadoDispositivo::kFlagOEM, valor, r); break;
      case kFuncaoRede: conhecido = Comuta(EstadoDispositivo::kFlagRede2, valor, r); break;
      case kFuncaoSoftware: conhecido = Comuta(EstadoDispositivo::kFlagSoftware, valor, r); break;
      case kFuncaoReset:
        conhecido = valor == 0;
        if (conhecido) {
          Reinicia();
          // Passed to this one reply only, never stored in estado.flags.
          extras = EstadoDispositivo::kFlagReset;
        }
        break;
      case kFuncaoBootloader:
        // Unlike the Comuta settings, this one can only be turned on: kDesliga gets no reply.
        conhecido = valor == kLiga;
        if (conhecido) {
          estado.flags |= EstadoDispositivo::kFlagBootloader;
          r.habilitouBootloader = true;
        }
        break;
      default: break;
    }
  }
  if (conhecido) r.resposta = estado.RegistroStatus(extras);
  return r;
}

// Rejects a value that is neither on nor off before touching anything. With flags 0x05, turning on
// 0x02 gives 0x07 and reports a change; repeating it reports none.
bool Aplicacao::Comuta(uint8_t flag, uint8_t valor, Resultado& r) {
  if (valor != kLiga && valor != kDesliga) return false;
  const uint8_t antes = estado.flags;
  if (valor == kLiga) {
    estado.flags |= flag;
  } else {
    estado.flags &= static_cast<uint8_t>(~flag);
  }
  r.alterouMemoria = estado.flags != antes;
  return true;
}

Aplicacao::Resultado Aplicacao::AtendeCalibracao(const std::vector<uint8_t>& q) {
  Resultado r;
  const uint8_t operacao = q[4];
  if (q[3] != kSubcomando || (operacao != kCalibra && operacao != kGrava) || q[7] != 0 || q[8] != 0)
    return r;
  const int entrada = q[2] == kTipoEntrada1 ? 0 : 1;
  // Volts in offset 5 and tenths in offset 6.
  const int ajuste = rede.CalibracaoPara(entrada, q[5] * 10 + q[6]);
  // Both operations change the live calibration, but only kGrava copies it to estado, so a
  // kCalibra adjustment lasts until Reinicia. Bytes 120 and 5 ask for 1205 tenths, or 120.5 V.
  rede.DefineCalibracao(entrada, ajuste);
  if (operacao == kGrava && estado.calibracao[entrada] != ajuste) {
    estado.calibracao[entrada] = ajuste;
    r.alterouMemoria = true;
  }
  r.resposta = estado.RegistroStatus(0);
  return r;
}

Aplicacao::Resultado Aplicacao::AtendeSerie(const std::vector<uint8_t>& q) {
  Resultado r;
  if (q[3] != kSubcomando) return r;
  const auto inicio = q.begin() + 4;
  // A locked serial still gets a normal status reply, with nothing written.
  if (estado.seriePresa) {
    r.resposta = estado.RegistroStatus(0);
    return r;
  }
  // Must compare before the copy below, or no change would ever be reported.
  r.alterouMemoria = !std::equal(estado.serie.begin(), estado.serie.end(), inicio);
  std::copy(inicio, inicio + EstadoDispositivo::kTamanhoSerie, estado.serie.begin());
  r.resposta = estado.RegistroStatus(0);
  return r;
}

std::vector<uint8_t> Aplicacao::AtendeSEC(const std::vector<uint8_t>& q) {
  static const std::vector<uint8_t> kNegativo = {'^', '0'};
  const std::string texto(q.begin(), q.end());
  // The name is exactly three characters, matching the 003 in the prefix.
  if (texto.size() != 8 || texto.compare(0, 5, "^P003") != 0) return kNegativo;
  const std::string nome = texto.substr(5);
  // ST2 forces a new sample; ST3 and ST5 reuse it unless the mains changed in between.
  if (nome == "ST2") return RegistroSEC(TextoST2(Amostra(true)));
  if (nome == "ST3") return RegistroSEC(TextoST3(Amostra(false)));
  if (nome == "ST5") return RegistroSEC(TextoST5(Amostra(false)));
  return kNegativo;
}

// The returned reference points into the kept sample, so the next resampling overwrites it and
// Reinicia invalidates it.
const RedeEletrica::Medidas& Aplicacao::Amostra(bool novaAmostra) {
  if (novaAmostra || !amostra || alteracoesDaAmostra != rede.Alteracoes()) {
    const int preferida = (estado.flags & EstadoDispositivo::kFlagRede2) ? 2 : 1;
    amostra = rede.Amostra(estado.limiares, preferida);
    alteracoesDaAmostra = rede.Alteracoes();
  }
  return *amostra;
}

// Drops flags outside kFlagsGuardados, restores the stored calibrations and discards the sample,
// so the next query measures afresh.
void Aplicacao::Reinicia() {
  estado.flags &= EstadoDispositivo::kFlagsGuardados;
  for (int i = 0; i < 2; ++i) rede.DefineCalibracao(i, estado.calibracao[i]);
  amostra.reset();
}

std::string Aplicacao::TextoST2(const RedeEletrica::Medidas& m) {
  return Campos({1, m.saudavel[0], m.frequencia[0], m.tensao[0], 2, m.saudavel[1],
                 m.frequencia[1], m.tensao[1]});
}

std::string Aplicacao::TextoST3(const RedeEletrica::Medidas& m) {
  // Multiplying before the integer division keeps loads below nominal from truncating to 0; half
  // the nominal power gives 50.
  return Campos({m.alimentadora != 0, m.alimentadora, m.fs, m.vs, m.is, m.p,
                 m.p * 100 / RedeEletrica::kPotenciaNominal});
}

std::string Aplicacao::TextoST5(const RedeEletrica::Medidas& m) {
  // Strictly above: 70 reports 0 and 71 reports 1.
  const bool sobretemperatura = m.temperatura > 70;
  return Campos({!m.saudavel[0], !m.saudavel[1], m.sobrecarga, m.curto, sobretemperatura,
                 m.temperatura, m.curto, 0});
}

}  // namespace zqxsim
