# SPDX-License-Identifier: MIT
# cmake -DIN=<blob> -DOUT=<source.cpp> -P EmbedBlob.cmake
# Writes the blob as a C++ array, kCp437FontBlob, for pictures_fonts.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" length)
math(EXPR bytes "${length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," body "${hex}")
string(REGEX REPLACE "(0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,0x..,)" "\\1\n" body "${body}")
file(WRITE "${OUT}.tmp"
  "// Generated from ${IN} by EmbedBlob.cmake; not to be edited.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "namespace hosts::raster {\n"
  "extern const std::uint8_t kCp437FontBlob[];\n"
  "extern const std::size_t kCp437FontBlobBytes;\n"
  "const std::uint8_t kCp437FontBlob[] = {\n${body}};\n"
  "const std::size_t kCp437FontBlobBytes = ${bytes};\n"
  "}  // namespace hosts::raster\n")
file(RENAME "${OUT}.tmp" "${OUT}")
