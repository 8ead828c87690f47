// SPDX-License-Identifier: MIT
#include "pc/Attributes.h"

namespace pc {

AttributeLook LookOf(std::uint8_t attr, bool mono, bool blinkEnabled, bool charsOn) {
  AttributeLook look;
  if (mono) {
    // A monochrome adapter knows only off, normal and bright, plus underline.
    const unsigned shape = attr & 0x77u;
    const std::uint8_t level = (attr & 0x08) ? 15 : 7;
    if (shape == 0x00) {
      look.fg = look.bg = 0;  // 00h, 08h, 80h, 88h show nothing
    } else if (shape == 0x70) {
      look.fg = 0;  // reverse video
      look.bg = level;
    } else {
      look.fg = level;
      look.bg = 0;
      look.underline = (attr & 0x07) == 0x01;
    }
  } else {
    look.fg = attr & 0x0F;
    look.bg = static_cast<std::uint8_t>(blinkEnabled ? (attr >> 4) & 0x07 : attr >> 4);
  }
  look.cursorFg = look.fg;
  if (blinkEnabled && (attr & 0x80) && !charsOn) {
    look.fg = look.bg;
    look.underline = false;
  }
  return look;
}

}  // namespace pc
