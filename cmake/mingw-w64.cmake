# Cross build for 64-bit Windows on Debian, with MinGW-w64's POSIX-threads
# compilers (std::thread needs them). scripts/windows passes:
#   ZQX_WINDOWS_DEPS  the prefix scripts/windows-deps built (wxWidgets, expat,
#                     GoogleTest, SQLite, libpq and libsodium for Windows).
# Programs are linked statically: each .exe runs without any DLL beside it.
# Test programs run under Wine (CMAKE_CROSSCOMPILING_EMULATOR), so ctest in
# the build folder runs them as it runs native ones.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(ZQX_MINGW_HOST x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${ZQX_MINGW_HOST}-gcc-posix)
set(CMAKE_CXX_COMPILER ${ZQX_MINGW_HOST}-g++-posix)
set(CMAKE_RC_COMPILER ${ZQX_MINGW_HOST}-windres)

# Try-compiles see the same variable.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ZQX_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/${ZQX_MINGW_HOST} ${ZQX_WINDOWS_DEPS})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host's wx-config would describe the GTK build: use the one for Windows.
set(wxWidgets_CONFIG_EXECUTABLE ${ZQX_WINDOWS_DEPS}/bin/wx-config CACHE FILEPATH "")

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

find_program(ZQX_WINE NAMES wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZQX_WINE})

# Header-only libraries Debian installs for the host serve the Windows build
# as they are. Only their own folders are put on the include path, never
# /usr/include, which holds the host's C library.
set(ZQX_CABECALHOS_HOSPEDEIRO ${CMAKE_BINARY_DIR}/cabecalhos-hospedeiro)
foreach(biblioteca nlohmann)
  if(EXISTS /usr/include/${biblioteca} AND NOT EXISTS ${ZQX_CABECALHOS_HOSPEDEIRO}/${biblioteca})
    file(MAKE_DIRECTORY ${ZQX_CABECALHOS_HOSPEDEIRO})
    file(CREATE_LINK /usr/include/${biblioteca} ${ZQX_CABECALHOS_HOSPEDEIRO}/${biblioteca} SYMBOLIC)
  endif()
endforeach()
set(CMAKE_CXX_FLAGS_INIT "-isystem ${ZQX_CABECALHOS_HOSPEDEIRO}")
