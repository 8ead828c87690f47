# SPDX-License-Identifier: MIT
# Windows (x86-64) from Linux with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix:
# the POSIX thread model, which std::thread needs):
#   cmake --preset mingw && cmake --build build/mingw
# The programs are linked statically, so a .exe runs alone (under Wine too).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VU_MINGW_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${VU_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VU_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${VU_MINGW_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${VU_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(ZLIB_USE_STATIC_LIBS ON)  # libz.a, not the DLL
# Tests and programs built here run through Wine (ctest, add_test).
find_program(VU_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(VU_WINE64 NAMES wine64 wine)
if(VU_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VU_WINE64})
endif()
