# Proves the build's rule (cmake/ZqxSemJanela.cmake): a window-free file that
# includes a window header, the project's or the toolkit's, does not build,
# and the compiler says which rule it broke; a window-free header builds.
# Run as cmake -DCOMPILADOR=... -DSOMBRAS=... -DINCLUSOES=<|-list>
# -DDEFINICOES=<|-list> -P this (the lists joined by "|").
string(REPLACE "|" ";" INCLUSOES "${INCLUSOES}")
string(REPLACE "|" ";" DEFINICOES "${DEFINICOES}")
set(casos
  "MonitorFrm.h|MonitorFrm.h is a window header"
  "PainelMonitor.h|"
  "wx/frame.h|wx/window.h is a window header")
foreach(caso ${casos})
  string(REPLACE "|" ";" partes "${caso}")
  list(GET partes 0 cabecalho)
  list(LENGTH partes n)
  set(esperado "")
  if(n GREATER 1)
    list(GET partes 1 esperado)
  endif()
  string(MAKE_C_IDENTIFIER ${cabecalho} nome)
  set(fonte ${CMAKE_CURRENT_BINARY_DIR}/regra_${nome}.cpp)
  file(WRITE ${fonte} "#include <${cabecalho}>\nint main() { return 0; }\n")
  set(bandeiras -fsyntax-only -DwxUSE_GUI=0 -I${SOMBRAS})
  foreach(pasta ${INCLUSOES})
    list(APPEND bandeiras -I${pasta})
  endforeach()
  foreach(definicao ${DEFINICOES})
    list(APPEND bandeiras -D${definicao})
  endforeach()
  execute_process(COMMAND ${COMPILADOR} -std=c++17 ${bandeiras} ${fonte}
                  RESULT_VARIABLE resultado ERROR_VARIABLE erro OUTPUT_QUIET)
  if(esperado STREQUAL "")
    if(NOT resultado EQUAL 0)
      message(FATAL_ERROR "${cabecalho} is window-free but did not build:\n${erro}")
    endif()
  elseif(resultado EQUAL 0)
    message(FATAL_ERROR "${cabecalho} built without windows")
  else()
    string(FIND "${erro}" "${esperado}" onde)
    if(onde LESS 0)
      message(FATAL_ERROR "${cabecalho}: the failure does not name the rule:\n${erro}")
    endif()
    # The rule's sentence is the first error, not one from deep in the toolkit.
    string(REGEX MATCH "error: [^\n]*" primeiro "${erro}")
    string(FIND "${primeiro}" "${esperado}" onde)
    if(onde LESS 0)
      message(FATAL_ERROR "${cabecalho}: the first error is not the rule's: ${primeiro}")
    endif()
  endif()
endforeach()
