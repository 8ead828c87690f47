// SPDX-License-Identifier: MIT
#include "machine/RunRecorder.h"

#include <algorithm>
#include <utility>

namespace hosts {

// Turns a run on the virtual clock into frames with durations for sink_. Wait, Prompt and End
// first record the time passed since virtualSeen_, then hold the current screen. Show cuts that
// time where the blinking changes, Take gathers it in pending_, and Emit passes the pending frame
// on. Once End has run, all three do nothing.
RunRecorder::RunRecorder(const HeadlessHost& clock, std::function<pc::Display()> screen, Sink sink)
    : clock_(clock), screen_(std::move(screen)), sink_(std::move(sink)), virtualSeen_(clock.Elapsed()) {}

void RunRecorder::Wait(std::uint32_t microseconds) {
  if (ended_) return;
  CatchUp();
  Show(clock_.Elapsed(), microseconds);
  // The wait is recorded already, so its end counts as seen; otherwise CatchUp would record it
  // again once the clock has moved.
  virtualSeen_ = clock_.Elapsed() + microseconds;
}

void RunRecorder::Prompt() {
  if (ended_) return;
  CatchUp();
  Show(clock_.Elapsed(), kPromptHold);
}

void RunRecorder::End() {
  if (ended_) return;
  CatchUp();
  Show(clock_.Elapsed(), kEndHold);
  if (pendingUs_ > 0) Emit();
  ended_ = true;
}

void RunRecorder::CatchUp() {
  const std::uint64_t now = clock_.Elapsed();
  if (now > virtualSeen_) Show(virtualSeen_, now - virtualSeen_);
  virtualSeen_ = std::max(virtualSeen_, now);
}

void RunRecorder::Show(std::uint64_t from, std::uint64_t us) {
  const pc::Display display = screen_();
  const raster::Blinking blinking = raster::BlinkingOf(display);
  while (us > 0) {
    // One frame for each change of what blinks (one for all when nothing does).
    const std::uint64_t next = raster::NextVisibleBlink(display.adapter, blinking, from);
    const std::uint64_t step = next == 0 ? us : std::min(us, next);
    Take(raster::RenderFrame(display, raster::Cp437Fonts(), {}, raster::BlinkAt(display.adapter, from)), step);
    from += step;
    us -= step;
  }
}

void RunRecorder::Take(raster::Image frame, std::uint64_t us) {
  // A pending frame shorter than kShortestFrame is replaced without being emitted, and its time
  // goes to the frame that follows.
  if (pendingUs_ >= kShortestFrame && frame != pending_) Emit();
  pending_ = std::move(frame);
  pendingUs_ += us;
  recorded_ += us;
}

void RunRecorder::Emit() {
  // Whole milliseconds of the recording clock, so rounding never adds up.
  const std::uint64_t end = emittedUs_ + pendingUs_;
  // Two frames of 1500 us come out as 1 ms and 2 ms, 3 ms together.
  sink_(pending_, static_cast<std::uint32_t>(end / 1000 - emittedUs_ / 1000));
  emittedUs_ = end;
  pendingUs_ = 0;
}

}  // namespace hosts
