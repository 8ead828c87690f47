// SPDX-License-Identifier: MIT
// A headless run as an animation on its virtual clock, frame by frame: each
// wait shows the screen for as long as the wait, each prompt (the program
// waiting for a key or the mouse) for kPromptHold, the end for kEndHold, and
// time a program spends reading the clock shows the screen it left. The
// cursor and blinking characters take the phases of the virtual clock, so the
// first frame of a prompt is the picture VUPC_PNG writes there. The frames go
// to a sink: an animated PNG, a GIF, or both.
//
//   hosts::GifWriter gif;
//   hosts::RunRecorder recorder(m.host(), [&] { return m.Display(); },
//                               [&](const auto& frame, std::uint32_t ms) { gif.Add(frame, ms); });
//   m.host().OnWait([&](std::uint32_t us) { recorder.Wait(us); });
//   m.host().OnKeyRead([&](std::size_t) { recorder.Prompt(); });
//   ... run the program ...
//   recorder.End();
#pragma once

#include <cstdint>
#include <functional>

#include "hosts/headless/HeadlessHost.h"
#include "pc/Display.h"
#include "pictures/raster/Renderer.h"

namespace hosts {

class RunRecorder {
 public:
  static constexpr std::uint64_t kPromptHold = 3'000'000;  // µs a prompt stays in the recording
  static constexpr std::uint64_t kEndHold = 2'000'000;     // and the last screen
  static constexpr std::uint64_t kShortestFrame = 20'000;  // shorter screens give their time to the next

  using Sink = std::function<void(const raster::Image& frame, std::uint32_t milliseconds)>;

  // `clock` is the host whose virtual time the run takes; `screen` gives the
  // display as it stands.
  RunRecorder(const HeadlessHost& clock, std::function<pc::Display()> screen, Sink sink);

  // At the start of a wait, before the clock moves on.
  void Wait(std::uint32_t microseconds);
  // The program waits for input.
  void Prompt();
  // The run is over: the last screen, and every frame still held back. Once.
  void End();

  // Microseconds of recording so far: the virtual clock plus the holds.
  std::uint64_t Recorded() const { return recorded_; }

 private:
  // The screen as it stands, from virtual time `from` for `us` of recording.
  void Show(std::uint64_t from, std::uint64_t us);
  // The time the clock moved on without a wait (clock reads in a row).
  void CatchUp();
  void Take(raster::Image frame, std::uint64_t us);
  void Emit();

  const HeadlessHost& clock_;
  std::function<pc::Display()> screen_;
  Sink sink_;
  std::uint64_t virtualSeen_ = 0;  // virtual time up to which the recording has the screen
  std::uint64_t recorded_ = 0;
  raster::Image pending_;
  std::uint64_t pendingUs_ = 0;
  std::uint64_t emittedUs_ = 0;
  bool ended_ = false;
};

}  // namespace hosts
