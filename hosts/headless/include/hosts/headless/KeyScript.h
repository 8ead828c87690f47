// SPDX-License-Identifier: MIT
// Key scripts in words, for the headless program host (VUPC_KEYS) and for
// tests: "enter*3 f1 esc alt+x \"Hello\" down".
//
// Words are separated by white space; "#" starts a comment to the end of the
// line (the key # itself is written "#", in quotes). A word is
//   - a key name (case does not matter): enter esc space tab backspace
//     up down left right home end pgup pgdn ins del f1..f12;
//     shift+tab, shift+f1..f12; ctrl+a..z, ctrl+enter, ctrl+backspace,
//     ctrl+f1..f12 and ctrl+ the grey keys; alt+a..z, alt+0..9, alt+- alt+=,
//     alt+ most punctuation, alt+enter, alt+esc, alt+backspace, alt+tab,
//     alt+f1..f12 and alt+ the grey keys;
//   - one printable character (case matters: "A" is Shift+A);
//   - "text" in double quotes: one key per character (\" and \\ inside);
//     a character CP437 has beyond ASCII comes as an Alt+keypad entry does
//     (scan code 0, its code);
//   - 0xHHHH: a key word as the BIOS reports it (scan code, character), not
//     0x0000;
//   - a mouse word (hosts/headless/MouseWords.h): click@10,35 move@1,1 right+press;
// and any word can end in *N to repeat it N times (enter*24).
//
// A script holds at most kMaxScriptKeys keys and kMaxScriptBytes bytes; a
// file may start with a UTF-8 byte-order mark.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Input.h"

namespace hosts {

inline constexpr std::size_t kMaxScriptKeys = 1'000'000;
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

// The events of one mouse word, which come before key `beforeKey` (0-based).
struct ScriptInput {
  std::size_t beforeKey = 0;
  std::vector<pc::InputEvent> events;
};

struct KeyScript {
  std::vector<std::uint16_t> keys;
  std::string error;               // empty, or what is wrong and where (nothing in `keys` then)
  std::vector<ScriptInput> input;  // the mouse words, in order
};

KeyScript ParseKeyScript(std::string_view script);

// The script a setting names: the words themselves, or "@file" for the words
// in that file (a pipe too; not a directory).
KeyScript KeyScriptFromSetting(std::string_view setting);

}  // namespace hosts
