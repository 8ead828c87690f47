#include "hosts/web/KeyMap.h"

#include <array>

#include "hosts/terminal/KeyDecoder.h"
#include "pc/Keys.h"

namespace hosts::web {

using pc::keys::Key;
using term::GreyKey;

namespace {

// The character a key of the US layout types unshifted, from its code; 0 for
// a key that types none.
char UsChar(std::string_view code) {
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

std::optional<std::uint16_t> KeypadPress(const KeyPress& p) {
  for (const OperatorKey& k : kOperators)
    if (k.code == p.code) return p.alt ? k.alt : p.ctrl ? k.ctrl : k.plain;
  for (const KeypadKey& k : kKeypad) {
    if (k.code != p.code) continue;
    if (p.alt) return std::nullopt;
    if (p.ctrl) return Key(k.ctrl, 0);
    // Num Lock on (or Shift with it off): the digit or point, with the keypad's scan code.
    if (p.ch != 0) return p.ch < 0x80 ? std::optional(Key(k.scan, static_cast<std::uint8_t>(p.ch))) : std::nullopt;
    return Key(k.scan, 0);
  }
  return std::nullopt;
}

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

std::optional<std::uint16_t> NamedPress(const KeyPress& p) {
  const term::Modifiers mods{p.shift, p.alt, p.ctrl};
  if (auto n = FunctionNumber(p.name)) return term::FunctionKey(*n, mods);
  if (IsKeypad(p.code)) return KeypadPress(p);
  for (const GreyName& g : kGrey)
    if (g.name == p.name) return term::KeyFor(g.key, mods);
  if (p.name == "Enter") return p.alt ? Key(0x1C, 0x00) : p.ctrl ? Key(0x1C, 0x0A) : pc::keys::Enter;
  if (p.name == "Escape") return p.alt ? Key(0x01, 0x00) : pc::keys::Esc;
  if (p.name == "Backspace") return p.alt ? Key(0x0E, 0x00) : p.ctrl ? Key(0x0E, 0x7F) : pc::keys::Backspace;
  if (p.name == "Tab") {
    if (p.alt) return Key(0xA5, 0x00);
    if (p.ctrl) return Key(0x94, 0x00);
    return p.shift ? Key(0x0F, 0x00) : pc::keys::Tab;
  }
  return std::nullopt;  // modifiers, locks, dead keys, media keys
}

// Ctrl with a key that types a character: letters give 01h-1Ah, a few
// punctuation keys the other control codes, Space itself; the rest nothing.
std::optional<std::uint16_t> CtrlPress(char us) {
  if (us >= 'a' && us <= 'z') {
    const auto plain = pc::keys::ForAscii(us);
    return Key(static_cast<std::uint8_t>(*plain >> 8), static_cast<std::uint8_t>(us - 'a' + 1));
  }
  switch (us) {
    case '[': return Key(0x1A, 0x1B);
    case ']': return Key(0x1B, 0x1D);
    case '\\': return Key(0x2B, 0x1C);
    case '2': return Key(0x03, 0x00);
    case '6': return Key(0x07, 0x1E);
    case '-': return Key(0x0C, 0x1F);
    case ' ': return pc::keys::Space;
    default: return std::nullopt;
  }
}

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
  if (!altGr && us != 0) {
    if (p.alt) return term::AltKeyForChar(static_cast<std::uint8_t>(us));
    if (p.ctrl) return CtrlPress(us);
  }
  return term::KeyForCodePoint(p.ch);
}

void KeysForText(std::u32string_view text, std::vector<std::uint16_t>& keys) {
  char32_t previous = 0;
  for (const char32_t ch : text) {
    if (ch == '\r' || (ch == '\n' && previous != '\r')) {
      keys.push_back(pc::keys::Enter);
    } else if (ch == '\t') {
      keys.push_back(pc::keys::Tab);
    } else if (ch >= 0x20 && ch != 0x7F) {
      if (auto key = term::KeyForCodePoint(ch)) keys.push_back(*key);
    }
    previous = ch;
  }
}

}  // namespace hosts::web
