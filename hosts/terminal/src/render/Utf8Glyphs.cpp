// SPDX-License-Identifier: MIT
// The UTF-8 glyph table, which needs no conversion library: every system
// that shows a terminal has it.
#include <cctype>
#include <string>

#include "hosts/terminal/Glyphs.h"
#include "hosts/terminal/Renderer.h"

namespace hosts::term {

bool IsUtf8Codeset(std::string_view codeset) {
  std::string n;
  for (char c : codeset) {
    if (c != '-' && c != '_') n += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return n == "utf8";
}

GlyphTable::GlyphTable() {
  for (int c = 0; c < 256; ++c) {
    const std::string& g = GlyphUtf8(static_cast<std::uint8_t>(c));
    Glyph& out = glyphs_[static_cast<std::size_t>(c)];
    out.size = static_cast<std::uint8_t>(g.size() < sizeof out.bytes ? g.size() : sizeof out.bytes);
    for (std::size_t i = 0; i < out.size; ++i) out.bytes[i] = g[i];
  }
}

}  // namespace hosts::term
