// The main window's words for a port that did not open (each motive the port
// can give, the port named with what the machine says of it), for a refused
// serial number and a network port typed that is none, and the wrapping of a message to the width of its label, long
// port names included, and a port name too long for the label's lines
// shortened in the middle.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "AvisosJanela.h"

namespace {

// Expected texts are UTF-8 literals, so results are compared as UTF-8 bytes. That keeps accents
// and the "…" sign independent of the locale the tests run in.
std::string U(const wxString& s) { return s.utf8_string(); }

TEST(AvisosJanela, FalhaDeAberturaParaCadaMotivo) {
  const struct {
    const char* porta;
    Serial::MotivoFalha motivo;
    const char* descricao;
    const char* texto;
  } casos[] = {
      {"/dev/ttyUSB0", Serial::MOTIVO_INEXISTENTE, "",
       "Não foi possível abrir a porta /dev/ttyUSB0: ela não existe neste computador."},
      {"/dev/ttyUSB0", Serial::MOTIVO_EM_USO, "",
       "Não foi possível abrir a porta /dev/ttyUSB0: está em uso por outro programa."},
      {"/dev/ttyUSB0", Serial::MOTIVO_PERMISSAO, "FTDI FT232R USB UART, driver ftdi_sio",
       "Não foi possível abrir a porta /dev/ttyUSB0 (FTDI FT232R USB UART, driver ftdi_sio): "
       "sem permissão de acesso."},
      {"/dev/null", Serial::MOTIVO_CONFIGURACAO, "",
       "Não foi possível abrir a porta /dev/null: ela não aceitou a configuração de porta serial."},
      {"COM3", Serial::MOTIVO_OUTRO, "", "Não foi possível abrir a porta COM3."},
      {"COM9", Serial::MOTIVO_EM_USO, "Standard Serial over Bluetooth link (COM9)",
       "Não foi possível abrir a porta COM9 (Standard Serial over Bluetooth link (COM9)): "
       "está em uso por outro programa."},
      {"", Serial::MOTIVO_INEXISTENTE, "", "Nenhuma porta selecionada: escolha a porta do dispositivo."},
      {"tcp://10.0.0.7", Serial::MOTIVO_ENDERECO, "",
       "Não foi possível abrir a porta tcp://10.0.0.7: falta a porta TCP depois do servidor "
       "(HOST:PORTA); escreva rfc2217://HOST:PORTA ou tcp://HOST:PORTA."},
      {"rfc2217://bancada-3:2001", Serial::MOTIVO_HOST_DESCONHECIDO, "",
       "Não foi possível abrir a porta rfc2217://bancada-3:2001: o nome do servidor não foi "
       "encontrado na rede."},
      {"rfc2217://10.0.0.7:2001", Serial::MOTIVO_RECUSADA, "",
       "Não foi possível abrir a porta rfc2217://10.0.0.7:2001: o servidor recusou a conexão ou "
       "não pôde ser alcançado."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::FalhaAbertura(wxString::FromUTF8(c.porta), c.motivo,
                                            wxString::FromUTF8(c.descricao))),
              c.texto)
        << c.porta << " motive " << c.motivo;
  }
  // The holder named where the system shows it.
  EXPECT_EQ(U(AvisosJanela::FalhaAbertura("/dev/ttyUSB0", Serial::MOTIVO_EM_USO, "",
                                          "python3 (PID 9071)")),
            "Não foi possível abrir a porta /dev/ttyUSB0: está em uso por python3 (PID 9071).");
  EXPECT_EQ(U(AvisosJanela::FalhaAbertura("/dev/ttyUSB0", Serial::MOTIVO_PERMISSAO, "",
                                          "python3 (PID 9071)")),
            "Não foi possível abrir a porta /dev/ttyUSB0: sem permissão de acesso.")
      << "a holder is named only for a port in use";
  EXPECT_EQ(U(AvisosJanela::SemResposta("COM5", "USB Serial Port (COM5)")),
            "O dispositivo não respondeu na porta COM5 (USB Serial Port (COM5)). "
            "Nova tentativa a cada 5 s.");
  EXPECT_EQ(U(AvisosJanela::SemResposta("/dev/pts/3", "")),
            "O dispositivo não respondeu na porta /dev/pts/3. Nova tentativa a cada 5 s.");
}

// A port lost: one that simply went, and a network server that refused the
// connection or the line, said as a failed open says it.
// A network port typed for the port choice and refused says what is wrong
// with it, first found first, in the words a refused connection uses.
TEST(AvisosJanela, PortaRedeRecusadaDizOQueFalta) {
  const std::string forma = "escreva rfc2217://HOST:PORTA ou tcp://HOST:PORTA.";
  const struct {
    const char* entrada;
    std::string texto;
  } casos[] = {
      {"", "Nenhum endereço foi escrito: " + forma},
      {"10.0.0.7:2001",
       "A porta 10.0.0.7:2001 não foi acrescentada: o nome não começa com rfc2217:// nem com "
       "tcp://; " + forma},
      {"rfc2217://:2001",
       "A porta rfc2217://:2001 não foi acrescentada: falta o nome ou o endereço do servidor; " +
           forma},
      {"rfc2217://fd00::7:2001",
       "A porta rfc2217://fd00::7:2001 não foi acrescentada: o nome do servidor tem um caractere "
       "que nenhum nome de rede tem (só letras, algarismos, '-', '.' e '_'; um endereço IPv6 vai "
       "entre colchetes: [fd00::7]); " + forma},
      {"tcp://bancada3",
       "A porta tcp://bancada3 não foi acrescentada: falta a porta TCP depois do servidor "
       "(HOST:PORTA); " + forma},
      {"tcp://bancada3:70000",
       "A porta tcp://bancada3:70000 não foi acrescentada: a porta TCP deve ser um número de 1 a "
       "65535; " + forma},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::PortaRedeRecusada(wxString::FromUTF8(c.entrada))), c.texto)
        << c.entrada;
  }
}

TEST(AvisosJanela, PortaPerdidaDizPorque) {
  EXPECT_EQ(U(AvisosJanela::PortaPerdida("rfc2217://10.0.0.7:2001", Serial::MOTIVO_NENHUM)),
            "A porta rfc2217://10.0.0.7:2001 foi desconectada.");
  EXPECT_EQ(U(AvisosJanela::PortaPerdida("rfc2217://10.0.0.7:2001", Serial::MOTIVO_RECUSADA)),
            U(AvisosJanela::FalhaAbertura("rfc2217://10.0.0.7:2001", Serial::MOTIVO_RECUSADA)));
  EXPECT_EQ(U(AvisosJanela::PortaPerdida("rfc2217://10.0.0.7:2001", Serial::MOTIVO_CONFIGURACAO)),
            "Não foi possível abrir a porta rfc2217://10.0.0.7:2001: ela não aceitou a "
            "configuração de porta serial.");
}

TEST(AvisosJanela, QuebraNasPalavrasEDentroDasLongasDemais) {
  // One unit of width per character.
  const auto mede = [](const wxString& s) { return static_cast<int>(s.size()); };
  // A line may fill the width exactly: "cabe inteiro" measures 12 and stays whole at 12. A word
  // longer than the width starts on a line of its own instead of filling up the previous one. At
  // width 10 "porta" stands alone, then the path is cut into pieces of 10, 10 and 6 characters,
  // and "aberta" moves down because "b-FTDI aberta" would measure 13.
  const struct {
    const char* texto;
    int largura;
    const char* quebrado;
  } casos[] = {
      {"", 10, ""},
      {"cabe inteiro", 12, "cabe inteiro"},
      {"quebra na palavra", 12, "quebra na\npalavra"},
      {"porta /dev/serial/by-id/usb-FTDI aberta", 10, "porta\n/dev/seria\nl/by-id/us\nb-FTDI\naberta"},
      {"abc", 1, "a\nb\nc"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::QuebraLinhas(wxString::FromUTF8(c.texto), c.largura, mede)),
              c.quebrado)
        << '"' << c.texto << "\" in " << c.largura;
  }
}

TEST(AvisosJanela, EncurtaNoMeioGuardaAsPontas) {
  // The limit counts the "…" as one character, and an odd character left over goes to the front.
  // With 11, ten characters are kept, five at each end; with 6, five are kept as "/de" and "B0".
  // Below 2 the limit gives way, so even 0 yields the first letter and the sign.
  const struct {
    const char* palavra;
    size_t total;
    const char* encurtada;
  } casos[] = {
      {"/dev/ttyUSB0", 12, "/dev/ttyUSB0"},
      {"/dev/ttyUSB0", 20, "/dev/ttyUSB0"},
      {"/dev/ttyUSB0", 11, "/dev/…yUSB0"},
      {"/dev/ttyUSB0", 6, "/de…B0"},
      {"abcdef", 2, "a…"},
      {"abcdef", 0, "a…"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::EncurtaNoMeio(wxString::FromUTF8(c.palavra), c.total)), c.encurtada)
        << c.palavra << " in " << c.total;
  }
}

TEST(AvisosJanela, AjustaEncurtaAPalavraMaisLongaSoQuandoPrecisa) {
  const auto mede = [](const wxString& s) { return static_cast<int>(s.size()); };
  // Long enough that neither row using it can fit unshortened: 60 characters need six lines of 10,
  // or more than one of 40.
  const std::string nome(60, 'n');
  const struct {
    const char* caso;
    std::string texto;
    int largura, linhas;
    std::string ajustado;
    bool encurtado;
  } casos[] = {
      {"cabe", "porta /dev/ttyS0 fechou.", 10, 3, "porta\n/dev/ttyS0\nfechou.", false},
      {"no_limite", "a " + std::string(20, 'x') + " b", 10, 4,
       "a\n" + std::string(10, 'x') + "\n" + std::string(10, 'x') + "\nb", false},
      // 23 characters of the name leave room for "sumiu." on the fourth line.
      {"encurta_o_nome", "porta /x/" + nome + "/p0: sumiu.", 10, 4,
       "porta\n/x/nnnnnnn\nn…nnnnnnn/\np0: sumiu.", true},
      {"linha_unica", "abrir " + nome, 40, 1,
       "abrir " + std::string(17, 'n') + "…" + std::string(16, 'n'), true},
  };
  for (const auto& c : casos) {
    // Starts as the opposite of the expected value, so a row passes only if Ajusta writes the flag
    // in both outcomes, not just when it shortens.
    bool encurtado = !c.encurtado;
    const std::string ajustado =
        U(AvisosJanela::Ajusta(wxString::FromUTF8(c.texto), c.largura, c.linhas, mede, &encurtado));
    EXPECT_EQ(ajustado, c.ajustado) << c.caso;
    EXPECT_EQ(encurtado, c.encurtado) << c.caso;
    // Checks the limit apart from the expected text: one newline fewer than the lines. Counting
    // bytes is enough, since a newline byte never occurs inside a multi-byte UTF-8 character.
    EXPECT_LE(static_cast<int>(std::count(ajustado.begin(), ajustado.end(), '\n')) + 1,
              std::max(c.linhas, 1))
        << c.caso;
  }
}

}  // namespace

namespace {

// Two by-id links of one two-port adapter differ only in the middle: the port
// choice must not show them alike, however narrow it is.
TEST(AvisosJanela, AjustaDistintosGuardaODiferente) {
  const auto mede = [](const wxString& s) { return static_cast<int>(s.size()); };
  const std::string base = "/dev/serial/by-id/usb-FTDI_Dual_RS232-";
  const std::string longo = "/x/" + std::string(30, 'a') + "1" + std::string(30, 'b');
  const std::string outro = "/x/" + std::string(30, 'a') + "2" + std::string(30, 'b');
  const struct {
    const char* caso;
    std::vector<std::string> nomes;
    int largura;
    std::vector<std::string> mostrados;
  } casos[] = {
      {"the middle cut keeps them apart: unchanged",
       {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS10"}, 10,
       {"/dev/…USB0", "/dev/…USB1", "/dev/…yS10"}},
      {"differ in the middle: the end from the difference on",
       {base + "if00-port0", base + "if01-port0", "/dev/ttyUSB0"}, 10,
       {"/d…0-port0", "/d…1-port0", "/dev/…USB0"}},
      {"wide enough: whole", {base + "if00-port0", base + "if01-port0"}, 60,
       {base + "if00-port0", base + "if01-port0"}},
      {"the difference too far from both ends for the room: whole", {longo, outro}, 10,
       {longo, outro}},
      {"the same name twice stays the same", {base + "if00-port0", base + "if00-port0"}, 10,
       {"/dev/…ort0", "/dev/…ort0"}},
  };
  for (const auto& c : casos) {
    wxArrayString nomes;
    for (const std::string& n : c.nomes) nomes.push_back(wxString::FromUTF8(n));
    const wxArrayString mostrados = AvisosJanela::AjustaDistintos(nomes, c.largura, mede);
    ASSERT_EQ(mostrados.size(), c.mostrados.size()) << c.caso;
    for (size_t i = 0; i < mostrados.size(); ++i) {
      EXPECT_EQ(U(mostrados[i]), c.mostrados[i]) << c.caso << ", name " << i;
    }
  }
}

TEST(AvisosJanela, EncurtaMostrandoGuardaOPontoAVista) {
  const struct {
    const char* palavra;
    size_t total, ponto;
    const char* encurtada;
  } casos[] = {
      // In view of the middle cut already: as EncurtaNoMeio.
      {"/dev/ttyUSB0", 6, 1, "/de…B0"},
      {"/dev/ttyUSB0", 6, 11, "/de…B0"},
      // Cut out: the end from it on.
      {"abcdefghijkl", 6, 8, "a…ijkl"},
      // Its end too long for the room: the start up to it.
      {"abcdefghijkl", 6, 3, "abcd…l"},
      {"abc", 6, 1, "abc"},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::EncurtaMostrando(wxString::FromUTF8(c.palavra), c.total, c.ponto)),
              c.encurtada)
        << c.palavra << " in " << c.total << " showing " << c.ponto;
  }
}

}  // namespace
