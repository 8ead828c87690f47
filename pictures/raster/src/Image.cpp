// SPDX-License-Identifier: MIT
#include <algorithm>
#include <cstring>

#include "pictures/raster/Renderer.h"

namespace hosts::raster {

// Finds the changed area by comparing whole rows first, then narrowing each differing row from
// both ends and growing one bounding box over them.
Rect Changed(const Image& before, const Image& after) {
  const std::size_t row = std::size_t{after.width} * 3;
  const std::size_t bytes = row * after.height;
  if (before.width != after.width || before.height != after.height || before.rgb.size() != bytes ||
      after.rgb.size() != bytes) {
    return {0, 0, after.width, after.height};
  }
  unsigned x0 = after.width, x1 = 0, y0 = after.height, y1 = 0;
  for (unsigned y = 0; y < after.height; ++y) {
    const std::uint8_t* a = &before.rgb[y * row];
    const std::uint8_t* b = &after.rgb[y * row];
    if (std::memcmp(a, b, row) == 0) continue;
    y0 = std::min(y0, y), y1 = y + 1;
    // Neither scan needs a bounds test, because memcmp has just found a difference in this row.
    // Changes at dots 3 and 7 give first 3 and last 8, the exclusive edge.
    unsigned first = 0, last = after.width;
    while (std::memcmp(a + first * 3, b + first * 3, 3) == 0) ++first;
    while (std::memcmp(a + (last - 1) * 3, b + (last - 1) * 3, 3) == 0) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
  }
  if (y1 == 0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace hosts::raster
