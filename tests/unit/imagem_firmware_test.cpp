// The package builder's reading of an image, whatever the toolchain wrote:
// the format by the file's extension; Intel HEX and raw binaries converted
// record for record as srec_cat converts the same input; S-record images
// taken with any line end, blanks at the ends of lines, lower case, headers,
// count records and gaps; and each refusal in the technician's words.
#include "ImagemFirmware.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Bootloader.h"
#include "pasta_temporaria.h"
#include "srec_cat.h"
#include "srecord_texto.h"

namespace {

using zqxtest::Aspas;
using zqxtest::IntelHex;
using zqxtest::SRecord;
using F = ImagemFirmware;

std::vector<uint8_t> Aleatorios(size_t n, unsigned semente) {
  std::mt19937 gerador(semente);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& b : bytes) b = static_cast<uint8_t>(gerador());
  return bytes;
}

// Bytes `de` to `ate` (not included) of `bytes`.
std::vector<uint8_t> Parte(const std::vector<uint8_t>& bytes, size_t de, size_t ate) {
  return std::vector<uint8_t>(bytes.begin() + de, bytes.begin() + ate);
}

// `linha` with its hex digits in lower case.
std::string Minusculas(std::string linha) {
  for (size_t i = 1; i < linha.size(); ++i)
    linha[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(linha[i])));
  return linha;
}

std::string Texto(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// `linhas`, each ended by `fim`.
std::string Junta(const std::vector<std::string>& linhas, const std::string& fim = "\n") {
  std::string texto;
  for (const std::string& l : linhas) texto += l + fim;
  return texto;
}

void Escreve(const std::string& caminho, const std::string& conteudo) {
  std::ofstream(caminho, std::ios::binary) << conteudo;
}

// Every line the package holds, from the first.
std::vector<std::string> Linhas(Bootloader& pacote) {
  std::vector<std::string> linhas;
  pacote.Reset();
  for (int i = 0; i < pacote.QuantasLinhas(); ++i) linhas.push_back(pacote.getLine().utf8_string());
  return linhas;
}

TEST(ImagemFirmware, OFormatoVemDaExtensao) {
  const struct {
    const char* caminho;
    F::Formato formato;
  } casos[] = {
      {"app.hex", F::INTEL_HEX},      {"APP.HEX", F::INTEL_HEX},     {"/x/y/app.Hex", F::INTEL_HEX},
      {"app.bin", F::BINARIO},        {"app.BIN", F::BINARIO},       {"app.srec", F::SRECORD},
      {"app.s19", F::SRECORD},        {"app.mot", F::SRECORD},       {"app", F::SRECORD},
      {"app.hex.srec", F::SRECORD},   {"pasta.hex/app.s37", F::SRECORD},
  };
  for (const auto& c : casos) EXPECT_EQ(F::FormatoDe(c.caminho), c.formato) << c.caminho;
}

// An Intel HEX or binary image becomes exactly the S-records srec_cat writes
// for the same input as objcopy lays them out (S3 records of 16 data bytes,
// an S7 record), with the start address the image gives or else its lowest.
TEST(ImagemFirmware, ConversaoIgualAoSrecCat) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  // An ARM part's image as srec_cat writes Intel HEX: 32-byte records, 04
  // records as the data crosses into the next 64 KiB, a 05 start address.
  Escreve(pasta.Caminho("arm.bin"), Texto(Aleatorios(8192, 1)));
  ASSERT_FALSE(zqxtest::RodaSRecCat(Aspas(pasta.Caminho("arm.bin")) + " -binary -offset 0x0800F000",
                                    pasta.Caminho("arm.hex"),
                                    "-intel -execution-start-address=0x08000100")
                   .empty());
  std::ifstream armHex(pasta.Caminho("arm.hex"), std::ios::binary);
  const std::string arm((std::istreambuf_iterator<char>(armHex)), std::istreambuf_iterator<char>());

  const std::vector<uint8_t> a = Aleatorios(40, 2), b = Aleatorios(7, 3);
  const std::vector<std::string> registrosSegmento = {
      IntelHex(0x02, 0, {0x10, 0x00}), IntelHex(0x00, 0x0100, b),
      Minusculas(IntelHex(0x00, 0x0020, Parte(a, 0, 32))), IntelHex(0x03, 0, {0x10, 0x00, 0x00, 0x20}),
      IntelHex(0x00, 0x0000, Parte(a, 32, 40)), IntelHex(0x01, 0, {})};
  const std::string segmentos = Junta(registrosSegmento, "\r\n");
  const std::string brancos = Junta(registrosSegmento, " \t\r\n");
  const struct {
    const char* caso;
    const char* arquivo;
    std::string conteudo;
    uint32_t endereco;     // of a binary
    const char* formato;   // srec_cat's name of the input format and where it goes
    const char* inicio;    // the start address srec_cat is told, when the input has none
    // What srec_cat reads instead, when not empty: it refuses blanks at the
    // ends of lines.
    std::string semBrancos = {};
  } casos[] = {
      {"Intel HEX of srec_cat, 04 and 05 records", "arm.hex", arm, 0, "-intel", ""},
      {"segment records (02, 03), lower case, CR LF, records of 7 and 32 bytes, out of order "
       "with a gap",
       "seg.hex", segmentos, 0, "-intel", ""},
      {"the same with blanks at the ends of lines", "brancos.hex", brancos, 0, "-intel", "",
       segmentos},
      {"no start address: the lowest address", "baixo.hex",
       Junta({IntelHex(0x00, 0x0300, a), IntelHex(0x00, 0x0100, b), IntelHex(0x01, 0, {})}), 0,
       "-intel", "0x100"},
      {"a block given twice with the same bytes", "repete.hex",
       Junta({IntelHex(0x00, 0x0010, a), IntelHex(0x00, 0x0018, Parte(a, 8, 20)),
              IntelHex(0x01, 0, {})}),
       0, "-intel", "0x10"},
      {"a binary at 0, its last record short", "zero.bin", Texto(Aleatorios(100, 4)), 0, "-binary",
       "0"},
      {"a binary of one record at a flash base", "base.bin", Texto(Aleatorios(16, 5)), 0x08000000,
       "-binary -offset 0x08000000", "0x08000000"},
      {"a byte at the last address", "ultimo.bin", "A", 0xFFFFFFFF, "-binary -offset 0xFFFFFFFF",
       "0xFFFFFFFF"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string imagem = pasta.Caminho(c.arquivo);
    Escreve(imagem, c.conteudo);
    std::string entrada = imagem;
    if (!c.semBrancos.empty()) {
      entrada = pasta.Caminho("sem-brancos.hex");
      Escreve(entrada, c.semBrancos);
    }
    const std::vector<std::string> esperadas = zqxtest::SRecCatComoObjcopy(
        Aspas(entrada) + " " + c.formato, pasta.Caminho("esperada.srec"), c.inicio);
    ASSERT_FALSE(esperadas.empty()) << "srec_cat (package srecord) made no image";
    Bootloader pacote;
    wxString erro;
    int registros = 0;
    ASSERT_TRUE(F::Empacota(wxString::FromUTF8(imagem.c_str()), c.endereco, 5, 2, 14, &pacote, &erro,
                            &registros))
        << erro;
    EXPECT_EQ(Linhas(pacote), esperadas);
    EXPECT_EQ(registros, static_cast<int>(esperadas.size()));
    EXPECT_EQ(pacote.getModelo(), 5);
    EXPECT_EQ(pacote.getHardware(), 2);
    EXPECT_EQ(pacote.getFirmware(), 14);
  }
}

// S-records as toolchains and editors write them reach the package clean, so
// the device receives exactly each record.
TEST(ImagemFirmware, SRecordsComoAsFerramentasEscrevem) {
  const std::vector<uint8_t> dados = Aleatorios(16, 6);
  const std::string s0 = SRecord('0', 2, 0, {'a', 'p', 'p', '.', 's', 'r', 'e', 'c'});
  const std::string s3 = SRecord('3', 4, 0x1000, dados);
  const std::string s3Gap = SRecord('3', 4, 0x3000, {1, 2, 3});
  const std::string s5 = SRecord('5', 2, 2, {});
  const std::string s6 = SRecord('6', 3, 2, {});
  const std::string s7 = SRecord('7', 4, 0x1000, {});
  // The longest record a package holds: 254 characters.
  const std::string longa = SRecord('3', 4, 0x4000, Aleatorios(120, 7));
  ASSERT_EQ(longa.size(), 254u);
  const std::string minusculas = "S" + Minusculas(s3.substr(1));
  const struct {
    const char* caso;
    std::string conteudo;
    std::vector<std::string> linhas;
  } casos[] = {
      {"objcopy's CR LF", Junta({s0, s3, s7}, "\r\n"), {s0, s3, s7, ""}},
      {"blanks and tabs at the ends of lines", s0 + "  \n" + s3 + "\t\r\n" + s7 + " ", {s0, s3, s7}},
      {"an editor's CR CR LF", Junta({s0, s3, s7}, "\r\r\n"), {s0, s3, s7, ""}},
      {"lower-case hex digits kept as they are", Junta({minusculas, s7}), {minusculas, s7, ""}},
      {"header text, count records, a gap", Junta({s0, s3, s3Gap, s5, s6, s7}),
       {s0, s3, s3Gap, s5, s6, s7, ""}},
      {"a 254-character record with blanks after it", longa + "   \r\n" + s7, {longa, s7}},
  };
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string imagem = pasta.Caminho("imagem.s37");
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Escreve(imagem, c.conteudo);
    Bootloader pacote;
    wxString erro;
    int registros = 0;
    ASSERT_TRUE(
        F::Empacota(wxString::FromUTF8(imagem.c_str()), 0, 5, 2, 14, &pacote, &erro, &registros))
        << erro;
    EXPECT_EQ(Linhas(pacote), c.linhas);
    EXPECT_EQ(registros, static_cast<int>(c.linhas.size()) - (c.linhas.back().empty() ? 1 : 0));
  }
}

// A refused image is named, with its first fault; the package held before is
// gone, so nothing can be saved by mistake.
TEST(ImagemFirmware, ImagemRecusadaDizOQueEstaErrado) {
  zqxtest::PastaTemporaria pasta;
  ASSERT_FALSE(pasta.Pasta().empty());
  const std::string s3 = SRecord('3', 4, 0, {1, 2, 3});
  const std::string s7 = SRecord('7', 4, 0, {});
  const std::string dados = IntelHex(0x00, 0, {1, 2, 3});
  const struct {
    const char* caso;
    const char* arquivo;
    std::string conteudo;
    uint32_t endereco;
    std::string mensagem;
  } casos[] = {
      {"an S-record with a bad checksum", "ruim.srec", Junta({s3, "S1050000AABB96", s7}), 0,
       "Linha 2 da imagem não é um S-record: a soma de verificação não confere.\nS1050000AABB96\n"
       "Nenhum pacote foi gerado."},
      {"an S-record image read as Intel HEX", "troca.hex", Junta({s3, s7}), 0,
       "Linha 1 da imagem não é um registro Intel HEX: não começa com \":\".\n" + s3 +
           "\nNenhum pacote foi gerado."},
      {"an Intel HEX line after the end", "depois.hex", Junta({dados, ":00000001FF", dados}), 0,
       "Linha 3 da imagem não é um registro Intel HEX: vem depois do registro de fim de arquivo "
       "(tipo 01).\n" + dados + "\nNenhum pacote foi gerado."},
      {"a cut Intel HEX file", "cortado.hex", dados + "\r\n", 0,
       "A imagem não tem o registro de fim de arquivo (tipo 01).\nNenhum pacote foi gerado."},
      {"an empty binary", "vazio.bin", "", 0x1000, "A imagem está vazia.\nNenhum pacote foi gerado."},
      {"a binary past the last address", "longe.bin", "AB", 0xFFFFFFFF,
       "A imagem de 2 bytes a partir do endereço 0xFFFFFFFF passa do endereço 0xFFFFFFFF.\n"
       "Nenhum pacote foi gerado."},
  };
  const std::string boa = pasta.Caminho("boa.srec");
  Escreve(boa, Junta({s3, s7}));
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string imagem = pasta.Caminho(c.arquivo);
    Escreve(imagem, c.conteudo);
    Bootloader pacote;
    ASSERT_TRUE(pacote.Criar(wxString::FromUTF8(boa.c_str()), 1, 1, 1));
    wxString erro;
    EXPECT_FALSE(F::Empacota(wxString::FromUTF8(imagem.c_str()), c.endereco, 5, 2, 14, &pacote, &erro));
    EXPECT_EQ(erro.utf8_string(), imagem + ": " + c.mensagem);
    EXPECT_FALSE(pacote.Carregado());
  }

  const std::string sumiu = pasta.Caminho("sumiu.hex");
  Bootloader pacote;
  wxString erro;
  EXPECT_FALSE(F::Empacota(wxString::FromUTF8(sumiu.c_str()), 0, 5, 2, 14, &pacote, &erro));
  EXPECT_EQ(erro.utf8_string(), "Não foi possível ler a imagem " + sumiu);
}

}  // namespace
