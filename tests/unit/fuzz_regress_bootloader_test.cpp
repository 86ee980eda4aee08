// Inputs the fuzzers found to break the firmware package, kept so the faults
// stay fixed (fuzz/image_fuzz.cpp).
//
// An image line holding a control character other than tab and CR built a
// package that Save wrote without complaint but that could never be loaded
// again: XML 1.0 cannot hold those characters, not even as character
// references. Criar now refuses such an image, naming the line and the
// character; the characters XML can hold still make the whole round trip.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bootloader.h"
#include "wxlog_capture.h"

namespace {

void Escreve(const std::string& nome, const std::string& conteudo) {
  std::ofstream(nome, std::ios::binary) << conteudo;
}

struct Recusada {
  const char* caso;
  std::string imagem;
  const char* mensagem;  // what the message must name
};

TEST(FuzzRegressBootloader, CriarRefusesAControlCharacterXmlCannotHold) {
  const Recusada casos[] = {
      {"a lone NUL (the fuzzer's smallest input)", std::string(1, '\0'),
       "Linha 1 da imagem tem o caractere de controle 0 na coluna 1"},
      {"the fuzzer's first input: garbage inside an S1 record",
       std::string("S0030000FC\r\nS1F2212226A0004242900082\x7fq\x01\0``\0\0009030000FC", 53),
       "Linha 2 da imagem tem o caractere de controle 1 na coluna 27"},
      {"SOH", "S1\x01X", "caractere de controle 1 na coluna 3"},
      {"backspace", "S1\bX", "caractere de controle 8 "},
      {"vertical tab", "S1\vX", "caractere de controle 11 "},
      {"form feed", "S1\fX", "caractere de controle 12 "},
      {"unit separator", "S0030000FC\nS1\x1f", "Linha 2 da imagem tem o caractere de controle 31 "},
  };
  for (const Recusada& c : casos) {
    Escreve("imagem.s19", c.imagem);
    Bootloader b;
    wxString erro;
    EXPECT_FALSE(b.Criar("imagem.s19", 5, 2, 14, &erro)) << c.caso;
    EXPECT_TRUE(erro.Contains(c.mensagem)) << c.caso << ": " << erro;
    EXPECT_FALSE(b.Carregado()) << c.caso;
    EXPECT_FALSE(b.Save("pacote.zqx")) << c.caso << ": nothing to save";
  }
}

// The edges of the refusal: tab, a CR inside a line, DEL and the bytes from
// 0x80 up are characters XML holds, so they are kept and survive Save and Load.
TEST(FuzzRegressBootloader, CharactersXmlHoldsSurviveSaveAndLoad) {
  const std::vector<std::string> linhas = {"S1\tX", "S1\rX", "S1\x7fX", "S1\x80\x9f\xffX",
                                           "S9030000FC"};
  std::string imagem;
  for (const std::string& l : linhas) imagem += l + "\n";
  imagem.pop_back();
  Escreve("imagem.s19", imagem);
  {
    Bootloader origem;
    wxString erro;
    ASSERT_TRUE(origem.Criar("imagem.s19", 5, 2, 14, &erro)) << erro;
    ASSERT_TRUE(origem.Save("pacote.zqx"));
  }
  zqxtest::LogCapture log;
  Bootloader b;
  ASSERT_TRUE(b.Load("pacote.zqx"));
  EXPECT_TRUE(log.Messages().empty()) << log.Messages().front();
  ASSERT_EQ(b.getLinhas(), static_cast<int>(linhas.size()));
  for (const std::string& l : linhas) {
    const wxString esperada(l.data(), wxConvISO8859_1, l.size());
    EXPECT_EQ(b.getLine(), esperada) << "line \"" << l << "\"";
  }
}

}  // namespace
