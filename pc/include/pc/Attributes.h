// SPDX-License-Identifier: MIT
// What an attribute byte shows on the adapter, for every host that draws the
// screen: the colour of each side of a cell, the monochrome adapter's
// underline, blinking, and the scan lines the cursor lights.
#pragma once

#include <cstdint>

#include "pc/Display.h"

namespace pc {

struct AttributeLook {
  // Colours 0-15 (pc/Palette.h); a monochrome adapter shows only 0 (off),
  // 7 (normal) and 15 (bright).
  std::uint8_t fg = 7, bg = 0;
  // The foreground in either blink phase: the colour the cursor is drawn in.
  std::uint8_t cursorFg = 7;
  bool underline = false;
  friend bool operator==(const AttributeLook&, const AttributeLook&) = default;
};

// The look of `attr` on a colour or monochrome (`mono`, mode 7) display.
// With blinking enabled bit 7 blinks the character instead of brightening
// the background: while `charsOn` is false (pc/Blink.h) the foreground takes
// the background's colour and the underline goes.
AttributeLook LookOf(std::uint8_t attr, bool mono, bool blinkEnabled, bool charsOn);

// Whether the cursor lights scan line `line` (0-based) of its cell: its lines
// first..last, or for a split cursor 0..last and first to the bottom.
constexpr bool CursorLights(const CursorView& c, unsigned line) {
  return c.split ? (line <= c.last || line >= c.first) : (line >= c.first && line <= c.last);
}

}  // namespace pc
