// SPDX-License-Identifier: MIT
#include "hosts/terminal/FramePacer.h"

namespace hosts::term {

int FramePacer::SleepMs(std::uint64_t now) const {
  constexpr int kFrameMs = static_cast<int>((kFrameIntervalUs + 999) / 1000);
  if (!held_) return kFrameMs;
  const std::uint64_t due = last_ + kFrameIntervalUs;
  if (now >= due) return 0;
  const std::uint64_t ms = (due - now + 999) / 1000;
  return ms < static_cast<std::uint64_t>(kFrameMs) ? static_cast<int>(ms) : kFrameMs;
}

std::optional<std::uint64_t> FramePacer::NextBlink(pc::AdapterKind adapter, std::uint64_t now) const {
  if (!use_.blinkingCells && !use_.cursorShown) return std::nullopt;
  std::uint64_t t = now;
  // The characters' period is a few of the cursor's: a few steps find it.
  for (int i = 0; i < 8 && !BlinkChanged(pc::BlinkAt(adapter, t)); ++i) t += pc::NextBlinkChange(adapter, t);
  return t;
}

}  // namespace hosts::term
