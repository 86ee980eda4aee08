# Which files each system builds, one rule for both: a file written for one
# system only says so. A Windows one is named `*_win.cpp` (the tests of
# tests/windows are Windows programs by their folder); a Linux one is listed
# in ZQX_SO_LINUX below. Every other source, test and benchmark is built on
# both. The include scan (zqx_inclui_linux) proves the list on every system
# that configures, Linux too: a file that includes a POSIX system header, a
# header of the simulator (which lives on a pseudo-terminal) or Google
# Benchmark (not built for Windows), itself or through one of the project's
# own headers, and is not listed stops the configuration with a sentence that
# names the header; so does a listed file that no longer needs Linux. A new
# include can never drop a test from the Windows run unseen.

# The repository's root, whichever project includes this file.
get_filename_component(ZQX_RAIZ ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)

# The Linux programs and sources, from the repository's root.
set(ZQX_SO_LINUX
  # The serial port's and the network port's POSIX side, and their helpers.
  src/Framework/DonoPorta.cpp src/Framework/OcupantesPorta.cpp src/Framework/PortasLinux.cpp
  src/Framework/Serial.cpp src/Framework/SoqueteTcp.cpp src/Framework/TravaUucp.cpp
  # Tests that play the device on a pseudo-terminal, start processes or read
  # POSIX files.
  tests/unit/ajuste_ocupado_test.cpp tests/unit/arquivo_limites_test.cpp tests/unit/comando_test.cpp
  tests/unit/controlador_enlace_test.cpp tests/unit/controlador_rede_test.cpp
  tests/unit/grupo_test.cpp tests/unit/grupos_lidos_test.cpp
  tests/unit/historico_processos_test.cpp tests/unit/historico_servidor_test.cpp
  tests/unit/imagem_firmware_test.cpp tests/unit/log_test.cpp
  tests/unit/painel_monitor_test.cpp tests/unit/painel_producao_test.cpp
  tests/unit/porta_rede_test.cpp
  tests/unit/portas_linux_test.cpp tests/unit/script_test.cpp
  tests/unit/sequencia_atualizacao_test.cpp tests/unit/sequencia_simulador_test.cpp
  tests/unit/serial_motivo_test.cpp tests/unit/serial_test.cpp tests/unit/trava_uucp_test.cpp
  tests/unit/upsmaster_test.cpp
  # The window against the simulated device.
  tests/gui/ajustes_acoes_test.cpp tests/gui/ajustes_locale_test.cpp tests/gui/exibicao_test.cpp
  tests/gui/falhas_janela_test.cpp tests/gui/firmware_assinatura_test.cpp
  tests/gui/firmware_gravacao_test.cpp tests/gui/historico_janela_test.cpp
  tests/gui/limiares_bancada_test.cpp tests/gui/monitor_conexao_test.cpp
  tests/gui/monitor_enlace_test.cpp tests/gui/monitor_log_test.cpp
  tests/gui/monitor_medicoes_locale_test.cpp tests/gui/monitor_rede_test.cpp
  tests/gui/perfil_janela_test.cpp tests/gui/producao_janela_test.cpp
  tests/gui/textos_toolkit_locale_test.cpp
  # Benchmarks on Google Benchmark or the simulator.
  bench/clique_bench.cpp bench/firmware_bench.cpp bench/flash_bench.cpp
  bench/historico_exportacao_bench.cpp bench/ocioso_bench.cpp bench/producao_bench.cpp
  bench/receiver_bench.cpp bench/rede_bench.cpp bench/soak_atualizacao.cpp bench/soak_motor.cpp)

set(ZQX_CABECALHOS_LINUX "unistd|termios|poll|fcntl|signal|spawn|pty|dlfcn|libintl|sys/[a-z]+|benchmark/benchmark")
# Where the project's own headers are looked for, in this order.
set(ZQX_PASTAS_CABECALHOS ${ZQX_RAIZ}/tests/support ${ZQX_RAIZ}/tests/gui ${ZQX_RAIZ}/bench)

# zqx_inclui_linux(<source> <var>): sets <var> in the caller to the first
# include that makes <source> a Linux program ("<sys/stat.h>", through
# "pty_peer.h"), or to the empty string when it has none.
function(zqx_inclui_linux fonte var)
  set(${var} "" PARENT_SCOPE)
  set(pendentes ${fonte})
  set(vistos "")
  while(pendentes)
    list(POP_FRONT pendentes arquivo)
    list(APPEND vistos ${arquivo})
    file(STRINGS ${arquivo} inclusoes REGEX "^#include [<\"]")
    foreach(linha ${inclusoes})
      file(RELATIVE_PATH onde ${ZQX_RAIZ} ${arquivo})
      if(linha MATCHES "^#include ([<\"](${ZQX_CABECALHOS_LINUX})\\.h[>\"])")
        set(${var} "${CMAKE_MATCH_1} (in ${onde})" PARENT_SCOPE)
        return()
      endif()
      if(linha MATCHES "^#include \"([^\"]+)\"")
        if(EXISTS ${ZQX_RAIZ}/sim/${CMAKE_MATCH_1})
          set(${var} "the simulator's \"${CMAKE_MATCH_1}\" (in ${onde})" PARENT_SCOPE)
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

# zqx_so_linux(<source> <var>): sets <var> to TRUE in the caller when
# <source> is listed in ZQX_SO_LINUX, FALSE otherwise; stops the
# configuration when its includes disagree with the list.
function(zqx_so_linux fonte var)
  file(RELATIVE_PATH relativo ${ZQX_RAIZ} ${fonte})
  zqx_inclui_linux(${fonte} inclusao)
  if(relativo IN_LIST ZQX_SO_LINUX)
    if(inclusao STREQUAL "")
      message(FATAL_ERROR "${relativo} is listed as a Linux program in ZQX_SO_LINUX "
              "(cmake/ZqxSoLinux.cmake) but includes nothing that needs Linux: take it "
              "off the list, so that the Windows build takes it too.")
    endif()
    set(${var} TRUE PARENT_SCOPE)
  else()
    if(NOT inclusao STREQUAL "")
      message(FATAL_ERROR "${relativo} includes ${inclusao}, which only Linux has: the "
              "Windows build would leave it out. Keep it portable, or list it in ZQX_SO_LINUX "
              "(cmake/ZqxSoLinux.cmake) if it is a Linux program.")
    endif()
    set(${var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# zqx_fontes_framework(<var>): sets <var> in the caller to the framework's
# sources (src/Framework/*.cpp) this system builds: Windows leaves out the
# Linux ones (the POSIX serial and network ports), Linux the *_win.cpp ones.
# The main build and the fuzz targets both take the list from here.
function(zqx_fontes_framework var)
  file(GLOB fontes CONFIGURE_DEPENDS ${ZQX_RAIZ}/src/Framework/*.cpp)
  foreach(fonte ${fontes})
    string(REGEX MATCH "_win\\.cpp$" so_windows ${fonte})
    if(so_windows)
      set(so_linux FALSE)
    else()
      zqx_so_linux(${fonte} so_linux)
    endif()
    if((WIN32 AND so_linux) OR (NOT WIN32 AND so_windows))
      list(REMOVE_ITEM fontes ${fonte})
    endif()
  endforeach()
  set(${var} ${fontes} PARENT_SCOPE)
endfunction()
