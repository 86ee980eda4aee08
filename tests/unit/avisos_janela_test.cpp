// The main window's words for a port that did not open (each motive the port
// can give), for a refused serial number, and the wrapping of a message to the
// width of its label, long port names included.
#include <gtest/gtest.h>

#include <string>

#include "AvisosJanela.h"

namespace {

std::string U(const wxString& s) { return s.utf8_string(); }

TEST(AvisosJanela, FalhaDeAberturaParaCadaMotivo) {
  const struct {
    const char* porta;
    Serial::MotivoFalha motivo;
    const char* texto;
  } casos[] = {
      {"/dev/ttyUSB0", Serial::MOTIVO_INEXISTENTE,
       "Não foi possível abrir a porta /dev/ttyUSB0: ela não existe neste computador."},
      {"/dev/ttyUSB0", Serial::MOTIVO_EM_USO,
       "Não foi possível abrir a porta /dev/ttyUSB0: está em uso por outro programa."},
      {"/dev/ttyUSB0", Serial::MOTIVO_PERMISSAO,
       "Não foi possível abrir a porta /dev/ttyUSB0: sem permissão de acesso."},
      {"/dev/null", Serial::MOTIVO_CONFIGURACAO,
       "Não foi possível abrir a porta /dev/null: ela não aceitou a configuração de porta serial."},
      {"COM3", Serial::MOTIVO_OUTRO, "Não foi possível abrir a porta COM3."},
      {"", Serial::MOTIVO_INEXISTENTE, "Nenhuma porta selecionada: escolha a porta do dispositivo."},
  };
  for (const auto& c : casos) {
    EXPECT_EQ(U(AvisosJanela::FalhaAbertura(wxString::FromUTF8(c.porta), c.motivo)), c.texto)
        << c.porta << " motive " << c.motivo;
  }
}

TEST(AvisosJanela, QuebraNasPalavrasEDentroDasLongasDemais) {
  // One unit of width per character.
  const auto mede = [](const wxString& s) { return static_cast<int>(s.size()); };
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

}  // namespace
