// The settings table: for each setting, the frame it builds from its value,
// the resends of its command and whether the pause follows; and the items of
// the switches.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AcoesAjuste.h"
#include "GruposMonitor.h"
#include "PedidoAjuste.h"
#include "ProtocoloUPS.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "hex_bytes.h"

namespace {

using A = AcoesAjuste;
using Bytes = std::vector<unsigned char>;
using zqxtest::Hex;

// A buffer larger than the table promises to need, filled with a marker, so a
// row that writes past its frame shows in the bytes after the length.
const unsigned char MARCA = 0xCC;
const size_t BUFFER = A::TAM_MAXIMO + 8;

struct Caso {
  const char* nome;
  A::Acao acao;
  A::Valor valor;
  const char* quadro;
  int retries;
  bool pausa;
};

const Caso kCasos[] = {
    {"software ATIVAR", A::MODO_SOFTWARE, wxString("ATIVAR"), "FF 09 53 00 00 55 0B BC FE", 3, true},
    {"software DESATIVAR", A::MODO_SOFTWARE, wxString("DESATIVAR"), "FF 09 53 00 00 AA 0B 11 FE", 3,
     true},
    {"OEM ATIVAR", A::MODO_OEM, wxString("ATIVAR"), "FF 09 53 00 00 55 01 B2 FE", 3, true},
    {"OEM DESATIVAR", A::MODO_OEM, wxString("DESATIVAR"), "FF 09 53 00 00 AA 01 07 FE", 3, true},
    {"rede 2", A::REDE_PREFERENCIAL, wxString("REDE 2"), "FF 09 53 00 00 55 0A BB FE", 3, true},
    {"rede 1", A::REDE_PREFERENCIAL, wxString("REDE 1"), "FF 09 53 00 00 AA 0A 10 FE", 3, true},
    {"reset", A::RESET, A::Valor(), "FF 09 53 00 00 00 0C 68 FE", 1, true},
    {"subtensao 120", A::SUBTENSAO_120, 100, "FF 09 53 00 02 64 00 C2 FE", 3, true},
    {"sobretensao 120 de 44", A::SOBRETENSAO_120, 44, "FF 09 53 00 04 2C 00 8C FE", 3, true},
    {"subtensao 220 de 0", A::SUBTENSAO_220, 0, "FF 09 53 00 08 00 00 64 FE", 3, true},
    {"sobretensao 220", A::SOBRETENSAO_220, 255, "FF 09 53 00 10 FF 00 6B FE", 3, true},
    {"calibra 1", A::CALIBRA_ENTRADA_1, wxString("127.3"), "FF 0B 41 03 54 7F 03 00 00 25 FE", 3,
     true},
    {"grava 1", A::GRAVA_ENTRADA_1, wxString("127.3"), "FF 0B 41 03 47 7F 03 00 00 18 FE", 3, true},
    {"reset 1", A::ZERA_ENTRADA_1, A::Valor(), "FF 0B 41 03 54 00 00 00 00 A3 FE", 3, false},
    {"calibra 2", A::CALIBRA_ENTRADA_2, wxString("219.9"), "FF 0B 43 03 54 DB 09 00 00 89 FE", 3,
     true},
    {"grava 2", A::GRAVA_ENTRADA_2, wxString("127.3"), "FF 0B 43 03 47 7F 03 00 00 1A FE", 3, false},
    {"reset 2", A::ZERA_ENTRADA_2, A::Valor(), "FF 0B 43 03 54 00 00 00 00 A5 FE", 3, false},
    {"serie 20", A::NUMERO_SERIE, wxString("NS12.34.567890123456"),
     "FF 16 4E 03 31 32 33 34 35 36 37 38 39 30 31 32 33 34 35 36 A9 FE", 3, false},
    {"serie 14", A::NUMERO_SERIE, wxString("ABCDEFGHIJKLMN"),
     "FF 16 4E 03 41 42 43 44 45 46 47 48 49 4A 4B 4C 4D 4E 00 00 50 FE", 3, false},
};

TEST(TabelaAjustes, CadaAcaoMontaSeuQuadroComSeusReenvios) {
  for (const Caso& c : kCasos) {
    const A::Linha& linha = A::Da(c.acao);
    Bytes buffer(BUFFER, MARCA);
    const int n = linha.monta(buffer.data(), c.valor);
    const Bytes esperado = Hex(c.quadro);
    ASSERT_EQ(n, static_cast<int>(esperado.size())) << c.nome;
    EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + n), esperado) << c.nome;
    EXPECT_EQ(Bytes(buffer.begin() + n, buffer.end()), Bytes(BUFFER - n, MARCA))
        << c.nome << ": written past the frame";
    EXPECT_EQ(linha.retries, c.retries) << c.nome;
    EXPECT_EQ(linha.pausa, c.pausa) << c.nome;
  }
}

// Every action of the table has a case above.
TEST(TabelaAjustes, TodasAsAcoesCobertas) {
  std::vector<bool> vista(A::TOTAL_ACOES, false);
  for (const Caso& c : kCasos) vista[c.acao] = true;
  for (int a = 0; a < A::TOTAL_ACOES; ++a) EXPECT_TRUE(vista[a]) << "action " << a;
}

// The switches choose from the items whose first the frames compare with;
// no other setting has items.
TEST(TabelaAjustes, ItensDasChaves) {
  const wxArrayString modo = A::Itens(A::Da(A::MODO_SOFTWARE));
  ASSERT_EQ(modo.size(), 2u);
  EXPECT_EQ(modo[0], "DESATIVAR");
  EXPECT_EQ(modo[1], "ATIVAR");
  EXPECT_EQ(A::Itens(A::Da(A::MODO_OEM)), modo);
  const wxArrayString rede = A::Itens(A::Da(A::REDE_PREFERENCIAL));
  ASSERT_EQ(rede.size(), 2u);
  EXPECT_EQ(rede[0], "REDE 1");
  EXPECT_EQ(rede[1], "REDE 2");
  for (const A::Linha& linha : A::Todas()) {
    if (linha.tipo != A::CHAVE && linha.tipo != A::REDE) {
      EXPECT_TRUE(A::Itens(linha).empty()) << linha.nome;
    }
  }
}

// The resets read nothing: whatever value reaches them, the same frame.
TEST(TabelaAjustes, ResetsIgnoramOValor) {
  for (A::Acao acao : {A::RESET, A::ZERA_ENTRADA_1, A::ZERA_ENTRADA_2}) {
    Bytes vazio(BUFFER), outro(BUFFER);
    const int n = A::Da(acao).monta(vazio.data(), A::Valor());
    EXPECT_EQ(A::Da(acao).monta(outro.data(), A::Valor(wxString("220.5"))), n);
    EXPECT_EQ(vazio, outro) << "action " << acao;
  }
}

// A serial entry of any other length makes no frame and writes nothing.
TEST(TabelaAjustes, SerieDeOutroTamanhoNaoMontaNada) {
  for (const char* entrada : {"", "ABCDEFGHIJKLM", "ABCDEFGHIJKLMNO", "NS12.34.56789012345",
                              "NS12.34.5678901234567"}) {
    Bytes buffer(BUFFER, MARCA);
    EXPECT_EQ(A::Da(A::NUMERO_SERIE).monta(buffer.data(), wxString(entrada)), 0) << entrada;
    EXPECT_EQ(buffer, Bytes(BUFFER, MARCA)) << entrada;
  }
}

// The group a setting is sent in: its row's frame expecting the status record,
// then the pause with the same resends when the row says so; none for a value
// that makes no frame.
TEST(TabelaAjustes, GrupoDoAjusteLevaOQuadroEAPausaDaLinha) {
  for (const Caso& c : kCasos) {
    std::unique_ptr<GrupoComandoUPS> grupo(GruposMonitor::Ajuste(c.acao, c.valor));
    ASSERT_NE(grupo, nullptr) << c.nome;
    const ComandoUPS* quadro = grupo->PegaRaiz();
    EXPECT_EQ(Bytes(quadro->PegaPacote(), quadro->PegaPacote() + quadro->PegaTamanho()),
              Hex(c.quadro))
        << c.nome;
    EXPECT_EQ(quadro->PegaRespostaEsperada(), EST_ZQXRESP_OK) << c.nome;
    EXPECT_EQ(quadro->PegaRetries(), c.retries) << c.nome;
    const ComandoUPS* pausa = quadro->PegaProximo();
    ASSERT_EQ(pausa != nullptr, c.pausa) << c.nome;
    if (pausa == nullptr) continue;
    EXPECT_EQ(Bytes(pausa->PegaPacote(), pausa->PegaPacote() + pausa->PegaTamanho()), Hex("5E"))
        << c.nome;
    EXPECT_EQ(pausa->PegaRespostaEsperada(), EST_TIMEOUT) << c.nome;
    EXPECT_EQ(pausa->PegaRetries(), c.retries) << c.nome;
    EXPECT_EQ(pausa->PegaProximo(), nullptr) << c.nome;
  }
  EXPECT_EQ(GruposMonitor::Ajuste(A::NUMERO_SERIE, wxString("ABC")), nullptr);
}

}  // namespace

namespace {

// The one range rule of the window and zqx: each setting that carries a
// number at its limits (sent) and one past them (refused before anything is
// built, in the window's words). zqx reads the same text and must agree.
struct CasoFaixa {
  A::Acao acao;
  A::Valor valor;
  const char* texto;   // as typed on zqx's command line
  const char* recusa;  // empty: accepted
};

const CasoFaixa kFaixas[] = {
    {A::SUBTENSAO_120, 0, "0", ""},
    {A::SUBTENSAO_120, 255, "255", ""},
    {A::SUBTENSAO_120, 256, "256",
     "SUBTENSÃO EM 120V = 256 está fora da faixa aceita (0 a 255): nada foi enviado."},
    {A::SUBTENSAO_120, -1, "-1",
     "SUBTENSÃO EM 120V = -1 está fora da faixa aceita (0 a 255): nada foi enviado."},
    {A::SOBRETENSAO_120, 255, "255", ""},
    {A::SOBRETENSAO_120, 256, "256",
     "SOBRETENSÃO EM 120V = 256 está fora da faixa aceita (0 a 255): nada foi enviado."},
    {A::SUBTENSAO_220, 0, "0", ""},
    {A::SUBTENSAO_220, 1000, "1000",
     "SUBTENSÃO EM 220V = 1000 está fora da faixa aceita (0 a 255): nada foi enviado."},
    {A::SOBRETENSAO_220, 255, "255", ""},
    {A::SOBRETENSAO_220, 496, "496",
     "SOBRETENSÃO EM 220V = 496 está fora da faixa aceita (0 a 255): nada foi enviado."},
    {A::CALIBRA_ENTRADA_1, wxString("0"), "0", ""},
    {A::CALIBRA_ENTRADA_1, wxString("255.9"), "255.9", ""},
    {A::CALIBRA_ENTRADA_1, wxString("256"), "256",
     "TENSÃO DE ENTRADA 1 = 256 está fora da faixa aceita (0 a 255.9 V): nada foi enviado."},
    {A::GRAVA_ENTRADA_1, wxString("255.9"), "255.9", ""},
    {A::GRAVA_ENTRADA_1, wxString("-0.1"), "-0.1",
     "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 1 = -0.1 está fora da faixa aceita (0 a 255.9 V): nada "
     "foi enviado."},
    {A::CALIBRA_ENTRADA_2, wxString("255.9"), "255.9", ""},
    {A::CALIBRA_ENTRADA_2, wxString("300.5"), "300.5",
     "TENSÃO DE ENTRADA 2 = 300.5 está fora da faixa aceita (0 a 255.9 V): nada foi enviado."},
    {A::GRAVA_ENTRADA_2, wxString("0"), "0", ""},
    {A::GRAVA_ENTRADA_2, wxString("256.0"), "256.0",
     "GRAVAR AJUSTE DA TENSÃO DE ENTRADA 2 = 256.0 está fora da faixa aceita (0 a 255.9 V): "
     "nada foi enviado."},
};

TEST(TabelaAjustes, ValorForaDaFaixaRecusadoPelaJanelaEPeloZqx) {
  for (const CasoFaixa& c : kFaixas) {
    const A::Linha& linha = A::Da(c.acao);
    const std::string recusa = A::Recusa(linha, c.valor).utf8_string();
    const bool aceito = std::string(c.recusa).empty();
    EXPECT_EQ(recusa, c.recusa) << linha.nome << " " << c.texto;
    std::unique_ptr<GrupoComandoUPS> grupo(GruposMonitor::Ajuste(c.acao, c.valor));
    EXPECT_EQ(grupo != nullptr, aceito) << linha.nome << " " << c.texto;
    PedidoAjuste pedido;
    std::string erro;
    EXPECT_EQ(pedido.Le(linha.nome, c.texto, &erro) == PedidoAjuste::Resultado::AJUSTE_OK, aceito)
        << linha.nome << " " << c.texto << ": " << erro;
  }
}

// Every setting with a range has its limits and one past them above.
TEST(TabelaAjustes, TodaFaixaTemSeusCasos) {
  for (const A::Linha& l : A::Todas()) {
    if (l.tipo != A::LIMIAR && l.tipo != A::TENSAO) continue;
    int aceitos = 0, recusados = 0;
    for (const CasoFaixa& c : kFaixas) {
      if (c.acao != l.acao) continue;
      ++(std::string(c.recusa).empty() ? aceitos : recusados);
    }
    EXPECT_GE(aceitos, 1) << l.nome;
    EXPECT_GE(recusados, 1) << l.nome;
  }
}

// Settings with no range are never refused for it.
TEST(TabelaAjustes, SemFaixaNadaRecusado) {
  EXPECT_EQ(A::Recusa(A::Da(A::MODO_OEM), wxString("ATIVAR")), "");
  EXPECT_EQ(A::Recusa(A::Da(A::NUMERO_SERIE), wxString("ABC")), "");
  EXPECT_EQ(A::Recusa(A::Da(A::RESET), A::Valor()), "");
}

}  // namespace
