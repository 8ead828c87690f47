// SPDX-License-Identifier: MIT
#include "pictures/raster/Pointer.h"

#include <algorithm>

namespace hosts::raster {

DriverPoint DriverPointAt(const pc::Display& d, const RenderOptions& o, std::int64_t dotX, std::int64_t dotY) {
  const FrameSize out = OutputSize(d, o), native = NativeSize(d);
  if (out.width == 0 || out.height == 0 || native.width == 0 || native.height == 0) return {};
  const auto x = static_cast<std::uint64_t>(std::clamp<std::int64_t>(dotX, 0, out.width - 1));
  const auto y = static_cast<std::uint64_t>(std::clamp<std::int64_t>(dotY, 0, out.height - 1));
  // The picture's row y shows native line y * lines / height (RenderFrame
  // spreads each line over the rows from its start to the next one's).
  const std::uint64_t nativeX = x * native.width / out.width, line = y * native.height / out.height;
  DriverPoint p;
  p.x = static_cast<std::uint16_t>(nativeX * 640 / native.width);
  if (!d.text || d.cellHeight == 0 || d.rows == 0) {
    p.y = static_cast<std::uint16_t>(line);
    return p;
  }
  const std::uint64_t row = line / d.cellHeight;
  p.y = row >= d.rows ? static_cast<std::uint16_t>(d.rows * 8 - 1)
                      : static_cast<std::uint16_t>(row * 8 + line % d.cellHeight * 8 / d.cellHeight);
  return p;
}

}  // namespace hosts::raster
