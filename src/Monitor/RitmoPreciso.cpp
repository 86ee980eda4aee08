#include "RitmoPreciso.h"

#include <wx/timer.h>

#ifdef _WIN32
#include <wx/msw/wrapwin.h>

RitmoPreciso::RitmoPreciso(wxTimer* relogio) : relogio(relogio) {
  Bind(wxEVT_THREAD, &RitmoPreciso::Entrega, this);
}

RitmoPreciso::~RitmoPreciso() { Para(); }

bool RitmoPreciso::Inicia(int periodoMs) {
  Para();
  // The toolkit's timer itself does not run, but keeps the period, which its
  // events report (wxTimerEvent::GetInterval).
  relogio->Start(periodoMs);
  relogio->Stop();
  HANDLE h = nullptr;
  const DWORD periodo = static_cast<DWORD>(periodoMs);
  if (!CreateTimerQueueTimer(&h, nullptr, &RitmoPreciso::Dispara, this, periodo, periodo,
                             WT_EXECUTEINTIMERTHREAD)) {
    return false;
  }
  temporizador = h;
  return true;
}

void RitmoPreciso::Para() {
  if (temporizador == nullptr) return;
  // INVALID_HANDLE_VALUE: waits until a tick being queued has been, so none
  // comes after this; one already queued is dropped by Entrega.
  DeleteTimerQueueTimer(nullptr, temporizador, INVALID_HANDLE_VALUE);
  temporizador = nullptr;
  pendente = false;
}

void RitmoPreciso::Dispara(void* ritmo, unsigned char) {
  RitmoPreciso* r = static_cast<RitmoPreciso*>(ritmo);
  if (!r->pendente.exchange(true)) wxQueueEvent(r, new wxThreadEvent());
}

void RitmoPreciso::Entrega(wxThreadEvent&) {
  pendente = false;
  if (temporizador != nullptr) relogio->Notify();
}
#else
RitmoPreciso::RitmoPreciso(wxTimer* relogio) : relogio(relogio) {}

RitmoPreciso::~RitmoPreciso() { Para(); }

bool RitmoPreciso::Inicia(int periodoMs) { return relogio->Start(periodoMs); }

void RitmoPreciso::Para() { relogio->Stop(); }
#endif
