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

}  // namespace hosts::term
