// SPDX-License-Identifier: MIT
// The US keyboard's key words every host takes, against the words a PC's
// BIOS gives for the same presses (INT 16h AH=10h).
#include <gtest/gtest.h>

#include "pc/UsKeyboard.h"

namespace {

using pc::keyboard::EditKey;

struct EditCase {
  EditKey key;
  std::uint16_t plain, shift, ctrl, alt;
};

TEST(UsKeyboard, EditKeysWithEachModifier) {
  const EditCase cases[] = {
      {EditKey::Enter, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},
      {EditKey::Esc, 0x011B, 0x011B, 0x011B, 0x0100},
      {EditKey::Backspace, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},
      {EditKey::Tab, 0x0F09, 0x0F00, 0x9400, 0xA500},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "edit key " << static_cast<int>(c.key));
    EXPECT_EQ(pc::keyboard::KeyFor(c.key, {}), c.plain);
    EXPECT_EQ(pc::keyboard::KeyFor(c.key, {.shift = true}), c.shift);
    EXPECT_EQ(pc::keyboard::KeyFor(c.key, {.ctrl = true}), c.ctrl);
    EXPECT_EQ(pc::keyboard::KeyFor(c.key, {.alt = true}), c.alt);
    EXPECT_EQ(pc::keyboard::KeyFor(c.key, {.shift = true, .alt = true, .ctrl = true}), c.alt);  // Alt wins
  }
}

TEST(UsKeyboard, CtrlWithTheKeysThatTypeControlCodes) {
  const std::pair<char, std::uint16_t> cases[] = {
      {'a', 0x1E01}, {'z', 0x2C1A}, {'[', 0x1A1B}, {'\\', 0x2B1C}, {']', 0x1B1D},
      {'6', 0x071E}, {'-', 0x0C1F}, {'2', 0x0300}, {' ', 0x3920},
  };
  for (const auto& [ch, key] : cases) EXPECT_EQ(pc::keyboard::CtrlKeyFor(ch), key) << "Ctrl+" << ch;
  EXPECT_FALSE(pc::keyboard::CtrlKeyFor('1'));
  EXPECT_FALSE(pc::keyboard::CtrlKeyFor('='));
}

TEST(UsKeyboard, CharactersAsATerminalSendsThem) {
  // The control codes a terminal sends are the Ctrl keys' words, but 1Bh is
  // the Esc key and 7Fh the Backspace key.
  EXPECT_EQ(pc::keyboard::KeyForChar(0x1B), 0x011B);
  EXPECT_EQ(pc::keyboard::KeyForChar(0x7F), 0x0E08);
  EXPECT_EQ(pc::keyboard::KeyForChar(0x1C), pc::keyboard::CtrlKeyFor('\\'));
  EXPECT_EQ(pc::keyboard::KeyForChar(0x00), pc::keyboard::CtrlKeyFor('2'));
  EXPECT_EQ(pc::keyboard::KeyForChar(0x82), 0x0082);  // é: no key of the layout, as Alt+keypad types it
  EXPECT_EQ(pc::keyboard::KeyForCodePoint(U'é'), 0x0082);
  EXPECT_FALSE(pc::keyboard::KeyForCodePoint(U'€'));
  EXPECT_EQ(pc::keyboard::AltKeyForChar('\r'), 0x1C00);
  EXPECT_EQ(pc::keyboard::AltKeyForChar('1'), 0x7800);
  EXPECT_EQ(pc::keyboard::AltKeyForChar(0x18), 0x2D00);  // Ctrl+Alt+X
}

}  // namespace
