// SPDX-License-Identifier: MIT
// The codesets where there is no iconv (Windows, whose console takes UTF-8
// once its output code page is 65001): UTF-8 only.
#include "hosts/terminal/Glyphs.h"

namespace hosts::term {

bool CodesetExists(std::string_view codeset) { return IsUtf8Codeset(codeset); }

std::optional<GlyphTable> GlyphTable::ForCodeset(std::string_view codeset) {
  if (IsUtf8Codeset(codeset)) return GlyphTable{};
  return std::nullopt;
}

}  // namespace hosts::term
