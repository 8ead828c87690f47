// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <vector>

#include "hosts/console/ConsoleKeys.h"

namespace {

using hosts::console::KeyMapper;
using hosts::console::KeyRecord;
namespace state = hosts::console::state;
using Kind = pc::InputEvent::Kind;

// The name only labels failures. In the expected word the high byte is mostly the scan code and
// the low byte the character: scan 1Eh with 'a' (61h) gives 1E61h.
struct PressCase {
  const char* name;
  KeyRecord record;
  std::uint16_t word;
};

// Records as Windows' console gives them (the scan codes are the PC's).
TEST(ConsoleKeys, PressesGiveTheBiosWords) {
  // The records leave out down and repeat, so they rely on the defaults meaning one press. The
  // enhanced flag is all that parts grey Up (48E0h) from keypad Up (4800h), as virtual key and
  // scan code are the same. The scan code is not always copied: F12 comes in with 58h and must
  // give 86h, and Shift+F1 turns 3Bh into 54h.
  const PressCase cases[] = {
      {"a", {.virtualKey = 'A', .scan = 0x1E, .unit = u'a'}, 0x1E61},
      {"Shift+a", {.virtualKey = 'A', .scan = 0x1E, .unit = u'A', .controls = state::kShift}, 0x1E41},
      {"Ctrl+a", {.virtualKey = 'A', .scan = 0x1E, .unit = 0x01, .controls = state::kLeftCtrl}, 0x1E01},
      {"Alt+a", {.virtualKey = 'A', .scan = 0x1E, .unit = u'a', .controls = state::kLeftAlt}, 0x1E00},
      {"F1", {.virtualKey = 0x70, .scan = 0x3B}, 0x3B00},
      {"Shift+F1", {.virtualKey = 0x70, .scan = 0x3B, .controls = state::kShift}, 0x5400},
      {"F12", {.virtualKey = 0x7B, .scan = 0x58}, 0x8600},
      {"grey Up", {.virtualKey = 0x26, .scan = 0x48, .controls = state::kEnhanced}, 0x48E0},
      {"keypad Up, Num Lock off", {.virtualKey = 0x26, .scan = 0x48}, 0x4800},
      {"keypad 8, Num Lock on", {.virtualKey = 0x68, .scan = 0x48, .unit = u'8', .controls = state::kNumLock}, 0x4838},
      {"Ctrl+Right", {.virtualKey = 0x27, .scan = 0x4D, .controls = state::kEnhanced | state::kRightCtrl}, 0x74E0},
      {"keypad Ctrl+Up", {.virtualKey = 0x26, .scan = 0x48, .controls = state::kLeftCtrl}, 0x8D00},
      {"keypad Enter", {.virtualKey = 0x0D, .scan = 0x1C, .unit = u'\r', .controls = state::kEnhanced}, 0xE00D},
      {"keypad +", {.virtualKey = 0x6B, .scan = 0x4E, .unit = u'+'}, 0x4E2B},
      {"Enter", {.virtualKey = 0x0D, .scan = 0x1C, .unit = u'\r'}, 0x1C0D},
      {"Esc", {.virtualKey = 0x1B, .scan = 0x01, .unit = 0x1B}, 0x011B},
      {"Alt+Backspace", {.virtualKey = 0x08, .scan = 0x0E, .unit = 0x08, .controls = state::kLeftAlt}, 0x0E00},
      {"Ctrl+[", {.virtualKey = 0xDB, .scan = 0x1A, .unit = 0x1B, .controls = state::kRightCtrl}, 0x1A1B},
      {"é (CP437 82h)", {.virtualKey = 0, .scan = 0, .unit = u'é'}, 0x0082},
  };
  for (const PressCase& c : cases) {
    // A new mapper for each case keeps modifiers held in one record from reaching the next.
    KeyMapper mapper;
    std::vector<pc::InputEvent> out;
    mapper.Map(c.record, out);
    // Must stop here on a wrong count, because out[0] is read next.
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].kind, Kind::Key) << c.name;
    EXPECT_EQ(out[0].key, c.word) << c.name << ": " << std::hex << out[0].key;
  }
}

TEST(ConsoleKeys, ModifiersPressedAndReleasedGiveTheShiftState) {
  // One mapper takes all four records, since each expected state builds on the keys pressed before
  // it.
  KeyMapper mapper;
  std::vector<pc::InputEvent> out;
  // Virtual key 10h and kShift fit either Shift key; only scan code 36h tells that it is the right
  // one.
  mapper.Map({.down = true, .virtualKey = 0x10, .scan = 0x36, .controls = state::kShift}, out);  // right Shift
  mapper.Map({.down = true, .virtualKey = 0x11, .scan = 0x1D, .controls = state::kShift | state::kLeftCtrl}, out);
  // The controls of a release show the state after it: Shift is already gone and only left Ctrl
  // remains.
  mapper.Map({.down = false, .virtualKey = 0x10, .scan = 0x36, .controls = state::kLeftCtrl}, out);
  // Caps Lock arrives in the same controls field as the held keys but must come out in locks,
  // leaving held at 0.
  mapper.Map({.down = false, .virtualKey = 0x11, .scan = 0x1D, .controls = state::kCapsLock}, out);
  ASSERT_EQ(out.size(), 4u);
  for (const auto& e : out) EXPECT_EQ(e.kind, Kind::Modifiers);
  EXPECT_EQ(out[0].held, pc::held::kShiftRight);
  EXPECT_EQ(out[1].held, pc::held::kShiftRight | pc::held::kCtrlLeft);
  EXPECT_EQ(out[2].held, pc::held::kCtrlLeft);
  EXPECT_EQ(out[3].held, 0);
  EXPECT_EQ(out[3].locks, pc::locks::kCaps);  // the console tells which locks are on
}

TEST(ConsoleKeys, RepeatsReleasesBreakAndWhatNoKeyTypes) {
  KeyMapper mapper;
  std::vector<pc::InputEvent> out;
  // A single record with a repeat count of 3 must give three separate events.
  mapper.Map({.repeat = 3, .virtualKey = 'B', .scan = 0x30, .unit = u'b'}, out);
  EXPECT_EQ(out.size(), 3u);
  out.clear();
  mapper.Map({.down = false, .virtualKey = 'B', .scan = 0x30, .unit = u'b'}, out);  // a release types nothing
  mapper.Map({.virtualKey = 0, .scan = 0, .unit = 0xD83D}, out);                    // half of an emoji
  mapper.Map({.virtualKey = 0, .scan = 0, .unit = 0xDE00}, out);
  mapper.Map({.virtualKey = 0, .scan = 0, .unit = u'€'}, out);  // not in code page 437
  // One check covers the four records above, as out is not cleared between them.
  EXPECT_TRUE(out.empty());
  // Ctrl+Break has no character, so it must be known by its virtual key and give a Break event
  // instead of a key word.
  mapper.Map({.virtualKey = 0x03, .scan = 0x46, .controls = state::kLeftCtrl | state::kEnhanced}, out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].kind, Kind::Break);
}

}  // namespace
