#include "Historico.h"

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "EnvioServidor.h"
#include "EsquemaHistorico.h"
#include "IdentificadorAcao.h"
#include "PastaUsuario.h"
#include "TabelaAcoes.h"
#include "TransacaoBanco.h"
#include "ServidorHistorico.h"
#include "Log.h"

namespace {

std::string Variavel(const char* nome) {
  wxString valor;
  return wxGetEnv(nome, &valor) ? valor.utf8_string() : std::string();
}

bool EhServidor(const std::string& texto) {
  return texto.rfind("postgresql://", 0) == 0 || texto.rfind("postgres://", 0) == 0;
}

wxString Wx(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

}  // namespace

Historico::Destino Historico::Resolve(const std::string& opcao) {
  const std::string escolhido = opcao.empty() ? Variavel(VARIAVEL) : opcao;
  if (escolhido.empty()) return {ArquivoPadrao(), std::string()};
  if (EhServidor(escolhido)) return {ArquivoPadrao(), escolhido};
  return {escolhido, std::string()};
}

std::string Historico::ArquivoPadrao() {
  return wxFileName(PastaUsuario::Caminho(), ARQUIVO).GetFullPath().utf8_string();
}

std::string Historico::Estacao() {
  const std::string variavel = Variavel(VARIAVEL_ESTACAO);
  if (!variavel.empty()) return variavel;
  const std::string maquina = wxGetHostName().utf8_string();
  return maquina.empty() ? "sem-nome" : maquina;
}

bool Historico::ComServidor() { return ServidorHistorico::Disponivel(); }

Historico::Historico(const Destino& d, const std::string& p)
    : destino(d), programa(p), estacao(Estacao()) {
  std::string erro;
  AbreArquivo(&erro);
  if (!destino.servidor.empty() && !ComServidor()) {
    RegistraLinha("[Historico::Historico]Este programa foi feito sem PostgreSQL: o histórico fica em ",
                  Wx(destino.arquivo));
    Avisa("este programa foi feito sem PostgreSQL: o histórico fica em " + destino.arquivo);
  }
}

Historico::~Historico() { Encerra(); }

bool Historico::AbreArquivo(std::string* erro) {
  {
    // The toolkit would report a failed mkdir in a dialog; the open below
    // says why instead.
    wxLogNull silencio;
    wxFileName::Mkdir(wxFileName(Wx(destino.arquivo)).GetPath(), wxS_DIR_DEFAULT,
                      wxPATH_MKDIR_FULL);
  }
  std::unique_ptr<ConexaoSQLite> conexao =
      ConexaoSQLite::Abre(destino.arquivo, ConexaoSQLite::ESCRITA, erro);
  if (!conexao) return false;
  const int esquema = EsquemaHistorico::Migra(*conexao, erro);
  if (esquema == EsquemaHistorico::ESQUEMA_MAIS_NOVO) {
    *erro = "feito por uma versão mais nova do programa, " + *erro;
  }
  if (esquema != EsquemaHistorico::ESQUEMA_OK) return false;
  const bool comServidor = !destino.servidor.empty() && ComServidor();
  if (comServidor && !CaixaSaida::Prepara(*conexao)) {
    *erro = conexao->Erro();
    return false;
  }
  local = std::move(conexao);
  if (comServidor) {
    envio = std::make_unique<EnvioServidor>(destino.arquivo, destino.servidor,
                                            ServidorHistorico::Nome(programa, estacao));
  }
  return true;
}

bool Historico::Registra(AcaoHistorico& acao) {
  if (acao.id.empty()) acao.id = IdentificadorAcao::Novo();
  if (acao.estacao.empty()) acao.estacao = estacao;
  if (acao.programa.empty()) acao.programa = programa;
  TrataEnvio();
  std::string erro;
  if (!local && !AbreArquivo(&erro)) return Falha(erro);
  {
    TransacaoBanco transacao(*local);
    const bool gravou = transacao.Comecou() &&
                        TabelaAcoes::ProximaSequencia(*local, acao.estacao, &acao.sequencia) &&
                        TabelaAcoes::Insere(*local, acao) &&
                        (!envio || CaixaSaida::Guarda(*local, acao.id)) && transacao.Confirma();
    if (!gravou) return Falha(local->Erro());
  }
  if (envio) envio->Acorda();
  return true;
}

void Historico::Encerra() {
  if (envio) envio->Encerra();
  TrataEnvio();
}

std::string Historico::TomaAviso() {
  TrataEnvio();
  std::string tomado;
  tomado.swap(aviso);
  return tomado;
}

bool Historico::Falha(const std::string& motivo) {
  RegistraLinha("[Historico::Registra]Falha ao gravar o histórico ", Wx(destino.arquivo), ": ",
                Wx(motivo));
  Avisa("o histórico " + destino.arquivo + " não pôde ser gravado (" + motivo +
        "): a ação foi feita, mas não ficou registrada");
  return false;
}

void Historico::TrataEnvio() {
  if (!envio) return;
  const std::string seguem = ": as ações ficam em " + destino.arquivo + " e seguem quando ";
  for (const EnvioServidor::Evento& evento : envio->TomaEventos()) {
    const wxString texto = Wx(evento.texto);
    switch (evento.tipo) {
      case EnvioServidor::Evento::SEM_RESPOSTA:
        RegistraLinha("[Historico::Envio]O servidor do histórico não respondeu: ", texto,
                      "; as ações ficam em ", Wx(destino.arquivo));
        Avisa("o servidor do histórico não respondeu (" + evento.texto + ")" + seguem +
              "ele responder");
        break;
      case EnvioServidor::Evento::CONEXAO:
        RegistraLinha("[Historico::Envio]A conexão com o servidor do histórico falhou: ", texto,
                      "; as ações ficam em ", Wx(destino.arquivo));
        Avisa("a conexão com o servidor do histórico falhou (" + evento.texto + ")" + seguem +
              "ela voltar");
        break;
      case EnvioServidor::Evento::SERVIDOR:
        RegistraLinha("[Historico::Envio]O servidor do histórico recusou o envio: ", texto,
                      "; as ações ficam em ", Wx(destino.arquivo));
        Avisa("o servidor do histórico recusou o envio (" + evento.texto + ")" + seguem +
              "ele as aceitar");
        break;
      case EnvioServidor::Evento::ARQUIVO:
        RegistraLinha("[Historico::Envio]As ações guardadas não puderam ser lidas: ", texto);
        Avisa("as ações guardadas para o servidor do histórico não puderam ser lidas (" +
              evento.texto + ")");
        break;
      case EnvioServidor::Evento::RECUSADA:
        RegistraLinha("[Historico::Envio]O servidor do histórico recusou a ação ", Wx(evento.id),
                      ": ", texto, "; ela fica à parte em ", Wx(destino.arquivo));
        Avisa("o servidor do histórico recusou uma ação (" + evento.texto + "): ela fica à parte em " +
              destino.arquivo + " (veja \"zqx historico fila\") e as outras seguem");
        break;
      case EnvioServidor::Evento::VOLTOU:
        RegistraLinha("[Historico::Envio]O servidor do histórico respondeu de novo: ",
                      static_cast<int>(evento.enviadas), " ações enviadas");
        break;
    }
  }
}

void Historico::Avisa(const std::string& texto) {
  if (avisado) return;
  aviso = texto;
  avisado = true;
}
