# The rule that keeps windows out of the core, the presenter, zqx and the
# unit tests: zqx_sem_janela(<target>) compiles <target> without the
# toolkit's GUI part and puts a folder of stand-in headers first on its
# include path. A stand-in has the name of a window header (the main window's
# and its dialogs' in src/Monitor, the waveform viewer's in src/GUI, and the
# toolkit's wx/window.h, which every control and frame header includes) and
# stops the build with a sentence that says which rule it broke, where the
# toolkit alone would fail somewhere deep inside its own headers.
set(ZQX_SEM_JANELA_SOMBRAS ${CMAKE_BINARY_DIR}/sem_janela CACHE INTERNAL "the stand-ins of the window headers")

function(zqx_sombra_janela cabecalho nome)
  set(destino ${ZQX_SEM_JANELA_SOMBRAS}/${nome})
  set(texto "#error \"${nome} is a window header: this code is built without windows (the presenter decides, the window shows: move what it needs below the window, or this code into src/Monitor)\"\n")
  if(EXISTS ${destino})
    file(READ ${destino} antes)
    if(antes STREQUAL texto)
      return()
    endif()
  endif()
  file(WRITE ${destino} "${texto}")
endfunction()

file(GLOB ZQX_CABECALHOS_JANELA CONFIGURE_DEPENDS
  ${PROJECT_SOURCE_DIR}/src/Monitor/*.h ${PROJECT_SOURCE_DIR}/src/GUI/*.h)
foreach(cabecalho ${ZQX_CABECALHOS_JANELA})
  get_filename_component(nome ${cabecalho} NAME)
  zqx_sombra_janela(${cabecalho} ${nome})
endforeach()
zqx_sombra_janela(wx/window.h wx/window.h)

function(zqx_sem_janela alvo)
  target_compile_definitions(${alvo} PRIVATE wxUSE_GUI=0)
  target_include_directories(${alvo} BEFORE PRIVATE ${ZQX_SEM_JANELA_SOMBRAS})
endfunction()
