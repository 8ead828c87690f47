// SPDX-License-Identifier: MIT
// The part of the PC's screen a console window smaller than the screen shows:
// as many rows and columns as fit, from the top left at first, panned only as
// far as keeps the cursor's cell in view while the cursor is shown. Pure.
#pragma once

#include "pc/Display.h"

namespace hosts::console {

// Rows top..top+rows-1 and columns left..left+cols-1 of the display.
struct View {
  int top = 0, left = 0, rows = 0, cols = 0;
  friend bool operator==(const View&, const View&) = default;
};

// The part of `display` a window of windowRows x windowCols shows, moved from
// `previous` as little as brings the shown cursor into it. Empty (0 rows)
// for a graphics mode or a window of no size.
View FollowCursor(const pc::Display& display, int windowRows, int windowCols, const View& previous);

}  // namespace hosts::console
