// SPDX-License-Identifier: MIT
#include "hosts/window/Picture.h"

#include <algorithm>
#include <cstring>

#include "pictures/raster/Pointer.h"

namespace hosts::window {

Placement Fit(unsigned pw, unsigned ph, unsigned ww, unsigned wh) {
  Placement p;
  if (pw == 0 || ph == 0) return p;
  p.scale = std::min(ww / pw, wh / ph);
  if (p.scale >= 1) {
    p.width = pw * p.scale;
    p.height = ph * p.scale;
  } else if (std::uint64_t{ww} * ph <= std::uint64_t{wh} * pw) {  // the width decides
    p.width = std::max(1u, ww);
    p.height = std::max(1u, static_cast<unsigned>(std::uint64_t{ph} * ww / pw));
  } else {
    p.width = std::max(1u, static_cast<unsigned>(std::uint64_t{pw} * wh / ph));
    p.height = std::max(1u, wh);
  }
  p.x = ww > p.width ? (ww - p.width) / 2 : 0;
  p.y = wh > p.height ? (wh - p.height) / 2 : 0;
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

void ScaleTo(const raster::Image& image, unsigned width, unsigned height, std::vector<std::uint8_t>& out) {
  if (image.width == 0 || image.height == 0 || image.rgb.size() < std::size_t{image.width} * image.height * 3)
    width = height = 0;
  out.resize(std::size_t{width} * height * 3);
  std::uint8_t* px = out.data();
  for (unsigned y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(DotAt(y, height, image.height)) * image.width;
    for (unsigned x = 0; x < width; ++x, px += 3) {
      std::memcpy(px, &image.rgb[(row + static_cast<std::size_t>(DotAt(x, width, image.width))) * 3], 3);
    }
  }
}

std::int64_t DotAt(std::int64_t offset, unsigned shown, unsigned picture) {
  if (offset < 0 || shown == 0) return -1;
  return offset * picture / shown;
}

std::optional<Cell> CellAt(const pc::Display& d, const raster::RenderOptions& options, std::int64_t x, std::int64_t y) {
  if (!d.text || d.rows == 0 || d.cols == 0) return std::nullopt;
  // The driver's screen is 640 across and 8 to a text row, whatever the columns.
  const raster::DriverPoint at = raster::DriverPointAt(d, options, x, y);
  return Cell{std::min(at.y / 8u, d.rows - 1u), std::min(at.x * unsigned{d.cols} / 640u, d.cols - 1u)};
}

void InvertCells(raster::Image& image, const pc::Display& d, const raster::RenderOptions& options, CellRect cells) {
  if (image.rgb.size() < std::size_t{image.width} * image.height * 3) return;
  const unsigned top = std::min(cells.row0, cells.row1), bottom = std::max(cells.row0, cells.row1);
  const unsigned left = std::min(cells.col0, cells.col1), right = std::max(cells.col0, cells.col1);
  std::vector<bool> columns(image.width);
  for (unsigned x = 0; x < image.width; ++x) {
    const auto c = CellAt(d, options, x, 0);
    columns[x] = c && c->col >= left && c->col <= right;
  }
  for (unsigned y = 0; y < image.height; ++y) {
    const auto c = CellAt(d, options, 0, y);
    if (!c || c->row < top || c->row > bottom) continue;
    std::uint8_t* px = &image.rgb[std::size_t{y} * image.width * 3];
    for (unsigned x = 0; x < image.width; ++x, px += 3) {
      if (!columns[x]) continue;
      for (int i = 0; i < 3; ++i) px[i] = static_cast<std::uint8_t>(255 - px[i]);
    }
  }
}

}  // namespace hosts::window
