// Serial over the Windows communications API: the port opened for overlapped
// I/O, one OVERLAPPED record for reads and one for writes.
#include "Serial.h"

#include <wx/msw/wrapwin.h>

#include <cstring>

#include "PortasDaMaquina.h"
#include "Log.h"
#include "PortaRede.h"

struct Serial::Sobreposto {
  OVERLAPPED registro = {};
};

namespace {

// Flow-control characters. Flow control stays off: the device's XON and XOFF
// reach the program as ordinary bytes, and the bootloader's pacing relies on it.
const char XON = 0x11;
const char XOFF = 0x13;
// Fill of the receive queue at which XON / XOFF would be sent, were flow
// control on; and the size of each of the driver's queues.
const WORD LIMITE_XON_XOFF = 3072;
const DWORD TAMANHO_FILA = 4096;

// The device's line, built from scratch rather than edited from the port's
// current state: whatever another program left set (flow control, an error
// character) must not survive into ours.
DCB LinhaDoDispositivo(int veloc) {
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  dcb.BaudRate = static_cast<DWORD>(veloc);
  dcb.fBinary = TRUE;
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fRtsControl = RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = FALSE;
  dcb.XonLim = LIMITE_XON_XOFF;
  dcb.XoffLim = LIMITE_XON_XOFF;
  dcb.ByteSize = 8;
  dcb.Parity = NOPARITY;
  dcb.StopBits = ONESTOPBIT;
  dcb.XonChar = XON;
  dcb.XoffChar = XOFF;
  return dcb;
}

// What the technician is told for an open that failed with `erro`. A COM
// port another program holds answers access denied (or sharing violation).
Serial::MotivoFalha MotivoDaAbertura(DWORD erro) {
  switch (erro) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return Serial::MOTIVO_INEXISTENTE;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return Serial::MOTIVO_EM_USO;
    default:
      return Serial::MOTIVO_OUTRO;
  }
}

// Closes `*h` if it is open and marks it closed with `fechado`.
void Fecha(HANDLE* h, HANDLE fechado) {
  if (*h != fechado) CloseHandle(*h);
  *h = fechado;
}

}  // namespace

Serial::Serial(Log* l)
    : log(l),
      hCommPort(INVALID_HANDLE_VALUE),
      overlapRx(new Sobreposto),
      overlapTx(new Sobreposto),
      erroLeituraLogado(false) {
  Loga("[Serial::Serial]Instanciado objeto Serial");
}

Serial::~Serial() {
  Desconecta();
  Loga("[Serial::~Serial]Destruido objeto Serial");
}

bool Serial::Abre(std::string*) {
  // No sharing: a second program (or a second Serial) cannot open the port
  // while we hold it.
  hCommPort = CreateFileA(porta.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OVERLAPPED, nullptr);
  if (hCommPort != INVALID_HANDLE_VALUE) return true;
  motivoFalha = MotivoDaAbertura(GetLastError());
  return false;
}

bool Serial::AjustaLinha(int veloc) {
  DCB dcb = LinhaDoDispositivo(veloc);
  return SetCommState(hCommPort, &dcb) != 0;
}

bool Serial::CriaEventos() {
  // Manual reset, initially signalled: each ReadFile or WriteFile resets its
  // event as it starts, and the system sets it when the operation ends.
  overlapRx->registro.hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  overlapTx->registro.hEvent = CreateEventA(nullptr, TRUE, TRUE, nullptr);
  return overlapRx->registro.hEvent != nullptr && overlapTx->registro.hEvent != nullptr;
}

bool Serial::AjustaTimeouts() {
  // The read interval all ones with every total 0: a read returns at once
  // with what has arrived. Writes have no time limit here; Write bounds its
  // own wait.
  COMMTIMEOUTS t = {};
  t.ReadIntervalTimeout = MAXDWORD;
  return SetCommTimeouts(hCommPort, &t) != 0;
}

bool Serial::PreparaFilas() {
  return SetupComm(hCommPort, TAMANHO_FILA, TAMANHO_FILA) &&
         PurgeComm(hCommPort, PURGE_RXCLEAR | PURGE_TXCLEAR | PURGE_RXABORT | PURGE_TXABORT);
}

int Serial::FechaLinha() {
  if (!LinhaAberta()) return 0;
  Loga("[Serial::Desconecta]Desconectando ", porta.c_str());
  Fecha(&overlapRx->registro.hEvent, nullptr);
  Fecha(&overlapTx->registro.hEvent, nullptr);
  Fecha(&hCommPort, INVALID_HANDLE_VALUE);
  return 0;
}

bool Serial::LinhaAberta() const { return hCommPort != INVALID_HANDLE_VALUE; }

bool Serial::LinhaRemovida() const {
  if (!LinhaAberta()) return false;
  // On a healthy handle this never fails; once the device behind it is
  // removed it fails for ever (ERROR_ACCESS_DENIED, ERROR_BAD_COMMAND...).
  // The errors and status it clears are re-read by every GetChar anyway.
  DWORD erros = 0;
  COMSTAT estado = {};
  return !ClearCommError(hCommPort, &erros, &estado);
}

bool Serial::ExisteLinha(const std::string& p) {
  // The map names ports "COM12"; Conecta takes "\\.\COM12" for any number
  // past 9.
  const auto semPrefixo = [](const std::string& nome) {
    const std::string prefixo = "\\\\.\\";
    return nome.compare(0, prefixo.size(), prefixo) == 0 ? nome.substr(prefixo.size()) : nome;
  };
  for (const PortaSerial& porta : PortasDaMaquina().Lista()) {
    if (_stricmp(semPrefixo(porta.nome).c_str(), semPrefixo(p).c_str()) == 0) return true;
  }
  return false;
}

int Serial::VelocidadeLinha(int baudrate) {
  if (!LinhaAberta()) return -1;
  DCB dcb = {};
  dcb.DCBlength = sizeof dcb;
  if (!GetCommState(hCommPort, &dcb)) return -1;
  dcb.BaudRate = static_cast<DWORD>(baudrate);
  return SetCommState(hCommPort, &dcb) ? 0 : -1;
}

int Serial::EscreveLinha(const unsigned char* dados, int tam) {
  if (!LinhaAberta() || tam < 0) return FalhaEscrita();
  OVERLAPPED* registro = &overlapTx->registro;
  registro->Offset = registro->OffsetHigh = 0;
  DWORD escritos = 0;
  if (WriteFile(hCommPort, dados, static_cast<DWORD>(tam), &escritos, registro)) {
    Loga("[Serial::Write]", static_cast<int>(escritos), " bytes enviados (direto) na porta ",
         porta.c_str());
    return static_cast<int>(escritos);
  }
  if (GetLastError() != ERROR_IO_PENDING) return FalhaEscrita();
  FlushFileBuffers(hCommPort);
  unsigned long esperados = 0;
  if (!EsperaEscrita(&esperados)) return FalhaEscrita();
  Loga("[Serial::Write]", static_cast<int>(esperados), " bytes enviados (overlapped) na porta ",
       porta.c_str());
  return static_cast<int>(esperados);
}

bool Serial::EsperaEscrita(unsigned long* escritos) {
  const HANDLE h = hCommPort;
  OVERLAPPED* registro = &overlapTx->registro;
  DWORD n = 0;
  // With no flow control a real line always drains; a wait that runs out
  // means the adapter stopped taking bytes, and the window must not freeze
  // behind it. The write is cancelled and waited for: `dados` belongs to the
  // caller and must not be read once Write has returned.
  if (WaitForSingleObject(registro->hEvent, ESPERA_ESCRITA_MS) != WAIT_OBJECT_0) {
    CancelIoEx(h, registro);
    GetOverlappedResult(h, registro, &n, TRUE);
    return false;
  }
  const bool ok = GetOverlappedResult(h, registro, &n, FALSE) != 0;
  *escritos = n;
  return ok;
}

int Serial::LeLinha() {
  if (!LinhaAberta()) return ErroLeitura();
  const HANDLE h = hCommPort;
  DWORD erros = 0;
  COMSTAT estado = {};
  // A vanished adapter (or a hung-up line under Wine) fails here.
  if (!ClearCommError(h, &erros, &estado)) return ErroLeitura();
  if (estado.cbInQue == 0) return -1;
  // Only a byte already queued is read, so the read has nothing to wait for:
  // an overlapped ReadFile on an empty queue can stay pending (Wine leaves it
  // so despite the time-outs).
  unsigned char c = 0;
  DWORD lidos = 0;
  OVERLAPPED* registro = &overlapRx->registro;
  registro->Offset = registro->OffsetHigh = 0;
  int resultado = -1;
  if (ReadFile(h, &c, 1, &lidos, registro)) {
    resultado = lidos == 1 ? c : -1;
  } else if (GetLastError() == ERROR_IO_PENDING) {
    resultado = CancelaLeitura() ? c : -1;
  } else {
    return ErroLeitura();
  }
  if (resultado >= 0) {
    erroLeituraLogado = false;
    Registra(log, ' ', resultado);
  }
  return resultado;
}

bool Serial::CancelaLeitura() {
  // The read's buffer lives on GetChar's stack: the read must be over before
  // GetChar returns, whether it was cancelled or delivered its byte first.
  OVERLAPPED* registro = &overlapRx->registro;
  CancelIoEx(hCommPort, registro);
  DWORD lidos = 0;
  return GetOverlappedResult(hCommPort, registro, &lidos, TRUE) && lidos == 1;
}
