#include "Exibicao.h"

#if defined(__WXGTK__)
#include <dlfcn.h>
#endif

#include <wx/control.h>
#include <wx/textctrl.h>
#include <wx/window.h>

bool Exibicao::Texto(wxTextCtrl* caixa, const wxString& texto) {
  if (caixa->GetValue() == texto) return false;
  caixa->SetValue(texto);
  return true;
}

bool Exibicao::Rotulo(wxControl* controle, const wxString& rotulo) {
  if (controle->GetLabel() == rotulo) return false;
  controle->SetLabel(rotulo);
  return true;
}

// The toolkit returns false, and does nothing, for a colour the control
// already has; a new one is drawn at once.
bool Exibicao::CorDoTexto(wxWindow* controle, const wxColour& cor) {
  if (!controle->SetForegroundColour(cor)) return false;
  controle->Refresh();
  return true;
}

bool Exibicao::Fundo(wxWindow* controle, const wxColour& cor) {
  if (!controle->SetBackgroundColour(cor)) return false;
  controle->Refresh();
  return true;
}

void Exibicao::DesligaAnimacoes() {
#if defined(__WXGTK__)
  // GTK's "gtk-enable-animations" setting, set through GObject's property
  // call. The program reaches GTK only through wxWidgets and is built without
  // GTK's headers, so the two C functions are found in the running process,
  // where wxWidgets has loaded GTK.
  using SettingsPadrao = void* (*)();
  using DefinePropriedade = void (*)(void* objeto, const char* nome, ...);
  const auto settings =
      reinterpret_cast<SettingsPadrao>(dlsym(RTLD_DEFAULT, "gtk_settings_get_default"));
  const auto define = reinterpret_cast<DefinePropriedade>(dlsym(RTLD_DEFAULT, "g_object_set"));
  if (settings == nullptr || define == nullptr) return;
  void* padrao = settings();
  if (padrao != nullptr) define(padrao, "gtk-enable-animations", 0, static_cast<const char*>(nullptr));
#endif
}
