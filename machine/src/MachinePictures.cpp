// SPDX-License-Identifier: MIT
// HeadlessMachine's pictures: the renderer with the fonts built in, and PNG.
#include <stdexcept>

#include "machine/HeadlessMachine.h"
#include "pictures/png/Png.h"

namespace hosts {

raster::Image HeadlessMachine::Pixels(const raster::RenderOptions& options) const {
  return Pixels(options, raster::BlinkAt(pc_.adapter(), host_.Elapsed()));
}

raster::Image HeadlessMachine::Pixels(const raster::RenderOptions& options, raster::BlinkPhase phase) const {
  return raster::RenderFrame(pc_.Snapshot(), raster::Cp437Fonts(), options, phase);
}

void HeadlessMachine::Png(const std::string& path, const raster::RenderOptions& options) const {
  std::string error;
  if (!WritePng(Pixels(options), path, error)) throw std::runtime_error(error);
}

}  // namespace hosts
