// SPDX-License-Identifier: MIT
// The character generator's fonts: 256 glyphs of code page 437, 8 dots wide,
// in the three heights the adapters use (8, 14 and 16 lines).
//
// A glyph line is one byte, bit 7 the leftmost dot. The fonts are built at
// build time from Debian's console fonts (see pictures/fontgen/) into one blob of
// kFontBlobSize bytes: the 8-line font, then the 14-line, then the 16-line,
// each 256 glyphs of `height` bytes in code order. Cp437Fonts() (target
// pictures_fonts) holds that blob compiled in; FontSetFromBytes reads it from
// anywhere else, e.g. a file a browser fetched.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace hosts::raster {

struct Font {
  static constexpr unsigned kMaxHeight = 16;
  std::uint8_t height = 0;
  // Glyph `code`, line `y` is lines[code * kMaxHeight + y]; lines at and past
  // `height` are zero.
  std::array<std::uint8_t, 256 * kMaxHeight> lines{};

  const std::uint8_t* Glyph(std::uint8_t code) const { return &lines[code * kMaxHeight]; }
  std::uint8_t* Glyph(std::uint8_t code) { return &lines[code * kMaxHeight]; }
};

struct FontSet {
  Font f8, f14, f16;
  // The font a cell of `cellHeight` lines uses: the tallest that fits (a cell
  // taller than 16 lines shows the 16-line font and blank lines below).
  const Font& ForHeight(unsigned cellHeight) const;
};

inline constexpr std::size_t kFontBlobSize = 256 * (8 + 14 + 16);

// The blob described above; nullopt when `blob` has the wrong size.
std::optional<FontSet> FontSetFromBytes(std::span<const std::uint8_t> blob);

// The fonts built from Debian's files at build time (target pictures_fonts).
const FontSet& Cp437Fonts();

}  // namespace hosts::raster
