# zqx_so_linux(<source> <var>): sets <var> to TRUE in the caller when <source>
# can only be a Linux program: it includes, itself or through one of the
# project's own headers, a POSIX system header, a header of the simulator
# (which lives on a pseudo-terminal) or Google Benchmark (not built for
# Windows). The Windows build leaves such tests and benchmarks out, so a new
# one that needs Linux is left out by itself.
set(ZQX_CABECALHOS_LINUX "unistd|termios|poll|fcntl|signal|spawn|pty|sys/[a-z]+|benchmark/benchmark")
# Where the project's own headers are looked for, in this order.
set(ZQX_PASTAS_CABECALHOS
  ${PROJECT_SOURCE_DIR}/tests/support ${PROJECT_SOURCE_DIR}/tests/gui
  ${PROJECT_SOURCE_DIR}/bench)

function(zqx_so_linux fonte var)
  set(${var} FALSE PARENT_SCOPE)
  set(pendentes ${fonte})
  set(vistos "")
  while(pendentes)
    list(POP_FRONT pendentes arquivo)
    list(APPEND vistos ${arquivo})
    file(STRINGS ${arquivo} inclusoes REGEX "^#include [<\"]")
    foreach(linha ${inclusoes})
      if(linha MATCHES "^#include [<\"](${ZQX_CABECALHOS_LINUX})\\.h[>\"]")
        set(${var} TRUE PARENT_SCOPE)
        return()
      endif()
      if(linha MATCHES "^#include \"([^\"]+)\"")
        if(EXISTS ${PROJECT_SOURCE_DIR}/sim/${CMAKE_MATCH_1})
          set(${var} TRUE PARENT_SCOPE)
          return()
        endif()
        foreach(pasta ${ZQX_PASTAS_CABECALHOS})
          set(cabecalho ${pasta}/${CMAKE_MATCH_1})
          if(EXISTS ${cabecalho} AND NOT cabecalho IN_LIST vistos)
            list(APPEND pendentes ${cabecalho})
            break()
          endif()
        endforeach()
      endif()
    endforeach()
  endwhile()
endfunction()
