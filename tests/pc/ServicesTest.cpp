// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Bios.h"
#include "machine/HeadlessMachine.h"
#include "pc/Keys.h"

using testing_bios::Call;

namespace {

// Enter (1C0Dh) is queued behind each key, so a read that drops the key still has something to
// return. F11 gives 1C0Dh that way; without the second key the read would run past the script and
// throw.
TEST(Keyboard, StandardReadTranslatesAndDropsEnhancedKeys) {
  struct Case {
    std::uint16_t pressed;
    std::uint16_t ah00;  // 0: thrown away by AH=00h
  } cases[] = {
      {0x1E61, 0x1E61},  // a
      {pc::keys::Esc, 0x011B},
      {pc::keys::F(1), 0x3B00},
      {pc::keys::Up, 0x4800},  // grey key: E0h becomes 00h
      {0xE00D, 0x1C0D},        // keypad Enter
      {0xE02F, 0x352F},        // keypad slash
      {pc::keys::F(11), 0},
      {0x9800, 0},       // Alt+grey Up
      {0x0100, 0},       // Alt+Esc
      {0x4C00, 0},       // keypad 5
      {0x8200, 0x8200},  // Alt+-
      {0x8400, 0x8400},  // Ctrl+PgUp: the highest code the standard read passes
  };
  for (const auto& c : cases) {
    hosts::HeadlessMachine m;
    m.host().Keys({c.pressed, 0x1C0D});
    const auto got = Call(0x16, 0x0000).AX;
    EXPECT_EQ(got, c.ah00 != 0 ? c.ah00 : 0x1C0D) << std::hex << c.pressed;
  }
}

TEST(Keyboard, EnhancedReadReturnsEverything) {
  hosts::HeadlessMachine m;
  m.host().Keys({pc::keys::F(12), pc::keys::Up});
  EXPECT_EQ(Call(0x16, 0x1000).AX, 0x8600);
  EXPECT_EQ(Call(0x16, 0x1000).AX, 0x48E0);
}

// With no key waiting the check returns with the zero flag set, where a read would throw.
TEST(Keyboard, CheckReportsAWaitingKeyWithoutTakingIt) {
  hosts::HeadlessMachine m;
  EXPECT_TRUE(Call(0x16, 0x0100).Flags & adapter::Registers::kZero);
  m.host().Keys({pc::keys::F(11), 0x1E61});
  const auto r = Call(0x16, 0x0100);
  EXPECT_FALSE(r.Flags & adapter::Registers::kZero);
  EXPECT_EQ(r.AX, 0x1E61);  // the enhanced-only F11 was dropped on the way
  // The key waits in the BIOS's buffer, where the read takes it.
  EXPECT_NE(adapter::MemW(0x40, 0x1A), adapter::MemW(0x40, 0x1C));
  // The read takes the key out, which brings the head pointer at 40:1Ah level with the tail at
  // 40:1Ch; equal pointers mean an empty buffer.
  EXPECT_EQ(Call(0x16, 0x0000).AX, 0x1E61);
  EXPECT_EQ(adapter::MemW(0x40, 0x1A), adapter::MemW(0x40, 0x1C));
}

TEST(Keyboard, ReadingPastTheScriptFailsLoudly) {
  hosts::HeadlessMachine m;
  m.host().Keys({0x1E61});
  Call(0x16, 0x0000);
  // The script's one key went to the first read, so this one throws instead of waiting or
  // returning a made-up key.
  EXPECT_THROW(Call(0x16, 0x0000), hosts::ScriptExhausted);
}

TEST(Wait, AsksTheHostForCxDxMicroseconds) {
  hosts::HeadlessMachine m;
  // CX:DX is 000F4240h, 15 * 65536 + 16960 = 1,000,000. The zero wait below is recorded as a wait
  // too.
  const auto r = Call(0x15, 0x8600, 0, 0x000F, 0x4240);
  EXPECT_FALSE(r.Carry());
  Call(0x15, 0x8600, 0, 0, 0);
  ASSERT_EQ(m.host().Waits().size(), 2u);
  EXPECT_EQ(m.host().Waits()[0], 1'000'000u);
  EXPECT_EQ(m.host().Waits()[1], 0u);
  EXPECT_EQ(m.host().Elapsed(), 1'000'000u);
}

TEST(Time, DosAndClockServicesTellTheHostsTime) {
  hosts::HeadlessMachine m({.time = {23, 59, 58, 50}});
  auto r = Call(0x21, 0x2C00);
  EXPECT_EQ(r.CH(), 23);
  EXPECT_EQ(r.CL(), 59);
  EXPECT_EQ(r.DH(), 58);
  EXPECT_EQ(r.DL(), 50);
  // 23:59:58.50 plus 1.5 seconds is exactly 00:00:00.00, so each field has to roll over.
  m.host().Advance(1'500'000);  // past midnight
  r = Call(0x21, 0x2C00);
  EXPECT_EQ(r.CH(), 0);
  EXPECT_EQ(r.CL(), 0);
  EXPECT_EQ(r.DH(), 0);
  EXPECT_EQ(r.DL(), 0);
  r = Call(0x1A, 0x0200);
  EXPECT_EQ(r.CX, 0x0000);
  // Ten hours and 23 minutes after midnight. The ull keeps the product in 64 bits: 36,000,000,000
  // does not fit in 32.
  m.host().Advance(10ull * 3600 * 1'000'000 + 23 * 60'000'000ull);
  r = Call(0x1A, 0x0200);
  EXPECT_EQ(r.CH(), 0x10);  // BCD
  EXPECT_EQ(r.CL(), 0x23);
}

TEST(Exit, DosTerminateHandsTheStatusToTheHost) {
  hosts::HeadlessMachine m;
  // With this on, the terminate call arrives as a ProgramExit exception carrying AL, so control
  // does not come back to the line after it.
  m.host().CatchExit(true);
  try {
    Call(0x21, 0x4C02);
    FAIL() << "terminate returned";
  } catch (const hosts::ProgramExit& e) {
    EXPECT_EQ(e.status(), 2);
  }
}

TEST(Intr, FlagsAreNotLoadedFromTheRecord) {
  hosts::HeadlessMachine m;
  adapter::Registers r;
  r.AX = 0x0F00;
  // Every flag bit goes in set and comes back clear, so the field is an answer and not an input.
  r.Flags = 0xFFFF;
  adapter::Intr(0x10, r);
  EXPECT_EQ(r.Flags, 0);
  EXPECT_EQ(r.AL(), 3);
}

}  // namespace
