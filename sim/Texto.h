// Small text helpers shared by the command line, the scenario commands and the
// state file, so that a number or a word list reads the same everywhere.
#ifndef ZQX_SIM_TEXTO_H
#define ZQX_SIM_TEXTO_H

#include <cstdint>
#include <string>
#include <vector>

namespace zqxsim {

// Reads `texto` whole as an integer, decimal or with a "0x" prefix hexadecimal,
// optionally signed. Returns true and sets `valor` when it is a number from
// `minimo` to `maximo`; false (leaving `valor`) otherwise.
bool LeInteiro(const std::string& texto, long minimo, long maximo, int& valor);
// The words of `linha`, split at blanks and tabs.
std::vector<std::string> Palavras(const std::string& linha);
// `bytes` as upper-case hex digits, two per byte.
std::string ParaHex(const std::vector<uint8_t>& bytes);
// `bytes` as text: printable ASCII as it is, anything else as \xNN.
std::string Imprimivel(const std::vector<uint8_t>& bytes);
// The bytes of an even run of hex digits; false when `texto` is not one.
bool DeHex(const std::string& texto, std::vector<uint8_t>& bytes);

}  // namespace zqxsim

#endif
