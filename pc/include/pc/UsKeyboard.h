// SPDX-License-Identifier: MIT
// The US keyboard's key words: what INT 16h AH=10h reports for a key pressed
// alone or with Shift, Ctrl or Alt (scan code high, character low). One table
// for every host, so a press gives the same word in a terminal, a window, the
// web page and a key script.
#pragma once

#include <cstdint>
#include <optional>

#include "pc/Keys.h"

namespace pc::keyboard {

// Modifier keys held down with a key.
struct Modifiers {
  bool shift = false, alt = false, ctrl = false;
};

// F1-F12 with modifiers (Alt over Ctrl over Shift).
std::uint16_t FunctionKey(int n, Modifiers m);

// The grey cursor and edit keys with modifiers (Alt over Ctrl; Shift gives
// the plain key).
enum class GreyKey : std::uint8_t { Home, Up, PgUp, Left, Right, End, Down, PgDn, Ins, Del };
std::uint16_t KeyFor(GreyKey key, Modifiers m);

// Enter, Esc, Backspace and Tab with modifiers (Alt over Ctrl over Shift; a
// modifier the key has no word for gives the plain key).
enum class EditKey : std::uint8_t { Enter, Esc, Backspace, Tab };
std::uint16_t KeyFor(EditKey key, Modifiers m);

// Ctrl with the key that types `ch` unshifted: a letter gives its control
// code 01h-1Ah, [ \ ] 6 - the codes 1Bh-1Fh, 2 gives 00h, Space is Space;
// nullopt for a key Ctrl gives no word with.
std::optional<std::uint16_t> CtrlKeyFor(char ch);

// The key for one character typed (ASCII, or a CP437 code above 7Fh), as a
// terminal sends it (1Bh is Esc, 7Fh Backspace); nullopt for one no key gives.
std::optional<std::uint16_t> KeyForChar(std::uint8_t ch);
// The key for a character typed as Unicode: KeyForChar of its CP437 code.
std::optional<std::uint16_t> KeyForCodePoint(char32_t cp);
// The key Alt+`ch` gives (ch ASCII; a control code is Ctrl+Alt with its letter).
std::optional<std::uint16_t> AltKeyForChar(std::uint8_t ch);

}  // namespace pc::keyboard
