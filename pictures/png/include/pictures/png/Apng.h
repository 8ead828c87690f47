// SPDX-License-Identifier: MIT
// An animated PNG, built frame by frame in memory: each frame is stored as the
// rectangle where it differs from the one before, so a recording of a text
// screen stays small. Frames are RGB pictures of one size.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace hosts {

class ApngWriter {
 public:
  // Shows `frame` for `milliseconds` (a frame equal to the last one lengthens
  // it). Throws std::invalid_argument for a frame of another size than the
  // first, or whose pixels do not fill its size.
  void Add(const raster::Image& frame, std::uint32_t milliseconds);
  std::size_t Frames() const { return frames_.size(); }
  // The whole file, playing forever.
  std::vector<std::uint8_t> Encode() const;
  bool Write(const std::string& path, std::string& error) const;

 private:
  struct Frame {
    unsigned x = 0, y = 0, width = 0, height = 0;
    std::uint64_t milliseconds = 0;
    std::vector<std::uint8_t> png;  // the rectangle as a PNG of its own
  };
  raster::Image last_;
  std::vector<Frame> frames_;
};

}  // namespace hosts
