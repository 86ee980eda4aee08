// The whole simulated device as seen from its serial line, without the port:
// it is told the line's state and the bytes that arrive, each with its time,
// and hands out the bytes it sends when they are due. Simulador drives it from
// a pseudo-terminal; nothing here blocks or reads a clock of its own.
//
// Two modes, each with its own baud rate: the application (2400 baud unless
// Configuracao::baudAplicacao says otherwise; ZQX and SEC frames, see
// Aplicacao) and the bootloader (19200 baud; a 70-byte header, then S-records
// paced by XOFF and XON). Bytes that cross the line at a rate other than the
// mode's are garbled both ways, as on a real line.
//
// Not thread-safe: Simulador serialises every call.
#ifndef ZQX_SIM_DISPOSITIVO_H
#define ZQX_SIM_DISPOSITIVO_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Aplicacao.h"
#include "CarregadorBoot.h"
#include "Configuracao.h"
#include "EstadoDispositivo.h"
#include "InjetorFalhas.h"
#include "MemoriaFlash.h"
#include "Quadro.h"
#include "ReceptorQuadros.h"
#include "RedeEletrica.h"
#include "Tempo.h"
#include "Transmissor.h"

namespace zqxsim {

class Dispositivo {
 public:
  enum class Modo { APLICACAO, BOOTLOADER };
  static constexpr int kBaudBootloader = 19200;
  // The bootloader drops a record that stops arriving for this long.
  static constexpr Milissegundos kSilencioRegistro{500};
  // Most recent received units kept for Quadros(); older ones are forgotten.
  static constexpr size_t kMaximoQuadros = 10000;
  // Garbage a byte becomes when the device sends slower than the line reads
  // (its long start bit reads as a break) and when it sends faster.
  static constexpr uint8_t kLixoLento = 0x00;
  static constexpr uint8_t kLixoRapido = 0xFC;

  // Copies what it needs of `cfg`; the state file is not read here (Simulador
  // does that before building the device).
  explicit Dispositivo(const Configuracao& cfg);

  Dispositivo(const Dispositivo&) = delete;
  Dispositivo& operator=(const Dispositivo&) = delete;

  // The line as the port shows it at `t`: the baud rate last set on it and
  // whether a monitor holds the port open. Call before Recebe and Avanca.
  void Linha(int baud, bool monitorPresente, Instante t);
  // `n` bytes arrived whole at `t`, sent at `baud` (garbled when that is not
  // the mode's rate).
  void Recebe(const uint8_t* bytes, size_t n, Instante t, int baud);
  // Lets time pass up to `t` (pauses, header, XON, restart, stalled records).
  void Avanca(Instante t);
  // When Avanca or ProximoEnvio next has something to do; nothing when idle.
  std::optional<Instante> ProximoPrazo() const;
  // The bytes to write now, for one write: true with them in `bytes`
  // (overwritten), already garbled if the line's rate is not the mode's.
  // False when nothing is due.
  bool ProximoEnvio(Instante t, std::vector<uint8_t>& bytes);

  // Restarts into the bootloader, which sends its header once the monitor
  // holds the line at 19200 baud.
  void EntraBootloader();
  // Power cycle into the application (the bootloader enable is dropped).
  void Reinicia();
  // The bootloader's header announces `modelo` and `hardware` from now on,
  // whatever the status record says (a board whose bootloader was built for
  // other values). Until called, the header carries the status record's.
  void DefineIdentidadeCabecalho(uint8_t modelo, uint8_t hardware);

  Modo ModoAtual() const { return modo; }
  EstadoDispositivo& Estado() { return estado; }
  const EstadoDispositivo& Estado() const { return estado; }
  RedeEletrica& Rede() { return rede; }
  InjetorFalhas& Falhas() { return falhas; }
  const MemoriaFlash& Flash() const { return flash; }
  // Received units, oldest first (at most kMaximoQuadros).
  const std::deque<Quadro>& Quadros() const { return quadros; }
  void LimpaQuadros() { quadros.clear(); }
  // Messages for the technician gathered since the last call (header sent,
  // firmware updated, a file that could not be written); the list empties.
  std::vector<std::string> TomaAvisos();

  // Writes the state file, if one was configured; failures become an aviso.
  void SalvaEstado();
  // Writes the flash file, if one was configured and the flash holds anything;
  // failures become an aviso.
  void SalvaFlash();

 private:
  int BaudModo() const { return modo == Modo::APLICACAO ? baudAplicacao : kBaudBootloader; }
  void RecebeAplicacao(const uint8_t* bytes, size_t n, Instante t);
  void RecebeBootloader(const uint8_t* bytes, size_t n, Instante t);
  // Answers and records the units the application receiver completed.
  void AtendeQuadros(std::vector<Quadro>& concluidos, Instante t);
  // Records one received unit.
  void Registra(Quadro quadro);
  // Queues an answer through the fault injector. Returns false when it was
  // not sent (dropped, silent).
  bool Responde(std::vector<uint8_t> resposta, Instante t);
  // XOFF now, XON after the flash write.
  void ConfirmaRegistro(Instante t);
  void EnviaCabecalho(Instante t);
  void ConcluiAtualizacao();
  // What a restart loses in either mode: half-received and pending bytes, a
  // transfer under way, the pending enable, header and restart, the flash
  // write in progress.
  void EsqueceConversa();
  void Avisa(std::string texto) { avisos.push_back(std::move(texto)); }

  const std::string arquivoEstado;
  const std::string arquivoFlash;
  const int novoFirmware;
  const Milissegundos atrasoCabecalho;
  const Milissegundos bootloaderApos;
  const Milissegundos atrasoXon;
  const int baudAplicacao;

  EstadoDispositivo estado;
  RedeEletrica rede;
  InjetorFalhas falhas;
  MemoriaFlash flash;
  Aplicacao aplicacao;
  CarregadorBoot carregador;
  ReceptorQuadros receptor;
  Transmissor transmissor;

  Modo modo = Modo::APLICACAO;
  // The line's baud rate and whether a monitor holds it, as last seen.
  int baudLinha = baudAplicacao;
  bool monitorPresente = false;
  // Bytes at a rate other than the mode's arriving until then continue the
  // garbled unit last recorded: the line hands them over a byte at a time.
  std::optional<Instante> ruidoAte;
  // When the bootloader was enabled (for bootloaderApos).
  std::optional<Instante> habilitadoEm;
  // Bootloader: when the header is due, and whether it went out since the
  // monitor last (re)opened the line at 19200 baud.
  std::optional<Instante> cabecalhoEm;
  bool cabecalhoEnviado = false;
  // Bootloader: writing the flash until then; bytes arriving are lost.
  Instante ocupadoAte{};
  // Bootloader: the end record was taken; restart into the application once
  // this time has come and the XON is out.
  std::optional<Instante> reiniciaEm;
  // Bootloader: when the last byte of a record arrived.
  Instante ultimoByteRegistro{};
  // Bootloader: model and hardware its header announces, when they are not
  // the status record's.
  std::optional<std::pair<uint8_t, uint8_t>> identidadeCabecalho;

  std::deque<Quadro> quadros;
  std::vector<std::string> avisos;
};

}  // namespace zqxsim

#endif
