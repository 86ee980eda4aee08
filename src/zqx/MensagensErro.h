// Standard error as a zqx command writes it, passed through unchanged, with
// the sentences that told the technician why the command failed kept aside:
// each line that starts with "zqx: ". They become the action's message in the
// history and in the JSON result, in the words the technician read, whichever
// part of the program wrote them. Progress and hints (the bar, "Desligue o
// Nobreak", how to resume) are not such lines, nor are warnings beside the
// action ("zqx: aviso: ...").
#ifndef ZQX_CLI_MENSAGENSERRO_H
#define ZQX_CLI_MENSAGENSERRO_H

#include <ostream>
#include <streambuf>
#include <string>

class MensagensErro : public std::streambuf {
 public:
  // Passes everything on to `destino`, which must outlive this object.
  explicit MensagensErro(std::ostream& destino);

  MensagensErro(const MensagensErro&) = delete;
  MensagensErro& operator=(const MensagensErro&) = delete;

  // The failure sentences so far, without "zqx: ", joined by a blank; a line
  // not ended yet counts too.
  std::string Frases() const;

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void Guarda(char c);

  std::ostream& destino;
  // The line being written, and the sentences of the finished ones.
  std::string linha;
  std::string frases;
};

#endif
