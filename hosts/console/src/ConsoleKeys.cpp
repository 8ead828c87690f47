// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleKeys.h"

#include <optional>
#include <string_view>

#include "pc/UsKeyboard.h"

namespace hosts::console {

namespace {

namespace kb = pc::keyboard;
using namespace std::string_view_literals;

// Virtual-key codes of the keys that type nothing themselves.
constexpr std::uint16_t kVkCancel = 0x03;  // Break (Ctrl+Pause)
constexpr std::uint16_t kVkShift = 0x10, kVkControl = 0x11, kVkMenu = 0x12;
constexpr std::uint16_t kVkCapital = 0x14, kVkNumLock = 0x90, kVkScroll = 0x91;
constexpr std::uint16_t kScanRightShift = 0x36;

// What the US keyboard's key of a scan code types unshifted (02h-39h), for
// Ctrl and Alt, whose records carry no character or a control code.
constexpr std::string_view kUnshifted =
    "\0\0"  // 00h, 01h (Esc)
    "1234567890-=\0\0"
    "qwertyuiop[]\0\0"
    "asdfghjkl;'`\0\\"
    "zxcvbnm,./\0*\0 "sv;

std::optional<char> UnshiftedChar(std::uint16_t scan) {
  if (scan >= kUnshifted.size() || kUnshifted[scan] == '\0') return std::nullopt;
  return kUnshifted[scan];
}

std::optional<kb::GreyKey> GreyKeyOf(std::uint16_t scan) {
  switch (scan) {
    case 0x47: return kb::GreyKey::Home;
    case 0x48: return kb::GreyKey::Up;
    case 0x49: return kb::GreyKey::PgUp;
    case 0x4B: return kb::GreyKey::Left;
    case 0x4D: return kb::GreyKey::Right;
    case 0x4F: return kb::GreyKey::End;
    case 0x50: return kb::GreyKey::Down;
    case 0x51: return kb::GreyKey::PgDn;
    case 0x52: return kb::GreyKey::Ins;
    case 0x53: return kb::GreyKey::Del;
    default: return std::nullopt;
  }
}

std::optional<kb::EditKey> EditKeyOf(std::uint16_t scan) {
  switch (scan) {
    case 0x1C: return kb::EditKey::Enter;
    case 0x01: return kb::EditKey::Esc;
    case 0x0E: return kb::EditKey::Backspace;
    case 0x0F: return kb::EditKey::Tab;
    default: return std::nullopt;
  }
}

std::optional<std::uint16_t> WordFor(const KeyRecord& r, char32_t typed) {
  const kb::Modifiers m{.shift = (r.controls & state::kShift) != 0,
                        .alt = (r.controls & (state::kLeftAlt | state::kRightAlt)) != 0,
                        .ctrl = (r.controls & (state::kLeftCtrl | state::kRightCtrl)) != 0};
  if (r.scan >= 0x3B && r.scan <= 0x44) return kb::FunctionKey(r.scan - 0x3A, m);
  if (r.scan == 0x57 || r.scan == 0x58) return kb::FunctionKey(r.scan - 0x57 + 11, m);
  const bool enhanced = (r.controls & state::kEnhanced) != 0;
  if (const auto grey = GreyKeyOf(r.scan)) {
    if (enhanced || typed == 0 || m.ctrl || m.alt) {
      const std::uint16_t word = kb::KeyFor(*grey, m);
      // The keypad's cursor keys are the grey ones without the E0h mark.
      return !enhanced && (word & 0xFF) == 0xE0 ? static_cast<std::uint16_t>(word & 0xFF00) : word;
    }
    // With Num Lock the keypad types its digit, under the keypad's scan code.
    if ((typed >= '0' && typed <= '9') || typed == '.')
      return static_cast<std::uint16_t>(unsigned{r.scan} << 8 | typed);
  }
  if (!m.ctrl && !m.alt) {  // the keypad's own keys
    if (r.scan == 0x37 || r.scan == 0x4A || r.scan == 0x4E)
      return static_cast<std::uint16_t>(unsigned{r.scan} << 8 | typed);
    if (enhanced && r.scan == 0x1C) return std::uint16_t{0xE00D};
    if (enhanced && r.scan == 0x35) return std::uint16_t{0xE02F};
  }
  if (const auto edit = EditKeyOf(r.scan)) return kb::KeyFor(*edit, m);
  if (m.alt) {
    const auto ch = UnshiftedChar(r.scan);
    return ch ? kb::AltKeyForChar(static_cast<std::uint8_t>(*ch)) : std::nullopt;
  }
  if (m.ctrl) {
    const auto ch = UnshiftedChar(r.scan);
    return ch ? kb::CtrlKeyFor(*ch) : std::nullopt;
  }
  if (typed == 0) return std::nullopt;
  return kb::KeyForCodePoint(typed);
}

}  // namespace

void KeyMapper::Map(const KeyRecord& r, std::vector<pc::InputEvent>& out) {
  namespace held = pc::held;
  if (r.virtualKey == kVkShift) {
    const std::uint16_t side = r.scan == kScanRightShift ? held::kShiftRight : held::kShiftLeft;
    shifts_ = r.down ? shifts_ | side : shifts_ & ~side;
  }
  if ((r.controls & state::kShift) == 0) shifts_ = 0;
  else if (shifts_ == 0) shifts_ = held::kShiftLeft;
  std::uint16_t now = shifts_;
  if (r.controls & state::kLeftCtrl) now |= held::kCtrlLeft;
  if (r.controls & state::kRightCtrl) now |= held::kCtrlRight;
  if (r.controls & state::kLeftAlt) now |= held::kAltLeft;
  if (r.controls & state::kRightAlt) now |= held::kAltRight;
  if (r.down && r.virtualKey == kVkCapital) now |= held::kCapsLock;
  if (r.down && r.virtualKey == kVkNumLock) now |= held::kNumLock;
  if (r.down && r.virtualKey == kVkScroll) now |= held::kScrollLock;
  std::uint8_t locks = 0;
  if (r.controls & state::kCapsLock) locks |= pc::locks::kCaps;
  if (r.controls & state::kNumLock) locks |= pc::locks::kNum;
  if (r.controls & state::kScrollLock) locks |= pc::locks::kScroll;

  switch (r.virtualKey) {
    case kVkShift:
    case kVkControl:
    case kVkMenu:
    case kVkCapital:
    case kVkNumLock:
    case kVkScroll: out.push_back(pc::InputEvent::ModifierKeys(now, locks)); return;
    default: break;
  }
  if (!r.down) return;  // the release of a key that types: the shift state is as it was
  if (r.virtualKey == kVkCancel) {
    out.push_back(pc::InputEvent::CtrlBreak());
    return;
  }
  // A character beyond the Basic Multilingual Plane comes as two records of
  // surrogates; code page 437 has none.
  if (r.unit >= 0xD800 && r.unit <= 0xDFFF) return;
  const auto word = WordFor(r, r.unit);
  if (!word) return;
  // A key held down comes as one record with a count; the BIOS buffer holds
  // 15 keys, so more are never kept.
  const unsigned repeat = r.repeat == 0 ? 1u : r.repeat > 16 ? 16u : r.repeat;
  for (unsigned i = 0; i < repeat; ++i) {
    pc::InputEvent event = pc::InputEvent::KeyPress(*word, now);
    event.locks = locks;
    out.push_back(event);
  }
}

}  // namespace hosts::console
