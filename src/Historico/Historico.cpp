#include "Historico.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

#include <algorithm>

#include "CaixaSaida.h"
#include "ConexaoSQLite.h"
#include "DataUtc.h"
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

// rfind with start 0 can match only at the beginning, so this is a prefix test; a path that has
// the same text further in still names a file.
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
  // The reason is dropped on purpose: `local` stays null, and Registra opens again and reports.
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
  danificado = conexao->Danificado();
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

bool Historico::Grava(AcaoHistorico& acao, std::string* erro) {
  if (!local && !AbreArquivo(erro)) return false;
  TransacaoBanco transacao(*local);
  const bool gravou = transacao.Comecou() &&
                      TabelaAcoes::ProximaSequencia(*local, acao.estacao, &acao.sequencia) &&
                      TabelaAcoes::Insere(*local, acao) &&
                      (!envio || CaixaSaida::Guarda(*local, acao.id)) && transacao.Confirma();
  if (!gravou) {
    *erro = local->Erro();
    danificado = local->Danificado();
  }
  return gravou;
}

bool Historico::Registra(AcaoHistorico& acao) {
  if (acao.id.empty()) acao.id = IdentificadorAcao::Novo();
  if (acao.estacao.empty()) acao.estacao = estacao;
  if (acao.programa.empty()) acao.programa = programa;
  TrataEnvio();
  std::string erro;
  danificado = false;
  if (!Grava(acao, &erro)) {
    // A damaged file is set aside, whole, and the action goes to a new one.
    if (!danificado || !PoeDeLado(erro) || !Grava(acao, &erro)) return Falha(erro);
  }
  if (envio) envio->Acorda();
  return true;
}

std::string Historico::NomeDeLado(const std::string& arquivo,
                                  std::chrono::system_clock::time_point agora) {
  std::string carimbo = DataUtc::Iso(agora).substr(0, 19);
  carimbo.erase(std::remove(carimbo.begin(), carimbo.end(), '-'), carimbo.end());
  carimbo.erase(std::remove(carimbo.begin(), carimbo.end(), ':'), carimbo.end());
  const size_t barra = arquivo.find_last_of("/\\");
  const size_t ponto = arquivo.rfind('.');
  const bool temExtensao = ponto != std::string::npos && (barra == std::string::npos || ponto > barra);
  const std::string base = temExtensao ? arquivo.substr(0, ponto) : arquivo;
  return base + ".danificado-" + carimbo + "Z" + (temExtensao ? arquivo.substr(ponto) : "");
}

bool Historico::PoeDeLado(const std::string& motivo) {
  // Every connection to the damaged file closes before it moves.
  if (envio) envio->Encerra();
  TrataEnvio();
  envio.reset();
  local.reset();
  const std::string lado = NomeDeLado(destino.arquivo, std::chrono::system_clock::now());
  wxLogNull silencio;
  if (!wxRenameFile(Wx(destino.arquivo), Wx(lado), false)) return false;
  // The journal's files go with it: the WAL may hold its last actions.
  for (const char* sufixo : {"-wal", "-shm"}) {
    if (wxFileExists(Wx(destino.arquivo + sufixo)))
      wxRenameFile(Wx(destino.arquivo + sufixo), Wx(lado + sufixo), false);
  }
  RegistraLinha("[Historico::Registra]O histórico ", Wx(destino.arquivo), " está danificado (",
                Wx(motivo), "): guardado como ", Wx(lado), "; as ações novas vão para um ",
                Wx(destino.arquivo), " novo");
  Avisa("o histórico " + destino.arquivo + " está danificado (" + motivo + "): ele foi guardado como " +
        lado + " (zqx historico --historico " + lado +
        " lista o que se lê dele) e as ações novas vão para um " + destino.arquivo + " novo");
  return true;
}

// The thread is stopped first, so that the events of its last pass are collected too.
void Historico::Encerra() {
  if (envio) envio->Encerra();
  TrataEnvio();
}

// The swap empties `aviso` but leaves `avisado` set, so later problems reach only the log.
std::string Historico::TomaAviso() {
  TrataEnvio();
  std::string tomado;
  tomado.swap(aviso);
  return tomado;
}

// Returns false in every case, so Registra can log, warn and fail in one statement.
bool Historico::Falha(const std::string& motivo) {
  RegistraLinha("[Historico::Registra]Falha ao gravar o histórico ", Wx(destino.arquivo), ": ",
                Wx(motivo));
  Avisa("o histórico " + destino.arquivo + " não pôde ser gravado (" + motivo +
        "): a ação foi feita, mas não ficou registrada");
  return false;
}

namespace {

// The failures after which the actions stay kept: the log's words, the
// warning's, and what they wait for.
const struct {
  EnvioServidor::Evento::Tipo tipo;
  const char* registro;
  const char* aviso;
  const char* ate;
} MANTIDAS[] = {
    {EnvioServidor::Evento::SEM_RESPOSTA, "O servidor do histórico não respondeu",
     "o servidor do histórico não respondeu", "ele responder"},
    {EnvioServidor::Evento::CONEXAO, "A conexão com o servidor do histórico falhou",
     "a conexão com o servidor do histórico falhou", "ela voltar"},
    {EnvioServidor::Evento::SERVIDOR, "O servidor do histórico recusou o envio",
     "o servidor do histórico recusou o envio", "ele as aceitar"},
};

}  // namespace

void Historico::TrataEnvio() {
  if (!envio) return;
  for (const EnvioServidor::Evento& evento : envio->TomaEventos()) {
    const wxString texto = Wx(evento.texto);
    for (const auto& m : MANTIDAS) {
      if (m.tipo != evento.tipo) continue;
      RegistraLinha("[Historico::Envio]", Wx(m.registro), ": ", texto, "; as ações ficam em ",
                    Wx(destino.arquivo));
      Avisa(std::string(m.aviso) + " (" + evento.texto + "): as ações ficam em " +
            destino.arquivo + " e seguem quando " + m.ate);
    }
    switch (evento.tipo) {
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
      case EnvioServidor::Evento::ESQUEMA_ANTIGO:
        RegistraLinha("[Historico::Envio]O esquema do servidor do histórico não pôde ser "
                      "atualizado e fica como está (as ações seguem): ",
                      texto);
        break;
      default: break;
    }
  }
}

void Historico::Avisa(const std::string& texto) {
  if (avisado) return;
  aviso = texto;
  avisado = true;
}
