// The per-user working folder of a monitor started from the desktop menu. A
// menu starts programs in a folder of its own choosing (often the home folder
// or "/"), so the log "ZQXLog.txt" and the model table "Upsconstraints.xml"
// would land wherever that is; with --pasta-usuario the monitor works in one
// folder that belongs to the user instead.
#ifndef ZQX_PASTAUSUARIO_H
#define ZQX_PASTAUSUARIO_H

#include <wx/string.h>

class Log;

class PastaUsuario {
 public:
  // What became of the per-user folder (Entra).
  enum class Entrada {
    PASTA_OK,
    // The folder could not be made (a file in its place, no permission on a
    // parent, a read-only home) or made the working folder.
    PASTA_FALHOU,
  };

  // The folder, an absolute path, without creating it:
  //   Linux: $XDG_DATA_HOME/zqx-monitor, or ~/.local/share/zqx-monitor when
  //          XDG_DATA_HOME is unset or not an absolute path (the XDG base
  //          directory rules ignore a relative one);
  //   Windows: %LOCALAPPDATA%\zqx-monitor.
  static wxString Caminho();

  // Makes `pasta` (with its missing parents) if it does not exist yet and then
  // makes it the process's working folder. Returns PASTA_OK, or PASTA_FALHOU
  // with the working folder unchanged. Reports nothing itself: the window's
  // log is not open yet when this runs, and a toolkit error dialog before the
  // window would hold up a start from the menu.
  static Entrada Entra(const wxString& pasta);

  // Writes to `log` the folder the program works in and, when `resultado` is
  // PASTA_FALHOU, the per-user folder `pasta` it could not use.
  static void Registra(Log& log, Entrada resultado, const wxString& pasta);
};

#endif
