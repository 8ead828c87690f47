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

void ScaleRect(const raster::Image& image, Rect rect, unsigned scale, std::vector<std::uint8_t>& out) {
  rect.width = std::min(rect.width, image.width > rect.x ? image.width - rect.x : 0);
  rect.height = std::min(rect.height, image.height > rect.y ? image.height - rect.y : 0);
  if (image.rgb.size() < std::size_t{image.width} * image.height * 3) rect.width = rect.height = 0;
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
