// SPDX-License-Identifier: MIT
// The looks of the adapter's attributes on a terminal: the palettes, what one
// cell shows, and the cursor shape.
#pragma once

#include <cstdint>
#include <string>

#include "hosts/terminal/Glyphs.h"
#include "hosts/terminal/Renderer.h"
#include "pc/Display.h"
#include "pc/Palette.h"

namespace hosts::term {

// Each of the 16 colours of the palette (pc::kColorRgb) as the nearest entry of the fixed 256-colour cube or grey ramp.
extern const std::uint8_t kPalette256[16];
// Each of those as an ANSI colour number 0-15 (CGA order differs from ANSI's).
extern const std::uint8_t kPaletteAnsi[16];

// What one cell looks like on the terminal, after attributes, monochrome rules
// and blink have been applied. `fg` is kAnyColor when no foreground is visible
// (a blank cell), so a blank never costs a colour change.
struct Look {
  static constexpr std::uint8_t kAnyColor = 0xFF;
  static constexpr std::uint8_t kBold = 1, kUnderline = 2, kReverse = 4;
  static constexpr std::uint8_t kAttributes = kBold | kUnderline | kReverse;  // what SGR sets
  // `glyph` is a CursorGlyph, not a CP437 code: the drawn cursor's cell.
  static constexpr std::uint8_t kCursorGlyph = 8;
  std::uint8_t glyph = ' ';     // CP437 code to draw
  std::uint8_t fg = kAnyColor;  // palette index 0-15
  std::uint8_t bg = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

// The look of attribute `attr` with character `code` on a display of the given
// kind. `blinkOn` is the phase of character blink (true: characters shown).
Look CellLook(std::uint8_t code, std::uint8_t attr, bool mono, bool blinkEnabled, bool blinkOn, ColorDepth depth);

// The block that draws the scan lines the adapter's cursor lights in a cell:
// 1-8 the lower eighths (U+2581-2588) by the share of lines lit, 9 the upper
// half (U+2580) for a shape in the top half only, and for a split shape the
// one of those nearest to it, line for line.
std::uint8_t CursorGlyphFor(const pc::CursorView& cursor, std::uint8_t cellHeight);
const std::string& CursorGlyphUtf8(std::uint8_t glyph);

// What a look draws: its CP437 glyph or its cursor block (in a codeset
// without the eighth blocks, the nearest CP437 block), as `table` sends it.
const Glyph& LookGlyph(const Look& look, const GlyphTable& table);

// The DECSCUSR shape for the adapter's cursor: 2 (steady block) or 4 (steady
// underline). The host blinks the cursor itself at the adapter's rate.
int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight);

}  // namespace hosts::term
