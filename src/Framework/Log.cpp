#include "Log.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iomanip>
#include <locale>
#include <sstream>
#include <utility>

#include <wx/app.h>
#include <wx/time.h>
#include <wx/timer.h>

#include "TextoNumerico.h"

Log* LogMaster = nullptr;

namespace {


// A stream whose numbers never take the PC's decimal comma.
std::ostringstream StreamNumerico() {
  std::ostringstream os;
  os.imbue(std::locale::classic());
  return os;
}

}  // namespace

Log::Log(const char* filename, DestinoLog* logmemo, Relogio r)
    : relogio(std::move(r)),
      inicio(Agora()),
      memo(logmemo),
      cadenciaCaixa(std::chrono::milliseconds(INTERVALO_CAIXA_MS)),
      sujo(false),
      agendado(false) {
  errno = 0;
  // Binary: on Windows too a line ends in "\n" alone, not in text mode's "\r\n".
  arq.open(filename, std::ios::out | std::ios::app | std::ios::binary);
  if (arq.is_open()) return;
  falhaArquivo = FraseFalha(filename, errno);
  // The box is then the log's only record: it says so first.
  *this << '\r' << "[Log::Log]" << falhaArquivo;
}

wxString Log::FraseFalha(const char* filename, int erro) {
  std::error_code semCaminho;
  const std::filesystem::path caminho = std::filesystem::absolute(filename, semCaminho);
  const wxString nome = wxString::FromUTF8(semCaminho ? filename : caminho.u8string().c_str());
  wxString motivo;
  switch (erro) {
    case EACCES:
    case EPERM: motivo = wxString::FromUTF8("sem permissão de escrita na pasta"); break;
    case EROFS: motivo = wxString::FromUTF8("o disco é só de leitura"); break;
    case ENOENT: motivo = wxString::FromUTF8("a pasta não existe"); break;
    case ENOTDIR: motivo = wxString::FromUTF8("o caminho passa por um arquivo que não é pasta"); break;
    case EISDIR: motivo = wxString::FromUTF8("é uma pasta"); break;
    case ENOSPC: motivo = wxString::FromUTF8("o disco está cheio"); break;
    case 0: motivo = wxString::FromUTF8("o sistema não disse por quê"); break;
    // The system's own words, in its language, for the rarer reasons.
    default: motivo = wxString(std::strerror(erro), wxConvLibc); break;
  }
  return wxString::FromUTF8("O registro ") + nome + wxString::FromUTF8(" não pôde ser criado (") +
         motivo + wxString::FromUTF8("): nada desta sessão fica em arquivo.");
}

Log::~Log() { Descarrega(); }

Log& Log::operator<<(const wxString& s) {
  Escreve(s);
  return *this;
}

Log& Log::operator<<(const char* m) {
  if (m == nullptr) return *this;
  wxString texto = wxString::FromUTF8(m);
  // Text that is not valid UTF-8 would vanish whole; keep its bytes visible.
  if (texto.empty() && *m != '\0') texto = wxString(m, wxConvISO8859_1);
  Escreve(texto);
  return *this;
}

Log& Log::operator<<(int i) {
  Escreve(wxString::Format("%d", i));
  return *this;
}

Log& Log::operator<<(double f) {
  Escreve(TextoNumerico::FormataG(f));
  return *this;
}

Log& Log::operator<<(char ch) {
  if (ch == '\r') {
    std::ostringstream os = StreamNumerico();
    os << std::fixed << std::setprecision(3) << (Agora() - inicio);
    NovaLinha(wxString::FromAscii(os.str().c_str()));
  } else if (ch == '\n') {
    inicio = Agora();
    NovaLinha(CarimboCalendario(time(nullptr)));
  } else {
    // wxUniChar(char) would go through the C locale; the code point does not.
    Escreve(wxString(wxUniChar(static_cast<unsigned int>(static_cast<unsigned char>(ch)))));
  }
  return *this;
}

wxString Log::CarimboCalendario(time_t t) {
  // Date and hour from one conversion: a fixed offset applied to the hour
  // alone once put the previous evening's hour beside the next day's date.
  struct tm local;
  if (wxLocaltime_r(&t, &local) == nullptr) return wxString();
  return wxString::Format("%2d/%d/%d %d:%d:%d", local.tm_mday, local.tm_mon + 1,
                          local.tm_year % 100, local.tm_hour, local.tm_min, local.tm_sec);
}

void Log::NovaLinha(const wxString& carimbo) {
  Escreve("\n" + carimbo + " - ");
  arq.flush();
}

void Log::Escreve(wxString texto) {
  const size_t nul = texto.find(wxUniChar(0));
  if (nul != wxString::npos) texto.Truncate(nul);
  if (texto.empty()) return;
  const wxScopedCharBuffer utf8 = texto.ToUTF8();
  arq.write(utf8.data(), utf8.length());
  if (memo != nullptr) pendente += texto;
  sujo = true;
  AgendaDescarga();
}

void Log::Descarrega() {
  AtualizaCaixa();
  DescarregaArquivo();
}

void Log::DescarregaArquivo() {
  if (!sujo) return;
  sujo = false;
  arq.flush();
}

void Log::AtualizaCaixa() {
  if (atrasoCaixa) atrasoCaixa->Stop();
  if (pendente.empty()) return;
  memo->Acrescenta(pendente);
  pendente.clear();
  cadenciaCaixa.Marca();
}

void Log::FimDoPasso() {
  DescarregaArquivo();
  if (pendente.empty() || (atrasoCaixa && atrasoCaixa->IsRunning())) return;
  const Cadencia::Relogio::duration espera = cadenciaCaixa.Restante();
  if (espera == Cadencia::Relogio::duration::zero()) {
    AtualizaCaixa();
    return;
  }
  if (!atrasoCaixa) {
    atrasoCaixa.reset(new wxTimer(&fimDoPasso));
    fimDoPasso.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { AtualizaCaixa(); });
  }
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(espera);
  atrasoCaixa->StartOnce(static_cast<int>(ms.count()));
}

void Log::AgendaDescarga() {
  // Queued calls run when the toolkit has dispatched what was waiting, before
  // it looks for more: the end of the pass. No application, no pass; a console
  // program (zqx) has no pass either, so its messages go out at once.
  if (agendado) return;
  const wxAppConsole* app = wxAppConsole::GetInstance();
  if (app == nullptr) return;
  if (!app->IsGUI()) {
    Descarrega();
    return;
  }
  agendado = true;
  fimDoPasso.CallAfter([this] {
    agendado = false;
    FimDoPasso();
  });
}

double Log::Agora() const {
  return std::chrono::duration<double>(relogio().time_since_epoch()).count();
}
