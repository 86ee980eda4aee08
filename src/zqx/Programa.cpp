#include "Programa.h"

#include <string>

#include "CodigoSaida.h"
#include "ComandoAjuste.h"
#include "ComandoFlash.h"
#include "ComandoFila.h"
#include "EnderecoServidor.h"
#include "EsquemaHistorico.h"
#include "ComandoHistorico.h"
#include "ComandoPacote.h"
#include "ComandoPerfil.h"
#include "ComandoPortas.h"
#include "ComandoProducao.h"
#include "ComandoScript.h"
#include "ComandoStatus.h"
#include "ExecucaoRegistrada.h"
#include "Interrupcao.h"
#include "LinhaComandoZqx.h"
#include "Versao.h"
#include "Log.h"
#include "RegistroStatus.h"

namespace {

// The log of a command that talks to the device: the file the window also
// writes, opened for the run and pointed to by LogMaster, as in the window.
class LogDaExecucao {
 public:
  LogDaExecucao(const Pedido& pedido, int argc, const char* const* argv)
      : log(pedido.log.c_str(), nullptr) {
    LogMaster = &log;
    // A calendar-stamped line starts each run, with what was asked.
    log << '\n' << "[zqx " ZQX_VERSAO "]";
    // A server's address may carry a password: never into the log.
    for (int i = 1; i < argc; ++i) log << ' ' << EnderecoServidor::SemSenha(argv[i]).c_str();
  }
  ~LogDaExecucao() { LogMaster = nullptr; }

  // Why the log file could not be opened (Log::FalhaArquivo); empty when open.
  const wxString& Falha() const { return log.FalhaArquivo(); }

  LogDaExecucao(const LogDaExecucao&) = delete;
  LogDaExecucao& operator=(const LogDaExecucao&) = delete;

 private:
  Log log;
};

// Hands the command the streams and the action held by `execucao`, not those of the caller. A
// command without a case here ends as a usage error.
int ComandoDoDispositivo(const Pedido& pedido, ExecucaoRegistrada& execucao, bool terminal) {
  std::ostream& saida = execucao.Saida();
  std::ostream& erro = execucao.Erro();
  AcaoHistorico& acao = execucao.Acao();
  switch (pedido.comando) {
    case Pedido::FLASH: return ComandoFlash::Executa(pedido, saida, erro, terminal, acao);
    case Pedido::STATUS: return ComandoStatus::Executa(pedido, saida, erro, acao);
    case Pedido::SET: return ComandoAjuste::Executa(pedido, saida, erro, acao);
    case Pedido::RUN: return ComandoScript::Executa(pedido, saida, erro, acao);
    case Pedido::PERFIL_SALVAR: return ComandoPerfil::Salva(pedido, saida, erro, acao);
    case Pedido::PERFIL_APLICAR: return ComandoPerfil::Aplica(pedido, saida, erro, acao);
    default: break;
  }
  return SAIDA_USO;
}

}  // namespace

int Programa::Executa(int argc, const char* const* argv, std::ostream& saida, std::ostream& erro,
                      bool terminal) {
  Pedido pedido;
  std::string problema;
  if (!LinhaComandoZqx::Le(argc, argv, &pedido, &problema)) {
    erro << "zqx: " << problema << "\n"
         << LinhaComandoZqx::Uso(pedido.comando) << "\n"
         << "Use \"zqx --help\" ou \"zqx COMANDO --help\" para ver a ajuda.\n";
    return SAIDA_USO;
  }
  if (pedido.versao) {
    saida << "zqx " ZQX_VERSAO "\n";
    return SAIDA_OK;
  }
  if (pedido.ajuda) {
    saida << LinhaComandoZqx::Ajuda(pedido.comando);
    return SAIDA_OK;
  }
  switch (pedido.comando) {
    case Pedido::PORTAS: return ComandoPortas::Executa(pedido.json, saida);
    case Pedido::PACOTE_INFO: return ComandoPacote::Info(pedido, saida, erro);
    case Pedido::PACOTE_ASSINAR: return ComandoPacote::Assina(pedido, saida, erro);
    case Pedido::PACOTE_VERIFICAR: return ComandoPacote::Verifica(pedido, saida, erro);
    case Pedido::HISTORICO: return ComandoHistorico::Executa(pedido, saida, erro);
    case Pedido::PRODUCAO_NUMEROS: return ComandoProducao::Numeros(pedido, saida, erro);
    // A recipe is signed as a package is: the same file beside it.
    case Pedido::PRODUCAO_ASSINAR: return ComandoPacote::Assina(pedido, saida, erro);
    case Pedido::PRODUCAO_VERIFICAR: return ComandoProducao::Verifica(pedido, saida, erro);
    case Pedido::HISTORICO_FILA: return ComandoFila::Executa(pedido, saida, erro);
    case Pedido::HISTORICO_ESQUEMA:
      saida << EsquemaHistorico::ScriptDba(EsquemaHistorico::PAPEL_ESTACAO);
      return SAIDA_OK;
    case Pedido::PACOTE_CRIAR: {
      ExecucaoRegistrada execucao(pedido, saida, erro);
      return execucao.Conclui(
          ComandoPacote::Criar(pedido, execucao.Saida(), execucao.Erro(), execucao.Acao()));
    }
    default: break;
  }
  Interrupcao::Instala();
  // The log first: the history writes its problems there, up to its end.
  LogDaExecucao log(pedido, argc, argv);
  // The command goes on without its file; the technician is told which and why.
  if (!log.Falha().empty()) erro << "zqx: " << log.Falha().utf8_string() << "\n";
  // A production run writes one history row per unit, not one for the run.
  if (pedido.comando == Pedido::PRODUCAO) return ComandoProducao::Executa(pedido, saida, erro);
  ExecucaoRegistrada execucao(pedido, saida, erro);
  // Said once here; the reading of each record only logs it the first time.
  const wxString tabela = RegistroStatus::AvisoTabela();
  if (!tabela.empty()) erro << "zqx: aviso: " << tabela.utf8_string() << "\n";
  return execucao.Conclui(ComandoDoDispositivo(pedido, execucao, terminal));
}
