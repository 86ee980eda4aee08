// `zqx perfil` against the simulated device: a configuration saved from one
// device and applied to another, read back with `zqx status`; only the
// settings that differ sent; a setting the device refuses (exit 1, as text
// and as JSON); and a profile refused before anything is sent.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DispositivoSimulado.h"
#include "file_util.h"

namespace {

using nlohmann::json;
using zqxsim::TipoQuadro;
using zqxtest::Execucao;
using zqxtest::Zqx;

// Adds nothing to the base fixture, from which the tests take Inicia, Porta and sim; the name only
// groups them.
class ZqxPerfil : public zqxtest::DispositivoSimulado {};

// Software mode and REDE 2 on, thresholds other than the simulator's.
zqxsim::Configuracao Origem() {
  zqxsim::Configuracao cfg;
  // 0x06 sets bits 1 and 2; the save below prints them as software mode on and REDE 2, with OEM
  // mode off.
  cfg.dispositivo.flags = 0x06;
  // Order: under and over for 120 V, then under and over for 220 V. Each differs from the
  // simulator's 100, 135, 190 and 245, so applying the profile has to change all four.
  cfg.dispositivo.limiares = {95, 130, 180, 240};
  // Ends in 1111 so that the test can look for it in the saved file; none of the saved values
  // contains those digits.
  cfg.dispositivo.DefineSerie("SN00000000001111");
  return cfg;
}

// The fields of `zqx status --json` a profile carries.
json Configuracao(const std::string& porta) {
  const Execucao r = Zqx({"status", porta, "--json"});
  EXPECT_EQ(r.codigo, 0) << r.erro;
  // With exceptions off, malformed output gives a discarded value, which is not an object, so the
  // caller gets a null json to compare instead of a throw.
  const json j = json::parse(r.saida, nullptr, false);
  if (!j.is_object()) return json();
  return {{"modoSoftware", j["modoSoftware"]},
          {"modoOEM", j["modoOEM"]},
          {"redePreferencial", j["redePreferencial"]},
          {"limiares", j["limiares"]}};
}

TEST_F(ZqxPerfil, ConfiguracaoDeUmAparelhoParaOutro) {
  Inicia(Origem());
  const json origem = Configuracao(Porta());
  const Execucao salvo = Zqx({"perfil", "salvar", Porta(), "bancada.zqxperfil"});
  ASSERT_EQ(salvo.codigo, 0) << salvo.erro;
  EXPECT_EQ(salvo.saida,
            "MODO SOFTWARE: ATIVADO\n"
            "MODO OEM: DESATIVADO\n"
            "REDE PREFERENCIAL: REDE 2\n"
            "SUBTENSÃO EM 120V: 95\n"
            "SOBRETENSÃO EM 120V: 130\n"
            "SUBTENSÃO EM 220V: 180\n"
            "SOBRETENSÃO EM 220V: 240\n"
            "Perfil salvo em bancada.zqxperfil\n");
  EXPECT_EQ(zqxtest::LeArquivo("bancada.zqxperfil").find("1111"), std::string::npos)
      << "never the serial number";

  // Another device, with the simulator's own values.
  Inicia();
  // The two devices must differ at first, or the equality checked after applying would prove
  // nothing.
  ASSERT_NE(Configuracao(Porta()), origem);
  const Execucao aplicado = Zqx({"perfil", "aplicar", Porta(), "bancada.zqxperfil"});
  ASSERT_EQ(aplicado.codigo, 0) << aplicado.erro;
  // Every setting gets a line, in the order the save printed them. OEM mode is off on both
  // devices, so it alone is left as it was and the other six are applied.
  EXPECT_EQ(aplicado.saida,
            "MODO SOFTWARE: DESATIVAD0 → ATIVADO: aplicado\n"
            "MODO OEM: DESATIVADO → DESATIVADO: já estava\n"
            "REDE PREFERENCIAL: REDE 1 → REDE 2: aplicado\n"
            "SUBTENSÃO EM 120V: 100 → 95: aplicado\n"
            "SOBRETENSÃO EM 120V: 135 → 130: aplicado\n"
            "SUBTENSÃO EM 220V: 190 → 180: aplicado\n"
            "SOBRETENSÃO EM 220V: 245 → 240: aplicado\n");
  EXPECT_EQ(aplicado.erro, "");
  EXPECT_EQ(Configuracao(Porta()), origem);
  const zqxsim::EstadoDispositivo d = sim->Ajustes();
  // The source's number starts with SN and the simulator's own with ZQX, so three characters tell
  // whether the profile carried it over.
  EXPECT_EQ(std::string(d.serie.begin(), d.serie.end()).substr(0, 3), "ZQX")
      << "its own serial number kept";

  // Once more: the device holds it all, and only the query is sent.
  sim->LimpaQuadros();
  const Execucao denovo = Zqx({"perfil", "aplicar", Porta(), "bancada.zqxperfil"});
  EXPECT_EQ(denovo.codigo, 0) << denovo.erro;
  int jaEstava = 0;
  // Each search starts one past the last match, so the loop advances and ends at npos.
  for (size_t p = denovo.saida.find(": já estava\n"); p != std::string::npos;
       p = denovo.saida.find(": já estava\n", p + 1)) {
    ++jaEstava;
  }
  // Seven: two modes, the preferred network and four thresholds.
  EXPECT_EQ(jaEstava, 7) << denovo.saida;
  EXPECT_EQ(Conta(TipoQuadro::ZQX), 1) << "the status query alone";
}

TEST_F(ZqxPerfil, AjusteQueODispositivoRecusaSai1) {
  Inicia();
  // 50 V fits the frame's byte; the device keeps under-voltage 120 V within 80 to 115.
  std::ofstream("recusado.zqxperfil") << "<zqxperfil versao=\"1\">\n"
                                         " <ajuste nome=\"subtensao-120\" valor=\"50\"/>\n"
                                         " <ajuste nome=\"sobretensao-120\" valor=\"140\"/>\n"
                                         "</zqxperfil>\n";
  // The refused setting comes first in the file, so this also shows that a refusal does not stop
  // the settings after it.
  const Execucao r = Zqx({"perfil", "aplicar", Porta(), "recusado.zqxperfil"});
  EXPECT_EQ(r.codigo, 1);
  // Only the two settings in the profile are listed. The value after the arrow is what the device
  // holds, not what was asked: 50 was asked, 100 stayed.
  EXPECT_EQ(r.saida,
            "SUBTENSÃO EM 120V: 100 → 100: não aceito (pedido 50)\n"
            "SOBRETENSÃO EM 120V: 135 → 140: aplicado\n");
  EXPECT_EQ(r.erro, "zqx: o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100\n");

  // Runs on the same device, so the order matters: the first run left over-voltage at 140, which
  // is now found in place, while 50 is refused again and keeps the exit code at 1.
  const Execucao j = Zqx({"perfil", "aplicar", Porta(), "recusado.zqxperfil", "--json"});
  EXPECT_EQ(j.codigo, 1);
  const json objeto = json::parse(j.saida, nullptr, false);
  ASSERT_TRUE(objeto.is_object()) << j.saida;
  EXPECT_EQ(objeto["comando"], "perfil");
  EXPECT_EQ(objeto["pedido"], json({{"operacao", "aplicar"}, {"perfil", "recusado.zqxperfil"}}));
  EXPECT_EQ(objeto["confirmado"]["ajustes"],
            json::parse(R"([
              {"ajuste": "subtensao-120", "pedido": "50", "antes": "100", "depois": "100",
               "resultado": "não aceito"},
              {"ajuste": "sobretensao-120", "pedido": "140", "antes": "140", "depois": "140",
               "resultado": "já estava"}])"));
  // The same sentence as the text run's error, without the program's prefix and the newline.
  EXPECT_EQ(objeto["mensagem"], "o dispositivo não aceitou SUBTENSÃO EM 120V = 50: mantém 100");
  const auto limiares = sim->Ajustes().limiares;
  // 100 survived the refusal, 140 was applied, and the 220 V pair, absent from the profile, kept
  // its values.
  EXPECT_EQ(std::vector<int>(limiares.begin(), limiares.begin() + 4),
            (std::vector<int>{100, 140, 190, 245}));
}

// A profile that is not whole and right is refused before the port opens.
TEST_F(ZqxPerfil, PerfilRuimNaoEnviaNada) {
  Inicia();
  // The temporary stream closes at the end of the statement, so the file is complete on disk
  // before zqx reads it. The root tag takes 22 characters, so the unfinished one starts at column
  // 23, as the expected error says.
  std::ofstream("quebrado.zqxperfil") << "<zqxperfil versao=\"1\"><ajuste";
  std::ofstream("faixa.zqxperfil") << "<zqxperfil versao=\"1\">\n"
                                      " <ajuste nome=\"modo-oem\" valor=\"ativar\"/>\n"
                                      " <ajuste nome=\"sobretensao-220\" valor=\"256\"/>\n"
                                      "</zqxperfil>\n";
  std::ofstream("serie.zqxperfil")
      << "<zqxperfil versao=\"1\">\n"
         " <ajuste nome=\"numero-serie\" valor=\"ZQX0000000000002\"/>\n"
         "</zqxperfil>\n";
  const struct {
    const char* arquivo;
    const char* erro;
  } casos[] = {
      {"quebrado.zqxperfil",
       "zqx: o perfil quebrado.zqxperfil não pôde ser lido ou não é XML (não é XML bem formado: "
       "linha 1, coluna 23: unclosed token); nada foi enviado\n"},
      {"faixa.zqxperfil",
       "zqx: o perfil faixa.zqxperfil, linha 3: valor inválido para sobretensao-220: \"256\" "
       "(volts, um número inteiro de 0 a 255); nada foi enviado\n"},
      {"serie.zqxperfil",
       "zqx: o perfil serie.zqxperfil, linha 2: o ajuste numero-serie não vai num perfil "
       "(número de série, calibrações e resets são de cada aparelho); nada foi enviado\n"},
      {"nao-existe.zqxperfil",
       "zqx: o perfil nao-existe.zqxperfil não pôde ser lido ou não é XML; nada foi enviado\n"},
  };
  for (const auto& c : casos) {
    const Execucao r = Zqx({"perfil", "aplicar", Porta(), c.arquivo});
    // Exit 4 marks a file problem, as opposed to 1 for a setting the device itself refused.
    EXPECT_EQ(r.codigo, 4) << c.arquivo;
    EXPECT_EQ(r.erro, c.erro) << c.arquivo;
    EXPECT_EQ(r.saida, "") << c.arquivo;
  }
  // One check covers all four runs, since the simulator is started once and its frames are not
  // cleared between them. It stands before the save below, which it does not cover.
  EXPECT_TRUE(sim->Quadros().empty());

  // The folder does not exist, and the save fails instead of creating it.
  const Execucao semPasta = Zqx({"perfil", "salvar", Porta(), "sem-pasta/p.zqxperfil"});
  EXPECT_EQ(semPasta.codigo, 4);
  EXPECT_EQ(semPasta.erro, "zqx: Não foi possível gravar o perfil sem-pasta/p.zqxperfil.\n");
}

TEST_F(ZqxPerfil, Ajuda) {
  const struct {
    std::vector<std::string> args;
    std::string uso;
  } casos[] = {
      {{"perfil", "--help"}, "Uso: zqx perfil (salvar | aplicar) ..."},
      {{"perfil", "salvar", "--help"}, "Uso: zqx perfil salvar PORTA ARQUIVO\n"},
      {{"perfil", "aplicar", "-h"}, "Uso: zqx perfil aplicar PORTA ARQUIVO [--json]\n"},
  };
  for (const auto& c : casos) {
    const Execucao r = Zqx(c.args);
    EXPECT_EQ(r.codigo, 0) << c.args[1] << ": " << r.erro;
    // Compares only the start of the help. substr shortens to what is there, so a shorter output
    // fails the comparison instead of throwing.
    EXPECT_EQ(r.saida.substr(0, c.uso.size()), c.uso) << c.args[1];
  }
  // The general help also gives the usage of the subcommands.
  EXPECT_NE(Zqx({"perfil", "--help"}).saida.find("zqx perfil aplicar PORTA ARQUIVO"),
            std::string::npos);
  const Execucao sozinho = Zqx({"perfil"});
  EXPECT_EQ(sozinho.codigo, 2);
  // rfind from position 0 can match only at the start, so text may follow the message. Exit 2 is
  // for a wrong command line, apart from 1 and 4 above.
  EXPECT_EQ(sozinho.erro.rfind("zqx: o comando perfil precisa de salvar ou aplicar\n", 0), 0u)
      << sozinho.erro;
}

}  // namespace
