/*
 * Draws two function traces over a grid on a host panel and logs mouse gestures made there. The
 * constructor puts the object on the host's handler chain, so paint events reach ProcessEvent
 * first and lead to Desenha, which samples each function once per pixel column through Abscissa,
 * Eval and Linha. The zoom and offset steps change the numbers those conversions read and request
 * a repaint. Salva writes the tables' own points instead, so neither zoom nor offset shows in the
 * file.
 */
#include "scopepanel.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include <wx/dcclient.h>
#include <wx/panel.h>
#include <wx/pen.h>
#include <wx/wxcrt.h>

#include "Log.h"

namespace {

// The grid divides the field into ten columns and ten rows.
const int kDivisoesGrade = 10;
// Colour of the first trace; the second is the stock cyan.
const wxColour kAmarelo(255, 255, 0);

}  // namespace

wxScopePanel::wxScopePanel(wxPanel* p, std::shared_ptr<MathFunction> funcao1,
                           std::shared_ptr<MathFunction> funcao2, double scalaY1, double scalaY2,
                           double scalaX, double offsetY1, double offsetY2, double offsetX)
    : Funcao1(std::move(funcao1)),
      Funcao2(std::move(funcao2)),
      ScalaY1(scalaY1),
      ScalaY2(scalaY2),
      ScalaX(scalaX),
      OffsetY1(offsetY1),
      OffsetY2(offsetY2),
      OffsetX(offsetX),
      DragStart(false),
      ZoomOn(false),
      dragx1(0),
      dragy1(0),
      dragx2(0),
      dragy2(0),
      WxPanel(p) {
  WxPanel->PushEventHandler(this);
  LigaMouse(true);
}

wxScopePanel::~wxScopePanel() {
  LigaMouse(false);
  WxPanel->RemoveEventHandler(this);
}

// Unbind finds a handler only by the same event type, method and object that Bind was given, so
// one list serves both directions and the destructor undoes exactly what the constructor
// connected.
void wxScopePanel::LigaMouse(bool liga) {
  // Motion is deliberately not watched: a drag is known by its two ends only.
  const wxEventTypeTag<wxMouseEvent> eventos[] = {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP,
                                                  wxEVT_ENTER_WINDOW, wxEVT_LEAVE_WINDOW,
                                                  wxEVT_MOUSEWHEEL};
  for (const wxEventTypeTag<wxMouseEvent>& tipo : eventos) {
    if (liga) {
      WxPanel->Bind(tipo, &wxScopePanel::OnMouse, this);
    } else {
      WxPanel->Unbind(tipo, &wxScopePanel::OnMouse, this);
    }
  }
}

bool wxScopePanel::ProcessEvent(wxEvent& event) {
  if (event.GetEventType() != wxEVT_PAINT) return wxEvtHandler::ProcessEvent(event);
  // A paint handler has to create a wxPaintDC: on Windows the area otherwise stays invalid and
  // paint events keep coming.
  wxPaintDC dc(WxPanel);
  const wxSize tamanho = WxPanel->GetClientSize();
  Desenha(dc, tamanho.GetWidth(), tamanho.GetHeight());
  return true;
}

void wxScopePanel::Desenha(wxDC& dc, int w, int h) const {
  dc.SetBrush(*wxBLACK_BRUSH);
  dc.SetPen(*wxBLACK_PEN);
  dc.DrawRectangle(0, 0, w, h);

  dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_DOT));
  dc.DrawLine(w / 2, 0, w / 2, h);
  dc.DrawLine(0, h / 2, w, h / 2);

  // The lines at k = 5 fall on the centre cross and are drawn over it.
  dc.SetPen(wxPen(*wxLIGHT_GREY, 1, wxPENSTYLE_DOT));
  for (int k = 0; k < kDivisoesGrade; ++k) {
    dc.DrawLine((k * w) / kDivisoesGrade, 0, (k * w) / kDivisoesGrade, h);
    dc.DrawLine(0, (k * h) / kDivisoesGrade, w, (k * h) / kDivisoesGrade);
  }

  if (Funcao1) DesenhaTraco(dc, *Funcao1, OffsetY1, ScalaY1, kAmarelo, w, h);
  if (Funcao2) DesenhaTraco(dc, *Funcao2, OffsetY2, ScalaY2, *wxCYAN, w, h);
}

void wxScopePanel::DesenhaTraco(wxDC& dc, const MathFunction& funcao, double offsetY,
                                double scalaY, const wxColour& cor, int w, int h) const {
  dc.SetPen(wxPen(cor, 1, wxPENSTYLE_SOLID));
  int anterior = 0;
  for (int coluna = 0; coluna < w; ++coluna) {
    // A TabelaMath walks its whole list on each call, so a repaint costs the width times the
    // number of points.
    const double v = funcao.Eval(Abscissa(coluna, ScalaX, OffsetX, w));
    const int linha = Linha(v, offsetY, scalaY, h);
    if (coluna > 0) dc.DrawLine(coluna - 1, anterior, coluna, linha);
    anterior = linha;
  }
}

int wxScopePanel::Linha(double v, double offset, double escala, int h) {
  const int meio = h / 2;
  // Rows grow downward, hence the subtraction. With h = 200, escala = 2 and offset = 0, v = 1
  // gives 100 - 0.5 * 100 = row 50.
  const double linha = meio - ((v + offset) / escala) * meio;
  // Repeated zooms can push a row to infinity (or make it 0/0); converting that
  // to an int would be undefined, and any row beyond the field clips the same.
  if (!(linha >= -h)) return -h;
  if (linha > 2.0 * h) return 2 * h;
  return static_cast<int>(linha);
}

double wxScopePanel::Abscissa(int coluna, double escalaX, double offsetX, int w) {
  // The product is already a double, so the division keeps its fraction: column 100 of 400 with
  // escalaX 1000 and offsetX 50 shows 300.
  return (coluna * escalaX) / w + offsetX;
}

void wxScopePanel::OnMouse(wxMouseEvent& event) {
  const wxEventType tipo = event.GetEventType();
  if (tipo == wxEVT_LEFT_DOWN) {
    DragStart = true;
    dragx1 = event.GetX();
    dragy1 = event.GetY();
  } else if (tipo == wxEVT_LEFT_UP) {
    dragx2 = event.GetX();
    dragy2 = event.GetY();
    if (DragStart) {
      Registra(LogMaster, '\n', "Inicio:", dragx1, ",", dragy1, '\n', "Fim:", dragx2, ",", dragy2);
      DragStart = false;
    }
  } else if (tipo == wxEVT_ENTER_WINDOW || tipo == wxEVT_LEAVE_WINDOW) {
    // Crossing the edge either way drops a drag in progress, so a release after the pointer left
    // and came back logs nothing.
    DragStart = false;
    ZoomOn = tipo == wxEVT_ENTER_WINDOW;
  } else if (tipo == wxEVT_MOUSEWHEEL) {
    if (ZoomOn) Registra(LogMaster, '\n', "Wheel ", event.GetWheelRotation());
  }
  event.Skip();
}

bool wxScopePanel::Salva(const wxString& filename) const {
  // wxFopen takes the name as the system does (UTF-16 on Windows); binary, so
  // a line ends in "\n" on every system.
  std::FILE* arquivo = wxFopen(filename, "wb");
  if (arquivo == nullptr) return false;
  std::ostringstream arq;
  // The file always reads "1.5", even where the PC writes numbers as "1,5".
  arq.imbue(std::locale::classic());
  if (Funcao1 && Funcao2) {
    // The tables are paired by position and the second one's x is never written: tables of 3 and 2
    // points give two lines of three numbers, then one of two.
    TabelaReal::compatibility_iterator segundo = Funcao2->PegaTabela().GetFirst();
    for (TabelaReal::compatibility_iterator no = Funcao1->PegaTabela().GetFirst(); no;
         no = no->GetNext()) {
      arq << no->GetData()->x << ',' << no->GetData()->y;
      if (segundo) {
        arq << ',' << segundo->GetData()->y;
        segundo = segundo->GetNext();
      }
      arq << '\n';
    }
  }
  const std::string texto = arq.str();
  const bool escrito = std::fwrite(texto.data(), 1, texto.size(), arquivo) == texto.size();
  // fclose flushes what is still buffered, so a full disk may show only here. It stands first so
  // that the file is closed even after a short write.
  return std::fclose(arquivo) == 0 && escrito;
}

// Refresh only queues a paint event; the drawing happens later, in ProcessEvent.
void wxScopePanel::Redesenha() { WxPanel->Refresh(true); }

void wxScopePanel::ZoomIn1() {
  // The value on the middle row, -OffsetY1, stays put while the trace stretches away from it to
  // twice the height.
  ScalaY1 *= 0.5;
  Redesenha();
}

void wxScopePanel::ZoomOut1() {
  ScalaY1 *= 2;
  Redesenha();
}

void wxScopePanel::ZoomIn2() {
  ScalaY2 *= 0.5;
  Redesenha();
}

void wxScopePanel::ZoomOut2() {
  ScalaY2 *= 2;
  Redesenha();
}

void wxScopePanel::ZoomIn() {
  // OffsetX is untouched, so the left edge stays fixed: a view of 0 to 1000 becomes 0 to 500.
  ScalaX *= 0.5;
  Redesenha();
}

void wxScopePanel::ZoomOut() {
  ScalaX *= 2;
  Redesenha();
}

void wxScopePanel::OffsetUp1() {
  // ScalaY1 spans half the height, so a step is a twentieth of the field at any zoom: 10 rows of
  // 200.
  OffsetY1 += ScalaY1 / 10;
  Redesenha();
}

void wxScopePanel::OffsetDown1() {
  OffsetY1 -= ScalaY1 / 10;
  Redesenha();
}

void wxScopePanel::OffsetUp2() {
  OffsetY2 += ScalaY2 / 10;
  Redesenha();
}

void wxScopePanel::OffsetDown2() {
  OffsetY2 -= ScalaY2 / 10;
  Redesenha();
}
