# The resources every Windows program of the tool carries
# (packaging/windows/programa.rc.in): the toolkit's own (its cursors and
# bitmaps) with its manifest for common controls 6 (the themed controls) and
# per-monitor DPI awareness v2 (Windows draws the window at the screen's scale
# instead of stretching a 96-DPI bitmap), the icon made from the drawing the
# Linux package ships, and the version information of the project's version.
#
# zqx_recursos_windows(<alvo> <descricao>): gives the program <alvo> these
# resources, <descricao> its description in the file's properties. The GUI
# test programs carry them too, so that they see the screen's DPI as the
# program does.
include(${CMAKE_CURRENT_LIST_DIR}/ZqxIcone.cmake)
find_program(ZQX_ICOTOOL icotool REQUIRED)
if(NOT ZQX_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert (librsvg2-bin) renders the Windows icon")
endif()

# The sizes Windows picks from at 100 to 200 % (the title bar's 16 to 32, the
# desktop's 32 to 64), and 256 for Explorer's large views, kept as PNG.
set(ZQX_ICONE_WINDOWS ${CMAKE_BINARY_DIR}/recursos/zqx-monitor.ico)
set(ZQX_ICONE_PNGS "")
foreach(lado 16 20 24 32 40 48 64)
  zqx_icone_png(${lado} ${CMAKE_BINARY_DIR}/recursos png)
  list(APPEND ZQX_ICONE_PNGS ${png})
endforeach()
zqx_icone_png(256 ${CMAKE_BINARY_DIR}/recursos ZQX_ICONE_256)
add_custom_command(OUTPUT ${ZQX_ICONE_WINDOWS}
  COMMAND ${ZQX_ICOTOOL} --create --output=${ZQX_ICONE_WINDOWS} ${ZQX_ICONE_PNGS}
          --raw=${ZQX_ICONE_256}
  DEPENDS ${ZQX_ICONE_PNGS} ${ZQX_ICONE_256} VERBATIM)
add_custom_target(zqx_icone_windows DEPENDS ${ZQX_ICONE_WINDOWS})

set(ZQX_RC_MODELO ${CMAKE_CURRENT_LIST_DIR}/../packaging/windows/programa.rc.in)

function(zqx_recursos_windows alvo descricao)
  set(ZQX_RC_PROGRAMA ${alvo})
  set(ZQX_RC_DESCRICAO ${descricao})
  set(rc ${CMAKE_BINARY_DIR}/recursos/${alvo}.rc)
  configure_file(${ZQX_RC_MODELO} ${rc} @ONLY)
  target_sources(${alvo} PRIVATE ${rc})
  # The icon is no #include: the resource compiler reads it, the dependency
  # scan does not see it.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${ZQX_ICONE_WINDOWS})
  add_dependencies(${alvo} zqx_icone_windows)
endfunction()
