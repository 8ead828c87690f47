// SPDX-License-Identifier: MIT
// Frame pacing: when a frame may go out, when a held-back one is due, and
// whether a blink phase (pc::BlinkAt) calls for a new one. Pure: the host gives it the time (in
// microseconds from any fixed start) and does the drawing and waiting itself.
#pragma once

#include <cstdint>
#include <optional>

#include "hosts/terminal/Renderer.h"
#include "pc/Blink.h"

namespace hosts::term {

class FramePacer {
 public:
  // Frames are at least this far apart (60 a second at most).
  static constexpr std::uint64_t kFrameIntervalUs = 16'667;

  // True when a frame may be drawn at `now`; a capped frame waits for the
  // frame interval since the last one.
  bool MayDraw(std::uint64_t now, bool capped) const { return !capped || now - last_ >= kFrameIntervalUs; }

  // A frame was due but had to wait: it is drawn once the interval is over,
  // even if nothing changes meanwhile.
  void Hold() { held_ = true; }
  bool held() const { return held_; }

  // True when the terminal no longer shows what the adapter shows at `now`
  // because a blink phase the last frame depends on has changed.
  bool BlinkChanged(const pc::BlinkPhase& now) const {
    return (use_.blinkingCells && now.charsOn != shown_.charsOn) ||
           (use_.cursorShown && now.cursorOn != shown_.cursorOn);
  }

  // A frame drawn at `now` in the given phases, depending on them as `use` says.
  void Drawn(std::uint64_t now, const pc::BlinkPhase& phases, const FrameUse& use) {
    last_ = now;
    shown_ = phases;
    use_ = use;
    held_ = false;
  }

  // How long, in whole milliseconds, a presenter may sleep at `now` before
  // it must look again: the time left to a held frame, rounded up, and never
  // longer than a frame interval.
  int SleepMs(std::uint64_t now) const;

  // When (at or after `now`) a blink phase the last frame depends on next
  // changes on `adapter`; nullopt when the frame depends on none.
  std::optional<std::uint64_t> NextBlink(pc::AdapterKind adapter, std::uint64_t now) const;

 private:
  std::uint64_t last_ = 0;
  bool held_ = false;
  pc::BlinkPhase shown_{};
  FrameUse use_{};
};

}  // namespace hosts::term
