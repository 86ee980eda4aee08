#include "AcoesJanela.h"

#include <utility>

#include "CodigoSaida.h"
#include "ConteudoAcao.h"
#include "Historico.h"
#include "RelatorioStatus.h"

namespace {

using S = SequenciaAtualizacao;

std::string Utf8(const wxString& texto) { return texto.utf8_string(); }

// The value of a setting as the technician gave it, as zqx's argument would
// name it; empty for a setting without one.
std::string TextoValor(const AcoesAjuste::Linha& linha, const AcoesAjuste::Valor& valor) {
  switch (linha.tipo) {
    case AcoesAjuste::LIMIAR: return std::to_string(valor.numero);
    case AcoesAjuste::NENHUM: return std::string();
    default: return Utf8(valor.texto);
  }
}

}  // namespace

AcoesJanela::AcoesJanela(Historico& h) : historico(h) {}

void AcoesJanela::Conexao(const wxString& porta) {
  dispositivo = AcaoHistorico::Identidade();
  AcaoHistorico acao(AcaoHistorico::STATUS, Utf8(porta));
  acao.pedido = ConteudoAcao::PedidoStatus(false);
  Inicia(std::move(acao), ESPERA_REGISTRO);
}

void AcoesJanela::Ajuste(const wxString& porta, AcoesAjuste::Acao qual,
                         const AcoesAjuste::Valor& valor) {
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(qual);
  AcaoHistorico acao(AcaoHistorico::SET, Utf8(porta));
  acao.Antes(dispositivo);
  acao.pedido = ConteudoAcao::PedidoAjuste(linha.nome, TextoValor(linha, valor));
  Inicia(std::move(acao), ESPERA_REGISTRO);
}

void AcoesJanela::Atualizacao(const wxString& porta, const wxString& caminho,
                              const Bootloader* pacote, bool semHabilitar,
                              const std::string& chave) {
  AcaoHistorico acao(AcaoHistorico::FLASH, Utf8(porta));
  acao.Antes(dispositivo);
  acao.pedido = ConteudoAcao::PedidoAtualizacao(Utf8(caminho), pacote, semHabilitar, chave);
  Inicia(std::move(acao), ESPERA_ATUALIZACAO);
}

void AcoesJanela::AtualizacaoRecusada(const wxString& porta, const wxString& caminho,
                                      bool semHabilitar, const wxString& motivo) {
  Atualizacao(porta, caminho, nullptr, semHabilitar, std::string());
  Termina(SAIDA_ARQUIVO, Utf8(motivo));
}

void AcoesJanela::Inicia(AcaoHistorico acao, Espera qual) {
  if (emCurso) Termina(SAIDA_INTERROMPIDO, "substituída por outra ação");
  emCurso = std::move(acao);
  espera = qual;
}

void AcoesJanela::Observa(const ControladorEnlace& enlace, const ControladorEnlace::Efeito& efeito) {
  if (efeito.registro) dispositivo = AcaoHistorico::Identidade::De(*efeito.registro);
  switch (espera) {
    case ESPERA_NADA: return;
    case ESPERA_REGISTRO:
      if (efeito.terminou) {
        TerminaRegistro(efeito);
        return;
      }
      break;
    case ESPERA_ATUALIZACAO:
      if (!enlace.AtualizandoFirmware()) {
        TerminaAtualizacao(enlace, efeito);
        return;
      }
      // A device already in its bootloader is known only by its header.
      if (emCurso->antes.Vazia() && enlace.Modelo() != 0) {
        emCurso->antes.modelo = enlace.Modelo();
        emCurso->antes.hardware = enlace.VersaoHardware();
      }
      break;
  }
  if (!enlace.Conectado()) Termina(SAIDA_INTERROMPIDO, "desconectado antes do fim");
}

void AcoesJanela::TerminaRegistro(const ControladorEnlace::Efeito& efeito) {
  if (!efeito.passou || !efeito.registro) {
    // The warning the window shows for it, when there is one.
    Termina(SAIDA_DISPOSITIVO, efeito.aviso.empty() ? "o dispositivo não respondeu"
                                                    : Utf8(efeito.aviso));
    return;
  }
  if (emCurso->comando == AcaoHistorico::STATUS) {
    emCurso->Antes(dispositivo);
    emCurso->confirmado =
        RelatorioStatus(*efeito.registro, efeito.registro->TextoModelo()).Objeto();
  } else {
    emCurso->Depois(dispositivo);
    // The record holds something else than was asked: the warning line's
    // sentence says what the device kept.
    if (!efeito.aviso.empty()) {
      Termina(SAIDA_DISPOSITIVO, Utf8(efeito.aviso));
      return;
    }
  }
  Termina(SAIDA_OK, std::string());
}

void AcoesJanela::TerminaAtualizacao(const ControladorEnlace& enlace,
                                     const ControladorEnlace::Efeito& efeito) {
  const int linhas = enlace.Atualizacao().LinhasConfirmadas();
  if (efeito.fimAtualizacao == S::ACAO_CONCLUIDA && efeito.registro) {
    emCurso->Depois(dispositivo);
    emCurso->confirmado = ConteudoAcao::AtualizacaoConfirmada(linhas, &*efeito.registro);
    Termina(SAIDA_OK, std::string());
    return;
  }
  emCurso->confirmado = ConteudoAcao::AtualizacaoConfirmada(linhas, nullptr);
  const bool interrompida = efeito.fimAtualizacao == S::ACAO_INTERROMPIDA || !enlace.Conectado();
  Termina(interrompida ? SAIDA_INTERROMPIDO : SAIDA_DISPOSITIVO,
          efeito.mensagem.empty() ? "atualização abandonada" : Utf8(efeito.mensagem));
}

void AcoesJanela::Termina(int codigo, const std::string& mensagem) {
  emCurso->Conclui(codigo, mensagem);
  prontas.push_back(std::move(*emCurso));
  emCurso.reset();
  espera = ESPERA_NADA;
}

std::string AcoesJanela::Grava() {
  for (AcaoHistorico& acao : prontas) historico.Registra(acao);
  prontas.clear();
  return historico.TomaAviso();
}

std::string AcoesJanela::Serie() const { return dispositivo.serie.value_or(std::string()); }
