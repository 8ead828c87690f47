// SPDX-License-Identifier: MIT
// The PC's text screen as Windows console cells (WriteConsoleOutputW's
// CHAR_INFO): each character as its CP437 glyph in UTF-16, each attribute as
// the console's, which is the PC's attribute byte (foreground in the low
// nibble, background in the high, the same colour numbers) once blinking
// (pc/Attributes.h) is settled, with the underline of a monochrome adapter.
// Pure, and built everywhere.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/Display.h"

namespace hosts::console {

inline constexpr std::uint16_t kUnderscore = 0x8000;  // the console's underline bit

struct Cell {
  char16_t ch = u' ';
  std::uint16_t attributes = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// The display's cells, row-major, in the blink phase `charsOn` (pc/Blink.h).
// Empty for a graphics mode.
std::vector<Cell> CellsOf(const pc::Display& display, bool charsOn);

// The console's cursor size (SetConsoleCursorInfo: 1-100, the percent of the
// cell lit from the bottom) for the PC's cursor, or 0 when it is hidden.
unsigned CursorPercent(const pc::Display& display);

}  // namespace hosts::console
