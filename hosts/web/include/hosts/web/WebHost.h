// SPDX-License-Identifier: MIT
// The emulated PC on a web page's canvas (WebAssembly): the screen drawn as
// the adapter's pixels, keys, modifier keys and the pointer from the page's
// events, time from the browser's clock. The program's host in the WebAssembly build (see
// machine/src/WebProgramHost.cpp); the page is hosts/web/page/.
//
// The program runs on the page's only thread. Where it would block, reading a
// key or waiting, the host draws the screen and suspends the program
// (Asyncify) until a key comes or the time is up, so the page stays live and
// the program's code stays as it is. A program that only polls (INT 16h
// AH=11h, the clock) is suspended for a moment now and then too.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hosts/common/InputQueue.h"
#include "hosts/web/Presenter.h"
#include "pc/Host.h"

namespace hosts {

class WebHost : public pc::Host {
 public:
  WebHost();

  void Attach(pc::PC* pc) override;
  std::uint16_t ReadKey() override;
  std::optional<std::uint16_t> PeekKey() override;
  std::optional<pc::InputEvent> TakeInput() override;
  std::optional<std::uint16_t> AwaitInput() override;
  void Wait(std::uint32_t microseconds) override;
  std::uint64_t Now() override;
  [[noreturn]] void Exit(int status) override;

 private:
  // Milliseconds of the page's clock.
  static double Clock();
  // Moves the page's waiting events into input_.
  void TakeEvents();
  // A modifier key down or up, with the locks the page says are on.
  void HeldKey(std::uint16_t bit, bool down, std::uint8_t locks);
  // The page lost the focus: nothing is held, no button down.
  void LetGo(std::uint8_t locks);
  // Shows the PC's display as it is now (if that differs from what is shown)
  // and tells the page the program's state.
  void Present();
  // Suspends the program until `until` (page clock) or, with `wakeOnKey`, a
  // key event; redraws whenever the blink changes the picture.
  void Suspend(double until, bool wakeOnKey);
  // Suspends briefly if the program has run for a frame's time without doing so.
  void YieldIfDue();
  // A read of a key begins (counted once however often the program asks
  // again for it), or ends with `key`.
  void BeginRead();
  void WaitFor(std::uint32_t microseconds);
  std::uint16_t EndRead(std::uint16_t key);

  pc::PC* pc_ = nullptr;
  web::Presenter presenter_;
  InputQueue input_;
  std::vector<std::uint16_t> decoded_;
  std::uint16_t held_ = 0;  // pc::held:: keys down
  std::optional<std::uint8_t> locks_;
  std::uint8_t buttons_ = 0;  // bit 0 left, 1 right, 2 middle
  std::optional<raster::DriverPoint> pointer_;
  bool pointerHidden_ = false;  // the page's own pointer, over the canvas
  std::uint64_t keyReads_ = 0;
  // A key read has begun and no key has ended it: the program waits for a
  // key, or looked for one (INT 16h AH=01h) and found none.
  bool reading_ = false;
  bool waitingForKey_ = false;
  double lastYield_ = 0;
  double due_ = 0;  // where the waits asked for so far end, on the page clock
  // Milliseconds since midnight at page clock 0.
  double clockOrigin_ = 0;
  // Waits pass `speed_` times faster than asked; not above 0: at once, and
  // the program's clock runs ahead of the page's by the time they took.
  double speed_ = 1;
  double skippedMs_ = 0;
};

}  // namespace hosts
