// The Telnet / RFC 2217 codec of the network ports: the escape of 255 both
// ways (every ZQX frame starts with it), the negotiation a server opens with
// and what the client answers, the server's answers to the line settings, and
// the same results whatever pieces the network cuts the stream into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CodecTelnet.h"
#include "hex_bytes.h"

namespace {

using zqxtest::Hex;
using zqxtest::TextoHex;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

// What the codec made of `entrada` fed in pieces of `pedaco` bytes (0: in one).
struct Lido {
  std::string dados;
  std::string resposta;
};
Lido Le(CodecTelnet& codec, const std::vector<uint8_t>& entrada, size_t pedaco = 0) {
  Lido lido;
  const size_t passo = pedaco == 0 ? entrada.size() : pedaco;
  for (size_t i = 0; i < entrada.size(); i += passo) {
    const size_t n = std::min(passo, entrada.size() - i);
    codec.Recebe(entrada.data() + i, static_cast<int>(n), &lido.dados, &lido.resposta);
  }
  return lido;
}

TEST(CodecTelnet, EscapaO255AoEnviar) {
  const struct {
    const char* dados;
    const char* enviado;
  } casos[] = {
      {"FF 09 53 83 00 00 00 DF FE", "FF FF 09 53 83 00 00 00 DF FE"},
      {"FF FF", "FF FF FF FF"},
      {"11 13 0D 00 0A FE", "11 13 0D 00 0A FE"},  // nothing else is touched
      {"", ""},
  };
  for (const auto& c : casos) {
    const std::vector<uint8_t> dados = Hex(c.dados);
    std::string saida;
    CodecTelnet::Escapa(dados.data(), static_cast<int>(dados.size()), &saida);
    EXPECT_EQ(TextoHex(Bytes(saida)), c.enviado) << c.dados;
  }
}

// The device's bytes come out as they were sent, whatever the pieces: an
// escaped 255 split between two reads, a command among the data.
TEST(CodecTelnet, DadosDoDispositivoEmQualquerCorte) {
  const struct {
    const char* recebido;
    const char* dados;
  } casos[] = {
      {"FF FF 0A 53 01 02 03 04 05 6C FE", "FF 0A 53 01 02 03 04 05 6C FE"},
      {"13 FF FF FF FF 11", "13 FF FF 11"},
      {"01 FF F1 02 FF F9 03", "01 02 03"},  // NOP and GA carry no data
      {"0D 00 0D 0A", "0D 00 0D 0A"},        // no CR translation in binary mode
  };
  for (const auto& c : casos) {
    for (size_t pedaco : {0, 1, 2, 3}) {
      CodecTelnet codec;
      const Lido lido = Le(codec, Hex(c.recebido), pedaco);
      EXPECT_EQ(TextoHex(Bytes(lido.dados)), c.dados) << c.recebido << " in pieces of " << pedaco;
      EXPECT_EQ(lido.resposta, "") << c.recebido;
    }
  }
}

TEST(CodecTelnet, PedidoInicialEAjustesDaLinha) {
  CodecTelnet codec;
  EXPECT_EQ(TextoHex(Bytes(codec.PedidoInicial())), "FF FB 2C FF FB 00 FF FD 00");
  EXPECT_EQ(TextoHex(Bytes(CodecTelnet::AjusteVelocidade(19200))), "FF FA 2C 01 00 00 4B 00 FF F0");
  EXPECT_EQ(TextoHex(Bytes(CodecTelnet::AjusteVelocidade(2400))), "FF FA 2C 01 00 00 09 60 FF F0");
  // 8 data bits, no parity, 1 stop bit, no flow control out or in, DTR and
  // RTS dropped.
  EXPECT_EQ(TextoHex(Bytes(CodecTelnet::AjusteLinha())),
            "FF FA 2C 02 08 FF F0 FF FA 2C 03 01 FF F0 FF FA 2C 04 01 FF F0 "
            "FF FA 2C 05 01 FF F0 FF FA 2C 05 0E FF F0 FF FA 2C 05 09 FF F0 "
            "FF FA 2C 05 0C FF F0");
  // A 255 inside a value is doubled too.
  EXPECT_EQ(TextoHex(Bytes(CodecTelnet::AjusteVelocidade(0xFF))), "FF FA 2C 01 00 00 00 FF FF FF F0");
}

// ser2net 4's opening, as it sends it on a new connection, cut anywhere: the
// client takes suppress-go-ahead both ways, refuses the server's echo (it
// would put our frames among the device's replies), and does not answer
// what only confirms its own requests or a mode already in force, so
// nothing loops (a refusal is repeated for each offer, as RFC 1143 has it).
TEST(CodecTelnet, AberturaDoSer2netRespondidaUmaVez) {
  const std::vector<uint8_t> abertura =
      Hex("FF FB 03 FF FD 03 FF FB 01 FF FE 01 FF FD 00 FF FB 00 FF FD 2C");
  for (size_t pedaco = 0; pedaco <= abertura.size(); ++pedaco) {
    CodecTelnet codec;
    codec.PedidoInicial();
    EXPECT_EQ(codec.PortaCom(), CodecTelnet::PORTA_COM_PEDIDA);
    const Lido lido = Le(codec, abertura, pedaco);
    EXPECT_EQ(TextoHex(Bytes(lido.resposta)), "FF FD 03 FF FB 03 FF FE 01") << "pieces of " << pedaco;
    EXPECT_EQ(lido.dados, "");
    EXPECT_EQ(codec.PortaCom(), CodecTelnet::PORTA_COM_ACEITA);
    // The same again: only the echo is refused again.
    EXPECT_EQ(TextoHex(Bytes(Le(codec, abertura).resposta)), "FF FE 01") << "pieces of " << pedaco;
  }
}

TEST(CodecTelnet, NegociacaoDeCadaOpcao) {
  const struct {
    const char* caso;
    const char* recebido;
    const char* resposta;
    CodecTelnet::EstadoPortaCom portaCom;
  } casos[] = {
      {"the server cannot set the line", "FF FE 2C", "", CodecTelnet::PORTA_COM_RECUSADA},
      {"an option we do not do", "FF FD 18", "FF FC 18", CodecTelnet::PORTA_COM_PEDIDA},
      {"an option we do not want", "FF FB 05", "FF FE 05", CodecTelnet::PORTA_COM_PEDIDA},
      {"binary taken back after it was agreed", "FF FB 00 FF FC 00", "FF FE 00",
       CodecTelnet::PORTA_COM_PEDIDA},
      {"the line agreed, then taken back", "FF FD 2C FF FE 2C", "FF FC 2C",
       CodecTelnet::PORTA_COM_RECUSADA},
  };
  for (const auto& c : casos) {
    CodecTelnet codec;
    codec.PedidoInicial();
    const Lido lido = Le(codec, Hex(c.recebido));
    EXPECT_EQ(TextoHex(Bytes(lido.resposta)), c.resposta) << c.caso;
    EXPECT_EQ(codec.PortaCom(), c.portaCom) << c.caso;
  }
}

// The server's answer to SET-BAUDRATE, split anywhere between the device's
// bytes, gives the rate it now holds; its other notices change nothing.
TEST(CodecTelnet, VelocidadeConfirmadaEmQualquerCorte) {
  const struct {
    const char* recebido;
    int velocidade;
    int confirmacoes;
    const char* dados;
  } casos[] = {
      {"11 FF FA 2C 65 00 00 4B 00 FF F0 13", 19200, 1, "11 13"},
      {"FF FA 2C 65 00 00 09 60 FF F0 FF FA 2C 65 00 00 4B 00 FF F0", 19200, 2, ""},
      {"FF FA 2C 65 00 00 FF FF FF FF FF F0 FF FF", 65535, 1, "FF"},
      {"FF FA 2C 6B 00 FF F0 FF FA 2C 66 08 FF F0 01", 0, 0, "01"},  // modem state, data size
  };
  for (const auto& c : casos) {
    const std::vector<uint8_t> recebido = Hex(c.recebido);
    for (size_t pedaco = 0; pedaco <= 4; ++pedaco) {
      CodecTelnet codec;
      const Lido lido = Le(codec, recebido, pedaco);
      EXPECT_EQ(codec.VelocidadeConfirmada(), c.velocidade) << c.recebido << " / " << pedaco;
      EXPECT_EQ(codec.ConfirmacoesVelocidade(), c.confirmacoes) << c.recebido;
      EXPECT_EQ(TextoHex(Bytes(lido.dados)), c.dados) << c.recebido << " / " << pedaco;
    }
  }
}

}  // namespace
