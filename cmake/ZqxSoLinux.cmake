# zqx_so_linux(<source> <var>): sets <var> to TRUE in the caller when <source>
# can only be a Linux program: it includes, itself or through one of the
# project's own headers, a POSIX system header, a header of the simulator
# (which lives on a pseudo-terminal) or Google Benchmark (not built for
# Windows). The Windows build leaves such tests and benchmarks out, so a new
# one that needs Linux is left out by itself.
set(ZQX_CABECALHOS_LINUX "unistd|termios|poll|fcntl|signal|spawn|pty|dlfcn|libintl|sys/[a-z]+|benchmark/benchmark")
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

# zqx_fontes_framework(<var>): sets <var> in the caller to the framework's
# sources (src/Framework/*.cpp) this system builds. The serial port has one
# implementation per system: Windows leaves out the POSIX one (every source
# that includes a POSIX header: Serial.cpp and its helpers), Linux the
# Windows one (the *_win.cpp sources). The main build and the fuzz targets
# both take the list from here.
# The repository's root, whichever project includes this file.
get_filename_component(ZQX_RAIZ ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
function(zqx_fontes_framework var)
  file(GLOB fontes CONFIGURE_DEPENDS ${ZQX_RAIZ}/src/Framework/*.cpp)
  foreach(fonte ${fontes})
    if(WIN32)
      zqx_so_linux(${fonte} so_linux)
    else()
      string(REGEX MATCH "_win\\.cpp$" so_linux ${fonte})
    endif()
    if(so_linux)
      list(REMOVE_ITEM fontes ${fonte})
    endif()
  endforeach()
  set(${var} ${fontes} PARENT_SCOPE)
endfunction()
