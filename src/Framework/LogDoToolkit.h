// The toolkit's own messages (wxLogError and its kind, such as the XML
// library's "XML parsing error: 'unclosed token' at line 1") written to our
// log, in Portuguese words where we know them, instead of standard error in
// English (zqx) or a message box of the toolkit (the window). The program
// says what went wrong in its own sentence; this line keeps the toolkit's
// detail for whoever reads the log.
#ifndef ZQX_FRAMEWORK_LOGDOTOOLKIT_H
#define ZQX_FRAMEWORK_LOGDOTOOLKIT_H

#include <wx/log.h>
#include <wx/string.h>

class LogDoToolkit : public wxLog {
 public:
  // Makes a new LogDoToolkit the toolkit's active log target and deletes the
  // one before it. The toolkit owns the new one and deletes it at its
  // cleanup (wxEntryCleanup, the end of a wxInitializer's scope).
  static void Instala();

  // A toolkit message `texto` at `nivel` as our log writes it: "Erro: ",
  // "Aviso: " or nothing before it, then the text with the phrases we know
  // in Portuguese ("erro de leitura do XML: 'unclosed token' na linha 1");
  // what we do not know stays as the toolkit wrote it.
  static wxString Traduz(wxLogLevel nivel, const wxString& texto);

 protected:
  // Writes the message as a line of LogMaster ("[wxWidgets]" and Traduz)
  // when there is a log; messages below wxLOG_Info (debug, trace) and those
  // with no log open are dropped.
  void DoLogRecord(wxLogLevel nivel, const wxString& texto,
                   const wxLogRecordInfo& info) override;
};

#endif
