#include "Looks.h"

#include <array>

#include "PackedLook.h"
#include "adapter/Cp437.h"

namespace hosts::term {

const std::uint32_t kPaletteRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};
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
  std::uint8_t fg, bg, flags = 0;
  if (mono) {
    // A monochrome adapter knows only off, normal and bright, plus underline.
    const int a = attr & 0x77;
    if (a == 0x00) {
      fg = bg = 0;  // 00h, 08h, 80h, 88h show nothing
    } else if (a == 0x70) {
      fg = 0;
      bg = (attr & 0x08) ? 15 : 7;
    } else {
      fg = (attr & 0x08) ? 15 : 7;
      bg = 0;
      if ((attr & 0x07) == 0x01) flags |= Look::kUnderline;
    }
  } else {
    fg = attr & 0x0F;
    bg = static_cast<std::uint8_t>(blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4);
  }
  if (blinkEnabled && (attr & 0x80) && !blinkOn) {  // off phase: foreground in background colour
    fg = bg;
    flags = 0;
  }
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

int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight) {
  const int h = cellHeight ? cellHeight : 16;
  const int lines = cursor.last - cursor.first + 1;
  const bool nearBottom = cursor.last >= h - 1 - h / 4;
  if (!cursor.split && cursor.first >= h / 2 && nearBottom && lines * 4 <= h) return 4;
  return 2;
}

}  // namespace hosts::term
