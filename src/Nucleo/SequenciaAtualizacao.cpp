/*
 * Runs a firmware update as a state machine that only decides and never sends. Inicia checks the
 * package and hands out the first group; each finished group then comes back through Avanca, which
 * judges it by the current step and answers with the next group or the end. Enfileira is where a
 * step is entered and Encerra where an answer ends the update, so the step and the package pointer
 * change together. The package's read cursor is part of the state: ContaLinhas rewinds it and
 * ProximaLinha moves it on, one queued line at a time.
 */
#include "SequenciaAtualizacao.h"

#include "AtualizacaoFirmware.h"
#include "Bootloader.h"
#include "CatalogoZQX.h"
#include "GruposMonitor.h"
#include "ComandoUPS.h"
#include "Log.h"
#include "RegistroStatus.h"

namespace {

using A = AtualizacaoFirmware;

const wchar_t* const TEXTO_COMUNICANDO = L"Comunicando...";
const wchar_t* const TEXTO_GRAVANDO = L"Gravando firmware...";
// Resends of the bootloader enable request and of its pause.
const int RETRIES_HABILITA = 3;

wxString Utf8(const char* texto) { return wxString::FromUTF8(texto); }

}  // namespace

SequenciaAtualizacao::SequenciaAtualizacao()
    : pacote(nullptr),
      etapa(ETAPA_NENHUMA),
      interromper(false),
      totalLinhas(0),
      linhasConfirmadas(0),
      bytesConfirmados(0),
      linhaPacote(0),
      tamanhoLinha(0),
      linhasGauge(0),
      faixaGauge(1) {}

// The query step is left out: by then the end record has passed and the port is back at the
// application's rate.
bool SequenciaAtualizacao::NoBootloader(Etapa etapa) {
  return etapa == ETAPA_CABECALHO || etapa == ETAPA_LINHA || etapa == ETAPA_ULTIMA_LINHA;
}

void SequenciaAtualizacao::AnunciaCarga() { RegistraLinha("Carregando Arquivo"); }

SequenciaAtualizacao::Passo SequenciaAtualizacao::Inicia(Bootloader* p, Entrada entrada, int modelo,
                                                         int hardware) {
  // Must come before the fields are overwritten: it logs where the old update stopped from the old
  // step and counters.
  Abandona();
  pacote = p;
  // Set before the checks so that a refusal through Encerra reports ETAPA_PACOTE as the step that
  // failed.
  etapa = ETAPA_PACOTE;
  interromper = false;
  linhasConfirmadas = 0;
  bytesConfirmados = 0;
  linhaPacote = 0;
  tamanhoLinha = 0;
  linhasGauge = 0;
  // The null test has to stand first, since ContaLinhas uses the package. ContaLinhas also sets
  // the total and leaves the cursor at the first line.
  if (pacote == nullptr || !ContaLinhas()) {
    return Encerra(ACAO_FALHOU, Utf8("O pacote de firmware não tem a linha final (S7)."));
  }
  faixaGauge = A::FaixaGauge(*pacote);
  RegistraLinha("Arquivo Carregado Modelo=", pacote->getModelo(),
                "Hardware=", pacote->getHardware());
  Passo passo;
  if (entrada == ENTRADA_CABECALHO) {
    passo = Enfileira(ETAPA_CABECALHO, A::NovoGrupoInicio(), TEXTO_COMUNICANDO);
  } else if (!DoMesmoAparelho(modelo, hardware)) {
    // Against the device's last status record; the bootloader's header is
    // compared again once it comes.
    return RecusaAparelho(modelo, hardware);
  } else {
    RegistraLinha("Arquivo Correto");
    unsigned char quadro[CatalogoZQX::TAM_AJUSTE];
    const int n = CatalogoZQX::PacoteSetaBootloader(quadro);
    passo = Enfileira(ETAPA_HABILITACAO, GruposMonitor::Registro(quadro, n, RETRIES_HABILITA, true),
                      TEXTO_COMUNICANDO);
  }
  // Reached only with a group to queue; the refusals above return with the gauge at -1 and leave
  // it untouched.
  passo.gauge = 0;
  return passo;
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::Avanca(const GrupoComandoUPS& grupo) {
  // A default Passo already says ACAO_FALHOU at ETAPA_NENHUMA with no message, so a stray call
  // changes nothing.
  if (!EmAndamento()) return Passo();
  // Failures of every step leave here, so the cases below deal only with groups that passed.
  if (grupo.Estado() != CMDUPS_PASSOU) return Falha(grupo);
  switch (etapa) {
    case ETAPA_HABILITACAO: {
      // An answer alone is not consent: the record must carry flag 0x10. This is tested before the
      // interruption, so a device that refused is reported as a failure even when a stop was asked
      // for.
      if (!GruposMonitor::RegistroLido(grupo).BootloaderHabilitado()) {
        RegistraLinha(Utf8("Falha na Comunicação"));
        return Encerra(ACAO_FALHOU, Utf8("Nobreak não habilitou Bootloader"));
      }
      if (interromper) return Interrompida();
      Passo passo = Enfileira(ETAPA_CABECALHO, A::NovoGrupoInicio(), TEXTO_COMUNICANDO);
      passo.aviso = wxT("Desligue o Nobreak");
      return passo;
    }
    case ETAPA_CABECALHO: {
      const RespostaUPS* cabecalho = A::Cabecalho(grupo);
      A::RegistraCabecalho(LogMaster, cabecalho);
      const int modelo = A::ModeloCabecalho(cabecalho);
      const int hardware = A::HardwareCabecalho(cabecalho);
      // The bootloader says what it is before the first line, on either
      // entry: another model's firmware would brick the device (and a status
      // record may disagree with the bootloader it starts).
      Passo passo = !DoMesmoAparelho(modelo, hardware) ? RecusaAparelho(modelo, hardware)
                    : interromper                      ? Interrompida()
                                                       : ProximaLinha(false);
      // Filled in on all three outcomes, so a refusal or an interruption also tells the caller
      // what the bootloader said it is.
      passo.modelo = modelo;
      passo.hardware = hardware;
      return passo;
    }
    case ETAPA_LINHA:
      // Counters move only here and at the end record, after the group has passed; a line that
      // fails is never counted as written.
      ++linhasConfirmadas;
      bytesConfirmados += tamanhoLinha;
      if (interromper) return Interrompida();
      return ProximaLinha(true);
    // `interromper` is not looked at from here on: with the end record taken, only the query can
    // tell whether the new image runs.
    case ETAPA_ULTIMA_LINHA:
      ++linhasConfirmadas;
      bytesConfirmados += tamanhoLinha;
      // The port is back at 2400 baud: the query shows the new firmware.
      return Enfileira(ETAPA_CONSULTA, GruposMonitor::Consulta(), TEXTO_COMUNICANDO);
    case ETAPA_CONSULTA:
      return Veredito(GruposMonitor::RegistroLido(grupo));
    default:
      break;
  }
  return Encerra(ACAO_FALHOU, wxEmptyString);
}

bool SequenciaAtualizacao::DoMesmoAparelho(int modelo, int hardware) const {
  return pacote->getModelo() == modelo && pacote->getHardware() == hardware;
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::RecusaAparelho(int modelo, int hardware) {
  RegistraLinha("Versao Incorreta Modelo=", modelo, "Hardware=", hardware);
  // The message is built from the package before Encerra runs, which sets the pointer to null.
  return Encerra(ACAO_FALHOU,
                 wxString::Format(Utf8("Pacote recusado: é para o modelo %d, hardware %d, e o "
                                       "Nobreak é modelo %d, hardware %d."),
                                  pacote->getModelo(), pacote->getHardware(), modelo, hardware));
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::Veredito(const RegistroStatus& registro) {
  // Every line taken is not yet a flashed device: only the firmware it
  // restarted with says the image is the one that runs.
  const wxString desacordo = Desacordo(*pacote, registro);
  if (desacordo.empty()) return Encerra(ACAO_CONCLUIDA, wxEmptyString);
  // Desacordo gives no full stop because Progresso supplies the ending, as in "... é do firmware
  // 15 (67 de 67 linhas gravadas)."
  return Encerra(ACAO_FALHOU, desacordo + Progresso());
}

wxString SequenciaAtualizacao::Desacordo(const Bootloader& pacote, const RegistroStatus& registro) {
  const wxString falha = Utf8("Falha na atualização do firmware: o Nobreak voltou ");
  // Identity is compared before the version. For a package of model 3, hardware 0, firmware 15, a
  // record of 4, 0, 15 gets this text though the firmware agrees; a record of 3, 0, 14 gets the
  // one below.
  if (registro.Modelo() != pacote.getModelo() || registro.VersaoHardware() != pacote.getHardware()) {
    return falha + wxString::Format(Utf8("como modelo %d, hardware %d, e o pacote é do modelo %d, "
                                         "hardware %d"),
                                    registro.Modelo(), registro.VersaoHardware(),
                                    pacote.getModelo(), pacote.getHardware());
  }
  if (registro.VersaoFirmware() == pacote.getFirmware()) return wxEmptyString;
  return falha + wxString::Format(Utf8("com o firmware %d, e o pacote é do firmware %d"),
                                  registro.VersaoFirmware(), pacote.getFirmware());
}

// Only raises a flag, which Avanca reads once the current group has passed; a group that fails is
// still reported as a failure.
void SequenciaAtualizacao::Interrompe() {
  if (EmAndamento()) interromper = true;
}

wxString SequenciaAtualizacao::Abandona() {
  if (!EmAndamento()) return wxString();
  // Taken before the step is cleared, since DescricaoEtapa depends on it. The line counters are
  // kept, so Progresso still answers for the abandoned update.
  const wxString onde = DescricaoEtapa() + Progresso();
  RegistraLinha(Utf8("[SequenciaAtualizacao::Abandona]Atualização de firmware abandonada em: "),
                onde);
  etapa = ETAPA_NENHUMA;
  pacote = nullptr;
  return onde;
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::Interrompida() {
  return Encerra(ACAO_INTERROMPIDA, Utf8("Atualização de firmware interrompida depois de: ") +
                                        DescricaoEtapa() + Progresso());
}

wxString SequenciaAtualizacao::Progresso() const {
  return wxString::Format(Utf8(" (%d de %d linhas gravadas)."), linhasConfirmadas, totalLinhas);
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::ProximaLinha(bool conta) {
  // Empty lines are skipped: zero characters would wait for an XOFF that never
  // comes. The end record lies ahead (ContaLinhas found it), so the walk never
  // wraps round to the first line.
  wxString linha;
  do {
    linha = pacote->getLine();
    ++linhaPacote;
  } while (linha.empty() && !pacote->NoInicio());
  tamanhoLinha = static_cast<int>(linha.length());
  const bool ultima = A::EhUltimaLinha(linha);
  // The first line, queued after the header, is not counted and leaves the gauge alone with -1.
  const int gauge = conta ? A::ContaLinha(&linhasGauge, ultima, faixaGauge) : -1;
  Passo passo = Enfileira(ultima ? ETAPA_ULTIMA_LINHA : ETAPA_LINHA, A::NovoGrupoLinha(linha),
                          TEXTO_GRAVANDO);
  passo.gauge = gauge;
  return passo;
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::Falha(const GrupoComandoUPS& grupo) {
  // The position of the failed command within the group picks the text, so the CMD_ constants must
  // keep matching the order in which the groups are built.
  const int comando = grupo.PegaPosicaoFalha();
  wxString motivo;
  switch (etapa) {
    case ETAPA_HABILITACAO:
      motivo = Utf8("o Nobreak não respondeu ao pedido de habilitação do Bootloader.");
      break;
    case ETAPA_CABECALHO:
      motivo = comando == A::CMD_RECONEXAO_INICIO
                   ? Utf8("a porta não pôde ser reaberta a 19200 baud.")
                   : Utf8("o Bootloader não enviou o cabeçalho de 70 bytes.");
      break;
    case ETAPA_LINHA:
    case ETAPA_ULTIMA_LINHA:
      // Both line steps share the texts below, but only an ordinary line writes this extra log
      // entry.
      if (etapa == ETAPA_LINHA) RegistraLinha("Falha ao receber resposta do Bootloader");
      if (comando == A::CMD_XOFF) {
        motivo = wxString::Format(Utf8("o Bootloader não confirmou (XOFF) a linha %d do pacote."),
                                  linhaPacote);
      } else if (comando == A::CMD_XON) {
        motivo = wxString::Format(
            Utf8("o Bootloader não ficou pronto (XON) depois da linha %d do pacote."), linhaPacote);
      } else {
        motivo = wxString::Format(
            Utf8("a porta não pôde voltar a 2400 baud depois da última linha (%d)."), linhaPacote);
      }
      break;
    case ETAPA_CONSULTA:
      motivo = Utf8("o Nobreak não respondeu à consulta depois da gravação.");
      break;
    default:
      break;
  }
  return Encerra(ACAO_FALHOU, Utf8("Falha na atualização do firmware: ") + motivo);
}

SequenciaAtualizacao::Passo SequenciaAtualizacao::Encerra(Acao acao, const wxString& mensagem) {
  Passo passo;
  passo.acao = acao;
  // Copied before the step is cleared below, otherwise every ending would report ETAPA_NENHUMA.
  passo.etapa = etapa;
  passo.mensagem = mensagem;
  if (!mensagem.empty()) RegistraLinha("[SequenciaAtualizacao]", mensagem);
  etapa = ETAPA_NENHUMA;
  pacote = nullptr;
  return passo;
}

// Takes ownership of `grupo` and passes it on in the answer. The step changes when the group is
// handed out, not when it passes, so Falha and DescricaoEtapa speak of the group under way.
SequenciaAtualizacao::Passo SequenciaAtualizacao::Enfileira(Etapa proxima, GrupoComandoUPS* grupo,
                                                            const wxString& status) {
  etapa = proxima;
  Passo passo;
  passo.acao = ACAO_ENFILEIRA;
  passo.etapa = proxima;
  passo.grupo.reset(grupo);
  passo.status = status;
  // Only these two steps change the rate; the others leave `velocidade` at 0. The caller gets the
  // rate that holds once the group has passed, not while it runs.
  if (proxima == ETAPA_CABECALHO) {
    passo.velocidade = A::VELOCIDADE_BOOTLOADER;
    RegistraLinha("Mudando Velocidade");
  } else if (proxima == ETAPA_ULTIMA_LINHA) {
    passo.velocidade = A::VELOCIDADE_APLICACAO;
  }
  return passo;
}

bool SequenciaAtualizacao::ContaLinhas() {
  totalLinhas = 0;
  bool fim = false;
  // Rewound before counting, wherever an earlier reader left the cursor, and again afterwards so
  // that ProximaLinha starts at the first line.
  pacote->Reset();
  do {
    const wxString linha = pacote->getLine();
    if (!linha.empty()) ++totalLinhas;
    fim = A::EhUltimaLinha(linha);
  } while (!fim && !pacote->NoInicio());
  pacote->Reset();
  return fim;
}

wxString SequenciaAtualizacao::DescricaoEtapa() const {
  switch (etapa) {
    case ETAPA_HABILITACAO:
      return Utf8("pedido de habilitação do Bootloader");
    case ETAPA_CABECALHO:
      return Utf8("mudança para 19200 baud e cabeçalho do Bootloader");
    case ETAPA_LINHA:
    case ETAPA_ULTIMA_LINHA:
      // For a line step this is the line last queued, whether its group is still running or has
      // just passed.
      return wxString::Format(Utf8("linha %d do pacote"), linhaPacote);
    case ETAPA_CONSULTA:
      return Utf8("consulta depois da gravação");
    default:
      break;
  }
  return Utf8("verificação do pacote");
}
