#include "hosts/window/Picture.h"

#include <algorithm>
#include <cstring>

namespace hosts::window {

Placement Fit(unsigned pw, unsigned ph, unsigned ww, unsigned wh) {
  Placement p;
  if (pw == 0 || ph == 0) return p;
  p.scale = std::max(1u, std::min(ww / pw, wh / ph));
  const unsigned w = pw * p.scale, h = ph * p.scale;
  p.x = ww > w ? (ww - w) / 2 : 0;
  p.y = wh > h ? (wh - h) / 2 : 0;
  return p;
}

Rect Changed(const raster::Image& before, const raster::Image& after) {
  if (before.width != after.width || before.height != after.height || before.rgb.size() != after.rgb.size()) {
    return {0, 0, after.width, after.height};
  }
  const std::size_t row = std::size_t{after.width} * 3;
  unsigned x0 = after.width, x1 = 0, y0 = after.height, y1 = 0;
  for (unsigned y = 0; y < after.height; ++y) {
    const std::uint8_t* a = &before.rgb[y * row];
    const std::uint8_t* b = &after.rgb[y * row];
    if (std::memcmp(a, b, row) == 0) continue;
    y0 = std::min(y0, y), y1 = y + 1;
    unsigned first = 0, last = after.width;
    while (std::memcmp(a + first * 3, b + first * 3, 3) == 0) ++first;
    while (std::memcmp(a + (last - 1) * 3, b + (last - 1) * 3, 3) == 0) --last;
    x0 = std::min(x0, first), x1 = std::max(x1, last);
  }
  if (y1 == 0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

void ScaleRect(const raster::Image& image, Rect rect, unsigned scale, std::vector<std::uint8_t>& out) {
  rect.width = std::min(rect.width, image.width > rect.x ? image.width - rect.x : 0);
  rect.height = std::min(rect.height, image.height > rect.y ? image.height - rect.y : 0);
  const std::size_t outRow = std::size_t{rect.width} * scale * 3;
  out.resize(outRow * rect.height * scale);
  for (unsigned y = 0; y < rect.height; ++y) {
    std::uint8_t* dest = &out[std::size_t{y} * scale * outRow];
    const std::uint8_t* src = &image.rgb[((rect.y + y) * std::size_t{image.width} + rect.x) * 3];
    std::uint8_t* px = dest;
    for (unsigned x = 0; x < rect.width; ++x, src += 3) {
      for (unsigned s = 0; s < scale; ++s, px += 3) std::memcpy(px, src, 3);
    }
    for (unsigned s = 1; s < scale; ++s) std::memcpy(dest + s * outRow, dest, outRow);
  }
}

}  // namespace hosts::window
