// SPDX-License-Identifier: MIT
#include "hosts/web/KeyMap.h"

#include <array>

#include "pc/Input.h"
#include "pc/UsKeyboard.h"

namespace hosts::web {

using pc::keyboard::EditKey;
using pc::keyboard::GreyKey;
using pc::keys::Key;

namespace {

// The character a key of the US layout types unshifted, from its code; 0 for
// a key that types none.
char UsChar(std::string_view code) {
  // "KeyQ" gives 'Q' - 'A' + 'a' = 'q'. The length is tested first, so code[3] exists when it is
  // read.
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<char>(code[3] - 'A' + 'a');
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') return code[5];
  struct Named {
    std::string_view code;
    char ch;
  };
  // clang-format off
  static constexpr Named kPunctuation[] = {
      {"Minus", '-'}, {"Equal", '='}, {"BracketLeft", '['}, {"BracketRight", ']'}, {"Backslash", '\\'},
      {"IntlBackslash", '\\'}, {"Semicolon", ';'}, {"Quote", '\''}, {"Backquote", '`'}, {"Comma", ','},
      {"Period", '.'}, {"Slash", '/'}, {"Space", ' '}};
  // clang-format on
  for (const Named& n : kPunctuation)
    if (n.code == code) return n.ch;
  // KeyForPress takes 0 to mean that the key's place decides nothing, and goes by the typed
  // character instead.
  return 0;
}

// The keypad's keys with Num Lock off, and with Ctrl. Alt types a code in
// decimal on the keypad, which gives no key of its own.
struct KeypadKey {
  std::string_view code;
  std::uint8_t scan, ctrl;
};
// clang-format off
constexpr KeypadKey kKeypad[] = {
    {"Numpad7", 0x47, 0x77}, {"Numpad8", 0x48, 0x8D}, {"Numpad9", 0x49, 0x84},
    {"Numpad4", 0x4B, 0x73}, {"Numpad5", 0x4C, 0x8F}, {"Numpad6", 0x4D, 0x74},
    {"Numpad1", 0x4F, 0x75}, {"Numpad2", 0x50, 0x91}, {"Numpad3", 0x51, 0x76},
    {"Numpad0", 0x52, 0x92}, {"NumpadDecimal", 0x53, 0x93}};
// The keypad's operators: plain, Ctrl, Alt.
struct OperatorKey {
  std::string_view code;
  // Whole key words, unlike the bare scan codes of KeypadKey: 0x4A2D is scan code 0x4A with the
  // character '-' (0x2D).
  std::uint16_t plain, ctrl, alt;
};
constexpr OperatorKey kOperators[] = {
    {"NumpadDivide", 0xE02F, 0x9500, 0xA400}, {"NumpadMultiply", 0x372A, 0x9600, 0x3700},
    {"NumpadSubtract", 0x4A2D, 0x8E00, 0x4A00}, {"NumpadAdd", 0x4E2B, 0x9000, 0x4E00},
    {"NumpadEnter", 0xE00D, 0xE00A, 0xA600}};
struct GreyName {
  std::string_view name;
  GreyKey key;
};
constexpr GreyName kGrey[] = {
    {"Home", GreyKey::Home}, {"ArrowUp", GreyKey::Up}, {"PageUp", GreyKey::PgUp}, {"ArrowLeft", GreyKey::Left},
    {"ArrowRight", GreyKey::Right}, {"End", GreyKey::End}, {"ArrowDown", GreyKey::Down},
    {"PageDown", GreyKey::PgDn}, {"Insert", GreyKey::Ins}, {"Delete", GreyKey::Del}};
// clang-format on

bool IsKeypad(std::string_view code) { return code.substr(0, 6) == "Numpad"; }

// Serves presses with and without a character, since KeyForPress and NamedPress both come here.
// Alt wins over Ctrl when both are held.
std::optional<std::uint16_t> KeypadPress(const KeyPress& p) {
  for (const OperatorKey& k : kOperators)
    if (k.code == p.code) return p.alt ? k.alt : p.ctrl ? k.ctrl : k.plain;
  // Numpad7 gives scan code 0x47 with '7' when it types the digit, 0x47 with character 0 when it
  // types nothing, and 0x77 with character 0 under Ctrl.
  for (const KeypadKey& k : kKeypad) {
    if (k.code != p.code) continue;
    if (p.alt) return std::nullopt;
    if (p.ctrl) return Key(k.ctrl, 0);
    // Num Lock on (or Shift with it off): the digit or point, with the keypad's scan code.
    if (p.ch != 0) return p.ch < 0x80 ? std::optional(Key(k.scan, static_cast<std::uint8_t>(p.ch))) : std::nullopt;
    return Key(k.scan, 0);
  }
  // A keypad code in neither table, such as "NumpadEqual", gives no key even if it types a
  // character.
  return std::nullopt;
}

// Takes "F1" to "F12": for "F12" n goes 1, then 12, while "F13" ends at 13 and is refused. A lone
// "F" is too short, so a letter never passes for a function key.
std::optional<int> FunctionNumber(std::string_view name) {
  if (name.size() < 2 || name.size() > 3 || name[0] != 'F') return std::nullopt;
  int n = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > 12) return std::nullopt;
  return n;
}

struct EditName {
  std::string_view name;
  EditKey key;
};
constexpr EditName kEdit[] = {
    {"Enter", EditKey::Enter}, {"Escape", EditKey::Esc}, {"Backspace", EditKey::Backspace}, {"Tab", EditKey::Tab}};

// The keypad must be tried before the name tables: with Num Lock off, Numpad7 is named "Home" and
// would otherwise match kGrey, as NumpadEnter, named "Enter", would match kEdit.
std::optional<std::uint16_t> NamedPress(const KeyPress& p) {
  // Filled by position: here Alt comes before Ctrl, the reverse of KeyPress.
  const pc::keyboard::Modifiers mods{p.shift, p.alt, p.ctrl};
  if (auto n = FunctionNumber(p.name)) return pc::keyboard::FunctionKey(*n, mods);
  if (IsKeypad(p.code)) return KeypadPress(p);
  for (const GreyName& g : kGrey)
    if (g.name == p.name) return pc::keyboard::KeyFor(g.key, mods);
  for (const EditName& e : kEdit)
    if (e.name == p.name) return pc::keyboard::KeyFor(e.key, mods);
  return std::nullopt;  // modifiers, locks, dead keys, media keys
}

// Either case of a letter matches, so Shift or Caps Lock doesn't make Ctrl+Alt look like AltGr.
// With `us` 0 a typed character never matches.
bool SameLetter(char32_t ch, char us) {
  return ch == static_cast<char32_t>(us) || (us >= 'a' && us <= 'z' && ch == static_cast<char32_t>(us - 'a' + 'A'));
}

}  // namespace

std::optional<std::uint16_t> KeyForPress(const KeyPress& p) {
  if (p.ch == 0) return NamedPress(p);
  if (IsKeypad(p.code)) return KeypadPress(p);
  const char us = UsChar(p.code);
  // Ctrl+Alt that types a character another key of the US layout has: AltGr
  // on the user's layout, which types that character.
  const bool altGr = p.ctrl && p.alt && !SameLetter(p.ch, us);
  // With Ctrl or Alt the key's US place counts, not what it types: Alt with KeyQ is Alt+Q even
  // where that key types 'a'. If Ctrl+Alt with KeyQ types '@', altGr is true and the '@' itself is
  // looked up below.
  if (!altGr && us != 0) {
    if (p.alt) return pc::keyboard::AltKeyForChar(static_cast<std::uint8_t>(us));
    if (p.ctrl) return pc::keyboard::CtrlKeyFor(us);
  }
  // Also reached with Ctrl or Alt held when UsChar has no character for the key.
  return pc::keyboard::KeyForCodePoint(p.ch);
}

// Goes by code, not name, because the left and right keys share a name ("Shift") but need separate
// bits: letting one go must leave the other held.
std::uint16_t HeldKeyOf(std::string_view code) {
  struct Held {
    std::string_view code;
    std::uint16_t bit;
  };
  static constexpr Held kHeld[] = {{"ShiftLeft", pc::held::kShiftLeft},   {"ShiftRight", pc::held::kShiftRight},
                                   {"ControlLeft", pc::held::kCtrlLeft},  {"ControlRight", pc::held::kCtrlRight},
                                   {"AltLeft", pc::held::kAltLeft},       {"AltRight", pc::held::kAltRight},
                                   {"CapsLock", pc::held::kCapsLock},     {"NumLock", pc::held::kNumLock},
                                   {"ScrollLock", pc::held::kScrollLock}, {"Insert", pc::held::kInsert}};
  for (const Held& h : kHeld)
    if (h.code == code) return h.bit;
  return 0;
}

// Appends to `keys` without clearing it; the caller does that if it wants only this text's keys.
void KeysForText(std::u32string_view text, std::vector<std::uint16_t>& keys) {
  char32_t previous = 0;
  for (const char32_t ch : text) {
    // The LF of a CR LF fails this test and matches no later branch, so the pair gives one Enter.
    if (ch == '\r' || (ch == '\n' && previous != '\r')) {
      keys.push_back(pc::keys::Enter);
    } else if (ch == '\t') {
      keys.push_back(pc::keys::Tab);
    } else if (ch >= 0x20 && ch != 0x7F) {
      if (auto key = pc::keyboard::KeyForCodePoint(ch)) keys.push_back(*key);
    }
    // Set for dropped characters too: in CR LF LF the second LF follows an LF, not the CR, and
    // gives its own Enter.
    previous = ch;
  }
}

}  // namespace hosts::web
