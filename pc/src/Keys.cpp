// SPDX-License-Identifier: MIT
#include "pc/Keys.h"

#include <string_view>

namespace pc::keys {

namespace {

// Scan codes of the keys of the US layout, unshifted and shifted, in the order
// of the characters they type.
constexpr std::string_view kPlain = "1234567890-=qwertyuiop[]asdfghjkl;'`\\zxcvbnm,./";
constexpr std::string_view kShifted = "!@#$%^&*()_+QWERTYUIOP{}ASDFGHJKL:\"~|ZXCVBNM<>?";
constexpr std::uint8_t kScan[] = {
    0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0D,  // 1 .. =
    0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1A, 0x1B,  // q .. ]
    0x1E, 0x1F, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x29,  // a .. `
    0x2B, 0x2C, 0x2D, 0x2E, 0x2F, 0x30, 0x31, 0x32, 0x33, 0x34, 0x35,        // \ .. /
};
static_assert(sizeof kScan == kPlain.size() && kPlain.size() == kShifted.size());

}  // namespace

std::optional<std::uint16_t> ForAscii(char ch) {
  const auto code = static_cast<std::uint8_t>(ch);
  switch (code) {
    case 0x1B: return Esc;
    case 0x0D: return Enter;
    case 0x08: return Backspace;
    case 0x09: return Tab;
    case 0x20: return Space;
    default: break;
  }
  if (code >= 0x01 && code <= 0x1A) {  // Ctrl+letter
    const auto letter = static_cast<std::size_t>(kPlain.find(static_cast<char>('a' + code - 1)));
    return Key(kScan[letter], code);
  }
  if (auto i = kPlain.find(ch); i != std::string_view::npos) return Key(kScan[i], code);
  if (auto i = kShifted.find(ch); i != std::string_view::npos) return Key(kScan[i], code);
  return std::nullopt;
}

}  // namespace pc::keys
