// SPDX-License-Identifier: MIT
// An animated GIF, built frame by frame in memory (giflib): what a browser,
// a chat or an issue tracker plays without asking. Each frame after the first
// is stored as the rectangle where it differs from the one before, with the
// dots that did not change transparent, so a recording of a text screen stays
// small. Frames are RGB pictures of one size.
//
// Colours: a table of up to 255 in the order they first appear (a screen of
// the adapter has at most 16); a frame with a colour beyond those takes the
// nearest one in the table. Delays are in hundredths of a second, rounded on
// the running clock so that rounding never adds up.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "pictures/raster/Renderer.h"

namespace hosts {

class GifWriter {
 public:
  static constexpr std::size_t kMostColours = 255;  // and one index for "unchanged"

  // Shows `frame` for `milliseconds` (a frame equal to the last one lengthens
  // it). Throws std::invalid_argument for a frame of another size than the
  // first, a size GIF cannot hold (above 65535), or pixels that do not fill
  // the size.
  void Add(const raster::Image& frame, std::uint32_t milliseconds);
  std::size_t Frames() const { return encoded_.size() + (pending_.width != 0 ? 1 : 0); }
  std::size_t Colours() const { return colours_.size(); }
  // The whole file, playing forever; empty without frames.
  std::vector<std::uint8_t> Encode() const;
  bool Write(const std::string& path, std::string& error) const;

 private:
  // The frame's dots as indices into the colour table.
  std::vector<std::uint8_t> Indices(const raster::Image& frame);
  // The pending frame as GIF blocks: its rectangle of change against `shown_`.
  std::vector<std::uint8_t> EncodePending() const;

  raster::Image shown_;                  // the picture after the encoded frames
  raster::Image pending_;                // the last frame, not yet encoded: its delay may grow
  std::vector<std::uint8_t> pendingIx_;  // its dots as indices
  std::vector<std::uint8_t> shownIx_;
  std::uint64_t pendingStartMs_ = 0, pendingMs_ = 0;
  std::vector<std::vector<std::uint8_t>> encoded_;  // each frame's blocks
  std::vector<raster::Rgb> colours_;
  std::unordered_map<std::uint32_t, std::uint8_t> index_;
};

}  // namespace hosts
