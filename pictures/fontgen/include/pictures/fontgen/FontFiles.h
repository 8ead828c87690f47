// SPDX-License-Identifier: MIT
// Readers for the bitmap font files Debian ships: PSF (console fonts, with
// their Unicode table) and PCF (X11 fonts, by encoding). Files may be
// gzip-compressed. Only fonts up to 8 dots wide are read, which is what the
// adapter's character generator holds.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fontgen {

struct BitmapFont {
  unsigned width = 0;
  unsigned height = 0;
  // glyphs[i][y]: line y of glyph i, bit 7 the leftmost dot.
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<char32_t, unsigned> byUnicode;  // PSF: the first glyph each code point names
  // PSF: the code points each glyph's table entry lists, in the file's order
  // (a glyph's own character first, stand-ins it also serves after it).
  std::vector<std::vector<char32_t>> names;
  std::map<unsigned, unsigned> byCode;  // PCF: glyph of each encoding; PSF: glyph index
};

// The bytes of `path`, gunzipped when it is gzip data. Empty with `error` set
// when it cannot be read.
std::vector<std::uint8_t> ReadFontFile(const std::string& path, std::string& error);

std::optional<BitmapFont> ParsePsf(std::span<const std::uint8_t> data, std::string& error);
std::optional<BitmapFont> ParsePcf(std::span<const std::uint8_t> data, std::string& error);
// Either of the above, by the file's magic number.
std::optional<BitmapFont> LoadFont(const std::string& path, std::string& error);

}  // namespace fontgen
