// The window's picture: where it goes in a window of any size (whole-number
// scaling, centred, black around it) and which part of it changed since the
// last frame (raster::Changed), so that a blink sends a few cells to the
// display, not the frame.
#pragma once

#include <cstdint>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace hosts::window {

using raster::Rect;

// The picture at the largest whole scale that fits the window (at least 1),
// centred; a window smaller than the picture shows its top left.
struct Placement {
  unsigned scale = 1;
  unsigned x = 0, y = 0;  // the picture's top left in the window
  friend bool operator==(const Placement&, const Placement&) = default;
};
Placement Fit(unsigned pictureWidth, unsigned pictureHeight, unsigned windowWidth, unsigned windowHeight);

// `rect` of `image` with every dot `scale` x `scale`, as RGB rows of
// rect.width * scale dots.
void ScaleRect(const raster::Image& image, Rect rect, unsigned scale, std::vector<std::uint8_t>& out);

}  // namespace hosts::window
