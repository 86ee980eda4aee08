// Settings profiles without a device: which settings a profile carries, the
// file written from a status record and read back, every way a file is
// refused before anything is sent, the changes against another device's
// record, and each answer judged as it comes back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "AcoesAjuste.h"
#include "AplicacaoPerfil.h"
#include "PerfilAjustes.h"
#include "file_util.h"
#include "registro_status.h"

namespace {

using A = AcoesAjuste;
using Ap = AplicacaoPerfil;
using zqxtest::Registro;

std::string Utf8(const wxString& s) { return s.utf8_string(); }

// Software mode on, OEM off, REDE 2.
const RegistroStatus kOrigem = Registro(0x06, {95, 130, 180, 240}, "SN00000000004242");
// OEM on, software mode off, REDE 1; two thresholds alike.
const RegistroStatus kDestino = Registro(0x01, {95, 135, 190, 240}, "SN00000000009999");

// Keeps the order in which the profile holds its settings, so comparing the result with a list
// checks the order as well as the names.
std::vector<std::string> Nomes(const PerfilAjustes& perfil) {
  std::vector<std::string> nomes;
  for (const PedidoAjuste& a : perfil.Ajustes()) nomes.push_back(a.Nome());
  return nomes;
}

// Walks the whole settings table and keeps the rows NoPerfil accepts. The comparison minds order,
// so a row newly accepted, dropped or moved in the table fails here; the tests below that count
// seven settings rest on the same list.
TEST(PerfilAjustes, SoOsAjustesDoAparelhoQueORegistroConfirma) {
  std::vector<A::Acao> noPerfil;
  for (const A::Linha& l : A::Todas()) {
    if (PerfilAjustes::NoPerfil(l)) noPerfil.push_back(l.acao);
  }
  EXPECT_EQ(noPerfil, (std::vector<A::Acao>{A::MODO_SOFTWARE, A::MODO_OEM, A::REDE_PREFERENCIAL,
                                            A::SUBTENSAO_120, A::SOBRETENSAO_120,
                                            A::SUBTENSAO_220, A::SOBRETENSAO_220}));
}

TEST(PerfilAjustes, IdaEVoltaPeloArquivo) {
  const PerfilAjustes salvo = PerfilAjustes::DoRegistro(kOrigem);
  wxString falha;
  // The path is relative, so the file lands in the test's working folder; LeArquivo and Le then
  // open it by the same name.
  ASSERT_TRUE(salvo.Salva("origem.zqxperfil", &falha)) << Utf8(falha);
  const std::string xml = zqxtest::LeArquivo("origem.zqxperfil");
  EXPECT_NE(xml.find("<zqxperfil versao=\"1\">"), std::string::npos) << xml;
  // The file carries the word or number a setting is asked with ("ativar", "2"), not the text
  // shown for a device's state ("REDE 2").
  EXPECT_NE(xml.find("<ajuste nome=\"modo-software\" valor=\"ativar\"/>"), std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<ajuste nome=\"rede-preferencial\" valor=\"2\"/>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<ajuste nome=\"sobretensao-220\" valor=\"240\"/>"), std::string::npos) << xml;
  // Only the last digits of kOrigem's serial are searched for, so the number would be found under
  // whatever element or attribute it was written. No threshold of kOrigem contains them.
  EXPECT_EQ(xml.find("4242"), std::string::npos) << "never the serial number";

  PerfilAjustes lido;
  wxString recusa;
  ASSERT_TRUE(PerfilAjustes::Le("origem.zqxperfil", &lido, &recusa)) << Utf8(recusa);
  EXPECT_EQ(Nomes(lido), Nomes(salvo));
  // Without this count the loop below could pass on two empty profiles, whose names also compare
  // equal.
  ASSERT_EQ(lido.Ajustes().size(), 7u);
  for (size_t i = 0; i < lido.Ajustes().size(); ++i) {
    EXPECT_EQ(lido.Ajustes()[i].Argumento(), salvo.Ajustes()[i].Argumento()) << i;
  }
  // Read back, it asks the device it came from for nothing.
  EXPECT_TRUE(Ap(lido, kOrigem).NadaAMudar());
  // The counterpart of the check above: kDestino differs from the profile in five settings, so a
  // NadaAMudar that answered true for whatever it was given would fail here.
  EXPECT_FALSE(Ap(lido, kDestino).NadaAMudar());
}

TEST(PerfilAjustes, AjusteQueFaltaNaoEAplicadoEAOrdemEADaTabela) {
  // The temporary stream is closed at the end of this statement, so the text is on disk before Le
  // opens it. The settings stand in the reverse of the table's order, and one value is in
  // capitals, which Le also takes.
  std::ofstream("parcial.zqxperfil") << "<zqxperfil versao=\"1\">\n"
                                        " <ajuste nome=\"sobretensao-120\" valor=\"140\"/>\n"
                                        " <ajuste nome=\"modo-oem\" valor=\"DESATIVAR\"/>\n"
                                        "</zqxperfil>\n";
  PerfilAjustes perfil;
  wxString recusa;
  ASSERT_TRUE(PerfilAjustes::Le("parcial.zqxperfil", &perfil, &recusa)) << Utf8(recusa);
  // Exactly two names: the five settings absent from the file get no default value, and modo-oem
  // comes first although it was written second.
  EXPECT_EQ(Nomes(perfil), (std::vector<std::string>{"modo-oem", "sobretensao-120"}));
}

TEST(PerfilAjustes, ArquivoRecusadoInteiro) {
  const std::string raiz = "<zqxperfil versao=\"1\">\n";
  const struct {
    const char* caso;
    std::string conteudo;
    std::string recusa;    // after "o perfil ARQUIVO"
  } casos[] = {
      {"broken XML", raiz + "<ajuste nome=\"modo-oem\" valor=\"ativar\">\n",
       " não pôde ser lido ou não é XML (não é XML bem formado: linha 3, coluna 1: no element "
       "found)"},
      {"not XML", "modo-oem=ativar\n",
       " não pôde ser lido ou não é XML (não é XML bem formado: linha 1, coluna 9: not "
       "well-formed (invalid token))"},
      {"no setting at all", raiz + "</zqxperfil>\n", " não tem nenhum ajuste"},
      {"wrong root", "<Teste versao=\"1\"/>\n",
       " não é um perfil de ajustes (a raiz é <Teste>, não <zqxperfil>)"},
      {"no version", "<zqxperfil/>\n", " tem a versão \"\", que este programa não lê (lê a 1)"},
      {"later version", "<zqxperfil versao=\"2\"/>\n",
       " tem a versão \"2\", que este programa não lê (lê a 1)"},
      {"unknown element", raiz + "<limiar nome=\"subtensao-120\" valor=\"95\"/>\n</zqxperfil>",
       ", linha 2: elemento <limiar> desconhecido (só <ajuste>)"},
      {"unknown name", raiz + "<ajuste nome=\"subtensao-110\" valor=\"95\"/>\n</zqxperfil>",
       ", linha 2: ajuste desconhecido \"subtensao-110\""},
      {"twice", raiz + "<ajuste nome=\"modo-oem\" valor=\"ativar\"/>\n"
                       "<ajuste nome=\"modo-oem\" valor=\"desativar\"/>\n</zqxperfil>",
       ", linha 3: o ajuste modo-oem aparece mais de uma vez"},
      {"out of range", raiz + "<ajuste nome=\"subtensao-120\" valor=\"256\"/>\n</zqxperfil>",
       ", linha 2: valor inválido para subtensao-120: \"256\" (volts, um número inteiro de 0 a "
       "255)"},
      {"bad switch", raiz + "\n<ajuste nome=\"modo-software\" valor=\"talvez\"/>\n</zqxperfil>",
       ", linha 3: valor inválido para modo-software: \"talvez\" (ativar ou desativar)"},
      {"serial", raiz + "<ajuste nome=\"numero-serie\" valor=\"NS12.34.567890123456\"/>\n"
                        "</zqxperfil>",
       ", linha 2: o ajuste numero-serie não vai num perfil (número de série, calibrações e "
       "resets são de cada aparelho)"},
      {"calibration", raiz + "<ajuste nome=\"calibra-entrada-1\" valor=\"127.3\"/>\n</zqxperfil>",
       ", linha 2: o ajuste calibra-entrada-1 não vai num perfil (número de série, calibrações e "
       "resets são de cada aparelho)"},
      {"reset", raiz + "<ajuste nome=\"reset\" valor=\"\"/>\n</zqxperfil>",
       ", linha 2: o ajuste reset não vai num perfil (número de série, calibrações e resets são "
       "de cada aparelho)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    std::ofstream("caso.zqxperfil", std::ios::trunc) << c.conteudo;
    // Filled with seven settings beforehand so that a partial result would show. In the "twice"
    // case a valid modo-oem precedes the refused line; a reader that replaced the profile's
    // contents as it went would leave one setting here, not seven.
    PerfilAjustes perfil = PerfilAjustes::DoRegistro(kOrigem);
    wxString recusa;
    EXPECT_FALSE(PerfilAjustes::Le("caso.zqxperfil", &perfil, &recusa));
    // The whole message is compared, file name included, which is why every case reuses the same
    // file name.
    EXPECT_EQ(Utf8(recusa), "o perfil caso.zqxperfil" + c.recusa);
    EXPECT_EQ(perfil.Ajustes().size(), 7u) << "the profile given is left as it was";
  }
  wxString recusa;
  PerfilAjustes perfil;
  EXPECT_FALSE(PerfilAjustes::Le("nao-existe.zqxperfil", &perfil, &recusa));
  // A file that cannot be opened shares its wording with broken XML, but without the parenthesis,
  // as there is no position to report.
  EXPECT_EQ(Utf8(recusa), "o perfil nao-existe.zqxperfil não pôde ser lido ou não é XML");
}

TEST(PerfilAjustes, GravacaoQueFalhaDizQueFalhou) {
  wxString falha;
  // No test here makes the folder sem-pasta, so the file cannot be created and Salva has to return
  // false and fill in the message.
  EXPECT_FALSE(PerfilAjustes::DoRegistro(kOrigem).Salva("sem-pasta/p.zqxperfil", &falha));
  EXPECT_EQ(Utf8(falha), "Não foi possível gravar o perfil sem-pasta/p.zqxperfil.");
}

// ---------------------------------------------------------------- applying

TEST(AplicacaoPerfil, MudancasContraORegistroDoOutroAparelho) {
  // Compares the profile with the record at once, before anything is sent. Each setting of the
  // profile gets an entry, equal ones too: 95 against 95 is JA_ESTAVA, 130 against 135 is
  // PENDENTE.
  const Ap aplicacao(PerfilAjustes::DoRegistro(kOrigem), kDestino);
  const struct {
    const char* nome;
    const char* antes;
    Ap::Estado estado;
  } esperadas[] = {
      {"modo-software", "DESATIVAD0", Ap::PENDENTE}, {"modo-oem", "ATIVADO", Ap::PENDENTE},
      {"rede-preferencial", "REDE 1", Ap::PENDENTE}, {"subtensao-120", "95", Ap::JA_ESTAVA},
      {"sobretensao-120", "135", Ap::PENDENTE},      {"subtensao-220", "190", Ap::PENDENTE},
      {"sobretensao-220", "240", Ap::JA_ESTAVA},
  };
  // Fatal on a mismatch, because the loop indexes Mudancas() by the positions of the expected
  // table.
  ASSERT_EQ(aplicacao.Mudancas().size(), std::size(esperadas));
  for (size_t i = 0; i < std::size(esperadas); ++i) {
    const Ap::Mudanca& m = aplicacao.Mudancas()[i];
    SCOPED_TRACE(esperadas[i].nome);
    EXPECT_EQ(std::string(m.ajuste.Nome()), esperadas[i].nome);
    EXPECT_EQ(Utf8(m.antes), esperadas[i].antes);
    EXPECT_EQ(m.estado, esperadas[i].estado);
  }
  // Lists only the five pending changes; the thresholds already at 95 and 240 are left out.
  EXPECT_EQ(Utf8(aplicacao.Confirmacao("a.zqxperfil")),
            "O perfil a.zqxperfil muda estes ajustes do aparelho conectado (ajuste: agora → "
            "novo):\n\n"
            "MODO SOFTWARE: DESATIVAD0 → ATIVAR\n"
            "MODO OEM: ATIVADO → DESATIVAR\n"
            "REDE PREFERENCIAL: REDE 1 → REDE 2\n"
            "SOBRETENSÃO EM 120V: 135 → 130\n"
            "SUBTENSÃO EM 220V: 190 → 180\n"
            "\nAplicar, um de cada vez?");
}

// The device answers each setting with its record: the sequence gives the
// next only after it, and judges each by the record it brought; one without
// an answer stops it.
TEST(AplicacaoPerfil, CadaRespostaJulgadaPeloRegistro) {
  // Both records have the same mode bits, so the three modes are already as asked and the first
  // setting to send is SUBTENSAO_120. All four thresholds differ.
  Ap aplicacao(PerfilAjustes::DoRegistro(Registro(0x00, {90, 140, 200, 250}, "")),
               Registro(0x00, {100, 135, 190, 245}, ""));
  const struct {
    A::Acao enviada;
    std::vector<int> limiaresDaResposta;  // empty: no answer
  } passos[] = {
      {A::SUBTENSAO_120, {90, 135, 190, 245}},    // taken
      {A::SOBRETENSAO_120, {90, 135, 190, 245}},  // kept 135
      {A::SUBTENSAO_220, {}},                     // no answer
  };
  for (const auto& p : passos) {
    // Proxima does not advance by itself: it is called twice in each round and gives the same
    // change until Resposta is called.
    ASSERT_NE(aplicacao.Proxima(), nullptr);
    EXPECT_EQ(aplicacao.Proxima()->ajuste.Acao(), p.enviada);
    if (p.limiaresDaResposta.empty()) {
      aplicacao.Resposta(nullptr);
    } else {
      // An answer is a whole record, not a yes or no. In the second round 140 was asked and the
      // record still says 135, so the change counts as not accepted, yet the sequence goes on to
      // the next one.
      const RegistroStatus resposta = Registro(0x00, p.limiaresDaResposta, "");
      aplicacao.Resposta(&resposta);
    }
  }
  // SOBRETENSAO_220 is still unsent at this point, 245 against 250, so a null here means stopped,
  // not finished.
  EXPECT_EQ(aplicacao.Proxima(), nullptr) << "no answer stops the sequence";
  EXPECT_TRUE(aplicacao.AlgumaRecusa());
  std::string linhas;
  for (const Ap::Mudanca& m : aplicacao.Mudancas()) linhas += Utf8(Ap::Linha(m)) + "\n";
  // The right side of each arrow is what the device is known to hold afterwards, not what was
  // asked: the refused threshold reads 135 → 135, with the 140 in parentheses.
  EXPECT_EQ(linhas,
            "MODO SOFTWARE: DESATIVAD0 → DESATIVAD0: já estava\n"
            "MODO OEM: DESATIVADO → DESATIVADO: já estava\n"
            "REDE PREFERENCIAL: REDE 1 → REDE 1: já estava\n"
            "SUBTENSÃO EM 120V: 100 → 90: aplicado\n"
            "SOBRETENSÃO EM 120V: 135 → 135: não aceito (pedido 140)\n"
            "SUBTENSÃO EM 220V: 190 → 190: sem resposta\n"
            "SOBRETENSÃO EM 220V: 245 → 245: não enviado\n");
  // Grouped by outcome, with the settings that were already right left out. Here the right side of
  // an arrow is the value asked, so the same refusal reads 135 → 140.
  EXPECT_EQ(Utf8(aplicacao.Resumo()),
            "Aplicados:\n  SUBTENSÃO EM 120V: 90\n"
            "\nNão aceitos:\n  SOBRETENSÃO EM 120V: 135 → 140 (mantém 135)\n"
            "\nSem resposta:\n  SUBTENSÃO EM 220V: 190 → 200\n"
            "\nNão enviados:\n  SOBRETENSÃO EM 220V: 245 → 250\n");
}

TEST(AplicacaoPerfil, TudoAceitoNaoERecusa) {
  // The same record makes the profile and later serves as the answer, so the device ends up
  // exactly as asked. It differs from the starting record only in bit 0x04, the software mode.
  const RegistroStatus depois = Registro(0x04, {100, 135, 190, 245}, "");
  Ap aplicacao(PerfilAjustes::DoRegistro(depois), Registro(0x00, {100, 135, 190, 245}, ""));
  ASSERT_NE(aplicacao.Proxima(), nullptr);
  EXPECT_EQ(aplicacao.Proxima()->ajuste.Acao(), A::MODO_SOFTWARE);
  aplicacao.Resposta(&depois);
  EXPECT_EQ(aplicacao.Proxima(), nullptr);
  aplicacao.Resposta(nullptr);  // nothing pending: ignored
  // Also shows that the extra null answer was not counted against the change already applied; the
  // summary below has no group for missing answers either.
  EXPECT_FALSE(aplicacao.AlgumaRecusa());
  EXPECT_EQ(Utf8(aplicacao.Resumo()), "Aplicados:\n  MODO SOFTWARE: ATIVADO\n");
}

}  // namespace
