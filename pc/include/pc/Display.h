// SPDX-License-Identifier: MIT
// What the adapter puts on the monitor, as a host needs it to present the PC.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/Machine.h"

namespace pc {

struct CursorView {
  bool visible = false;  // false: hidden, off the screen, or no lines to show
  std::uint8_t row = 0;  // 0-based cell of the cursor
  std::uint8_t col = 0;
  // Scan lines lit in the cell, 0-based within `cellHeight`, inclusive. When
  // `split` is set the cursor is lines 0..last plus first..cellHeight-1 (a
  // start line below the end line on a 6845 adapter or an EGA).
  std::uint8_t first = 0;
  std::uint8_t last = 0;
  bool split = false;
  friend bool operator==(const CursorView&, const CursorView&) = default;
};

struct Display {
  AdapterKind adapter = AdapterKind::VGA;
  std::uint8_t mode = 3;
  bool text = true;   // false in graphics modes: `cells` is empty
  bool mono = false;  // monochrome attributes (mode 7)
  std::uint8_t cols = 80;
  std::uint8_t rows = 25;
  std::uint8_t cellHeight = 16;  // scan lines per character cell
  // Lines of one frame: 200 (CGA), 350 (MDA, EGA, a VGA set to 350 lines) or
  // 400 (VGA). Text may use fewer (43 rows of 8 lines fill 344 of 350).
  std::uint16_t scanLines = 400;
  bool blink = true;  // attribute bit 7 blinks (else bright background)
  CursorView cursor{};
  // rows * cols cells, row-major: character code in the low byte, attribute
  // in the high byte (the little-endian cell word of video memory).
  std::vector<std::uint16_t> cells;

  std::uint16_t Cell(unsigned row, unsigned col) const { return cells[row * cols + col]; }
  friend bool operator==(const Display&, const Display&) = default;
};

}  // namespace pc
