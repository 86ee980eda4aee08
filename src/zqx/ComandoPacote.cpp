#include "ComandoPacote.h"

#include "Bootloader.h"
#include "CodigoSaida.h"
#include "LinhaComandoZqx.h"
#include "ResumoPacote.h"

namespace {

wxString Caminho(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

}  // namespace

int ComandoPacote::Criar(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const std::string& imagem = pedido.argumentos[0];
  Bootloader pacote;
  wxString problema;
  if (!pacote.Criar(Caminho(imagem), pedido.modelo, pedido.hardware, pedido.firmware, &problema)) {
    erro << "zqx: " << problema.utf8_str() << "\n";
    return SAIDA_ARQUIVO;
  }
  const ResumoPacote resumo(pacote);
  if (resumo.LinhaFim() == 0) {
    erro << "zqx: a imagem " << imagem
         << " não tem a linha final (S7): o pacote não poderia ser gravado; nada foi escrito\n";
    return SAIDA_ARQUIVO;
  }
  if (!pacote.Save(Caminho(pedido.saida))) {
    erro << "zqx: não foi possível escrever " << pedido.saida << "\n";
    return SAIDA_ARQUIVO;
  }
  saida << "PACOTE: " << pedido.saida << "\n" << resumo.Texto();
  return SAIDA_OK;
}

int ComandoPacote::Info(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const std::string& caminho = pedido.argumentos[0];
  Bootloader pacote;
  if (!pacote.Load(Caminho(caminho))) {
    erro << "zqx: " << caminho << " não pôde ser lido como pacote de firmware\n";
    return SAIDA_ARQUIVO;
  }
  saida << "PACOTE: " << caminho << "\n" << ResumoPacote(pacote).Texto();
  return SAIDA_OK;
}
