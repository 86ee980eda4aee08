#include "CodecTelnet.h"

#include <algorithm>
#include <iterator>

namespace {

// The longest subnegotiation kept: RFC 2217's carry a few bytes, a
// signature a few dozen.
const size_t MAXIMO_SUB = 256;

}  // namespace

CodecTelnet::CodecTelnet() { PedidoInicial(); }

std::string CodecTelnet::Comando(unsigned char verbo, unsigned char opcao) {
  return std::string{static_cast<char>(IAC), static_cast<char>(verbo), static_cast<char>(opcao)};
}

std::string CodecTelnet::PedidoInicial() {
  leitura = LE_DADOS;
  sub.clear();
  std::fill(std::begin(local), std::end(local), false);
  std::fill(std::begin(remota), std::end(remota), false);
  std::fill(std::begin(pedidaLocal), std::end(pedidaLocal), false);
  std::fill(std::begin(pedidaRemota), std::end(pedidaRemota), false);
  portaCom = PORTA_COM_PEDIDA;
  velocidadeConfirmada = 0;
  confirmacoesVelocidade = 0;
  // Binary both ways: without it a Telnet peer may turn a lone CR into CR
  // NUL, and the device's frames carry any byte.
  pedidaLocal[OPCAO_PORTA_COM] = pedidaLocal[OPCAO_BINARIA] = pedidaRemota[OPCAO_BINARIA] = true;
  return Comando(WILL, OPCAO_PORTA_COM) + Comando(WILL, OPCAO_BINARIA) + Comando(DO, OPCAO_BINARIA);
}

void CodecTelnet::Escapa(const unsigned char* dados, int tam, std::string* saida) {
  for (int i = 0; i < tam; ++i) {
    saida->push_back(static_cast<char>(dados[i]));
    if (dados[i] == IAC) saida->push_back(static_cast<char>(IAC));
  }
}

std::string CodecTelnet::Subnegociacao(ComandoPorta comando, const std::string& valor) {
  std::string s{static_cast<char>(IAC), static_cast<char>(SB), static_cast<char>(OPCAO_PORTA_COM),
                static_cast<char>(comando)};
  Escapa(reinterpret_cast<const unsigned char*>(valor.data()), static_cast<int>(valor.size()), &s);
  s.push_back(static_cast<char>(IAC));
  s.push_back(static_cast<char>(SE));
  return s;
}

std::string CodecTelnet::AjusteVelocidade(int baud) {
  const unsigned long v = static_cast<unsigned long>(baud);
  const std::string valor{static_cast<char>(v >> 24), static_cast<char>(v >> 16),
                          static_cast<char>(v >> 8), static_cast<char>(v)};
  return Subnegociacao(PORTA_VELOCIDADE, valor);
}

std::string CodecTelnet::AjusteLinha() {
  auto um = [](ComandoPorta c, unsigned char v) {
    return Subnegociacao(c, std::string(1, static_cast<char>(v)));
  };
  return um(PORTA_DADOS, 8) + um(PORTA_PARIDADE, PARIDADE_NENHUMA) +
         um(PORTA_PARADA, UM_BIT_PARADA) + um(PORTA_CONTROLE, CONTROLE_SEM_FLUXO_SAIDA) +
         um(PORTA_CONTROLE, CONTROLE_SEM_FLUXO_ENTRADA) +
         um(PORTA_CONTROLE, CONTROLE_DTR_DESLIGADO) + um(PORTA_CONTROLE, CONTROLE_RTS_DESLIGADO);
}

void CodecTelnet::Recebe(const unsigned char* bytes, int tam, std::string* dados,
                         std::string* resposta) {
  for (int i = 0; i < tam; ++i) {
    const unsigned char c = bytes[i];
    switch (leitura) {
      case LE_DADOS:
        if (c == IAC) {
          leitura = LE_COMANDO;
        } else {
          dados->push_back(static_cast<char>(c));
        }
        break;
      case LE_COMANDO:
        leitura = LE_DADOS;
        if (c == IAC) {
          dados->push_back(static_cast<char>(IAC));
        } else if (c >= WILL) {
          verbo = c;
          leitura = LE_OPCAO;
        } else if (c == SB) {
          sub.clear();
          leitura = LE_SUB;
        }
        // Any other command (NOP, GA, AYT, a stray SE) carries no data.
        break;
      case LE_OPCAO:
        Negocia(verbo, c, resposta);
        leitura = LE_DADOS;
        break;
      case LE_SUB:
        if (c == IAC) {
          leitura = LE_SUB_COMANDO;
        } else if (sub.size() < MAXIMO_SUB) {
          // Past that, a server's broken subnegotiation is dropped, not kept.
          sub.push_back(static_cast<char>(c));
        }
        break;
      case LE_SUB_COMANDO:
        if (c == IAC) {
          sub.push_back(static_cast<char>(IAC));
          leitura = LE_SUB;
        } else {
          // IAC SE ends it; RFC 855 leaves any other command here undefined,
          // and ending the subnegotiation keeps a broken one from swallowing
          // the device's bytes.
          Subnegociou();
          leitura = LE_DADOS;
        }
        break;
    }
  }
}

bool CodecTelnet::AceitaLocal(unsigned char opcao) {
  return opcao == OPCAO_BINARIA || opcao == OPCAO_SEM_GA || opcao == OPCAO_PORTA_COM;
}

// ECHO is refused: a server that echoed our frames would put them among the
// device's replies.
bool CodecTelnet::AceitaRemota(unsigned char opcao) {
  return opcao == OPCAO_BINARIA || opcao == OPCAO_SEM_GA;
}

void CodecTelnet::Negocia(unsigned char v, unsigned char opcao, std::string* resposta) {
  const bool pedeLocal = v == DO || v == DONT;
  bool& ativa = pedeLocal ? local[opcao] : remota[opcao];
  bool& pedida = pedeLocal ? pedidaLocal[opcao] : pedidaRemota[opcao];
  const bool liga = v == DO || v == WILL;
  const unsigned char sim = pedeLocal ? WILL : DO;
  const unsigned char nao = pedeLocal ? WONT : DONT;
  const bool aceita = pedeLocal ? AceitaLocal(opcao) : AceitaRemota(opcao);
  const bool eraPedida = pedida;
  pedida = false;
  if (liga) {
    // A request to enter a mode already in force is not answered (RFC 854).
    if (aceita && !ativa) {
      ativa = true;
      if (!eraPedida) *resposta += Comando(sim, opcao);
    } else if (!aceita) {
      *resposta += Comando(nao, opcao);
    }
  } else if (ativa) {
    ativa = false;
    *resposta += Comando(nao, opcao);
  }
  if (pedeLocal && opcao == OPCAO_PORTA_COM) {
    portaCom = local[opcao] ? PORTA_COM_ACEITA : PORTA_COM_RECUSADA;
  }
}

void CodecTelnet::Subnegociou() {
  if (sub.size() < 2 || static_cast<unsigned char>(sub[0]) != OPCAO_PORTA_COM) return;
  const int comando = static_cast<unsigned char>(sub[1]) - RESPOSTA_SERVIDOR;
  // Of the server's answers only the rate's is kept: it is the one setting
  // that changes while connected. Its notices (line and modem state, flow
  // suspended) change nothing here: the device's replies say all the
  // commands need.
  if (comando != PORTA_VELOCIDADE || sub.size() != 6) return;
  unsigned long v = 0;
  for (size_t i = 2; i < 6; ++i) v = (v << 8) | static_cast<unsigned char>(sub[i]);
  velocidadeConfirmada = static_cast<int>(v);
  ++confirmacoesVelocidade;
}
