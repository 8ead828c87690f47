// SPDX-License-Identifier: MIT
#include "pictures/raster/Font.h"

namespace hosts::raster {

// Turns the packed font blob into three fonts with fixed 16-byte glyph slots and picks one by cell
// height.
const Font& FontSet::ForHeight(unsigned cellHeight) const {
  // Heights round down, so 15 lines get the 14-line font; below 8 the 8-line one is still
  // returned.
  if (cellHeight >= 16) return f16;
  if (cellHeight >= 14) return f14;
  return f8;
}

std::optional<FontSet> FontSetFromBytes(std::span<const std::uint8_t> blob) {
  if (blob.size() != kFontBlobSize) return std::nullopt;
  FontSet set;
  std::size_t at = 0;
  for (Font* font : {&set.f8, &set.f14, &set.f16}) {
    font->height = font == &set.f8 ? 8 : font == &set.f14 ? 14 : 16;
    for (unsigned code = 0; code < 256; ++code) {
      for (unsigned y = 0; y < font->height; ++y) font->Glyph(static_cast<std::uint8_t>(code))[y] = blob[at++];
    }
  }
  return set;
}

}  // namespace hosts::raster
