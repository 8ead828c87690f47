// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleView.h"

#include <algorithm>

namespace hosts::console {

namespace {

// The start of a span of `size` out of `whole`, from `start`, moved as little
// as brings `at` into it (when `follow`) and kept inside the whole.
int Pan(int start, int size, int whole, int at, bool follow) {
  if (follow) {
    if (at < start) start = at;
    if (at >= start + size) start = at - size + 1;
  }
  return std::clamp(start, 0, whole - size);
}

}  // namespace

View FollowCursor(const pc::Display& display, int windowRows, int windowCols, const View& previous) {
  if (!display.text || windowRows <= 0 || windowCols <= 0) return {};
  const int rows = std::min<int>(display.rows, windowRows);
  const int cols = std::min<int>(display.cols, windowCols);
  const bool follow = display.cursor.visible;
  return {Pan(previous.top, rows, display.rows, display.cursor.row, follow),
          Pan(previous.left, cols, display.cols, display.cursor.col, follow), rows, cols};
}

}  // namespace hosts::console
