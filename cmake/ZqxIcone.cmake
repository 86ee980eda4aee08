# zqx_icone_png(<lado> <pasta> <var>): the program's icon, the drawing
# packaging/zqx-monitor.svg, rendered at build time as a <lado> x <lado> PNG
# <pasta>/<lado>/zqx-monitor.png (rsvg-convert, Debian's librsvg2-bin); sets
# <var> in the caller to its path. The Linux package installs these bitmaps
# beside the drawing, the Windows programs carry them in their icon.
# ZQX_RSVG_CONVERT is empty when rsvg-convert is missing.
get_filename_component(ZQX_ICONE_SVG ${CMAKE_CURRENT_LIST_DIR}/../packaging/zqx-monitor.svg ABSOLUTE)
find_program(ZQX_RSVG_CONVERT rsvg-convert)

function(zqx_icone_png lado pasta var)
  set(png ${pasta}/${lado}/zqx-monitor.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${pasta}/${lado}
    COMMAND ${ZQX_RSVG_CONVERT} --width ${lado} --height ${lado} --output ${png} ${ZQX_ICONE_SVG}
    DEPENDS ${ZQX_ICONE_SVG} VERBATIM)
  set(${var} ${png} PARENT_SCOPE)
endfunction()
