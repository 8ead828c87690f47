// SPDX-License-Identifier: MIT
// The keyboard BIOS's state in the BIOS data area: the type-ahead buffer
// (head and tail offsets at 001Ah/001Ch, sixteen words from 001Eh, one of
// them always free, so it holds fifteen keys) and the shift flags at 0017h,
// 0018h and 0096h, kept from the keys the host reports held.
#include "PCImpl.h"

namespace pc {

namespace {

constexpr std::uint16_t kStart = bda::kKeyBuffer, kEnd = bda::kKeyBufferEnd;

std::uint16_t Next(std::uint16_t at) { return static_cast<std::uint16_t>(at + 2 >= kEnd ? kStart : at + 2); }

bool InBuffer(std::uint16_t at) { return at >= kStart && at < kEnd && at % 2 == 0; }

}  // namespace

void PC::Impl::ResetKeyboard() {
  SetBdaWord(bda::kKeyHead, kStart);
  SetBdaWord(bda::kKeyTail, kStart);
  SetBdaWord(bda::kKeyBufferStart, kStart);
  SetBdaWord(bda::kKeyBufferLimit, kEnd);
  SetBda(bda::kShiftFlags, 0);
  SetBda(bda::kShiftFlags2, 0);
  SetBda(bda::kKeyboardFlags, 0x10);  // an enhanced (101/102-key) keyboard
}

// Head and tail as a program left them. One that points outside the buffer,
// or between two words, would have the BIOS read and write anywhere: the
// buffer then starts again empty.
std::pair<std::uint16_t, std::uint16_t> PC::Impl::KeyBufferEnds() {
  const std::uint16_t head = BdaWord(bda::kKeyHead), tail = BdaWord(bda::kKeyTail);
  if (InBuffer(head) && InBuffer(tail)) return {head, tail};
  SetBdaWord(bda::kKeyHead, kStart);
  SetBdaWord(bda::kKeyTail, kStart);
  return {kStart, kStart};
}

bool PC::Impl::BufferKey(std::uint16_t key) {
  const auto [head, tail] = KeyBufferEnds();
  const std::uint16_t next = Next(tail);
  if (next == head) return false;  // full: the BIOS drops the key (and beeps)
  SetBdaWord(tail, key);
  SetBdaWord(bda::kKeyTail, next);
  return true;
}

std::optional<std::uint16_t> PC::Impl::BufferedKey(bool take) {
  const auto [head, tail] = KeyBufferEnds();
  if (head == tail) return std::nullopt;
  const std::uint16_t key = BdaWord(head);
  if (take) SetBdaWord(bda::kKeyHead, Next(head));
  return key;
}

void PC::Impl::KeyTyped(std::uint16_t key) {
  const auto scan = static_cast<std::uint8_t>(key >> 8), ch = static_cast<std::uint8_t>(key);
  if (scan == 0x52 && (ch == 0x00 || ch == 0xE0)) {  // Insert (not the keypad's 0): the BIOS toggles its flag
    SetBda(bda::kShiftFlags, static_cast<std::uint8_t>(Bda(bda::kShiftFlags) ^ 0x80));
  }
  (void)BufferKey(key);
}

void PC::Impl::SetHeld(std::uint16_t keys, std::optional<std::uint8_t> locksOn) {
  const std::uint8_t before2 = Bda(bda::kShiftFlags2);
  std::uint8_t flags = Bda(bda::kShiftFlags) & 0xF0;  // locks on and Insert stay
  if (keys & held::kShiftRight) flags |= 0x01;
  if (keys & held::kShiftLeft) flags |= 0x02;
  if (keys & (held::kCtrlLeft | held::kCtrlRight)) flags |= 0x04;
  if (keys & (held::kAltLeft | held::kAltRight)) flags |= 0x08;
  std::uint8_t flags2 = before2 & 0x08;  // the pause state stays
  if (keys & held::kCtrlLeft) flags2 |= 0x01;
  if (keys & held::kAltLeft) flags2 |= 0x02;
  if (keys & held::kSysReq) flags2 |= 0x04;
  if (keys & held::kScrollLock) flags2 |= 0x10;
  if (keys & held::kNumLock) flags2 |= 0x20;
  if (keys & held::kCapsLock) flags2 |= 0x40;
  if (keys & held::kInsert) flags2 |= 0x80;
  if (locksOn) {
    flags = static_cast<std::uint8_t>((flags & 0x8F) | (*locksOn & 0x70));
  } else {
    // A lock key going down toggles its lock, as the BIOS does.
    flags ^= static_cast<std::uint8_t>(flags2 & ~before2 & 0x70);
  }
  auto right = static_cast<std::uint8_t>(Bda(bda::kKeyboardFlags) & 0xF3);
  if (keys & held::kCtrlRight) right |= 0x04;
  if (keys & held::kAltRight) right |= 0x08;
  SetBda(bda::kShiftFlags, flags);
  SetBda(bda::kShiftFlags2, flags2);
  SetBda(bda::kKeyboardFlags, right);
}

}  // namespace pc
