// Catches what the toolkit's log would show the user (errors, warnings,
// messages: in the running program each becomes a dialog), so a test can
// assert that an operation stayed silent.
#ifndef ZQX_TESTS_WXLOG_CAPTURE_H
#define ZQX_TESTS_WXLOG_CAPTURE_H

#include <vector>

#include <wx/log.h>

namespace zqxtest {

// Active from construction to destruction; restores the previous target.
class LogCapture : public wxLog {
 public:
  LogCapture() : previous_(wxLog::SetActiveTarget(this)) {}
  ~LogCapture() override { wxLog::SetActiveTarget(previous_); }

  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<wxString>& Messages() const { return messages_; }

 protected:
  void DoLogRecord(wxLogLevel level, const wxString& msg, const wxLogRecordInfo&) override {
    // Debug and trace output never reaches the user.
    if (level <= wxLOG_Info) messages_.push_back(msg);
  }

 private:
  wxLog* const previous_;
  std::vector<wxString> messages_;
};

}  // namespace zqxtest

#endif
