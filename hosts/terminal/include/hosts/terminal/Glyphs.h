// SPDX-License-Identifier: MIT
// How the CP437 glyphs reach a terminal: as UTF-8, or in the locale's own
// single-byte codeset (ASCII in the C locale, ISO-8859-1, ...) with the box
// and block characters through the DEC special graphics set. Every glyph is
// one terminal column and never a control byte, so a frame keeps its layout
// in any codeset.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace hosts::term {

struct Glyph {
  char bytes[4] = {' '};  // what to send (not NUL-terminated)
  std::uint8_t size = 1;
  bool decGraphics = false;  // sent with the DEC special graphics set in G0 (ESC ( 0)
  std::string_view view() const { return {bytes, size}; }
};

class GlyphTable {
 public:
  // UTF-8: every glyph exact.
  GlyphTable();
  // For a codeset as nl_langinfo(CODESET) names it; nullopt when the system
  // cannot convert to it, or when it does not write printable ASCII as the
  // same single bytes (UTF-16, UTF-32, EBCDIC). Each glyph, first that applies: UTF-8 when the
  // codeset is UTF-8; the codeset's own character (one byte, printable);
  // the DEC special graphics character (single lines, ▒, °, ±, ≤, ≥, π, £, ·,
  // ◆), double and mixed lines as the single ones, blocks and shades as ▒;
  // an ASCII look-alike (accented letters as their base letter, arrows and
  // triangles as ^ v < >, bullets as * and o, ■ as #); otherwise '?'.
  static std::optional<GlyphTable> ForCodeset(std::string_view codeset);

  const Glyph& operator[](std::uint8_t code) const { return glyphs_[code]; }
  bool utf8() const { return utf8_; }
  const std::string& codeset() const { return codeset_; }

 private:
  std::array<Glyph, 256> glyphs_{};
  bool utf8_ = true;
  std::string codeset_ = "UTF-8";
};

// Whether a codeset name means UTF-8 ("UTF-8", "utf8", ...).
bool IsUtf8Codeset(std::string_view codeset);
// Whether the system can convert to the codeset at all.
bool CodesetExists(std::string_view codeset);

}  // namespace hosts::term
