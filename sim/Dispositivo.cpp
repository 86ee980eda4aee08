/*
 * Runs the simulated device as a machine with two modes, application and bootloader, on a clock
 * its caller supplies. Received bytes go to the receiver and Aplicacao in one mode and to
 * CarregadorBoot in the other; answers pass the fault injector and wait in the transmitter until
 * ProximoEnvio hands them out. Pending steps are kept as optional times: ProximoPrazo reports the
 * earliest and Avanca carries out those that are due. Both mode changes go through
 * EsqueceConversa, which clears them.
 */
#include "Dispositivo.h"

#include <algorithm>
#include <cstdio>

namespace zqxsim {

namespace {
constexpr uint8_t kXon = 0x11;
constexpr uint8_t kXoff = 0x13;
// The type byte (offset 2) of a setting frame, and the operation (offset 3)
// that makes it the status query instead.
constexpr uint8_t kTipoAjusteQuadro = 0x53;  // "S"
constexpr uint8_t kOperacaoConsulta = 0x83;

// A setting frame that is not the status query.
bool EhAjuste(const Quadro& q) {
  // The size is tested first because offsets 2 and 3 are read next.
  return q.tipo == TipoQuadro::ZQX && q.bytes.size() > 3 && q.bytes[2] == kTipoAjusteQuadro &&
         q.bytes[3] != kOperacaoConsulta;
}

std::string Hex32(uint32_t valor) {
  char texto[16];
  std::snprintf(texto, sizeof texto, "0x%08X", static_cast<unsigned>(valor));
  return texto;
}
}  // namespace

// `aplicacao` and `carregador` refer to the members `estado`, `rede` and `flash`, so they work on
// this object's own data.
Dispositivo::Dispositivo(const Configuracao& cfg)
    : arquivoEstado(cfg.arquivoEstado),
      arquivoFlash(cfg.arquivoFlash),
      novoFirmware(cfg.novoFirmware),
      atrasoCabecalho(cfg.atrasoCabecalhoMs),
      bootloaderApos(cfg.bootloaderAposMs),
      atrasoXon(cfg.atrasoXonMs),
      baudAplicacao(cfg.baudAplicacao),
      estado(cfg.dispositivo),
      rede(cfg.semente),
      falhas(cfg.semente + 1),
      aplicacao(estado, rede),
      carregador(flash) {
  rede.DefineRuido(cfg.ruido);
  aplicacao.Reinicia();
}

void Dispositivo::Linha(int baud, bool presente, Instante t) {
  // Must be worked out before monitorPresente is overwritten; it is true only on the call that
  // sees the port close.
  const bool fechou = monitorPresente && !presente;
  monitorPresente = presente;
  baudLinha = baud;
  // EntraBootloader changes `modo`, so the rest of this same call already plans the header.
  if (modo == Modo::APLICACAO && (estado.flags & EstadoDispositivo::kFlagBootloader) &&
      baud == kBaudBootloader)
    EntraBootloader();
  if (modo != Modo::BOOTLOADER) return;
  if (fechou || baud != kBaudBootloader) {
    // The technician starts again from a closed port or another rate: the
    // bootloader announces itself anew once the line is back at 19200.
    cabecalhoEnviado = false;
    cabecalhoEm.reset();
  } else if (presente && !cabecalhoEnviado && !cabecalhoEm) {
    // Planned once: repeated calls do not push it back. With a delay of 500 ms, a line ready at
    // 1000 ms gets its header at 1500 ms.
    cabecalhoEm = t + atrasoCabecalho;
  }
}

void Dispositivo::Recebe(const uint8_t* bytes, size_t n, Instante t, int baud) {
  if (n == 0) return;
  // Deadlines up to `t` are settled before the new bytes count. This may change the mode, and with
  // it the rate compared below.
  Avanca(t);
  if (baud != BaudModo()) {
    if (ruidoAte && t <= *ruidoAte && !quadros.empty() && quadros.back().tipo == TipoQuadro::INVALIDO) {
      quadros.back().bytes.insert(quadros.back().bytes.end(), bytes, bytes + n);
    } else {
      Registra({TipoQuadro::INVALIDO, std::vector<uint8_t>(bytes, bytes + n), {}});
    }
    // Garbled bytes that follow within this time join the same INVALIDO entry. A line rate of 0 or
    // less falls back on the mode's own.
    ruidoAte = t + Transmissor::Duracao(2, baud > 0 ? baud : BaudModo());
    return;
  }
  if (modo == Modo::APLICACAO) {
    RecebeAplicacao(bytes, n, t);
  } else {
    RecebeBootloader(bytes, n, t);
  }
}

void Dispositivo::RecebeAplicacao(const uint8_t* bytes, size_t n, Instante t) {
  std::vector<Quadro> concluidos;
  // One call may complete several units or none; `receptor` keeps an unfinished one for the next
  // call or for Avanca.
  for (size_t i = 0; i < n; ++i) receptor.Recebe(bytes[i], t, concluidos);
  AtendeQuadros(concluidos, t);
}

void Dispositivo::AtendeQuadros(std::vector<Quadro>& concluidos, Instante t) {
  for (Quadro& q : concluidos) {
    Aplicacao::Resultado r = aplicacao.Atende(q);
    if (r.habilitouBootloader) habilitadoEm = t;
    if (r.alterouMemoria) SalvaEstado();
    q.resposta = r.resposta;
    // Decided before `q` is moved into the log. A muted setting has by now been carried out, saved
    // and logged with its answer.
    const bool mudo = falhas.AjustesMudos() && EhAjuste(q);
    Registra(std::move(q));
    if (!mudo) Responde(std::move(r.resposta), t);
  }
}

void Dispositivo::RecebeBootloader(const uint8_t* bytes, size_t n, Instante t) {
  size_t i = 0;
  while (i < n) {
    // Checked for each byte, since a record ending in this chunk sets ocupadoAte. With a 30 ms
    // delay the bytes after it are lost; with 0 the next record is taken.
    if (!cabecalhoEnviado || reiniciaEm || t < ocupadoAte) {
      // Not yet running, or busy writing the flash: the rest is lost.
      Registra({TipoQuadro::INVALIDO, std::vector<uint8_t>(bytes + i, bytes + n), {}});
      return;
    }
    RegistroS registro;
    const CarregadorBoot::Resultado r = carregador.Recebe(bytes[i++], registro);
    ultimoByteRegistro = t;
    if (r == CarregadorBoot::Resultado::NADA) continue;
    Quadro q;
    q.bytes.assign(registro.texto.begin(), registro.texto.end());
    if (r == CarregadorBoot::Resultado::RECUSADO) {
      // A refused record is not answered: no XOFF, so the monitor's wait for it
      // runs out.
      Registra(std::move(q));
      continue;
    }
    q.tipo = TipoQuadro::SREC;
    q.resposta = {kXoff, kXon};
    Registra(std::move(q));
    ConfirmaRegistro(t);
    // Has to follow ConfirmaRegistro, which has just set ocupadoAte.
    if (r == CarregadorBoot::Resultado::FIM) reiniciaEm = ocupadoAte;
  }
}

void Dispositivo::ConfirmaRegistro(Instante t) {
  // Set even if the fault injector swallows the answer: the flash is busy either way.
  ocupadoAte = t + atrasoXon;
  if (falhas.TomaRajada()) {
    std::vector<uint8_t> par = {kXoff, kXon};
    Milissegundos atraso{0};
    std::vector<uint8_t> ruido;
    if (!falhas.Aplica(par, atraso, ruido)) return;
    transmissor.Agenda(ruido, t, false);
    transmissor.Agenda(par, t + atraso, true);
    return;
  }
  // If the XOFF is dropped, no XON is sent either.
  if (!Responde({kXoff}, t)) return;
  transmissor.Agenda({kXon}, ocupadoAte, false);
}

// False when nothing was queued, because the answer was empty or dropped. Noise bytes go out at
// `t`, ahead of any delay put on the answer.
bool Dispositivo::Responde(std::vector<uint8_t> resposta, Instante t) {
  if (resposta.empty()) return false;
  Milissegundos atraso{0};
  std::vector<uint8_t> ruido;
  if (!falhas.Aplica(resposta, atraso, ruido)) return false;
  transmissor.Agenda(ruido, t, false);
  transmissor.Agenda(resposta, t + atraso, false);
  return true;
}

void Dispositivo::Avanca(Instante t) {
  if (modo == Modo::APLICACAO) {
    std::vector<Quadro> concluidos;
    receptor.Avanca(t, concluidos);
    AtendeQuadros(concluidos, t);
    if (habilitadoEm && bootloaderApos.count() > 0 &&
        (estado.flags & EstadoDispositivo::kFlagBootloader) && t >= *habilitadoEm + bootloaderApos) {
      EntraBootloader();
      // Set after EntraBootloader, which clears it. Being due at once, the header is sent further
      // down in this same call, whatever the line's rate.
      cabecalhoEm = t;
    }
  }
  if (modo != Modo::BOOTLOADER) return;
  if (cabecalhoEm && t >= *cabecalhoEm) EnviaCabecalho(t);
  if (carregador.EmAndamento() && t - ultimoByteRegistro >= kSilencioRegistro) {
    const std::string parcial = carregador.Abandona();
    Registra({TipoQuadro::INVALIDO, std::vector<uint8_t>(parcial.begin(), parcial.end()), {}});
  }
  // Waits for the transmitter to empty, because the restart discards its queue and the last XON
  // would be lost.
  if (reiniciaEm && t >= *reiniciaEm && !transmissor.ProximoPrazo()) ConcluiAtualizacao();
}

void Dispositivo::EnviaCabecalho(Instante t) {
  cabecalhoEm.reset();
  // Stays set even if the header is dropped, so it is not repeated until the port closes, the rate
  // changes or the device restarts.
  cabecalhoEnviado = true;
  carregador.Inicia();
  const std::pair<uint8_t, uint8_t> identidade =
      identidadeCabecalho.value_or(std::make_pair(estado.modelo, estado.hardware));
  std::vector<uint8_t> cabecalho =
      CarregadorBoot::Cabecalho(identidade.first, identidade.second, estado.firmware);
  if (falhas.TomaCabecalhoCurto()) cabecalho.pop_back();
  Avisa("bootloader: header sent (" + std::to_string(cabecalho.size()) + " bytes)");
  Responde(std::move(cabecalho), t);
}

void Dispositivo::DefineIdentidadeCabecalho(uint8_t modelo, uint8_t hardware) {
  identidadeCabecalho = std::make_pair(modelo, hardware);
}

void Dispositivo::ConcluiAtualizacao() {
  uint32_t inicio = 0;
  const size_t tamanho = flash.Imagem(&inicio).size();
  // The version is one byte, so 255 + 1 becomes 0.
  estado.firmware = static_cast<uint8_t>(novoFirmware >= 0 ? novoFirmware : estado.firmware + 1);
  // Comes before SalvaEstado so that the file holds the state after the restart. The flash is not
  // cleared by it and can still be saved below.
  Reinicia();
  Avisa("bootloader: image complete, " + std::to_string(tamanho) + " bytes from " + Hex32(inicio) +
        "; restarted at 2400 baud with firmware " + std::to_string(estado.firmware));
  SalvaEstado();
  SalvaFlash();
}

std::optional<Instante> Dispositivo::ProximoPrazo() const {
  std::optional<Instante> prazo = transmissor.ProximoPrazo();
  auto considera = [&prazo](std::optional<Instante> outro) {
    if (outro && (!prazo || *outro < *prazo)) prazo = outro;
  };
  if (modo == Modo::APLICACAO) {
    considera(receptor.ProximoPrazo());
    // The same condition as in Avanca; the two must change together, or the caller wakes for
    // nothing or too late.
    if (habilitadoEm && bootloaderApos.count() > 0 &&
        (estado.flags & EstadoDispositivo::kFlagBootloader))
      considera(*habilitadoEm + bootloaderApos);
    return prazo;
  }
  considera(cabecalhoEm);
  if (carregador.EmAndamento()) considera(ultimoByteRegistro + kSilencioRegistro);
  considera(reiniciaEm);
  return prazo;
}

bool Dispositivo::ProximoEnvio(Instante t, std::vector<uint8_t>& bytes) {
  if (!transmissor.Proximo(t, BaudModo(), bytes)) return false;
  // The number of bytes stays, only their content is lost. An application at 2400 read at 19200
  // gives kLixoLento; the bootloader read at 2400 gives kLixoRapido.
  if (baudLinha != BaudModo())
    std::fill(bytes.begin(), bytes.end(), BaudModo() < baudLinha ? kLixoLento : kLixoRapido);
  return true;
}

void Dispositivo::EntraBootloader() {
  modo = Modo::BOOTLOADER;
  EsqueceConversa();
  Avisa("bootloader: started, waiting for the line at 19200 baud");
}

void Dispositivo::Reinicia() {
  modo = Modo::APLICACAO;
  aplicacao.Reinicia();
  EsqueceConversa();
}

void Dispositivo::EsqueceConversa() {
  receptor.Reinicia();
  transmissor.Esvazia();
  carregador.Abandona();
  habilitadoEm.reset();
  cabecalhoEm.reset();
  cabecalhoEnviado = false;
  reiniciaEm.reset();
  // The clock's zero, so the device no longer counts as busy.
  ocupadoAte = Instante{};
}

void Dispositivo::Registra(Quadro quadro) {
  // Drops the oldest entry first, so the log never exceeds kMaximoQuadros.
  if (quadros.size() >= kMaximoQuadros) quadros.pop_front();
  quadros.push_back(std::move(quadro));
}

std::vector<std::string> Dispositivo::TomaAvisos() {
  std::vector<std::string> tomados;
  // The swap empties the member, so each notice is handed out once.
  tomados.swap(avisos);
  return tomados;
}

void Dispositivo::SalvaEstado() {
  // A failed write only raises a notice; the device runs on with its state in memory.
  if (!arquivoEstado.empty() && estado.Salva(arquivoEstado) != 0)
    Avisa("state file " + arquivoEstado + " could not be written");
}

void Dispositivo::SalvaFlash() {
  // An empty flash is not written, which leaves an existing file untouched.
  if (!arquivoFlash.empty() && !flash.Vazia() && flash.Salva(arquivoFlash) != 0)
    Avisa("flash file " + arquivoFlash + " could not be written");
}

}  // namespace zqxsim
