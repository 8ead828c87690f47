// SPDX-License-Identifier: MIT
// The reference renderer of the frame benchmark: the plainest diff a
// terminal program writes by hand. It keeps the cells it sent; a changed cell
// gets a CUP unless the cursor is there already, the SGR parameters of what
// changed in the colours, and its glyph. No runs, no repeats, no scrolling,
// no cost search. Blink is not shown (the background's bit 3 is dropped).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/terminal/Renderer.h"

namespace bench {

class PlainDiffRenderer {
 public:
  explicit PlainDiffRenderer(hosts::term::ColorDepth depth) : depth_(depth) {}

  // Appends the bytes from the last frame to `cells` (80 x 25 cell words);
  // the first frame clears the screen and draws every cell.
  void Render(const std::vector<std::uint16_t>& cells, std::string& out);

 private:
  void AddColor(bool background, unsigned color, std::string& out) const;

  hosts::term::ColorDepth depth_;
  std::vector<std::uint16_t> sent_;
  int fg_ = -1, bg_ = -1;  // the pen; -1: not known
};

}  // namespace bench
