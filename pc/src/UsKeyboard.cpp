// SPDX-License-Identifier: MIT
#include "pc/UsKeyboard.h"

#include "adapter/Cp437.h"

namespace pc::keyboard {

using namespace pc::keys;  // the key words by name

namespace {

// The cursor block: grey key scan, Ctrl scan, Alt scan.
struct CursorKey {
  std::uint8_t scan, ctrl, alt;
};
// In GreyKey's order.
constexpr CursorKey kCursorKeys[] = {
    {0x47, 0x77, 0x97}, {0x48, 0x8D, 0x98}, {0x49, 0x84, 0x99}, {0x4B, 0x73, 0x9B}, {0x4D, 0x74, 0x9D},
    {0x4F, 0x75, 0x9F}, {0x50, 0x91, 0xA0}, {0x51, 0x76, 0xA1}, {0x52, 0x92, 0xA2}, {0x53, 0x93, 0xA3},
};

// The edit keys' words: plain, Shift, Ctrl, Alt. In EditKey's order.
struct EditWords {
  std::uint16_t plain, shift, ctrl, alt;
};
constexpr EditWords kEditKeys[] = {
    {Enter, Enter, 0x1C0A, 0x1C00},
    {Esc, Esc, Esc, 0x0100},
    {Backspace, Backspace, 0x0E7F, 0x0E00},
    {Tab, 0x0F00, 0x9400, 0xA500},
};

}  // namespace

// Alt wins over Ctrl, and Ctrl over Shift. F11 and F12 have their own pair of codes in each state,
// so n must be 1 to 12, which is not checked here: Ctrl+F12 is 0x89 + 12 - 11 = 0x8A.
std::uint16_t FunctionKey(int n, Modifiers m) {
  const bool low = n <= 10;
  int scan;
  if (m.alt) scan = low ? 0x68 + n - 1 : 0x8B + n - 11;
  else if (m.ctrl) scan = low ? 0x5E + n - 1 : 0x89 + n - 11;
  else if (m.shift) scan = low ? 0x54 + n - 1 : 0x87 + n - 11;
  else scan = low ? 0x3B + n - 1 : 0x85 + n - 11;
  return Key(static_cast<std::uint8_t>(scan), 0);
}

std::uint16_t KeyFor(GreyKey key, Modifiers m) {
  // The enum value is the row number, so GreyKey and the table must change together.
  const CursorKey& k = kCursorKeys[static_cast<std::size_t>(key)];
  // Only the Alt words have a low byte of 0. Shift is not looked at.
  if (m.alt) return Key(k.alt, 0);
  if (m.ctrl) return Key(k.ctrl, 0xE0);
  return Key(k.scan, 0xE0);
}

std::uint16_t KeyFor(EditKey key, Modifiers m) {
  const EditWords& w = kEditKeys[static_cast<std::size_t>(key)];
  // The same precedence as in FunctionKey: Alt, Ctrl, Shift.
  return m.alt ? w.alt : m.ctrl ? w.ctrl : m.shift ? w.shift : w.plain;
}

std::optional<std::uint16_t> CtrlKeyFor(char ch) {
  if (ch >= 'a' && ch <= 'z') {
    const auto plain = ForAscii(ch);
    // The high byte of the plain word is the scan code, and the low byte becomes 1 to 26: 'c'
    // keeps its scan and gets 0x03. This relies on ForAscii having a word for each lowercase
    // letter.
    return Key(static_cast<std::uint8_t>(*plain >> 8), static_cast<std::uint8_t>(ch - 'a' + 1));
  }
  switch (ch) {
    case '[': return Key(0x1A, 0x1B);
    case '\\': return Key(0x2B, 0x1C);
    case ']': return Key(0x1B, 0x1D);
    case '6': return Key(0x07, 0x1E);
    case '-': return Key(0x0C, 0x1F);
    // The low byte is 0 but this is a real key, so "no key" has to be told by the empty optional.
    case '2': return Key(0x03, 0x00);
    case ' ': return Space;
    default: return std::nullopt;
  }
}

std::optional<std::uint16_t> KeyForChar(std::uint8_t ch) {
  switch (ch) {
    case 0x00: return CtrlKeyFor('2');   // Ctrl+@
    case 0x1C: return CtrlKeyFor('\\');  // 1Bh is the Esc key itself
    case 0x1D: return CtrlKeyFor(']');
    case 0x1E: return CtrlKeyFor('6');  // Ctrl+^
    case 0x1F: return CtrlKeyFor('-');  // Ctrl+_
    case 0x7F: return Backspace;        // what the Backspace key sends
    default: break;
  }
  // Tested before the cast below, since a char may be negative from 0x80 up.
  if (ch >= 0x80) return Key(0x00, ch);  // a character no key of the layout has, as Alt+keypad gives it
  return ForAscii(static_cast<char>(ch));
}

std::optional<std::uint16_t> KeyForCodePoint(char32_t cp) {
  if (cp < 0x80) return KeyForChar(static_cast<std::uint8_t>(cp));
  // The code page byte goes back through KeyForChar, so one of 0x80 or more comes out with scan
  // code 0.
  if (auto code = adapter::UnicodeToCp437(cp)) return KeyForChar(*code);
  return std::nullopt;
}

std::optional<std::uint16_t> AltKeyForChar(std::uint8_t ch) {
  const Modifiers alt{.alt = true};
  switch (ch) {
    case ' ': return Space;
    case '\r': return KeyFor(EditKey::Enter, alt);
    case '\t': return KeyFor(EditKey::Tab, alt);
    case 0x7F:
    case 0x08: return KeyFor(EditKey::Backspace, alt);
    default: break;
  }
  // Comes after the switch, so 0x08, 0x09 and 0x0D are already taken as Backspace, Tab and Enter,
  // not as the letters h, i and m.
  if (ch >= 0x01 && ch <= 0x1A) ch = static_cast<std::uint8_t>('a' + ch - 1);  // Ctrl+Alt+letter
  const auto plain = ForAscii(static_cast<char>(ch));
  // Refuses the control bytes that are left, 0x00 and 0x1B to 0x1F, even where ForAscii has a word
  // for them.
  if (!plain || ch < 0x20) return std::nullopt;
  const auto scan = static_cast<std::uint8_t>(*plain >> 8);
  // Goes by scan code, not by character: '2' has scan 0x03 and gives 0x79.
  if (scan >= 0x02 && scan <= 0x0B) return Key(static_cast<std::uint8_t>(0x78 + scan - 0x02), 0);  // digit row
  if (scan == 0x0C) return Key(0x82, 0);                                                           // -
  if (scan == 0x0D) return Key(0x83, 0);                                                           // =
  return Key(scan, 0);
}

}  // namespace pc::keyboard
