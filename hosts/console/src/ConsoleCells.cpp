// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleCells.h"

#include "adapter/Cp437.h"
#include "pc/Attributes.h"

namespace hosts::console {

std::vector<Cell> CellsOf(const pc::Display& display, bool charsOn) {
  std::vector<Cell> cells;
  if (!display.text) return cells;
  const std::size_t count = std::size_t{display.rows} * display.cols;
  cells.reserve(count);
  // The second bound keeps the read inside the snapshot if it holds fewer cells than rows times
  // columns; the result is then shorter too.
  for (std::size_t i = 0; i < count && i < display.cells.size(); ++i) {
    const std::uint16_t word = display.cells[i];
    const pc::AttributeLook look =
        pc::LookOf(static_cast<std::uint8_t>(word >> 8), display.mono, display.blink, charsOn);
    // Every glyph of code page 437 is in the Basic Multilingual Plane: one unit.
    const char32_t glyph = adapter::Cp437Glyph(static_cast<std::uint8_t>(word));
    // Foreground 14 on background 1 gives 0x1E.
    std::uint16_t attributes = static_cast<std::uint16_t>(look.fg | look.bg << 4);
    if (look.underline) attributes |= kUnderscore;
    cells.push_back({static_cast<char16_t>(glyph), attributes});
  }
  return cells;
}

// Counts the scan lines the cursor lights, wherever they are in the cell; a shape that lights none
// gives 0, as a hidden cursor does.
unsigned CursorPercent(const pc::Display& display) {
  const pc::CursorView& c = display.cursor;
  if (!display.text || !c.visible || display.cellHeight == 0) return 0;
  unsigned lit = 0;
  for (unsigned line = 0; line < display.cellHeight; ++line) lit += pc::CursorLights(c, line) ? 1u : 0u;
  if (lit == 0) return 0;
  // Rounds up, so that one lit line never becomes 0, which would mean hidden: 2 lines of 16 give
  // 215 / 16 = 13.
  const unsigned percent = (lit * 100 + display.cellHeight - 1) / display.cellHeight;
  return percent < 1 ? 1 : percent > 100 ? 100 : percent;
}

}  // namespace hosts::console
