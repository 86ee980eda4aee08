#include "ControladorEnlace.h"

#include <filesystem>
#include <system_error>

#include "ArquivoXML.h"
#include "AtualizacaoFirmware.h"
#include "AvisosJanela.h"
#include "DonoPorta.h"
#include "Bootloader.h"
#include "ChavesConfiaveis.h"
#include "GruposMonitor.h"
#include "UpsMaster.h"
#include "ComandoUPS.h"
#include "GrupoComandoUPS.h"
#include "Log.h"
#include "Serial.h"

namespace {

using S = SequenciaAtualizacao;

const wchar_t* const TEXTO_COMUNICANDO = L"Comunicando...";

wxString Utf8(const char* texto) { return wxString::FromUTF8(texto); }

}  // namespace

ControladorEnlace::ControladorEnlace()
    : perdida(false),
      motivoPerda(Serial::MOTIVO_NENHUM),
      tarefa(TAREFA_NENHUMA),
      acaoPedida(AcoesAjuste::RESET),
      respondeu(false),
      modelo(0),
      hardware(0),
      fecharAoParar(false) {}

ControladorEnlace::~ControladorEnlace() {
  // The executor only queues the group: it goes first, the group after.
  master.reset();
}

std::unique_ptr<UpsMaster> ControladorEnlace::AbreExecutor(const wxString& porta,
                                                           Serial::MotivoFalha* motivo) {
  // No port selected gives an executor for an empty name, whose port fails to
  // open like any other (and logs so).
  std::unique_ptr<UpsMaster> novo(
      new UpsMaster(porta, AtualizacaoFirmware::VELOCIDADE_APLICACAO));
  if (novo->Connect() != UPSMASTER_DESCONECTADO) return novo;
  *motivo = novo->PegaSerial()->Motivo();
  return nullptr;
}

ControladorEnlace::Efeito ControladorEnlace::Conecta(const wxString& porta,
                                                    const PortaSerial& listada) {
  Efeito efeito;
  DescartaRetido("outra porta conectada");
  master.reset();
  descricaoPorta = wxString::FromUTF8(listada.descricao.c_str());
  nomesEstaveis = listada.nomesEstaveis;
  perdida = false;
  respondeu = false;
  falhaAConfirmar.reset();
  ultimoRegistro.reset();
  modelo = 0;
  hardware = 0;
  Serial::MotivoFalha motivo = Serial::MOTIVO_NENHUM;
  master = AbreExecutor(porta, &motivo);
  if (!master) {
    efeito.mudaAviso = true;
    // Asked now, while the holder still holds it: the line's refusal names it.
    const wxString dono = motivo == Serial::MOTIVO_EM_USO
                              ? wxString::FromUTF8(DonoPorta::Descreve(porta.utf8_string()))
                              : wxString();
    efeito.aviso = AvisosJanela::FalhaAbertura(porta, motivo, descricaoPorta, dono);
    efeito.status = TEXTO_PRONTO;
    // A group left unfinished by the last disconnect can never run now.
    DescartaGrupo();
    return efeito;
  }
  efeito.botoes = BOTOES_HABILITADOS;
  return efeito;
}

ControladorEnlace::Efeito ControladorEnlace::Vigia() {
  if (!master) return Efeito();
  if (perdida) return AtualizandoFirmware() ? Efeito() : Reabre();
  if (!master->PegaSerial()->Removida()) return Efeito();
  return AtualizandoFirmware() ? PerdeNaAtualizacao() : Perde();
}

bool ControladorEnlace::PortaSumiu() const {
  const Serial* serial = master->PegaSerial();
  // A reopen at another rate on a port gone fails and leaves it closed.
  return serial->Removida() || (!serial->EstaConectado() && !Serial::Existe(serial->Porta()));
}

ControladorEnlace::Efeito ControladorEnlace::PerdeNaAtualizacao() {
  const S::Etapa etapa = sequencia.EtapaAtual();
  // Logged where it stopped; nothing more can reach the device.
  const wxString onde = sequencia.Abandona();
  aguardando.reset();
  const bool fechar = fecharAoParar;
  fecharAoParar = false;
  Efeito efeito = Perde();
  efeito.terminou = true;
  efeito.fimAtualizacao = S::ACAO_FALHOU;
  efeito.etapaFinal = etapa;
  efeito.mensagem = efeito.aviso + Utf8(" A atualização de firmware parou em: ") + onde;
  if (fechar) {
    efeito.fechaEnlace = true;
    if (S::NoBootloader(etapa)) efeito.mensagem += "\n\n" + AvisosJanela::Retomada();
  }
  return efeito;
}

ControladorEnlace::Efeito ControladorEnlace::Perde() {
  Efeito efeito;
  perdida = true;
  // Nothing can ask the device now: the update stays failed.
  falhaAConfirmar.reset();
  const wxString porta = wxString::FromUTF8(master->PegaSerial()->Porta());
  efeito.terminou = grupo != nullptr;
  DescartaRetido("a porta foi desconectada");
  DescartaGrupo();
  // Closed at once: a USB adapter plugged back gets its old name only once
  // nothing holds the old node.
  master->PegaSerial()->Desconecta();
  efeito.status = TEXTO_PRONTO;
  efeito.botoes = BOTOES_DESABILITADOS;
  efeito.limpaMedicoes = true;
  efeito.mudaAviso = true;
  // A network server that refused the connection or the line says so; any
  // other port simply went.
  motivoPerda = master->PegaSerial()->Motivo();
  efeito.aviso = AvisosJanela::PortaPerdida(porta, motivoPerda);
  RegistraLinha("[ControladorEnlace::Vigia]", efeito.aviso);
  return efeito;
}

std::string ControladorEnlace::PortaDeVolta() const {
  const std::string& porta = master->PegaSerial()->Porta();
  if (Serial::Existe(porta)) return porta;
  for (const std::string& estavel : nomesEstaveis) {
    if (!Serial::Existe(estavel)) continue;
    std::error_code erro;
    const std::filesystem::path no = std::filesystem::canonical(estavel, erro);
    if (!erro) return no.string();
  }
  return std::string();
}

ControladorEnlace::Efeito ControladorEnlace::Reabre() {
  const std::string volta = PortaDeVolta();
  if (volta.empty()) return Efeito();
  const wxString porta = wxString::FromUTF8(volta.c_str());
  Serial::MotivoFalha motivo = Serial::MOTIVO_NENHUM;
  std::unique_ptr<UpsMaster> novo = AbreExecutor(porta, &motivo);
  // Back but not ready yet (still being set up, held for a moment): the next
  // tick tries again. The open logged why.
  if (!novo) return Efeito();
  const bool renomeada = volta != master->PegaSerial()->Porta();
  master = std::move(novo);
  perdida = false;
  respondeu = false;
  ultimoRegistro.reset();
  RegistraLinha("[ControladorEnlace::Vigia]",
                wxString::Format(Utf8("A porta %s voltou: conectada de novo."), porta));
  Efeito efeito = Consulta();
  efeito.mudaAviso = true;
  if (renomeada) efeito.porta = porta;
  return efeito;
}

ControladorEnlace::Efeito ControladorEnlace::Desconecta() {
  Efeito efeito;
  // An update under way cannot go on without its port; its status text must
  // not stay behind.
  if (AtualizandoFirmware()) efeito.status = TEXTO_PRONTO;
  Cancela();
  master.reset();
  perdida = false;
  efeito.botoes = BOTOES_DESABILITADOS;
  efeito.mudaAviso = true;
  return efeito;
}

bool ControladorEnlace::Ocupado() const { return grupo != nullptr; }

void ControladorEnlace::DescartaGrupo() {
  if (!grupo) return;
  // The executor does not own the groups it queues: a group still queued is
  // taken out first, or the next step would run a deleted group.
  if (master && master->Contem(grupo.get())) master->Retira(grupo.get());
  grupo.reset();
  tarefa = TAREFA_NENHUMA;
}

bool ControladorEnlace::Enfileira(std::unique_ptr<GrupoComandoUPS> novo, Tarefa qual) {
  if (!master || perdida) return false;
  DescartaGrupo();
  grupo = std::move(novo);
  tarefa = qual;
  master->Add(grupo.get());
  return true;
}

ControladorEnlace::Efeito ControladorEnlace::Submete(std::unique_ptr<GrupoComandoUPS> novo,
                                                    Tarefa qual) {
  Efeito efeito;
  if (!Enfileira(std::move(novo), qual)) return efeito;
  efeito.status = TEXTO_COMUNICANDO;
  // A setting clicked while a poll or a query runs waits for it (EnviaAjuste),
  // so their buttons stay as they are: disabling them would throw the click
  // away.
  if (qual != TAREFA_MEDICAO && qual != TAREFA_CONSULTA) efeito.botoes = BOTOES_DESABILITADOS;
  return efeito;
}

ControladorEnlace::Efeito ControladorEnlace::Consulta() {
  return Submete(std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Consulta()), TAREFA_CONSULTA);
}

ControladorEnlace::Efeito ControladorEnlace::Mede() {
  return Submete(std::unique_ptr<GrupoComandoUPS>(GruposMonitor::Medicao()), TAREFA_MEDICAO);
}

ControladorEnlace::Efeito ControladorEnlace::Executa(std::unique_ptr<GrupoComandoUPS> externo) {
  return Submete(std::move(externo), TAREFA_EXTERNA);
}

ControladorEnlace::Efeito ControladorEnlace::Sonda() {
  // One group at a time: a poll waits for the link to be idle and open, and
  // for a firmware update to end.
  if (grupo || !master || perdida || AtualizandoFirmware()) return Efeito();
  // A device that has not answered the query yet is asked again: its record
  // brings the identity and thresholds that the settings start from.
  if (!respondeu) return Consulta();
  return Mede();
}

ControladorEnlace::Envio ControladorEnlace::EnviaAjuste(AcoesAjuste::Acao acao,
                                                       const AcoesAjuste::Valor& valor) {
  if (AtualizandoFirmware()) return {ENVIO_EM_ATUALIZACAO, Efeito(), wxString()};
  const wxString recusa = AcoesAjuste::Recusa(AcoesAjuste::Da(acao), valor);
  if (!recusa.empty()) {
    RegistraLinha("[ControladorEnlace::EnviaAjuste]", recusa);
    return {ENVIO_FORA_DA_FAIXA, Efeito(), recusa};
  }
  std::unique_ptr<GrupoComandoUPS> ajuste(GruposMonitor::Ajuste(acao, valor));
  if (!ajuste) return {ENVIO_SEM_QUADRO, Efeito(), wxString()};
  if (!master || perdida) return {ENVIO_SEM_CONEXAO, Efeito(), wxString()};
  if (tarefa == TAREFA_AJUSTE || tarefa == TAREFA_EXTERNA) {
    // The group under way may have its frame on the wire: taken out now, its
    // answer would be read as this setting's, and its resends go again.
    const wxString recusa = AvisosJanela::AjusteOcupado(
        TextoAjuste(acao, valor),
        tarefa == TAREFA_AJUSTE ? TextoAjuste(acaoPedida, valorPedido) : wxString());
    RegistraLinha("[ControladorEnlace::EnviaAjuste]", recusa);
    return {ENVIO_OCUPADO, Efeito(), recusa};
  }
  AjusteRetido pedido{std::move(ajuste), acao, valor};
  if (tarefa != TAREFA_MEDICAO && tarefa != TAREFA_CONSULTA) {
    return {ENVIO_FEITO, SubmeteAjuste(std::move(pedido)), wxString()};
  }
  // The poll's frame may be on the wire already: the setting goes after its
  // answer, once, and the buttons stay enabled for the technician.
  Efeito efeito;
  if (retido) {
    efeito.mudaAviso = true;
    efeito.aviso = AvisosJanela::AjusteSubstituido(TextoAjuste(retido->acao, retido->valor),
                                                   TextoAjuste(acao, valor));
    RegistraLinha("[ControladorEnlace::EnviaAjuste]", efeito.aviso);
  }
  RegistraLinha("[ControladorEnlace::EnviaAjuste]",
                TextoAjuste(acao, valor) + Utf8(": aguarda o fim da comunicação em andamento"));
  retido = std::move(pedido);
  return {ENVIO_FEITO, std::move(efeito), wxString()};
}

ControladorEnlace::Efeito ControladorEnlace::SubmeteAjuste(AjusteRetido ajuste) {
  Efeito efeito = Submete(std::move(ajuste.grupo), TAREFA_AJUSTE);
  acaoPedida = ajuste.acao;
  valorPedido = std::move(ajuste.valor);
  return efeito;
}

void ControladorEnlace::LiberaRetido(bool sondagem, Efeito& efeito) {
  if (!retido) return;
  AjusteRetido ajuste = std::move(*retido);
  retido.reset();
  const Efeito enviado = SubmeteAjuste(std::move(ajuste));
  if (!enviado.status.empty()) efeito.status = enviado.status;
  if (enviado.botoes != BOTOES_MANTIDOS) efeito.botoes = enviado.botoes;
  if (!sondagem) return;
  efeito.terminou = false;
  efeito.passou = false;
}

void ControladorEnlace::DescartaRetido(const char* porque) {
  if (!retido) return;
  RegistraLinha("[ControladorEnlace]", TextoAjuste(retido->acao, retido->valor) +
                                           Utf8(" não foi enviado: ") + Utf8(porque));
  retido.reset();
}

void ControladorEnlace::Cancela() {
  sequencia.Abandona();
  aguardando.reset();
  fecharAoParar = false;
  falhaAConfirmar.reset();
  DescartaRetido("a comunicação foi cancelada");
  DescartaGrupo();
}

ControladorEnlace::Efeito ControladorEnlace::Passo() {
  Efeito efeito;
  if (master) master->Exec();
  if (!grupo) return efeito;
  const int estado = grupo->Estado();
  const bool terminou = estado == CMDUPS_PASSOU || estado == CMDUPS_FALHOU;
  // A group with no commands leaves the queue at its first step without ever
  // finishing: it ran nothing, which is no pass.
  const bool largado = !terminou && master && !master->Contem(grupo.get());
  if (!terminou && !largado) return efeito;
  efeito.terminou = true;
  efeito.passou = estado == CMDUPS_PASSOU;
  efeito.status = TEXTO_PRONTO;
  // A group of the update that failed because the port went (the adapter
  // pulled, the line hung up) is told as that, not as the XOFF it missed.
  if (tarefa == TAREFA_ATUALIZACAO && !efeito.passou && PortaSumiu()) {
    return PerdeNaAtualizacao();
  }
  if (tarefa == TAREFA_ATUALIZACAO) {
    AvancaAtualizacao(efeito);
  } else {
    // A caller's group that replaced the poll is still its caller's to see
    // end; only a poll's or a query's end gives way to the setting after it.
    const bool sondagem = tarefa == TAREFA_MEDICAO || tarefa == TAREFA_CONSULTA;
    if (tarefa == TAREFA_VOLTA) {
      PerguntaParadeiro(efeito);
      return efeito;
    }
    // Not answering at 2400 baud is where a device in its bootloader is.
    const bool paradeiro = tarefa == TAREFA_PARADEIRO;
    if (paradeiro) efeito.aparelho = efeito.passou ? APARELHO_NO_FIRMWARE : APARELHO_NO_BOOTLOADER;
    Conclui(efeito);
    if (paradeiro && falhaAConfirmar) ConfirmaComAtraso(efeito);
    LiberaRetido(sondagem, efeito);
  }
  return efeito;
}

ControladorEnlace::Efeito ControladorEnlace::SondaAparelho() {
  if (AtualizandoFirmware()) return Efeito();
  return Submete(std::unique_ptr<GrupoComandoUPS>(AtualizacaoFirmware::NovoGrupoVolta()),
                 TAREFA_VOLTA);
}

void ControladorEnlace::PerguntaParadeiro(Efeito& efeito) {
  tarefa = TAREFA_NENHUMA;
  if (!efeito.passou) {
    DescartaGrupo();
    efeito.aparelho = APARELHO_INACESSIVEL;
    efeito.botoes = BOTOES_HABILITADOS;
    if (falhaAConfirmar) ConfirmaComAtraso(efeito);
    return;
  }
  if (!Enfileira(std::unique_ptr<GrupoComandoUPS>(GruposMonitor::ConsultaUnica()),
                 TAREFA_PARADEIRO)) {
    return;
  }
  efeito.terminou = false;
  efeito.passou = false;
  efeito.status = TEXTO_COMUNICANDO;
}

void ControladorEnlace::Conclui(Efeito& efeito) {
  const Tarefa feita = tarefa;
  tarefa = TAREFA_NENHUMA;
  efeito.grupo = std::move(grupo);
  efeito.botoes = BOTOES_HABILITADOS;
  if (efeito.passou) {
    if (feita == TAREFA_CONSULTA || feita == TAREFA_AJUSTE || feita == TAREFA_PARADEIRO) {
      LeRegistro(*efeito.grupo, efeito);
    }
    if (feita == TAREFA_AJUSTE) ConfereAjuste(efeito);
    if (feita == TAREFA_MEDICAO) {
      efeito.medicoes = GruposMonitor::MedicoesLidas(*efeito.grupo);
      efeito.mudaAviso = true;
    }
    return;
  }
  if (feita == TAREFA_MEDICAO) {
    // The last readings are no longer the device's: they go, within this poll.
    efeito.limpaMedicoes = true;
    efeito.mudaAviso = true;
    efeito.aviso = AvisosJanela::SemComunicacao();
  } else if (feita == TAREFA_CONSULTA) {
    AvisaSemResposta(efeito);
  } else if (feita == TAREFA_AJUSTE) {
    AvisaAjusteSemResposta(efeito);
  }
}

void ControladorEnlace::AvisaAjusteSemResposta(Efeito& efeito) const {
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(acaoPedida);
  efeito.mudaAviso = true;
  efeito.aviso = AvisosJanela::AjusteSemResposta(linha.rotulo, TextoPedido());
  RegistraLinha("[ControladorEnlace::Passo]", efeito.aviso);
  // The screen goes back to what the device last said it holds: the value
  // typed may or may not have been taken.
  efeito.registro = ultimoRegistro;
}

wxString ControladorEnlace::TextoValor(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor) {
  return AcoesAjuste::Da(acao).tipo == AcoesAjuste::LIMIAR ? wxString::Format(L"%d", valor.numero)
                                                           : valor.texto;
}

wxString ControladorEnlace::TextoAjuste(AcoesAjuste::Acao acao, const AcoesAjuste::Valor& valor) {
  const wxString texto = TextoValor(acao, valor);
  const wxString rotulo(AcoesAjuste::Da(acao).rotulo);
  return texto.empty() ? rotulo : rotulo + " = " + texto;
}

void ControladorEnlace::AvisaSemResposta(Efeito& efeito) const {
  if (respondeu || !master) return;
  efeito.mudaAviso = true;
  efeito.aviso = AvisosJanela::SemResposta(wxString::FromUTF8(master->PegaSerial()->Porta()),
                                           descricaoPorta);
}

void ControladorEnlace::LeRegistro(const GrupoComandoUPS& terminado, Efeito& efeito) {
  respondeu = true;
  efeito.mudaAviso = true;
  efeito.registro = GruposMonitor::RegistroLido(terminado);
  ultimoRegistro = efeito.registro;
  modelo = efeito.registro->Modelo();
  hardware = efeito.registro->VersaoHardware();
}

void ControladorEnlace::ConfereAjuste(Efeito& efeito) const {
  const AcoesAjuste::Linha& linha = AcoesAjuste::Da(acaoPedida);
  wxString mantido;
  if (linha.conferencia != AcoesAjuste::PELO_REGISTRO ||
      AcoesAjuste::Confere(linha, valorPedido, *efeito.registro, &mantido)) {
    return;
  }
  efeito.aviso = AvisosJanela::AjusteNaoAceito(linha.rotulo, TextoPedido(), mantido);
  RegistraLinha("[ControladorEnlace::Passo]", efeito.aviso);
}

void ControladorEnlace::AvancaAtualizacao(Efeito& efeito) {
  // The group is disposed of before anything is shown: the timers tick inside
  // a message box and must not find it again.
  const std::unique_ptr<GrupoComandoUPS> terminado = std::move(grupo);
  tarefa = TAREFA_NENHUMA;
  const S::Etapa etapa = sequencia.EtapaAtual();
  S::Passo passo = sequencia.Avanca(*terminado);
  if (!efeito.passou) {
    // The query after the last line is the connection's query too.
    if (etapa == S::ETAPA_CONSULTA) AvisaSemResposta(efeito);
    efeito.botoes = BOTOES_HABILITADOS;
    // A device that did not answer the enable request may already be in its
    // bootloader; from the header on it was, and may have restarted since:
    // it is asked before anything is offered. One silent after the last line
    // may still be starting its new firmware: asked again, its answer is the
    // verdict.
    if (etapa == S::ETAPA_HABILITACAO || S::NoBootloader(etapa) || etapa == S::ETAPA_CONSULTA) {
      efeito.aparelho = APARELHO_A_SONDAR;
    }
  } else if (etapa == S::ETAPA_CONSULTA) {
    // The status record after the update, shown whatever the verdict: with
    // the new firmware, or with the version the device really runs.
    LeRegistro(*terminado, efeito);
    efeito.botoes = BOTOES_HABILITADOS;
    if (passo.acao == S::ACAO_FALHOU) efeito.aparelho = APARELHO_NO_FIRMWARE;
  } else {
    efeito.transferiu = passo.acao == S::ACAO_ENFILEIRA &&
                        (passo.etapa == S::ETAPA_LINHA || passo.etapa == S::ETAPA_ULTIMA_LINHA ||
                         passo.etapa == S::ETAPA_CONSULTA);
  }
  AplicaPasso(std::move(passo), efeito);
  if (!efeito.passou && etapa == S::ETAPA_CONSULTA) falhaAConfirmar = efeito.mensagem;
  if (efeito.fimAtualizacao == S::ACAO_CONCLUIDA) {
    efeito.mensagem = AvisosJanela::FirmwareGravado(efeito.registro->Versao());
    RegistraLinha("[ControladorEnlace::Passo]", efeito.mensagem);
  }
  if (fecharAoParar && efeito.fimAtualizacao) FechaAoParar(efeito);
}

void ControladorEnlace::ConfirmaComAtraso(Efeito& efeito) {
  efeito.mensagem = *falhaAConfirmar;
  falhaAConfirmar.reset();
  efeito.fimAtualizacao = S::ACAO_FALHOU;
  efeito.etapaFinal = S::ETAPA_CONSULTA;
  // Silent still, or the port not reopened: the first failure stands.
  if (efeito.aparelho != APARELHO_NO_FIRMWARE || !pacote) return;
  const wxString desacordo = S::Desacordo(*pacote, *efeito.registro);
  if (desacordo.empty()) {
    efeito.fimAtualizacao = S::ACAO_CONCLUIDA;
    efeito.aparelho = APARELHO_NENHUM;
    efeito.mensagem = AvisosJanela::FirmwareGravadoComAtraso(efeito.registro->Versao());
  } else {
    efeito.mensagem = desacordo + sequencia.Progresso();
  }
  RegistraLinha("[ControladorEnlace::Passo]", efeito.mensagem);
}

void ControladorEnlace::FechaAoParar(Efeito& efeito) {
  fecharAoParar = false;
  falhaAConfirmar.reset();
  efeito.fechaEnlace = true;
  efeito.oferta.clear();
  efeito.aparelho = APARELHO_NENHUM;
  if (*efeito.fimAtualizacao == S::ACAO_CONCLUIDA) return;
  efeito.mensagem += "\n\n" + AvisosJanela::Retomada();
}

ControladorEnlace::Efeito ControladorEnlace::IniciaAtualizacao(S::Entrada entrada) {
  Efeito efeito;
  // A port lost (or never opened) takes nothing: said at once, the gauge
  // emptied for the update that did not start.
  if (!master || perdida) {
    efeito.gauge = 0;
    efeito.mensagem = RecusaGravacao();
    RegistraLinha("[ControladorEnlace::IniciaAtualizacao]", efeito.mensagem);
    return efeito;
  }
  efeito.mensagem = RecusaVelocidade();
  if (!efeito.mensagem.empty()) {
    RegistraLinha("[ControladorEnlace::IniciaAtualizacao]", efeito.mensagem);
    return efeito;
  }
  if (entrada == S::ENTRADA_HABILITA && !respondeu) {
    efeito.mensagem = AvisosJanela::SemIdentidade();
    efeito.oferta = AvisosJanela::OfertaCabecalho();
    RegistraLinha("[ControladorEnlace::IniciaAtualizacao]", efeito.mensagem);
    return efeito;
  }
  falhaAConfirmar.reset();
  AplicaPasso(sequencia.Inicia(pacote.get(), entrada, modelo, hardware), efeito);
  // The update's first group replaced the poll the setting waited for.
  if (AtualizandoFirmware()) DescartaRetido("uma atualização de firmware começou");
  return efeito;
}

wxString ControladorEnlace::PerguntaAntesDeFechar() const {
  if (!AtualizandoFirmware() || fecharAoParar) return wxEmptyString;
  return AvisosJanela::PerguntaInterrupcao();
}

ControladorEnlace::Efeito ControladorEnlace::Interrompe() {
  Efeito efeito;
  if (!AtualizandoFirmware()) {
    efeito.fechaEnlace = true;
    return efeito;
  }
  if (!aguardando && sequencia.EtapaAtual() != S::ETAPA_CABECALHO) {
    sequencia.Interrompe();
    fecharAoParar = true;
    return efeito;
  }
  Cancela();
  efeito.status = TEXTO_PRONTO;
  efeito.mensagem = AvisosJanela::InterrompidaAntesDoCabecalho() + "\n\n" + AvisosJanela::Retomada();
  efeito.fechaEnlace = true;
  return efeito;
}

void ControladorEnlace::AplicaPasso(S::Passo passo, Efeito& efeito) {
  if (passo.gauge >= 0) efeito.gauge = passo.gauge;
  if (passo.modelo >= 0) {
    // The device as its bootloader announced itself; nothing is shown.
    modelo = passo.modelo;
    hardware = passo.hardware;
  }
  if (passo.acao != S::ACAO_ENFILEIRA) {
    efeito.mensagem = passo.mensagem;
    efeito.fimAtualizacao = passo.acao;
    efeito.etapaFinal = passo.etapa;
    return;
  }
  // While the technician reads it no group is pending; the update still runs,
  // so the measurement poll stays back.
  if (!passo.aviso.empty()) {
    efeito.confirma = passo.aviso;
    aguardando = std::move(passo);
    return;
  }
  EnfileiraPasso(std::move(passo), efeito);
}

ControladorEnlace::Efeito ControladorEnlace::Confirma() {
  Efeito efeito;
  if (!aguardando) return efeito;
  S::Passo passo = std::move(*aguardando);
  aguardando.reset();
  EnfileiraPasso(std::move(passo), efeito);
  return efeito;
}

void ControladorEnlace::EnfileiraPasso(S::Passo passo, Efeito& efeito) {
  if (!Enfileira(std::move(passo.grupo), TAREFA_ATUALIZACAO)) {
    sequencia.Abandona();
    return;
  }
  efeito.status = passo.status;
  // The enable request starts like any action; the later groups leave the
  // buttons as they are.
  if (passo.etapa == S::ETAPA_HABILITACAO) efeito.botoes = BOTOES_DESABILITADOS;
}

int ControladorEnlace::CarregaPacote(const wxString& caminho, wxString* recusa) {
  std::string conteudo;
  const Leitura leitura = LeArquivo(caminho, &conteudo, LIMITE_PACOTE);
  if (leitura != Leitura::LIDO) {
    const Bootloader vazio;
    *recusa = AtualizacaoFirmware::MensagemRecusa(AtualizacaoFirmware::PACOTE_ILEGIVEL, caminho,
                                                  vazio);
    // A file too large or no regular file at all (a folder, a FIFO, a
    // device) is a mistaken choice: the sentence says which.
    wxString frase;
    if ((leitura == Leitura::GRANDE_DEMAIS || leitura == Leitura::NAO_E_ARQUIVO) &&
        recusa->EndsWith(wxT("."), &frase)) {
      *recusa = frase + wxT(": ") + MotivoLeitura(leitura, caminho, LIMITE_PACOTE) + wxT(".");
    }
    RegistraLinha(*recusa);
    return AtualizacaoFirmware::PACOTE_ILEGIVEL;
  }
  return CarregaPacote(caminho, conteudo, recusa);
}

int ControladorEnlace::CarregaPacote(const wxString& caminho, const std::string& conteudo,
                                     wxString* recusa) {
  // The signature before anything else: an unsigned or altered package on a
  // PC that trusts a key is not even parsed.
  VerificacaoAssinatura assinatura =
      VerificacaoAssinatura::Verifica(caminho, conteudo, ChavesConfiaveis::DaEstacao());
  RegistraLinha(assinatura.Mensagem());
  if (!assinatura.Permite()) {
    *recusa = assinatura.Mensagem();
    return PACOTE_ASSINATURA_RECUSADA;
  }
  // Loaded aside: a refused package must not replace the one loaded before.
  std::unique_ptr<Bootloader> novo(new Bootloader);
  const int resultado = AtualizacaoFirmware::CarregaConteudo(*novo, conteudo, caminho);
  if (resultado != AtualizacaoFirmware::PACOTE_OK) {
    *recusa = AtualizacaoFirmware::MensagemRecusa(resultado, caminho, *novo);
    RegistraLinha(*recusa);
    return resultado;
  }
  pacote = std::move(novo);
  assinaturaPacote = std::move(assinatura);
  return resultado;
}

int ControladorEnlace::FaixaGauge() const {
  return pacote ? AtualizacaoFirmware::FaixaGauge(*pacote) : 1;
}

wxString ControladorEnlace::RecusaGravacao() const {
  if (!master || perdida || !master->Connected()) {
    return Utf8("Conecte o Nobreak antes de gravar o firmware.");
  }
  if (AtualizandoFirmware()) return Utf8("Uma atualização de firmware já está em andamento.");
  const wxString velocidade = RecusaVelocidade();
  if (!velocidade.empty()) return velocidade;
  // A query or a poll gives way to the update: the device stuck in its
  // bootloader answers neither, and would be asked again every 5 s.
  if (tarefa == TAREFA_AJUSTE || tarefa == TAREFA_EXTERNA || tarefa == TAREFA_VOLTA ||
      tarefa == TAREFA_PARADEIRO) {
    return Utf8("Aguarde o fim da comunicação em andamento e tente de novo.");
  }
  return wxEmptyString;
}

wxString ControladorEnlace::RecusaVelocidade() const {
  if (!master) return wxEmptyString;
  const std::string& porta = master->PegaSerial()->Porta();
  if (!Serial::VelocidadeFixa(porta)) return wxEmptyString;
  return AvisosJanela::SemVelocidade(wxString::FromUTF8(porta));
}
