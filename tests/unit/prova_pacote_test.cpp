// The one proof every path asks of a package before a byte goes out: each
// rule on its own (a table of lines and the fault they must give), the count
// a package declares, and the words that name the file and the line.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "Bootloader.h"
#include "ProvaPacote.h"
#include "SRecord.h"
#include "srecord_texto.h"

namespace {

using zqxtest::SRecord;
using P = ProvaPacote;
using F = ProvaPacote::Falha;

// Builds S-record lines as text and checks the fault, the line numbers and the refusal wording
// that ProvaPacote gives for them. These four records are the shared material of the tests: two
// data records of 32 bytes that touch without overlapping (0x08000000 to 0x0800001F, then from
// 0x08000020), between a header and an end record. Bad images are made by adding, dropping or
// altering lines around them. The proof is reached by two paths: straight from a list of lines,
// and through a Bootloader that loaded a package file or created one from an image.
const std::string S0 = SRecord('0', 2, 0, {'H', 'D', 'R'});
const std::string D1 = SRecord('3', 4, 0x08000000, std::vector<uint8_t>(32, 0xA5));
const std::string D2 = SRecord('3', 4, 0x08000020, std::vector<uint8_t>(32, 0x5A));
const std::string S7 = SRecord('7', 4, 0x08000000, {});

std::vector<wxString> Linhas(const std::vector<std::string>& linhas) {
  std::vector<wxString> w;
  for (const std::string& l : linhas) w.push_back(wxString::FromUTF8(l.c_str()));
  return w;
}

// A data record with its type changed by hand: the checksum does not cover
// the type, so the line stays well formed.
std::string ComTipo(const std::string& linha, char tipo) {
  // Works on a copy, so the shared constants stay intact for the other cases. Index 1 is the type
  // digit after the 'S', so the line needs at least two characters.
  std::string outra = linha;
  outra[1] = tipo;
  return outra;
}

TEST(ProvaPacote, CadaRegraRecusaComALinhaCulpada) {
  const struct {
    const char* caso;
    std::vector<std::string> linhas;
    // Which end record the caller accepts: the same kind of S9 ending passes under QUALQUER and
    // gives FIM_REINICIA under S7.
    P::Fim fim;
    F falha;
    // Line numbers count from 1 and include the empty lines; 0 means that no single line is to
    // blame. The meaning of outra depends on the fault: the earlier record for an overlap, the
    // line of the end record for DEPOIS_DO_FIM, the data records counted so far for CONTADOR. An
    // S5 that says 3 after D1 and D2 therefore gives 2.
    int linha, outra;
  } casos[] = {
      {"a good image, the empty line a final line end leaves", {S0, D1, D2, S7, ""}, P::Fim::S7,
       F::NENHUMA, 0, 0},
      {"empty lines are never sent", {S0, "", D1, "", S7}, P::Fim::S7, F::NENHUMA, 0, 0},
      {"S1 and S2 data, an S5 that counts them", {SRecord('1', 2, 0x100, {1}), SRecord('2', 3, 0x10000, {2}),
        SRecord('5', 2, 2, {}), S7}, P::Fim::S7, F::NENHUMA, 0, 0},
      {"an S9 end is fine for an image about to be converted",
       {S0, SRecord('1', 2, 0x100, {1}), SRecord('9', 2, 0x100, {})}, P::Fim::QUALQUER, F::NENHUMA, 0, 0},
      {"a line of 1 MB", {S0, std::string(1 << 20, 'F'), S7}, P::Fim::S7, F::LONGA, 2, 0},
      {"blanks only", {S0, "   ", D1, S7}, P::Fim::S7, F::REGISTRO, 2, 0},
      {"a bad checksum", {S0, D1.substr(0, D1.size() - 2) + "00", S7}, P::Fim::S7, F::REGISTRO, 2, 0},
      {"an S3 at 0xFFFFFFF0 with 32 bytes", {S0, SRecord('3', 4, 0xFFFFFFF0, std::vector<uint8_t>(32, 1)), S7},
       P::Fim::S7, F::ENDERECO, 2, 0},
      {"an S1 past 0xFFFF", {SRecord('1', 2, 0xFFF0, std::vector<uint8_t>(17, 1)), S7}, P::Fim::S7,
       F::ENDERECO, 1, 0},
      {"an S3 that reaches the last address is fine",
       {SRecord('3', 4, 0xFFFFFFF0, std::vector<uint8_t>(16, 1)), S7}, P::Fim::S7, F::NENHUMA, 0, 0},
      {"overlapping records", {S0, D1, SRecord('3', 4, 0x0800001F, {1}), S7}, P::Fim::S7,
       F::SOBREPOSICAO, 3, 2},
      {"a record written before an earlier one's start, overlapping it",
       {D2, SRecord('3', 4, 0x08000010, std::vector<uint8_t>(17, 1)), S7}, P::Fim::S7, F::SOBREPOSICAO, 2, 1},
      {"the same record twice", {S0, D1, D1, S7}, P::Fim::S7, F::SOBREPOSICAO, 3, 2},
      {"a data record turned S0 in the middle", {S0, D1, ComTipo(D2, '0'), S7}, P::Fim::S7,
       F::CABECALHO, 3, 0},
      {"a data record turned S0 first, at another address", {ComTipo(D1, '0'), D2, S7}, P::Fim::S7,
       F::CABECALHO, 1, 0},
      {"a data record turned S5", {S0, D1, ComTipo(D2, '5'), S7}, P::Fim::S7, F::CONTADOR, 3, 1},
      {"a wrong S5 count", {S0, D1, D2, SRecord('5', 2, 3, {}), S7}, P::Fim::S7, F::CONTADOR, 4, 2},
      {"an S9 inside the package", {S0, D1, SRecord('9', 2, 0, {}), D2, S7}, P::Fim::S7,
       F::FIM_REINICIA, 3, 0},
      {"an S8 end", {S0, D1, SRecord('8', 3, 0, {}), ""}, P::Fim::S7, F::FIM_REINICIA, 3, 0},
      {"an end record carrying data", {S0, D1, SRecord('7', 4, 0, {1, 2})}, P::Fim::S7,
       F::FIM_COM_DADOS, 3, 0},
      {"a data record after the end", {S0, D1, S7, "", S0, D2, S7}, P::Fim::S7, F::DEPOIS_DO_FIM, 6, 3},
      {"a second end record", {S0, D1, S7, S7}, P::Fim::S7, F::DEPOIS_DO_FIM, 4, 3},
      {"a header after the end", {S0, D1, S7, S0}, P::Fim::S7, F::DEPOIS_DO_FIM, 4, 3},
      {"no end record", {S0, D1, D2, ""}, P::Fim::S7, F::SEM_FIM, 0, 0},
      {"ends in S9, never S7", {S0, D1, SRecord('9', 2, 0, {})}, P::Fim::S7, F::FIM_REINICIA, 3, 0},
      {"nothing at all", {}, P::Fim::S7, F::SEM_FIM, 0, 0},
      {"S0 and S7 only: no data", {S0, S7}, P::Fim::S7, F::SEM_DADOS, 0, 0},
      {"data records of no bytes", {S0, SRecord('3', 4, 0, {}), S7}, P::Fim::S7, F::SEM_DADOS, 0, 0},
  };
  for (const auto& c : casos) {
    // The checks below go on after a failure, so the trace is what tells which row of the table a
    // message belongs to.
    SCOPED_TRACE(c.caso);
    const P::Resultado r = P::Linhas(Linhas(c.linhas), c.fim);
    EXPECT_EQ(static_cast<int>(r.falha), static_cast<int>(c.falha)) << P::Motivo(r);
    EXPECT_EQ(r.linha, c.linha);
    EXPECT_EQ(r.outra, c.outra);
    if (c.linha != 0) EXPECT_EQ(r.texto.utf8_string(), c.linhas[c.linha - 1]);
    // The reason is empty exactly when there is no fault, so a refusal can't come without words.
    EXPECT_EQ(P::Motivo(r).empty(), c.falha == F::NENHUMA);
  }
}

TEST(ProvaPacote, ContaOsRegistrosEAchaOFim) {
  const P::Resultado r = P::Linhas(Linhas({S0, "", D1, D2, S7, ""}), P::Fim::S7);
  ASSERT_TRUE(r.Provado()) << P::Motivo(r);
  EXPECT_EQ(r.registros, 4) << "the lines the update sends";
  EXPECT_EQ(r.linhaFim, 5);
  EXPECT_EQ(r.tipoFim, '7');
}

// A package file as one from elsewhere may be: its lines and any "Linhas".
void PacoteEscrito(const std::vector<std::string>& linhas, const std::string& contagem) {
  // The stream closes when the function returns, so the caller's Load finds the complete file.
  // Each call replaces the file of the case before.
  std::ofstream arquivo("escrito.zqx");
  // The count goes in as raw attribute text with its own leading blank; that lets a case write a
  // malformed number, or leave the attribute out with an empty string.
  arquivo << "<BootloaderZQX Modelo=\"5\" Hardware=\"2\" Firmware=\"15\"" << contagem << ">";
  // Nothing is escaped, so the lines must hold no XML special characters; S-records, made of 'S'
  // and hex digits, don't.
  for (const std::string& l : linhas) arquivo << "<LinhaFirmware Conteudo=\"" << l << "\"/>";
  arquivo << "</BootloaderZQX>";
}

// One line element deleted (or added) leaves a hole (or a stray record) in
// the flash: the count the package declares must be the lines it holds,
// written as the builder writes it.
TEST(ProvaPacote, AContagemDeclaradaEADasLinhas) {
  // The empty last line becomes an element too and counts: five elements, so only Linhas="5"
  // matches, although just four records would be sent.
  const std::vector<std::string> linhas = {S0, D1, D2, S7, ""};
  const struct {
    const char* atributo;
    F falha;
  } casos[] = {
      {" Linhas=\"5\"", F::NENHUMA},       {" Linhas=\"6\"", F::CONTAGEM},
      {" Linhas=\"4\"", F::CONTAGEM},      {" Linhas=\"0\"", F::CONTAGEM},
      {"", F::CONTAGEM},                   {" Linhas=\"5abc\"", F::CONTAGEM},
      {" Linhas=\"05\"", F::CONTAGEM},     {" Linhas=\"2147483647\"", F::CONTAGEM},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.atributo);
    PacoteEscrito(linhas, c.atributo);
    Bootloader pacote;
    // A wrong count doesn't stop the file from loading; it is the proof afterwards that refuses
    // it. That is why this is an assertion and the fault is checked separately.
    ASSERT_TRUE(pacote.Load("escrito.zqx"));
    const P::Resultado r = P::Prova(pacote);
    EXPECT_EQ(static_cast<int>(r.falha), static_cast<int>(c.falha));
    // Here outra is the number of lines really held, whatever the attribute said. Even "05", equal
    // to 5 as a number, is refused because it isn't written the way the builder writes it.
    if (c.falha == F::CONTAGEM) EXPECT_EQ(r.outra, 5);
  }
  Bootloader vazio;
  // A package that was never loaded has neither lines nor a declared count, and the answer is the
  // missing end record, the same as for an empty list.
  EXPECT_EQ(static_cast<int>(P::Prova(vazio).falha), static_cast<int>(F::SEM_FIM));
}

TEST(ProvaPacote, PacoteCriadoDeUmaImagemEProvado) {
  // The temporary stream is destroyed at the end of this statement, which writes the file out
  // before Criar opens it.
  std::ofstream("imagem.srec") << S0 << "\n" << D1 << "\n" << D2 << "\n" << S7 << "\n";
  Bootloader pacote;
  ASSERT_TRUE(pacote.Criar("imagem.srec", 5, 2, 15));
  const P::Resultado r = P::Prova(pacote);
  EXPECT_TRUE(r.Provado()) << P::Motivo(r);
  // Getting the first line back after the proof shows that Prova leaves the position of getLine
  // alone; a caller can prove a package and then read it from the start.
  EXPECT_EQ(pacote.getLine().utf8_string(), S0) << "the read cursor was not moved";
}

TEST(ProvaPacote, RecusasNomeiamOArquivoEALinha) {
  // Filled by hand to test the wording alone: for a wrong count, texto is what the package
  // declared and outra what it holds.
  P::Resultado contagem;
  contagem.falha = F::CONTAGEM;
  contagem.texto = "132";
  contagem.outra = 131;
  EXPECT_EQ(P::RecusaPacote(contagem, "fw.zqx").utf8_string(),
            "O pacote de firmware fw.zqx diz ter \"132\" linhas (Linhas) e tem 131: uma linha foi "
            "apagada ou acrescentada.");

  // The S9 is well formed (03+00+00 = 03, complement FC), so the refusal is about its type and not
  // its checksum. Valid records after it don't change the verdict.
  const P::Resultado reinicia = P::Linhas(Linhas({S0, D1, "S9030000FC", D2, S7}), P::Fim::S7);
  EXPECT_EQ(P::RecusaPacote(reinicia, "fw.zqx").utf8_string(),
            "O pacote de firmware fw.zqx não pode ser gravado: a linha 3 é um registro S8 ou S9, "
            "que reinicia o dispositivo onde está; o registro final da gravação é o S7.\n"
            "S9030000FC");
  // The same result worded for an image: no file name, and the sentence opens with the line
  // number. The refused line follows on its own row in both forms.
  EXPECT_EQ(P::RecusaImagem(reinicia).utf8_string(),
            "Linha 3 da imagem é um registro S8 ou S9, que reinicia o dispositivo onde está; o "
            "registro final da gravação é o S7.\nS9030000FC");

  // The bytes 05+00+00+AA+BB add up to 16A hex; the complement of 6A is 95, so the 96 written here
  // is wrong by one.
  const P::Resultado checksum = P::Linhas(Linhas({S0, "S1050000AABB96", S7}), P::Fim::S7);
  EXPECT_EQ(P::RecusaImagem(checksum).utf8_string(),
            "Linha 2 da imagem não é um S-record: a soma de verificação não confere.\n"
            "S1050000AABB96");
  EXPECT_EQ(P::RecusaPacote(checksum, "fw.zqx").utf8_string(),
            "O pacote de firmware fw.zqx não pode ser gravado: a linha 2 não é um S-record: a soma "
            "de verificação não confere.\nS1050000AABB96");

  // Without a culprit line the message has neither a number nor a quoted record after it.
  const P::Resultado semDados = P::Linhas(Linhas({S0, S7}), P::Fim::S7);
  EXPECT_EQ(P::RecusaImagem(semDados).utf8_string(),
            "A imagem não tem nenhum byte de dados: a gravação só apagaria a memória do "
            "dispositivo.");
  EXPECT_EQ(P::RecusaPacote(P::Linhas({}, P::Fim::S7), "fw.zqx").utf8_string(),
            "O pacote de firmware fw.zqx não tem a linha final (S7).");
  EXPECT_EQ(P::RecusaImagem(P::Linhas({}, P::Fim::S7)).utf8_string(),
            "A imagem não tem o registro final S7.");
}

}  // namespace
