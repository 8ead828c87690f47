// SPDX-License-Identifier: MIT
#include "pc/Blink.h"

namespace pc {

namespace {

struct BlinkTiming {
  std::uint64_t milliHertz;  // frames per 1000 seconds
  std::uint64_t cursorFrames;
  std::uint64_t charFrames;
};

BlinkTiming TimingOf(AdapterKind adapter) {
  switch (adapter) {
    case AdapterKind::VGA: return {70086, 16, 32};
    case AdapterKind::EGA: return {59700, 16, 32};
    case AdapterKind::CGA: return {59923, 8, 8};
    case AdapterKind::MDA: return {50080, 8, 16};
  }
  return {70086, 16, 32};
}

// Frames shown in the first `microseconds` (exact below about eight years).
std::uint64_t FrameAt(const BlinkTiming& t, std::uint64_t microseconds) {
  return microseconds * t.milliHertz / 1'000'000'000u;
}

}  // namespace

BlinkPhase BlinkAt(AdapterKind adapter, std::uint64_t microseconds) {
  const BlinkTiming t = TimingOf(adapter);
  const std::uint64_t frame = FrameAt(t, microseconds);
  return {(frame / t.cursorFrames) % 2 == 0, (frame / t.charFrames) % 2 == 0};
}

std::uint64_t NextBlinkChange(AdapterKind adapter, std::uint64_t microseconds) {
  const BlinkTiming t = TimingOf(adapter);
  // The character period is a multiple of the cursor's, so the cursor's next
  // change comes first.
  const std::uint64_t next = (FrameAt(t, microseconds) / t.cursorFrames + 1) * t.cursorFrames;
  const std::uint64_t at = (next * 1'000'000'000u + t.milliHertz - 1) / t.milliHertz;
  return at > microseconds ? at - microseconds : 1;
}

}  // namespace pc
