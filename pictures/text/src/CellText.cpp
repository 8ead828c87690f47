// SPDX-License-Identifier: MIT
#include "pictures/text/CellText.h"

#include <algorithm>

#include "adapter/Cp437.h"

namespace hosts {

// Cuts the selection to the screen, then converts the low byte of each cell row by row and trims
// the result; a display holding fewer cells than rows * cols gives an empty string.
std::string CellText(const pc::Display& d, CellRect r) {
  if (!d.text || d.rows == 0 || d.cols == 0 || d.cells.size() < std::size_t{d.rows} * d.cols) return {};
  const unsigned top = std::min({r.row0, r.row1, d.rows - 1u}),
                 bottom = std::min(std::max(r.row0, r.row1), d.rows - 1u);
  const unsigned left = std::min({r.col0, r.col1, d.cols - 1u}),
                 right = std::min(std::max(r.col0, r.col1), d.cols - 1u);
  std::string text;
  for (unsigned row = top; row <= bottom; ++row) {
    std::string bytes;
    for (unsigned col = left; col <= right; ++col) bytes += static_cast<char>(d.Cell(row, col) & 0xFF);
    std::string line = adapter::Cp437ToUtf8(bytes);
    // For an all-blank row find_last_not_of returns npos, and npos + 1 is 0, so the whole line is
    // erased.
    line.erase(line.find_last_not_of(' ') + 1);
    if (row != top) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace hosts
