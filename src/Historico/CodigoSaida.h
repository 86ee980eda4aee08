// What zqx returns to the shell, so that a factory line or a bench script can
// act on the result without reading the messages; every history row carries
// it, the window's as zqx would have returned it. The same table is in
// `zqx --help` and in the manual page.
#ifndef ZQX_HISTORICO_CODIGOSAIDA_H
#define ZQX_HISTORICO_CODIGOSAIDA_H

enum CodigoSaida {
  SAIDA_OK = 0,              // done: the device answered and holds what was asked
  SAIDA_DISPOSITIVO = 1,     // the device did not answer, refused a value, failed a
                             // step of the update, or a script group failed
  SAIDA_USO = 2,             // the command line is wrong (nothing was sent)
  SAIDA_PORTA = 3,           // the port could not be opened (missing, no permission,
                             // or held by another program)
  SAIDA_ARQUIVO = 4,         // a file could not be read or written, or is not a
                             // valid package, image or script (nothing was sent)
  SAIDA_INTERROMPIDO = 130,  // stopped by Ctrl-C (128 + SIGINT, as shells do)
};

#endif
