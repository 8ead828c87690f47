// SPDX-License-Identifier: MIT
// What a host hands the PC of a person's keyboard and mouse, beyond the keys
// of Host::ReadKey: key presses and releases with the modifier keys held (for
// the shift flags), the pointer, its buttons and Ctrl+Break. A host collects
// them on its own threads and gives them out, oldest first, from
// Host::TakeInput on the program's thread, as it does its keys.
#pragma once

#include <cstdint>
#include <optional>

namespace pc {

// The modifier and lock keys held down, as a set of bits.
namespace held {
inline constexpr std::uint16_t kShiftLeft = 1u << 0;
inline constexpr std::uint16_t kShiftRight = 1u << 1;
inline constexpr std::uint16_t kCtrlLeft = 1u << 2;
inline constexpr std::uint16_t kCtrlRight = 1u << 3;
inline constexpr std::uint16_t kAltLeft = 1u << 4;
inline constexpr std::uint16_t kAltRight = 1u << 5;
inline constexpr std::uint16_t kSysReq = 1u << 6;
inline constexpr std::uint16_t kCapsLock = 1u << 7;  // the key, not its light
inline constexpr std::uint16_t kNumLock = 1u << 8;
inline constexpr std::uint16_t kScrollLock = 1u << 9;
inline constexpr std::uint16_t kInsert = 1u << 10;  // the key held (0040:0018 bit 7), not the insert state
}  // namespace held

// The locks that are on, in the bits of the shift flags at 0040:0017.
namespace locks {
inline constexpr std::uint8_t kScroll = 0x10;
inline constexpr std::uint8_t kNum = 0x20;
inline constexpr std::uint8_t kCaps = 0x40;
}  // namespace locks

enum class MouseButton : std::uint8_t { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
  enum class Kind : std::uint8_t {
    Key,        // a key pressed that types `key` (it goes into the keyboard buffer)
    Modifiers,  // a key pressed or released that types nothing: only `held` changes
    Pointer,    // the pointer is at `x`, `y`
    Press,      // `button` went down
    Release,    // `button` came up
    Break,      // Ctrl+Break
  };
  Kind kind = Kind::Key;
  std::uint16_t key = 0;  // Key: the word INT 16h AH=10h reports (scan code, character)
  // Key and Modifiers: the keys held after the event (held::); `locks`, when
  // the host knows which locks are on, else the PC toggles a lock when its
  // key goes down.
  std::uint16_t held = 0;
  std::optional<std::uint8_t> locks;
  // Pointer: on the mouse driver's virtual screen, in its pixels (640 wide,
  // 8 a row), or with `cells` set in 0-based columns and rows.
  std::uint16_t x = 0, y = 0;
  bool cells = false;
  MouseButton button = MouseButton::Left;  // Press, Release

  static InputEvent KeyPress(std::uint16_t key, std::uint16_t held = 0) {
    return {.kind = Kind::Key, .key = key, .held = held};
  }
  static InputEvent ModifierKeys(std::uint16_t held, std::optional<std::uint8_t> locks = std::nullopt) {
    return {.kind = Kind::Modifiers, .held = held, .locks = locks};
  }
  static InputEvent PointerAt(std::uint16_t x, std::uint16_t y) { return {.kind = Kind::Pointer, .x = x, .y = y}; }
  static InputEvent PointerAtCell(std::uint16_t row, std::uint16_t col) {
    return {.kind = Kind::Pointer, .x = col, .y = row, .cells = true};
  }
  static InputEvent ButtonDown(MouseButton b) { return {.kind = Kind::Press, .button = b}; }
  static InputEvent ButtonUp(MouseButton b) { return {.kind = Kind::Release, .button = b}; }
  static InputEvent CtrlBreak() { return {.kind = Kind::Break}; }
};

}  // namespace pc
