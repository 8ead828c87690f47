# SPDX-License-Identifier: MIT
# A WebAssembly build cannot run the font generator it would build, so a
# native build of this project inside its build tree (native-fonts/) makes
# the font blob from Debian's font files, and the WebAssembly build compiles
# that in (VU_FONT_BLOB, see pictures/fonts).
include(ExternalProject)
set(vu_native_fonts ${CMAKE_BINARY_DIR}/native-fonts)
ExternalProject_Add(native_font_blob
  SOURCE_DIR ${PROJECT_SOURCE_DIR}
  BINARY_DIR ${vu_native_fonts}
  CMAKE_GENERATOR Ninja
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DVU_BUILD_TESTS=OFF -DVU_BUILD_BENCH=OFF -DVU_BUILD_EXAMPLES=OFF
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${vu_native_fonts} --target cp437_font_blob
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON  # the generator and the font files decide whether anything is to do
  BUILD_BYPRODUCTS ${vu_native_fonts}/fonts/cp437-fonts.bin)
set(VU_FONT_BLOB ${vu_native_fonts}/fonts/cp437-fonts.bin)
