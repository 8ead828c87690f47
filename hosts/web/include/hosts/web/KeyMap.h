// SPDX-License-Identifier: MIT
// Turns the browser's key events into the BIOS keyboard's key words (INT 16h
// AH=10h: scan code high, character low), the keys the terminal host gives
// for the same presses: US layout, F-keys and the edit keys with
// Shift/Ctrl/Alt, typed characters as their CP437 codes. Pure, so the table
// is tested natively.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace hosts::web {

// One keydown, as KeyboardEvent reports it.
struct KeyPress {
  // The physical key, named after its place on a US keyboard: "KeyA",
  // "Digit1", "F5", "ArrowUp", "Numpad7", "NumpadEnter".
  std::string_view code;
  // KeyboardEvent.key when it names a key ("Enter", "ArrowUp", "Dead"), else empty.
  std::string_view name;
  // KeyboardEvent.key when it is one character: what the key types in the
  // user's layout, Shift applied; 0 when it names a key.
  char32_t ch = 0;
  bool shift = false, ctrl = false, alt = false;
};

// The key the BIOS reports for the press; nullopt for presses it has no key
// for (a modifier alone, a dead key, Ctrl with a digit, a character code page
// 437 lacks).
std::optional<std::uint16_t> KeyForPress(const KeyPress& press);

// The modifier or lock key (pc::held::) of KeyboardEvent.code ("ShiftLeft",
// "AltRight", "CapsLock", "Insert"); 0 for the other keys.
std::uint16_t HeldKeyOf(std::string_view code);

// Text that arrives as a whole (pasted): one key per character, a CR LF or a
// lone CR or LF as one Enter, Tab as Tab, other control characters dropped.
void KeysForText(std::u32string_view text, std::vector<std::uint16_t>& keys);

}  // namespace hosts::web
