// The toolkit's own texts in Portuguese, whatever the PC's language: the
// buttons of every message box ("Sim", "Não", "OK", "Cancelar", "Ajuda") on
// both systems, and on Linux every text GTK draws itself (the file dialog's
// "Nome", "Cancelar", "Abrir", a text box's context menu), which GTK reads
// from its own Portuguese catalogue (gtk30.mo, shipped with GTK). Numbers are
// left alone: the numeric locale stays the C locale the program runs in, so
// every number shows with a decimal point as before.
#ifndef ZQX_TEXTOSDOTOOLKIT_H
#define ZQX_TEXTOSDOTOOLKIT_H

class TextosDoToolkit {
 public:
  // Makes it so for the rest of the run; a second call changes nothing. Call
  // it first in main(), before any thread starts (it sets an environment
  // variable) and before the toolkit shows anything.
  //
  // Linux: GTK's messages are looked up in Portuguese (the LANGUAGE list is
  // "pt_BR:pt", and the messages' category of the C library's locale is the
  // PC's Portuguese locale, or C.UTF-8 where there is none: the C locale
  // itself would make the lookup ignore LANGUAGE). Both systems: every
  // message box gets Portuguese buttons before it is shown (a modal dialog
  // hook), unless its code gave it labels of its own; Windows draws the
  // buttons of its own message box in the system's language otherwise.
  static void Instala();

  // The labels Instala gives a message box's buttons, with their mnemonic.
  static const char* const SIM;
  static const char* const NAO;
  static const char* const CANCELAR;
  static const char* const OK;
  static const char* const AJUDA;
};

#endif
