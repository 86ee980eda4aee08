// The UUCP lock file of a serial port, the convention Linux serial programs
// (terminal programs, modem daemons, fax and UPS tools) share to keep off a
// port another one uses: a file "LCK.." + the device's name in the lock folder
// (/run/lock on Debian), holding the owner's PID as ten characters and a line
// feed. A lock whose process is gone is stale and may be taken over.
//
// The locks this process takes are also removed when it dies: at exit() and
// on a fatal signal (terminate, interrupt, hang-up, abort, crash), for every
// signal nobody else has claimed. Only SIGKILL and a power cut leave one
// behind, and the next opener finds it stale.
#ifndef ZQX_FRAMEWORK_TRAVAUUCP_H
#define ZQX_FRAMEWORK_TRAVAUUCP_H

#include <sys/types.h>

#include <string>

class TravaUucp {
 public:
  // The lock folder of the system.
  static const char* const PASTA_SISTEMA;

  // Results of Trava.
  enum {
    TRAVADA = 0,     // the lock is ours: `*arquivo` names it
    SEM_TRAVA = 1,   // no lock to take: `porta` is no character device, or
                     // nobody holds it but we cannot write a lock there (no
                     // such folder, no permission); open without one
    OCUPADA = -1,    // a live process holds the lock: `*dono` is its PID
  };

  // Takes the lock of the port `porta` (a device path; links are followed, so
  // every name of one device shares one lock) in the folder `pasta`. A stale
  // lock (its PID gone, unreadable, or left by an earlier process with our own
  // PID) is removed first. A lock held by another Serial of this process is
  // OCUPADA with our own PID. Returns TRAVADA (`*arquivo` receives the lock
  // file's path, to give back to Libera), SEM_TRAVA (`*arquivo` emptied) or
  // OCUPADA (`*dono` receives the holder's PID, `*arquivo` emptied). Neither
  // pointer may be null.
  static int Trava(const std::string& pasta, const std::string& porta, std::string* arquivo,
                   pid_t* dono);
  // Removes the lock file `arquivo` that Trava gave this process, if it still
  // holds our PID (nobody else's lock is ever removed); empty: nothing.
  static void Libera(const std::string& arquivo);

  // The lock file's name for `porta`: "LCK.." and the device's path under
  // /dev with every '/' made '_' ("LCK..ttyS0", "LCK..pts_3"), or its last
  // component for a device elsewhere.
  static std::string NomeArquivo(const std::string& porta);
  // The PID a lock file's text names (ten characters or fewer and a line
  // feed, or the four-byte binary form of old programs); 0 when it names
  // none.
  static pid_t LePid(const std::string& conteudo);
};

#endif
