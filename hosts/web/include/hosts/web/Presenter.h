// SPDX-License-Identifier: MIT
// What the page's canvas shows: the PC's display drawn by the raster
// renderer (the same pixels as the PNG pictures) at the blink phase of the
// moment, redrawn only when the display or a phase that shows on it changes.
// Pure (no browser).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pc/Display.h"
#include "pc/PC.h"
#include "pictures/raster/Pointer.h"
#include "pictures/raster/Renderer.h"

namespace hosts::web {

class Presenter {
 public:
  // Draws the display at `micros` after the adapter started if it or its
  // blink phase has changed since the last call; true when Pixels() is new.
  bool Update(const pc::PC& pc, std::uint64_t micros);
  // When, after `micros`, blinking next changes the picture last drawn;
  // nullopt when nothing on it blinks.
  std::optional<std::uint64_t> NextChange(std::uint64_t micros) const;

  // RGBA (as a canvas takes it), Width() * Height() * 4 bytes.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  int Width() const { return static_cast<int>(image_.width); }
  int Height() const { return static_cast<int>(image_.height); }
  raster::BlinkPhase Phase() const { return phase_; }
  // Where the dot (x, y) of the picture last drawn is on the mouse driver's
  // screen (raster::DriverPointAt).
  raster::DriverPoint PointerAt(std::int64_t x, std::int64_t y) const {
    return have_ ? raster::DriverPointAt(display_, {}, x, y) : raster::DriverPoint{};
  }
  // The display last drawn, as UTF-8 text (TextDump); empty in a graphics mode.
  const std::string& Text() const { return text_; }

 private:
  pc::Display display_;
  raster::Blinking blinking_{};  // of display_
  bool have_ = false;
  std::uint64_t version_ = 0;
  raster::BlinkPhase phase_{};
  raster::Image image_;
  std::vector<std::uint8_t> pixels_;
  std::string text_;
};

}  // namespace hosts::web
