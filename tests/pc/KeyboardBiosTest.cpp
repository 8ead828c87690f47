// SPDX-License-Identifier: MIT
// The keyboard BIOS's buffer and shift flags in the BIOS data area, as a
// program that peeks, stuffs and flushes them sees them.
#include <gtest/gtest.h>

#include "Bios.h"
#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"

using testing_bios::Bda;
using testing_bios::BdaW;
using testing_bios::Call;

namespace {

using pc::InputEvent;
namespace held = pc::held;

constexpr std::uint16_t kA = 0x1E61, kB = 0x3062, kC = 0x2E63;

// What a program does to stuff a key: store it at the tail and move the tail on.
void Stuff(std::uint16_t key) {
  const std::uint16_t tail = BdaW(0x1C);
  adapter::SetMemW(0x40, tail, key);
  adapter::SetMemW(0x40, static_cast<std::uint16_t>(tail + 2 == 0x3E ? 0x1E : tail + 2), 0);
  adapter::SetMemW(0x40, 0x1C, static_cast<std::uint16_t>(tail + 2 == 0x3E ? 0x1E : tail + 2));
}

TEST(KeyboardBuffer, IsWhereAProgramPeeksStuffsAndFlushesIt) {
  hosts::HeadlessMachine m;
  EXPECT_EQ(BdaW(0x1A), 0x1E);
  EXPECT_EQ(BdaW(0x1C), 0x1E);
  EXPECT_EQ(BdaW(0x80), 0x1E);
  EXPECT_EQ(BdaW(0x82), 0x3E);
  m.host().Keys({kA, kC});

  // Peek: a waiting key lies at the head.
  EXPECT_FALSE(Call(0x16, 0x0100).Flags & adapter::Registers::kZero);
  EXPECT_EQ(BdaW(0x1C) - BdaW(0x1A), 2);
  EXPECT_EQ(adapter::MemW(0x40, BdaW(0x1A)), kA);

  // Stuff: the key goes after it, before the next one typed.
  Stuff(kB);
  EXPECT_EQ(Call(0x16, 0x0000).AX, kA);
  EXPECT_EQ(Call(0x16, 0x0000).AX, kB);
  EXPECT_EQ(Call(0x16, 0x0000).AX, kC);

  // Flush: head = tail, and the stuffed keys are gone.
  Stuff(kA);
  Stuff(kB);
  adapter::SetMemW(0x40, 0x1A, BdaW(0x1C));
  EXPECT_TRUE(Call(0x16, 0x1100).Flags & adapter::Registers::kZero);
}

TEST(KeyboardBuffer, FullDropsTheKey) {
  hosts::HeadlessMachine m;
  std::vector<InputEvent> typed;
  for (std::uint8_t i = 0; i < 16; ++i) typed.push_back(InputEvent::KeyPress(static_cast<std::uint16_t>(0x1E00 + i)));
  m.host().Send(typed);
  m.host().Key(kC);
  EXPECT_EQ(Call(0x16, 0x0500, 0, kB).AL(), 1);  // full after fifteen: AH=05h cannot stuff either
  for (std::uint16_t i = 0; i < 15; ++i) EXPECT_EQ(Call(0x16, 0x1000).AX, 0x1E00 + i);
  EXPECT_EQ(Call(0x16, 0x1000).AX, kC);  // the sixteenth was lost
  EXPECT_EQ(Call(0x16, 0x0500, 0, kB).AL(), 0);
  EXPECT_EQ(Call(0x16, 0x1000).AX, kB);
}

TEST(KeyboardBuffer, HeadOrTailOutsideStartsItAgainEmpty) {
  for (const std::uint16_t bad :
       {std::uint16_t{0x0000}, std::uint16_t{0x001F}, std::uint16_t{0x003E}, std::uint16_t{0xFFFE}}) {
    hosts::HeadlessMachine m;
    adapter::SetMemW(0x40, 0x1C, bad);
    const std::uint16_t before = adapter::MemW(0x40, bad);
    EXPECT_EQ(Call(0x16, 0x0500, 0, kB).AL(), 0) << bad;
    EXPECT_EQ(bad < 0x100 ? before : adapter::MemW(0x40, bad), before) << bad;  // nothing stored there
    EXPECT_EQ(BdaW(0x1A), 0x1E);
    EXPECT_EQ(BdaW(0x1C), 0x20);
    EXPECT_EQ(Call(0x16, 0x1000).AX, kB);
  }
}

TEST(ShiftFlags, FollowTheKeysTheHostReportsHeld) {
  hosts::HeadlessMachine m;
  struct Case {
    const char* what;
    InputEvent event;
    std::uint8_t ah02;   // AH=02h: AL
    std::uint16_t ah12;  // AH=12h: AX
    std::uint8_t bda17, bda18, bda96;
  } cases[] = {
      {"nothing held", InputEvent::ModifierKeys(0), 0x00, 0x0000, 0x00, 0x00, 0x10},
      {"left Shift", InputEvent::ModifierKeys(held::kShiftLeft), 0x02, 0x0002, 0x02, 0x00, 0x10},
      {"right Shift", InputEvent::ModifierKeys(held::kShiftRight), 0x01, 0x0001, 0x01, 0x00, 0x10},
      {"left Ctrl", InputEvent::ModifierKeys(held::kCtrlLeft), 0x04, 0x0104, 0x04, 0x01, 0x10},
      {"right Ctrl", InputEvent::ModifierKeys(held::kCtrlRight), 0x04, 0x0404, 0x04, 0x00, 0x14},
      {"left Alt", InputEvent::ModifierKeys(held::kAltLeft), 0x08, 0x0208, 0x08, 0x02, 0x10},
      {"right Alt and SysReq", InputEvent::ModifierKeys(held::kAltRight | held::kSysReq), 0x08, 0x8808, 0x08, 0x04,
       0x18},
      {"Caps Lock down: on", InputEvent::ModifierKeys(held::kCapsLock), 0x40, 0x4040, 0x40, 0x40, 0x10},
      {"Caps Lock up: stays on", InputEvent::ModifierKeys(0), 0x40, 0x0040, 0x40, 0x00, 0x10},
      {"Num Lock with Shift+A", InputEvent::KeyPress(0x1E41, held::kShiftLeft | held::kNumLock), 0x62, 0x2062, 0x62,
       0x20, 0x10},
      {"Caps Lock again: off", InputEvent::ModifierKeys(held::kCapsLock), 0x20, 0x4020, 0x20, 0x40, 0x10},
      {"Scroll Lock down", InputEvent::ModifierKeys(held::kScrollLock), 0x30, 0x1030, 0x30, 0x10, 0x10},
      {"the host says which locks are on", InputEvent::ModifierKeys(0, pc::locks::kCaps), 0x40, 0x0040, 0x40, 0x00,
       0x10},
      {"Insert toggles its flag", InputEvent::KeyPress(pc::keys::Ins), 0xC0, 0x00C0, 0xC0, 0x00, 0x10},
      {"the keypad's 0 does not", InputEvent::KeyPress(0x5230, held::kNumLock), 0xE0, 0x20E0, 0xE0, 0x20, 0x10},
      {"Insert held", InputEvent::ModifierKeys(held::kInsert), 0xE0, 0x00E0, 0xE0, 0x80, 0x10},
  };
  for (const Case& c : cases) {
    m.host().Send({c.event});
    EXPECT_EQ(Call(0x16, 0x0200).AL(), c.ah02) << c.what;
    EXPECT_EQ(Call(0x16, 0x1200).AX, c.ah12) << c.what;
    EXPECT_EQ(Bda(0x17), c.bda17) << c.what;
    EXPECT_EQ(Bda(0x18), c.bda18) << c.what;
    EXPECT_EQ(Bda(0x96), c.bda96) << c.what;
  }
  // The keys typed on the way are in the buffer, in order.
  EXPECT_EQ(Call(0x16, 0x1000).AX, 0x1E41);
  EXPECT_EQ(Call(0x16, 0x1000).AX, pc::keys::Ins);
  EXPECT_EQ(Call(0x16, 0x1000).AX, 0x5230);
}

TEST(CtrlBreak, SetsTheBreakFlagAndPutsAZeroKeyInTheBuffer) {
  hosts::HeadlessMachine m;
  m.host().Input({InputEvent::CtrlBreak()});
  m.host().Key(kA);
  EXPECT_EQ(Call(0x16, 0x0000).AX, 0x0000);
  EXPECT_EQ(Bda(0x71) & 0x80, 0x80);
  EXPECT_EQ(Call(0x16, 0x0000).AX, kA);
}

}  // namespace
