// SPDX-License-Identifier: MIT
// A host presents an emulated PC to the world: it shows what the adapter
// displays (reading it from the PC) and supplies the keyboard, the passing of
// time and the end of the program. The PC calls these from the program's
// thread; a host may read the PC's display from threads of its own.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/Input.h"
#include "pc/Machine.h"

namespace pc {

class PC;

class Host {
 public:
  virtual ~Host() = default;

  // The PC this host presents; called when the PC is made and, with nullptr,
  // when it goes away.
  virtual void Attach(PC* pc) { (void)pc; }

  // Blocks until a key is pressed and returns it as INT 16h AH=10h reports it:
  // scan code in the high byte, character in the low byte.
  virtual std::uint16_t ReadKey() = 0;
  // The next key without taking it, if one is waiting.
  virtual std::optional<std::uint16_t> PeekKey() = 0;

  // The rest of the keyboard and the mouse (pc/Input.h): what happened since
  // the PC last asked, oldest first, or nullopt. The PC asks, until nullopt,
  // whenever the program calls the keyboard or mouse services; keys given
  // here go into the BIOS keyboard buffer at once (and are lost when it is
  // full, as on a PC), ahead of ReadKey's. Default: nothing.
  virtual std::optional<InputEvent> TakeInput() { return std::nullopt; }
  // Blocks until a key is pressed (returned) or TakeInput has something
  // (nullopt), so the mouse moves while a program waits for a key. Default:
  // ReadKey.
  virtual std::optional<std::uint16_t> AwaitInput() { return ReadKey(); }

  // The program has reset the mouse driver (INT 33h AX=0000h or 0021h), or
  // has shown or hidden its cursor since: called after each such call, with
  // whether the cursor is shown now. A host that must ask for the pointer's
  // reports (a terminal, whose own text selection they take over) asks only
  // from the first call on. Default: nothing.
  virtual void MouseInUse(bool cursorShown) { (void)cursorShown; }

  // Blocks the program for `microseconds`.
  virtual void Wait(std::uint32_t microseconds) = 0;

  // Microseconds since midnight, local time of the PC.
  virtual std::uint64_t Now() = 0;

  // The program ends with `status`. Must not return; the default ends the
  // process through its normal exit path.
  [[noreturn]] virtual void Exit(int status);
};

}  // namespace pc
