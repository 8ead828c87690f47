// The looks of the adapter's attributes on a terminal: the palettes, what one
// cell shows, and the cursor shape.
#pragma once

#include <cstdint>

#include "hosts/terminal/Renderer.h"
#include "pc/Display.h"

namespace hosts::term {

// The 16 colours of the CGA/EGA/VGA palette as 0xRRGGBB.
extern const std::uint32_t kPaletteRgb[16];
// Each of those as the nearest entry of the fixed 256-colour cube or grey ramp.
extern const std::uint8_t kPalette256[16];
// Each of those as an ANSI colour number 0-15 (CGA order differs from ANSI's).
extern const std::uint8_t kPaletteAnsi[16];

// What one cell looks like on the terminal, after attributes, monochrome rules
// and blink have been applied. `fg` is kAnyColor when no foreground is visible
// (a blank cell), so a blank never costs a colour change.
struct Look {
  static constexpr std::uint8_t kAnyColor = 0xFF;
  static constexpr std::uint8_t kBold = 1, kUnderline = 2, kReverse = 4;
  std::uint8_t glyph = ' ';     // CP437 code to draw
  std::uint8_t fg = kAnyColor;  // palette index 0-15
  std::uint8_t bg = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

// The look of attribute `attr` with character `code` on a display of the given
// kind. `blinkOn` is the phase of character blink (true: characters shown).
Look CellLook(std::uint8_t code, std::uint8_t attr, bool mono, bool blinkEnabled, bool blinkOn, ColorDepth depth);

// The DECSCUSR shape for the adapter's cursor: 2 (steady block) or 4 (steady
// underline). The host blinks the cursor itself at the adapter's rate.
int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight);

}  // namespace hosts::term
