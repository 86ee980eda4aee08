#include "PainelMonitor.h"

#include <vector>

#include <wx/filename.h>

#include "AtualizacaoFirmware.h"
#include "AvisosJanela.h"
#include "ConsultaHistorico.h"
#include "Log.h"
#include "PedidoAjuste.h"
#include "PerfilAjustes.h"

namespace {

using C = ControladorEnlace;
using S = SequenciaAtualizacao;
using Tom = VistaMonitor::Tom;

const wchar_t* const TITULO_BOOTLOADER = L"Bootloader";
const wchar_t* const TITULO_PERFIL = L"Perfil de ajustes";

wxString Utf8(const std::string& texto) { return wxString::FromUTF8(texto.c_str()); }

// A sentence of the core ("o perfil ...") as a box starts it.
wxString Frase(wxString texto) {
  if (!texto.empty()) texto[0] = wxToupper(texto[0]);
  return texto;
}

}  // namespace

PainelMonitor::PainelMonitor(VistaMonitor& v, std::unique_ptr<Historico> h)
    : vista(v), historico(std::move(h)), acoes(*historico), enlace(new ControladorEnlace) {}

PainelMonitor::~PainelMonitor() {
  enlace.reset();
  // What ended and was not written yet (the window closed in the same pass).
  acoes.Grava();
}

// ---------------------------------------------------------------- the link

void PainelMonitor::AlternaConexao(const wxString& escolhida, const PortaSerial& listada) {
  if (!enlace->Conectado()) {
    Conecta(escolhida, listada);
  } else if (PerguntaInterrupcao(false)) {
    Desconecta();
  }
}

void PainelMonitor::Conecta(const wxString& escolhida, const PortaSerial& listada) {
  vista.LimpaDispositivo();
  Aplica(enlace->Conecta(escolhida, listada));
  if (!enlace->Conectado()) return;
  porta = escolhida;
  acoes.Conexao(porta);
  vista.MostraConectado(true);
  Aplica(enlace->Consulta());
}

void PainelMonitor::Desconecta() {
  perfilEmCurso.reset();
  Aplica(enlace->Desconecta());
  // Nothing on screen may pass for a live device.
  vista.LimpaDispositivo();
  vista.MostraConectado(false);
}

bool PainelMonitor::PedeFechamento(bool podeRecusar) {
  if (podeRecusar && enlace->AtualizandoFirmware()) {
    PerguntaInterrupcao(true);
    return false;
  }
  return true;
}

bool PainelMonitor::PerguntaInterrupcao(bool fechar) {
  const wxString pergunta = enlace->PerguntaAntesDeFechar();
  if (pergunta.empty()) return !enlace->AtualizandoFirmware();
  if (!vista.Pergunta(pergunta, TITULO_BOOTLOADER)) return false;
  fechaJanela = fechar;
  Aplica(enlace->Interrompe());
  return false;
}

void PainelMonitor::FechaEnlace() {
  if (fechaJanela) {
    vista.Fecha();
  } else {
    Desconecta();
  }
}

// ---------------------------------------------------------------- the timers

void PainelMonitor::Passo() { Aplica(enlace->Passo()); }

void PainelMonitor::Sonda() { Aplica(enlace->Sonda()); }

void PainelMonitor::Segundo() {
  if (enlace->Conectado()) {
    Aplica(enlace->Vigia());
  } else {
    vista.LePortas();
  }
}

void PainelMonitor::DispositivosMudaram() {
  if (!enlace->Conectado()) vista.LePortas();
}

void PainelMonitor::Aplica(C::Efeito efeito) {
  acoes.Observa(*enlace, efeito);
  if (acoes.Pendente()) vista.Depois([this] { GravaHistorico(); });
  if (!efeito.status.empty()) vista.MostraStatus(efeito.status);
  if (efeito.registro) vista.MostraRegistro(*efeito.registro);
  if (efeito.medicoes) vista.MostraMedicoes(*efeito.medicoes);
  if (efeito.limpaMedicoes) vista.LimpaMedicoes();
  if (efeito.mudaAviso) vista.MostraAviso(efeito.aviso);
  AplicaBotoes(efeito.botoes);
  if (efeito.gauge >= 0) vista.MostraGauge(efeito.gauge);
  if (efeito.fimAtualizacao && *efeito.fimAtualizacao != S::ACAO_CONCLUIDA) {
    // Nothing on screen may look like a transfer under way; the warning line
    // tells why it stopped (its first paragraph: the box has the rest).
    vista.MostraGauge(0);
    vista.MostraAviso(efeito.mensagem.BeforeFirst('\n'));
  }
  if (!efeito.confirma.empty()) {
    vista.Informa(efeito.confirma, TITULO_BOOTLOADER, Tom::SIMPLES);
    Aplica(enlace->Confirma());
  }
  AplicaMensagem(efeito);
  if (efeito.aparelho == C::APARELHO_A_SONDAR) Aplica(enlace->SondaAparelho());
  if (!efeito.porta.empty()) {
    porta = efeito.porta;
    vista.EscolhePorta(efeito.porta);
  }
  if (efeito.fechaEnlace) FechaEnlace();
  if (perfilEmCurso && efeito.terminou) {
    perfilEmCurso->Resposta(efeito.passou && efeito.registro ? &*efeito.registro : nullptr);
    EnviaPerfil();
  }
}

void PainelMonitor::AplicaBotoes(C::Botoes botoes) {
  switch (botoes) {
    case C::BOTOES_HABILITADOS:
      vista.HabilitaBotoes(true);
      // A threshold box shows what a device answered, or nothing to edit.
      if (enlace->UltimoRegistro() != nullptr) vista.HabilitaLimiares();
      break;
    case C::BOTOES_DESABILITADOS: vista.HabilitaBotoes(false); break;
    case C::BOTOES_MANTIDOS: break;
  }
}

void PainelMonitor::AplicaMensagem(const C::Efeito& efeito) {
  if (efeito.aparelho == C::APARELHO_A_SONDAR) {
    falhaRetida = efeito.mensagem;
    return;
  }
  wxString mensagem = efeito.mensagem;
  // The device's answer, or whatever ended its question (the port lost, a
  // group that replaced it): the failure is told now, unless the answer
  // brought the update's own verdict (ControladorEnlace::ConfirmacaoPendente).
  if (!falhaRetida.empty() && (efeito.terminou || !enlace->Ocupado())) {
    if (mensagem.empty()) mensagem = falhaRetida;
    falhaRetida.clear();
  }
  S::Entrada entrada = S::ENTRADA_CABECALHO;
  const wxString oferta = Oferta(efeito, &entrada);
  if (!oferta.empty() && !mensagem.empty()) {
    // The package loaded stays for the update offered.
    if (vista.Pergunta(mensagem + "\n\n" + oferta, TITULO_BOOTLOADER)) ComecaAtualizacao(entrada);
  } else if (!mensagem.empty()) {
    vista.Informa(mensagem, TITULO_BOOTLOADER, Tom::SIMPLES);
  }
}

wxString PainelMonitor::Oferta(const C::Efeito& efeito, S::Entrada* entrada) {
  switch (efeito.aparelho) {
    case C::APARELHO_NO_FIRMWARE:
      *entrada = S::ENTRADA_HABILITA;
      return AvisosJanela::OfertaHabilitacao(efeito.registro->Versao());
    case C::APARELHO_NO_BOOTLOADER:
      *entrada = S::ENTRADA_CABECALHO;
      return AvisosJanela::OfertaNoBootloader();
    case C::APARELHO_NENHUM:
      *entrada = S::ENTRADA_CABECALHO;
      return efeito.oferta;
    case C::APARELHO_A_SONDAR:
    case C::APARELHO_INACESSIVEL: break;
  }
  return wxEmptyString;
}

void PainelMonitor::GravaHistorico() {
  const std::string aviso = acoes.Grava();
  if (!aviso.empty()) vista.MostraAviso(Utf8(aviso));
}

// ---------------------------------------------------------------- settings

bool PainelMonitor::RecusaDuranteOPerfil(AcoesAjuste::Acao acao) {
  if (!perfilEmCurso) return false;
  const wxString recusa = AvisosJanela::AjusteDuranteOPerfil(AcoesAjuste::Da(acao).rotulo);
  RegistraLinha("[MonitorFrm::EnviaAjuste]", recusa);
  vista.MostraAviso(recusa);
  return true;
}

void PainelMonitor::Ajusta(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& lido) {
  if (RecusaDuranteOPerfil(acao)) return;
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(acao);
  if (linha.tipo != AcoesAjuste::LIMIAR) {
    Envia(acao, lido);
    return;
  }
  // The value is what was typed, read as zqx reads it, or nothing is sent.
  const std::string digitado = lido.texto.utf8_string();
  int volts = 0;
  const PedidoAjuste::FalhaLimiar falha = PedidoAjuste::LeLimiar(linha, digitado, &volts);
  if (falha == PedidoAjuste::FalhaLimiar::NENHUMA) {
    Envia(acao, volts);
    return;
  }
  const wxString recusa = PedidoAjuste::RecusaLimiar(linha, digitado, falha);
  RegistraLinha("[MonitorFrm::EnviaAjuste]", recusa);
  Recusa(linha, recusa);
}

C::ResultadoEnvio PainelMonitor::Envia(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor) {
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(acao);
  C::Envio envio = enlace->EnviaAjuste(acao, valor);
  switch (envio.resultado) {
    case C::ENVIO_EM_ATUALIZACAO:
      // The serial box, and after "ATUALIZAR FIRMWARE" every setting button,
      // stay enabled during an update.
      RegistraLinha(wxString::FromUTF8(
          "[MonitorFrm::EnviaAjuste]Atualização de firmware em andamento: nada enviado"));
      break;
    case C::ENVIO_SEM_CONEXAO:
      // Only the serial box (always enabled) gets here in normal use.
      RegistraLinha("[MonitorFrm::EnviaAjuste]Sem conexão: nada enviado");
      break;
    case C::ENVIO_FEITO:
      acoes.Ajuste(porta, acao, valor);
      Aplica(std::move(envio.efeito));
      break;
    case C::ENVIO_FORA_DA_FAIXA:
      // Logged by the controller.
      Recusa(linha, envio.recusa);
      break;
    case C::ENVIO_OCUPADO:
      // Logged by the controller; the entry stays where it was typed.
      vista.MostraAviso(envio.recusa);
      break;
    case C::ENVIO_SEM_QUADRO: break;
  }
  return envio.resultado;
}

void PainelMonitor::Recusa(const AcoesAjuste::Linha& linha, const wxString& recusa) {
  vista.Informa(recusa, AcoesAjuste::Titulo(linha), Tom::AVISO);
  // The boxes go back to what the device holds.
  if (const RegistroStatus* registro = enlace->UltimoRegistro()) vista.MostraRegistro(*registro);
}

// A refusal is told in a box that repeats the entry and the rule; during a
// firmware update it is only logged, not to stop the transfer's window.
void PainelMonitor::NumeroSerie(const wxString& entrada) {
  if (RecusaDuranteOPerfil(AcoesAjuste::NUMERO_SERIE)) return;
  const wxString titulo = wxString::FromUTF8("Número de série");
  switch (Envia(AcoesAjuste::NUMERO_SERIE, entrada)) {
    case C::ENVIO_FEITO: vista.EsvaziaNumeroSerie(); break;
    case C::ENVIO_SEM_QUADRO:
      // Counted in bytes, as the frame counts them: a non-ASCII character is two.
      RegistraLinha("[MonitorFrm::WxEdit4Enter1]Numero de serie invalido: ",
                    static_cast<int>(entrada.ToUTF8().length()));
      vista.Informa(AvisosJanela::NumeroSerieRecusado(entrada), titulo, Tom::AVISO);
      break;
    case C::ENVIO_SEM_CONEXAO:
      vista.Informa(AvisosJanela::NumeroSerieSemConexao(), titulo, Tom::AVISO);
      break;
    case C::ENVIO_FORA_DA_FAIXA:
    case C::ENVIO_OCUPADO:
    case C::ENVIO_EM_ATUALIZACAO: break;
  }
}

// ---------------------------------------------------------------- firmware

void PainelMonitor::Grava() {
  const wxString recusa = enlace->RecusaGravacao();
  if (!recusa.empty()) {
    RegistraLinha("[MonitorFrm::MenuGravarClick]", recusa);
    vista.Informa(recusa, TITULO_BOOTLOADER, Tom::SIMPLES);
    return;
  }
  Atualiza(S::ENTRADA_HABILITA);
}

void PainelMonitor::Atualiza(S::Entrada entrada) {
  // A second update would replace the running line group and leave the device
  // half-flashed.
  if (enlace->AtualizandoFirmware()) {
    RegistraLinha(wxString::FromUTF8(
        "[MonitorFrm::IniciaAtualizacao]Atualização de firmware em andamento: nada enviado"));
    return;
  }
  if (!CarregaPacote(entrada)) return;
  ComecaAtualizacao(entrada);
}

bool PainelMonitor::CarregaPacote(S::Entrada entrada) {
  S::AnunciaCarga();
  const wxString caminho = vista.EscolheArquivo(VistaMonitor::Arquivo::PACOTE);
  if (caminho.empty()) return false;
  wxString recusa;
  if (enlace->CarregaPacote(caminho, &recusa) != AtualizacaoFirmware::PACOTE_OK) {
    acoes.AtualizacaoRecusada(porta, caminho, entrada == S::ENTRADA_CABECALHO, recusa);
    vista.Depois([this] { GravaHistorico(); });
    vista.Informa(recusa, TITULO_BOOTLOADER, Tom::SIMPLES);
    return false;
  }
  caminhoPacote = caminho;
  vista.FaixaGauge(enlace->FaixaGauge());
  return true;
}

void PainelMonitor::ComecaAtualizacao(S::Entrada entrada) {
  C::Efeito inicio = enlace->IniciaAtualizacao(entrada);
  if (enlace->AtualizandoFirmware()) {
    // The screen shows the update only: no reading from before it, no
    // warning of the link's.
    vista.LimpaMedicoes();
    vista.MostraAviso(wxEmptyString);
  }
  acoes.Atualizacao(porta, caminhoPacote, enlace->Pacote(), entrada == S::ENTRADA_CABECALHO,
                    enlace->AssinaturaPacote()->ChaveConfirmada());
  Aplica(std::move(inicio));
}

// ---------------------------------------------------------------- menus

void PainelMonitor::MostraHistorico() {
  const wxString titulo = wxString::FromUTF8("Histórico");
  // Disconnected, no device is connected, whatever was read last.
  const std::string serie = enlace->Conectado() ? acoes.Serie() : std::string();
  if (serie.empty()) {
    vista.Informa(wxString::FromUTF8("Conecte o Nobreak: o histórico é o do aparelho conectado, "
                                     "pelo seu número de série."),
                  titulo, Tom::SIMPLES);
    return;
  }
  FiltroHistorico filtro;
  filtro.serie = serie;
  filtro.maisNovasPrimeiro = true;
  filtro.limite = LIMITE_HISTORICO;
  std::vector<AcaoHistorico> lidas;
  std::string aviso, erro;
  if (ConsultaHistorico::Lista(historico->Onde(), filtro, &lidas, &aviso, &erro) !=
      ConsultaHistorico::CONSULTA_OK) {
    RegistraLinha("[MonitorFrm::MenuHistoricoClick]", Utf8(erro));
    vista.Informa(Utf8("Não foi possível ler o histórico: " + erro), titulo, Tom::ERRO);
    return;
  }
  vista.MostraHistorico(Utf8(serie), lidas, Utf8(aviso));
}

const RegistroStatus* PainelMonitor::RegistroParaPerfil() {
  if (perfilEmCurso) {
    RegistraLinha("[MonitorFrm::RegistroParaPerfil]Perfil em aplicação: nada feito");
    return nullptr;
  }
  const RegistroStatus* registro = enlace->Conectado() ? enlace->UltimoRegistro() : nullptr;
  if (registro == nullptr) {
    vista.Informa(wxString::FromUTF8("Conecte o Nobreak: o perfil é o dos ajustes do aparelho "
                                     "conectado."),
                  TITULO_PERFIL, Tom::SIMPLES);
  }
  return registro;
}

void PainelMonitor::SalvaPerfil() {
  const RegistroStatus* registro = RegistroParaPerfil();
  if (registro == nullptr) return;
  // Taken now: the timers tick inside the dialog, and the record may change.
  const PerfilAjustes perfil = PerfilAjustes::DoRegistro(*registro);
  const wxString escolhido = vista.EscolheArquivo(VistaMonitor::Arquivo::PERFIL_SALVAR);
  if (escolhido.empty()) return;
  wxFileName arquivo(escolhido);
  if (!arquivo.HasExt()) arquivo.SetExt(wxFileName(PerfilAjustes::FILTRO).GetExt());
  wxString falha;
  if (!perfil.Salva(arquivo.GetFullPath(), &falha)) {
    RegistraLinha("[MonitorFrm::MenuSalvarClick]", falha);
    vista.Informa(falha, TITULO_PERFIL, Tom::ERRO);
    return;
  }
  RegistraLinha("[MonitorFrm::MenuSalvarClick]Perfil salvo em ", arquivo.GetFullPath());
}

void PainelMonitor::CarregaPerfil() {
  if (RegistroParaPerfil() == nullptr) return;
  const wxString caminho = vista.EscolheArquivo(VistaMonitor::Arquivo::PERFIL_LER);
  if (caminho.empty()) return;
  PerfilAjustes perfil;
  wxString recusa;
  if (!PerfilAjustes::Le(caminho, &perfil, &recusa)) {
    RegistraLinha("[MonitorFrm::MenuCarregarClick]", recusa);
    vista.Informa(Frase(recusa) + wxString::FromUTF8("; nada foi enviado."), TITULO_PERFIL,
                  Tom::AVISO);
    return;
  }
  // The record as it is after the dialog; the link may have closed meanwhile.
  const RegistroStatus* registro = RegistroParaPerfil();
  if (registro == nullptr) return;
  auto aplicacao = std::make_unique<AplicacaoPerfil>(perfil, *registro);
  if (aplicacao->NadaAMudar()) {
    vista.Informa(wxString::FromUTF8("O aparelho conectado já tem os ajustes do perfil ") +
                      caminho + ".",
                  TITULO_PERFIL, Tom::SIMPLES);
    return;
  }
  if (!vista.Pergunta(aplicacao->Confirmacao(caminho), TITULO_PERFIL)) return;
  perfilEmCurso = std::move(aplicacao);
  EnviaPerfil();
}

void PainelMonitor::EnviaPerfil() {
  while (const AplicacaoPerfil::Mudanca* m = perfilEmCurso->Proxima()) {
    if (Envia(m->ajuste.Acao(), m->ajuste.Valor()) == C::ENVIO_FEITO) return;
    perfilEmCurso->Resposta(nullptr);
  }
  // Done before the box: the timers tick inside it.
  const std::unique_ptr<AplicacaoPerfil> feito = std::move(perfilEmCurso);
  vista.Informa(feito->Resumo(), TITULO_PERFIL, feito->AlgumaRecusa() ? Tom::AVISO : Tom::INFORMACAO);
}
