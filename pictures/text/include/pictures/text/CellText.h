// SPDX-License-Identifier: MIT
// The text of a rectangle of a screen's cells, as a host copies a selection
// to the clipboard: each cell its CP437 glyph as UTF-8 (00h and FFh as
// blanks), rows joined with newlines, the blanks that end a row cut.
#pragma once

#include <string>

#include "pc/Display.h"

namespace hosts {

// Rows and columns from 0, both corners inside, in either order; cut to the
// screen. Empty in a graphics mode.
struct CellRect {
  unsigned row0 = 0, col0 = 0, row1 = 0, col1 = 0;
  friend bool operator==(const CellRect&, const CellRect&) = default;
};
std::string CellText(const pc::Display& d, CellRect r);

}  // namespace hosts
