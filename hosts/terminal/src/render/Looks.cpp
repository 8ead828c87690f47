// SPDX-License-Identifier: MIT
#include "Looks.h"

#include <algorithm>
#include <array>

#include "PackedLook.h"
#include "adapter/Cp437.h"
#include "pc/Attributes.h"

namespace hosts::term {

// Cube levels 00 5F 87 AF D7 FF: 00h -> 0, 55h -> 1 (5F), AAh -> 3 (AF), FFh -> 5.
// The two greys sit closer to the grey ramp (58h and A8h) than to the cube.
const std::uint8_t kPalette256[16] = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
const std::uint8_t kPaletteAnsi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

const char* Name(ColorDepth depth) {
  switch (depth) {
    case ColorDepth::None: return "none";
    case ColorDepth::Ansi16: return "16";
    case ColorDepth::Indexed256: return "256";
    case ColorDepth::TrueColor: return "truecolor";
  }
  return "?";
}

namespace {

// Perceived brightness (ITU-R 601 weights) of the palette, 0-255: decides
// which side of a cell is lit when there is no colour.
constexpr std::uint8_t kLuma[16] = {0, 19, 100, 119, 51, 70, 101, 170, 85, 104, 184, 204, 136, 156, 235, 255};

}  // namespace

Look CellLook(std::uint8_t code, std::uint8_t attr, bool mono, bool blinkEnabled, bool blinkOn, ColorDepth depth) {
  const pc::AttributeLook a = pc::LookOf(attr, mono, blinkEnabled, blinkOn);
  const std::uint8_t fg = a.fg, bg = a.bg;
  std::uint8_t flags = a.underline ? Look::kUnderline : 0;
  Look look;
  look.glyph = code;
  const bool underline = flags & Look::kUnderline;
  if (depth == ColorDepth::None) {
    if (fg == bg) {
      look.glyph = ' ';
      if (kLuma[bg] >= 128) flags |= Look::kReverse;
    } else if (kLuma[bg] > kLuma[fg]) {
      flags |= Look::kReverse;
      if (bg >= 8) flags |= Look::kBold;
    } else if (fg >= 8) {
      flags |= Look::kBold;
    }
    if (IsBlankCode(look.glyph) && !underline) {
      look.glyph = ' ';
      flags &= Look::kReverse;
    }
    look.fg = Look::kAnyColor;
    look.bg = 0;
    look.flags = flags;
    return look;
  }
  if ((fg == bg || IsBlankCode(code)) && !underline) {
    look.glyph = ' ';
    look.fg = Look::kAnyColor;
  } else {
    look.fg = fg;
  }
  look.bg = bg;
  look.flags = flags;
  return look;
}

const std::string& GlyphUtf8(std::uint8_t code) {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t;
    for (int c = 0; c < 256; ++c)
      adapter::AppendUtf8(t[static_cast<std::size_t>(c)], adapter::Cp437Glyph(static_cast<std::uint8_t>(c)));
    return t;
  }();
  return table[code];
}

std::uint8_t CursorGlyphFor(const pc::CursorView& cursor, std::uint8_t cellHeight) {
  const int h = cellHeight ? cellHeight : 16;
  auto lit = [&](int line) { return pc::CursorLights(cursor, static_cast<unsigned>(line)); };
  if (!cursor.split) {
    if (cursor.last < h / 2) return 9;  // at the top only: the upper half
    const int lines = cursor.last - cursor.first + 1;
    return static_cast<std::uint8_t>(std::clamp((lines * 8 + h / 2) / h, 1, 8));  // by the share of lines lit
  }
  // Split: the block whose lines differ from the lit ones in the fewest; the
  // thinner wins a tie.
  std::uint8_t best = 8;
  int bestMiss = h + 1;
  for (std::uint8_t g = 1; g <= 9; ++g) {
    const int from = g == 9 ? 0 : h - (g * h + 4) / 8, to = g == 9 ? h / 2 - 1 : h - 1;
    int miss = 0;
    for (int line = 0; line < h; ++line) miss += lit(line) != (line >= from && line <= to);
    if (miss < bestMiss) {
      bestMiss = miss;
      best = g;
    }
  }
  return best;
}

const std::string& CursorGlyphUtf8(std::uint8_t glyph) {
  static const std::array<std::string, 10> table = {
      " ", "\u2581", "\u2582", "\u2583", "\u2584", "\u2585", "\u2586", "\u2587", "\u2588", "\u2580",
  };
  return table[glyph < table.size() ? glyph : 0];
}

const Glyph& LookGlyph(const Look& look, const GlyphTable& table) {
  if (!(look.flags & Look::kCursorGlyph)) return table[look.glyph];
  if (!table.utf8()) {
    // A thin cursor as the DEC graphics' bottom scan line (⎽), so that an
    // underline does not look like a block where the blocks are all ▒; the
    // others as CP437's own blocks: the lower half, the full block, the upper half.
    static constexpr Glyph kBottomScanLine{{'s'}, 1, true};
    if (look.glyph >= 1 && look.glyph <= 2) return kBottomScanLine;
    return table[look.glyph == 9 ? 0xDF : look.glyph <= 5 ? 0xDC : 0xDB];
  }
  static const std::array<Glyph, 10> blocks = [] {
    std::array<Glyph, 10> b{};
    for (std::uint8_t g = 1; g < b.size(); ++g) {
      const std::string& s = CursorGlyphUtf8(g);
      const std::size_t n = std::min(s.size(), sizeof b[g].bytes);  // three bytes each
      std::copy_n(s.begin(), n, b[g].bytes);
      b[g].size = static_cast<std::uint8_t>(n);
    }
    return b;
  }();
  return blocks[look.glyph < blocks.size() ? look.glyph : 0];
}

int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight) {
  const int h = cellHeight ? cellHeight : 16;
  const int lines = cursor.last - cursor.first + 1;
  const bool nearBottom = cursor.last >= h - 1 - h / 4;
  if (!cursor.split && cursor.first >= h / 2 && nearBottom && lines * 4 <= h) return 4;
  return 2;
}

}  // namespace hosts::term
