/*
 * Implements the four package commands: building a package from an image, summarising one, signing
 * a file and checking a signature. The methods share no state; each takes its input path from the
 * first argument, which must be present. Results go to saida and reasons to erro, and each failure
 * ends in SAIDA_ARQUIVO. Only building also fills an AcaoHistorico for the history.
 */
#include "ComandoPacote.h"

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "AcaoHistorico.h"
#include "AssinadorArquivo.h"
#include "ChavesConfiaveis.h"
#include "Bootloader.h"
#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "ImagemFirmware.h"
#include "LinhaComandoZqx.h"
#include "ProvaPacote.h"
#include "ResumoPacote.h"
#include "SenhaTerminal.h"
#include "VerificacaoAssinatura.h"

namespace {

wxString Caminho(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

}  // namespace

int ComandoPacote::Criar(const Pedido& pedido, std::ostream& saida, std::ostream& erro,
                         AcaoHistorico& acao) {
  const std::string& imagem = pedido.argumentos[0];
  // Filled before anything can fail, so a refused image still leaves what was asked in acao, while
  // confirmado is set only once the package is written.
  acao.pedido = ConteudoAcao::PedidoPacote(imagem, pedido.modelo, pedido.hardware,
                                           pedido.firmware, pedido.saida);
  Bootloader pacote;
  // problema carries the reason for a refusal, conversao the note printed after success. The
  // address is clamped before the unsigned cast: -1 becomes 0 instead of 4294967295.
  wxString problema, conversao;
  // The window's builder does the same (BootLoaderDlg): read, convert, prove.
  if (!ImagemFirmware::Empacota(Caminho(pedido.argumentos[0]),
                                static_cast<uint32_t>(std::max<int64_t>(pedido.endereco, 0)),
                                pedido.modelo, pedido.hardware, pedido.firmware, &pacote,
                                &problema, nullptr, &conversao)) {
    // The refusal names the image.
    erro << "zqx: " << problema.utf8_string() << "\n";
    return SAIDA_ARQUIVO;
  }
  // One summary feeds both the history and the printed text, so the two describe the same package.
  const ResumoPacote resumo(pacote);
  if (!pacote.Save(Caminho(pedido.saida))) {
    erro << "zqx: não foi possível escrever " << pedido.saida << "\n";
    return SAIDA_ARQUIVO;
  }
  acao.confirmado = ConteudoAcao::PacoteConfirmado(resumo.Linhas());
  saida << "PACOTE: " << pedido.saida << "\n";
  if (!conversao.empty()) saida << "CONVERSÃO: " << conversao.utf8_string() << "\n";
  saida << resumo.Texto();
  return SAIDA_OK;
}

int ComandoPacote::Info(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const std::string& caminho = pedido.argumentos[0];
  Bootloader pacote;
  if (!pacote.Load(Caminho(caminho))) {
    erro << "zqx: " << caminho << " não pôde ser lido como pacote de firmware\n";
    return SAIDA_ARQUIVO;
  }
  const ResumoPacote resumo(pacote);
  saida << "PACOTE: " << caminho << "\n" << resumo.Texto();
  // The summary is already on saida here, so an unproven package is still described before its
  // refusal sets the exit code.
  if (resumo.Prova().Provado()) return SAIDA_OK;
  // The refusal zqx flash and the window would give, before sending anything.
  erro << "zqx: " << ProvaPacote::RecusaPacote(resumo.Prova(), Caminho(caminho)).utf8_string()
       << "\n";
  return SAIDA_ARQUIVO;
}

int ComandoPacote::Assina(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const wxString pacote = Caminho(pedido.argumentos[0]);
  // Tests the flag rather than the text, so a comment given on the command line is used even when
  // empty.
  const std::string comentario = pedido.comentarioDado
                                     ? pedido.comentario
                                     : AssinadorArquivo::ComentarioPadrao(pacote, std::time(nullptr));
  // Starts as OK because the callback may not run at all, as with a key that has no password; a
  // failure then gets no remark about the terminal.
  SenhaTerminal::Resultado pergunta = SenhaTerminal::Resultado::OK;
  auto pedeSenha = [&](std::string* senha) {
    pergunta = SenhaTerminal::Pede("Senha da chave secreta " + pedido.chave + ": ", senha);
    return pergunta == SenhaTerminal::Resultado::OK;
  };
  std::string id;
  wxString mensagem;
  if (AssinadorArquivo::Assina(pacote, Caminho(pedido.chave), comentario, pedeSenha, &id,
                               &mensagem) != AssinadorArquivo::Resultado::OK) {
    // The newline waits until after the possible terminal remark, keeping both on one line.
    erro << "zqx: " << mensagem.utf8_string();
    if (pergunta == SenhaTerminal::Resultado::SEM_TERMINAL) {
      erro << " (sem terminal para pedir a senha: a senha nunca vai na linha de comando)";
    }
    erro << "\n";
    return SAIDA_ARQUIVO;
  }
  saida << mensagem.utf8_string() << "\n";
  return SAIDA_OK;
}

int ComandoPacote::Verifica(const Pedido& pedido, std::ostream& saida, std::ostream& erro) {
  const VerificacaoAssinatura verificacao =
      VerificacaoAssinatura::Verifica(Caminho(pedido.argumentos[0]), ChavesConfiaveis::DaEstacao());
  // Every verdict other than ASSINADO takes this branch.
  if (verificacao.Qual() != VerificacaoAssinatura::Resultado::ASSINADO) {
    erro << "zqx: " << verificacao.Mensagem().utf8_string() << "\n";
    return SAIDA_ARQUIVO;
  }
  saida << "CHAVE: " << verificacao.Chave() << "\n"
        << "COMENTARIO: " << verificacao.Comentario() << "\n"
        << verificacao.Mensagem().utf8_string() << "\n";
  return SAIDA_OK;
}
