// SPDX-License-Identifier: MIT
// The window's picture: where it goes in a window of any size (whole-number
// scaling, centred, black around it; scaled down to fit a window smaller than
// the picture) and which part of it changed since the last frame
// (raster::Changed), so that a blink sends a few cells to the display, not
// the frame.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "pc/Display.h"
#include "pictures/raster/Renderer.h"
#include "pictures/text/CellText.h"

namespace hosts::window {

using raster::Rect;

// The picture at the largest whole scale that fits the window, centred. In a
// window smaller than the picture it is scaled down (scale 0) to the largest
// size that fits with the picture's shape: every dot of the window then shows
// the picture's nearest dot.
struct Placement {
  unsigned scale = 1;              // whole scale, or 0 below 1
  unsigned x = 0, y = 0;           // the picture's top left in the window
  unsigned width = 0, height = 0;  // the picture's size in the window
  friend bool operator==(const Placement&, const Placement&) = default;
};
Placement Fit(unsigned pictureWidth, unsigned pictureHeight, unsigned windowWidth, unsigned windowHeight);

// `rect` of `image` with every dot `scale` x `scale`, as RGB rows of
// rect.width * scale dots.
void ScaleRect(const raster::Image& image, Rect rect, unsigned scale, std::vector<std::uint8_t>& out);

// All of `image` at `width` x `height`, each dot the nearest of the picture's,
// as RGB rows.
void ScaleTo(const raster::Image& image, unsigned width, unsigned height, std::vector<std::uint8_t>& out);

// The picture's dot under the window's dot offset (dx, dy) from the
// picture's top left (-1 before the picture's first dot).
std::int64_t DotAt(std::int64_t offset, unsigned shown, unsigned picture);

// The cell (row and column from 0) under the dot (x, y) of the picture
// RenderFrame draws of `display` with `options`; a dot off the picture counts
// as the nearest cell. nullopt in a graphics mode.
struct Cell {
  unsigned row = 0, col = 0;
  friend bool operator==(const Cell&, const Cell&) = default;
};
std::optional<Cell> CellAt(const pc::Display& display, const raster::RenderOptions& options, std::int64_t x,
                           std::int64_t y);

// A selection drawn over the picture: the dots of the cells of `cells`
// inverted (the screen itself is not touched).
void InvertCells(raster::Image& image, const pc::Display& display, const raster::RenderOptions& options,
                 CellRect cells);

}  // namespace hosts::window
