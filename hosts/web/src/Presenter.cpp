// SPDX-License-Identifier: MIT
#include "hosts/web/Presenter.h"

#include "pictures/raster/Font.h"
#include "pictures/text/ScreenDump.h"

namespace hosts::web {

bool Presenter::Update(const pc::PC& pc, std::uint64_t micros) {
  bool changed = !have_;
  const std::uint64_t version = pc.Version();
  if (changed || version != version_) {
    pc.Snapshot(display_);
    version_ = version;
    have_ = true;
    changed = true;
    text_ = display_.text ? TextDump(display_) : std::string();
    blinking_ = raster::BlinkingOf(display_);
  }
  const raster::BlinkPhase phase = raster::BlinkAt(display_.adapter, micros);
  if (!(raster::Visible(phase, blinking_) == raster::Visible(phase_, blinking_))) changed = true;
  phase_ = phase;
  if (!changed) return false;
  raster::RenderFrame(display_, raster::Cp437Fonts(), {}, phase_, image_);
  const std::size_t dots = static_cast<std::size_t>(image_.width) * image_.height;
  pixels_.resize(dots * 4);
  for (std::size_t i = 0; i < dots; ++i) {
    pixels_[i * 4] = image_.rgb[i * 3];
    pixels_[i * 4 + 1] = image_.rgb[i * 3 + 1];
    pixels_[i * 4 + 2] = image_.rgb[i * 3 + 2];
    pixels_[i * 4 + 3] = 0xFF;
  }
  return true;
}

std::optional<std::uint64_t> Presenter::NextChange(std::uint64_t micros) const {
  if (!blinking_.any()) return std::nullopt;
  return micros + raster::NextBlinkChange(display_.adapter, micros);
}

}  // namespace hosts::web
