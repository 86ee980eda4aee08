// The S-record check the package builder runs before writing a package: each
// fault of a single line, and a whole image as Bootloader::Criar packages it
// (line numbers, the empty line a final line end leaves, the S7 record); and
// the S-records it writes for an image of another format.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "MapaMemoria.h"
#include "SRecord.h"
#include "srecord_texto.h"

namespace {

using zqxtest::SRecord;
using S = ::SRecord;

std::string Minusculas(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  s[0] = 'S';
  return s;
}

TEST(SRecordLinha, CadaFaltaTemSeuResultado) {
  const std::string dados = SRecord('1', 2, 0x7AF0, {0x0A, 0x0B, 0xFF});
  const struct {
    std::string linha;
    int resultado;
  } casos[] = {
      {SRecord('0', 2, 0, {'H', 'D', 'R'}), S::SREC_OK},
      {dados, S::SREC_OK},
      {Minusculas(dados), S::SREC_OK},
      {SRecord('2', 3, 0x123456, {1, 2}), S::SREC_OK},
      {SRecord('3', 4, 0x12345678, {1}), S::SREC_OK},
      {SRecord('5', 2, 3, {}), S::SREC_OK},
      {SRecord('6', 3, 3, {}), S::SREC_OK},
      {SRecord('7', 4, 0, {}), S::SREC_OK},
      {SRecord('8', 3, 0, {}), S::SREC_OK},
      {SRecord('9', 2, 0, {}), S::SREC_OK},
      {"", S::SREC_VAZIA},
      {"s" + dados.substr(1), S::SREC_SEM_S},
      {" " + dados, S::SREC_SEM_S},
      {"<?xml version=\"1.0\"?>", S::SREC_SEM_S},
      {"S", S::SREC_TIPO},
      {"S4" + dados.substr(2), S::SREC_TIPO},
      {"SX" + dados.substr(2), S::SREC_TIPO},
      {dados.substr(0, 6) + "G" + dados.substr(7), S::SREC_NAO_HEX},
      {dados + " ", S::SREC_NAO_HEX},
      {dados + "\r", S::SREC_NAO_HEX},
      {dados.substr(0, dados.size() - 1), S::SREC_IMPAR},
      {"S10", S::SREC_IMPAR},
      {"S1", S::SREC_CONTAGEM},
      {"S1070000AABB95", S::SREC_CONTAGEM},  // count 7, five bytes follow it
      {"S10500AABB95", S::SREC_CONTAGEM},    // count 5, four bytes follow it
      {"S10200FD", S::SREC_CURTO},           // no room for a 2-byte address and the checksum
      {"S304000000FB", S::SREC_CURTO},       // S3 takes a 4-byte address
      {"S1050000AABB96", S::SREC_CHECKSUM},
      {"S1050000AABC95", S::SREC_CHECKSUM},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(S::VerificaLinha(wxString::FromUTF8(c.linha)), c.resultado) << '"' << c.linha << '"';
  }
}

// Builds a package from `linhas`, each ended by "\n" unless `semFimFinal`
// leaves the last one without it.
void Empacota(Bootloader& pacote, const std::vector<std::string>& linhas, bool semFimFinal = false) {
  {
    std::ofstream f("imagem.srec", std::ios::binary);
    for (size_t i = 0; i < linhas.size(); ++i) {
      f << linhas[i];
      if (!semFimFinal || i + 1 < linhas.size()) f << "\n";
    }
  }
  ASSERT_TRUE(pacote.Criar("imagem.srec", 5, 2, 14));
}

TEST(SRecordImagem, ContaOsRegistrosEAchaAPrimeiraLinhaRuim) {
  const std::string s0 = SRecord('0', 2, 0, {'H'});
  const std::string s1 = SRecord('1', 2, 0x100, {1, 2, 3});
  const std::string s7 = SRecord('7', 4, 0, {});
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    bool semFimFinal;
    int linha, resultado, registros;
    std::string texto;
  } casos[] = {
      {"good, final line end", {s0, s1, s7}, false, 0, S::SREC_OK, 3, ""},
      {"good, no final line end", {s0, s1, s7}, true, 0, S::SREC_OK, 3, ""},
      {"bad checksum on line 2", {s0, "S1050000AABB96", s1, s7}, false, 2, S::SREC_CHECKSUM, 1,
       "S1050000AABB96"},
      {"blank line inside", {s0, s1, "", s7}, false, 3, S::SREC_VAZIA, 2, ""},
      {"text, not records", {"<?xml version=\"1.0\"?>", "<modelos/>"}, false, 1, S::SREC_SEM_S, 0,
       "<?xml version=\"1.0\"?>"},
      {"ends with S9, never S7", {s0, s1, SRecord('9', 2, 0, {})}, false, 0, S::SREC_SEM_FIM, 3, ""},
      {"empty image", {}, true, 0, S::SREC_SEM_FIM, 0, ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Bootloader pacote;
    Empacota(pacote, c.linhas, c.semFimFinal);
    pacote.getLine();  // the cursor away from the start
    const S::Verificacao v = S::VerificaPacote(pacote);
    EXPECT_EQ(v.linha, c.linha);
    EXPECT_EQ(v.resultado, c.resultado);
    EXPECT_EQ(v.registros, c.registros);
    EXPECT_EQ(v.texto.utf8_string(), c.texto);
    EXPECT_EQ(pacote.getLine().utf8_string(), c.linhas.empty() ? "" : c.linhas[0])
        << "the cursor is back at the first line";
  }
}

TEST(SRecordImagem, MensagemNomeiaALinhaEMostraOTexto) {
  S::Verificacao v;
  v.linha = 12;
  v.resultado = S::SREC_CHECKSUM;
  v.texto = "S1050000AABB96";
  EXPECT_EQ(S::Mensagem(v).utf8_string(),
            "Linha 12 da imagem não é um S-record: a soma de verificação não confere.\n"
            "S1050000AABB96");

  // A long line is cut to what identifies it.
  v.texto = wxString('S', 300);
  v.resultado = S::SREC_TIPO;
  const wxString longa = S::Mensagem(v);
  EXPECT_TRUE(longa.EndsWith("\n" + wxString('S', 60) + wxString::FromUTF8("…"))) << longa;

  S::Verificacao semFim;
  semFim.resultado = S::SREC_SEM_FIM;
  EXPECT_EQ(S::Mensagem(semFim).utf8_string(), "A imagem não tem o registro final S7.");
  for (int r = S::SREC_VAZIA; r >= S::SREC_SEM_FIM; --r) {
    EXPECT_FALSE(S::Motivo(r).empty()) << "fault " << r << " has no words";
  }
}

// Each run of bytes becomes S3 records of 16 data bytes from its first
// address, the last one shorter; the S7 record carries the start address.
TEST(SRecordEscrita, CadaRegiaoEmRegistrosS3DeDezesseisBytes) {
  std::vector<uint8_t> dezoito(18);
  for (size_t i = 0; i < dezoito.size(); ++i) dezoito[i] = static_cast<uint8_t>(0xA0 + i);
  MapaMemoria mapa;
  ASSERT_EQ(mapa.Escreve(0x08000001, dezoito.data(), dezoito.size()), MapaMemoria::MAPA_OK);
  ASSERT_EQ(mapa.Escreve(0x100, dezoito.data(), 16), MapaMemoria::MAPA_OK);
  const std::vector<std::string> esperadas = {
      SRecord('3', 4, 0x100, std::vector<uint8_t>(dezoito.begin(), dezoito.begin() + 16)),
      SRecord('3', 4, 0x08000001, std::vector<uint8_t>(dezoito.begin(), dezoito.begin() + 16)),
      SRecord('3', 4, 0x08000011, {dezoito[16], dezoito[17]}),
      SRecord('7', 4, 0x08000001, {}),
  };
  std::vector<std::string> linhas;
  for (const wxString& l : S::EscreveImagem(mapa, 0x08000001)) {
    EXPECT_EQ(S::VerificaLinha(l), S::SREC_OK) << l;
    linhas.push_back(l.utf8_string());
  }
  EXPECT_EQ(linhas, esperadas);
  EXPECT_EQ(S::EscreveImagem(MapaMemoria(), 0x1234).size(), 1u) << "only the end record";
  EXPECT_EQ(S::Registro('9', 0x1234, nullptr, 0).utf8_string(), SRecord('9', 2, 0x1234, {}));
  EXPECT_EQ(S::Registro('2', 0x123456, dezoito.data(), 3).utf8_string(),
            SRecord('2', 3, 0x123456, {0xA0, 0xA1, 0xA2}));
}

}  // namespace
