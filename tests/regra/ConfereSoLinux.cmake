# Proves the rule that tells the systems' files apart (cmake/ZqxSoLinux.cmake):
# a file that needs Linux (a POSIX header of its own, one through a test
# helper, the simulator) and is not listed stops the configuration, naming
# the include; so does a listed file that needs nothing of Linux; a portable
# file and a listed Linux one pass. Run as cmake -P this, in a folder of its
# own; it runs itself once per case (-DFONTE=... -DLISTADO=...), since the
# rule's refusal ends the script that meets it.
cmake_minimum_required(VERSION 3.25)
if(DEFINED FONTE)
  include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/ZqxSoLinux.cmake)
  if(LISTADO)
    file(RELATIVE_PATH relativo ${ZQX_RAIZ} ${FONTE})
    list(APPEND ZQX_SO_LINUX ${relativo})
  endif()
  zqx_so_linux(${FONTE} so_linux)
  message("so_linux=${so_linux}")
  return()
endif()

get_filename_component(raiz ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(WRITE portatil.cpp "#include <vector>\n#include \"hex_bytes.h\"\nint main() { return 0; }\n")
file(WRITE posix.cpp "#include <vector>\n#include <sys/stat.h>\nint main() { return 0; }\n")
file(WRITE ajudante.cpp "#include \"pty_peer.h\"\nint main() { return 0; }\n")
file(WRITE simulador.cpp "#include \"Simulador.h\"\nint main() { return 0; }\n")
# Source, listed, what the rule must say.
set(casos
  "portatil.cpp|0|so_linux=FALSE"
  "posix.cpp|0|includes <sys/stat.h>"
  "ajudante.cpp|0|pty_peer.h"
  "simulador.cpp|0|the simulator's \"Simulador.h\""
  "portatil.cpp|1|includes nothing that needs Linux"
  "${raiz}/tests/unit/serial_test.cpp|0|so_linux=TRUE")
foreach(caso ${casos})
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 fonte)
  list(GET partes 1 listado)
  list(GET partes 2 esperado)
  get_filename_component(fonte ${fonte} ABSOLUTE)
  execute_process(COMMAND ${CMAKE_COMMAND} -DFONTE=${fonte} -DLISTADO=${listado}
                          -P ${CMAKE_CURRENT_LIST_FILE}
                  RESULT_VARIABLE resultado OUTPUT_VARIABLE saida ERROR_VARIABLE saida)
  string(REGEX REPLACE "[ \n]+" " " saida "${saida}")
  string(FIND "${saida}" "${esperado}" onde)
  if(onde LESS 0)
    message(FATAL_ERROR "${fonte} (listed: ${listado}): expected \"${esperado}\", got: ${saida}")
  endif()
  # A refusal stops the configuration; a pass does not.
  string(FIND "${esperado}" "so_linux=" aceito)
  if(aceito EQUAL 0 AND NOT resultado EQUAL 0)
    message(FATAL_ERROR "${fonte} passed but the script failed: ${saida}")
  elseif(NOT aceito EQUAL 0 AND resultado EQUAL 0)
    message(FATAL_ERROR "${fonte} was refused but the script went on: ${saida}")
  endif()
endforeach()
message("the rule refused and passed as it should")
