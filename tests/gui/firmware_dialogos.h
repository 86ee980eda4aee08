// Answers to the modal dialogs of the firmware tests, for wxTEST_DIALOG: a
// message box whose text and caption are kept for the test, optionally doing
// something while it is "open" (the toolkit's timers tick inside a real
// message box), and a fallback that closes and counts any dialog no
// wxTEST_DIALOG expected, so a test can never block on one.
#ifndef ZQX_TESTS_GUI_FIRMWARE_DIALOGOS_H
#define ZQX_TESTS_GUI_FIRMWARE_DIALOGOS_H

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/testing.h>

#include "gui_pump.h"

namespace zqxtest {

// What a message box showed.
struct Mensagem {
  std::string texto;
  std::string titulo;
  int estilo = 0;
};

// Expects a message box, answers `resposta` (OK unless told: wxID_YES,
// wxID_NO) and appends what it showed to `*vistas`. `durante`, when set, runs
// before the answer, as if inside the box's loop.
class ExpectMensagem : public wxExpectModalBase<wxMessageDialog, ExpectMensagem> {
 public:
  explicit ExpectMensagem(std::vector<Mensagem>* vistas, std::function<void()> durante = {},
                          int resposta = wxID_OK)
      : vistas_(vistas), durante_(std::move(durante)), resposta_(resposta) {}

 protected:
  int OnInvoked(wxMessageDialog* caixa) const override {
    vistas_->push_back({std::string(caixa->GetMessage().utf8_str()),
                        std::string(caixa->GetCaption().utf8_str()),
                        static_cast<int>(caixa->GetMessageDialogStyle())});
    if (durante_) durante_();
    return resposta_;
  }

 private:
  std::vector<Mensagem>* vistas_;
  std::function<void()> durante_;
  int resposta_;
};

// Expects a file dialog and answers `id` with `caminho` chosen. GTK's file
// chooser takes a path it is given only once it has looked at the folder,
// which it does asynchronously: the answer waits (pumping events) until the
// dialog reports the path back. Under a window manager the chooser may drop
// a selection made before it got the focus, so the path is given again every
// second until it holds. `depois`, when set, runs once it has (to take the
// chosen file away, say). `filtro` and `titulo`, when not null, receive the
// dialog's wildcard and title.
class ExpectArquivo : public wxExpectModalBase<wxFileDialog, ExpectArquivo> {
 public:
  explicit ExpectArquivo(const std::string& caminho, int id = wxID_OK,
                         std::function<void()> depois = {}, wxString* filtro = nullptr,
                         wxString* titulo = nullptr)
      : caminho_(wxString::FromUTF8(caminho)),
        id_(id),
        depois_(std::move(depois)),
        filtro_(filtro),
        titulo_(titulo) {}

 protected:
  int OnInvoked(wxFileDialog* dialogo) const override {
    if (filtro_ != nullptr) *filtro_ = dialogo->GetWildcard();
    if (titulo_ != nullptr) *titulo_ = dialogo->GetMessage();
    bool tomou = false;
    for (int tentativa = 0; tentativa < 60 && !tomou; ++tentativa) {
      dialogo->SetPath(caminho_);
      tomou = PumpUntil([&] { return dialogo->GetPath() == caminho_; }, 1000);
    }
    if (!tomou) {
      // GTK selects only files that exist in an open dialog.
      ADD_FAILURE() << "the file dialog did not take " << caminho_.utf8_string();
    }
    if (depois_) depois_();
    return id_;
  }

 private:
  wxString caminho_;
  int id_;
  std::function<void()> depois_;
  wxString* filtro_;
  wxString* titulo_;
};

}  // namespace zqxtest

#endif
