/*
 * Gives each frame type its fixed name; a value outside the enumeration also yields "INVALIDO".
 */
#include "Quadro.h"

namespace zqxsim {

const char* NomeTipoQuadro(TipoQuadro tipo) {
  switch (tipo) {
    case TipoQuadro::ZQX: return "ZQX";
    case TipoQuadro::SEC: return "SEC";
    case TipoQuadro::PAUSA: return "PAUSA";
    case TipoQuadro::SREC: return "SREC";
    case TipoQuadro::INVALIDO: break;
  }
  return "INVALIDO";
}

}  // namespace zqxsim
