// SPDX-License-Identifier: MIT
// The Windows console's key records (ReadConsoleInputW's KEY_EVENT_RECORD) as
// the PC's input: the record's scan code is the PC keyboard's own, so with the
// control-key state it gives the BIOS key word directly (pc/UsKeyboard.h);
// the modifier and lock keys, pressed and released, give the shift state.
// Pure, and built everywhere: the console host copies the record's fields in.
#pragma once

#include <cstdint>
#include <vector>

#include "pc/Input.h"

namespace hosts::console {

// The control-key state bits of a key record, as the console reports them.
namespace state {
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kScrollLock = 0x0040;
inline constexpr std::uint32_t kCapsLock = 0x0080;
inline constexpr std::uint32_t kEnhanced = 0x0100;  // a grey key, not the keypad's
}  // namespace state

struct KeyRecord {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtualKey = 0;
  std::uint16_t scan = 0;
  char16_t unit = 0;  // the UTF-16 code unit typed, 0 for none
  std::uint32_t controls = 0;
};

// Keeps which Shift key is down (the state bits do not tell left from right)
// and turns records into input events, oldest first.
class KeyMapper {
 public:
  void Map(const KeyRecord& record, std::vector<pc::InputEvent>& out);

 private:
  std::uint16_t shifts_ = 0;  // pc::held::kShiftLeft / kShiftRight
};

}  // namespace hosts::console
