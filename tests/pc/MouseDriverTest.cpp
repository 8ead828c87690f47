// SPDX-License-Identifier: MIT
// The mouse driver (INT 33h) as a program sees it: its answers, and the text
// cursor it draws into video memory.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Bios.h"
#include "machine/HeadlessMachine.h"

using testing_bios::Call;

namespace {

using pc::InputEvent;
using pc::MouseButton;

struct Regs4 {
  std::uint16_t ax, bx, cx, dx;
};

std::string Hex(const Regs4& r) {
  char s[40];
  std::snprintf(s, sizeof s, "%04X %04X %04X %04X", r.ax, r.bx, r.cx, r.dx);
  return s;
}

Regs4 Mouse(Regs4 in) {
  const auto r = Call(0x33, in.ax, in.bx, in.cx, in.dx);
  return {r.AX, r.BX, r.CX, r.DX};
}

std::uint16_t CellAt(unsigned row, unsigned col) {
  return adapter::MemW(0xB800, static_cast<std::uint16_t>((row * 80 + col) * 2));
}

TEST(MouseDriver, AnswersAsTheDriversOfTheEraDo) {
  hosts::HeadlessMachine m;
  struct Case {
    const char* what;
    Regs4 in, out;
  } cases[] = {
      {"reset: present, three buttons", {0x0000, 0, 0, 0}, {0xFFFF, 3, 0, 0}},
      {"in the middle, on a cell's corner", {0x0003, 0, 0, 0}, {0x0003, 0, 320, 96}},
      {"set position", {0x0004, 0, 100, 50}, {0x0004, 0, 100, 50}},
      {"read in cells of 8", {0x0003, 0, 0, 0}, {0x0003, 0, 96, 48}},
      {"set outside the screen", {0x0004, 0, 9999, 0xFFFB}, {0x0004, 0, 9999, 0xFFFB}},
      {"kept inside the ranges", {0x0003, 0, 0, 0}, {0x0003, 0, 632, 0}},
      {"horizontal range, either order", {0x0007, 0, 200, 100}, {0x0007, 0, 200, 100}},
      {"vertical range", {0x0008, 0, 16, 40}, {0x0008, 0, 16, 40}},
      {"moved inside them", {0x0003, 0, 0, 0}, {0x0003, 0, 200, 16}},
      {"no presses yet", {0x0005, 0, 0, 0}, {0x0000, 0, 0, 0}},
      {"a button above the middle", {0x0006, 7, 1, 1}, {0x0000, 0, 0, 0}},
      {"no motion yet", {0x000B, 0, 0, 0}, {0x000B, 0, 0, 0}},
      {"mickey ratio", {0x000F, 0, 16, 32}, {0x000F, 0, 16, 32}},
      {"set sensitivity", {0x001A, 30, 40, 60}, {0x001A, 30, 40, 60}},
      {"get sensitivity", {0x001B, 0, 0, 0}, {0x001B, 30, 40, 60}},
      {"set page", {0x001D, 2, 0, 0}, {0x001D, 2, 0, 0}},
      {"get page", {0x001E, 0, 0, 0}, {0x001E, 2, 0, 0}},
      {"version 7.05, a PS/2 mouse", {0x0024, 0, 0, 0}, {0x0024, 0x0705, 0x0400, 0}},
      // A far pointer to the program's code: the driver lacks these.
      {"event handler", {0x000C, 0x001F, 0x1234, 0x5678}, {0x000C, 0x001F, 0x1234, 0x5678}},
      {"swap handlers", {0x0014, 0x001F, 0x1234, 0x5678}, {0x0014, 0x001F, 0x1234, 0x5678}},
      {"state size", {0x0015, 9, 9, 9}, {0x0015, 9, 9, 9}},
      {"save state", {0x0016, 9, 9, 9}, {0x0016, 9, 9, 9}},
      {"restore state", {0x0017, 9, 9, 9}, {0x0017, 9, 9, 9}},
      {"alternate handler", {0x0018, 9, 9, 9}, {0x0018, 9, 9, 9}},
      {"an unknown function", {0x0030, 9, 9, 9}, {0x0030, 9, 9, 9}},
      {"software reset", {0x0021, 0, 0, 0}, {0xFFFF, 3, 0, 0}},
      {"the reset gives the whole screen back", {0x0004, 0, 639, 199}, {0x0004, 0, 639, 199}},
      {"its last cell", {0x0003, 0, 0, 0}, {0x0003, 0, 632, 192}},
      {"and page 0", {0x001E, 0, 0, 0}, {0x001E, 0, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(Hex(Mouse(c.in)), Hex(c.out)) << c.what;
}

TEST(MouseDriver, CountsPressesReleasesAndMotionFromTheHost) {
  hosts::HeadlessMachine m;
  Mouse({0x0000, 0, 0, 0});
  m.host().Send({InputEvent::PointerAtCell(4, 9), InputEvent::ButtonDown(MouseButton::Left)});
  m.host().Send({InputEvent::PointerAtCell(6, 20), InputEvent::ButtonUp(MouseButton::Left)});
  m.host().Send({InputEvent::ButtonDown(MouseButton::Right), InputEvent::ButtonDown(MouseButton::Left)});
  m.host().Send({InputEvent::ButtonUp(MouseButton::Left)});
  EXPECT_EQ(Hex(Mouse({0x0003, 0, 0, 0})), Hex({0x0003, 2, 160, 48}));  // the right one still down
  EXPECT_EQ(Hex(Mouse({0x0005, 0, 0, 0})), Hex({0x0002, 2, 160, 48}));  // two left presses, the last here
  EXPECT_EQ(Hex(Mouse({0x0005, 0, 0, 0})), Hex({0x0002, 0, 160, 48}));  // counted since last asked
  EXPECT_EQ(Hex(Mouse({0x0006, 0, 0, 0})), Hex({0x0002, 2, 160, 48}));
  EXPECT_EQ(Hex(Mouse({0x0005, 1, 0, 0})), Hex({0x0002, 1, 160, 48}));
  EXPECT_EQ(Hex(Mouse({0x0006, 1, 0, 0})), Hex({0x0002, 0, 0, 0}));

  // Motion in mickeys: 8 to 8 pixels across, 16 down, by default.
  m.host().Send({InputEvent::PointerAt(100, 50)});
  Mouse({0x000B, 0, 0, 0});
  m.host().Send({InputEvent::PointerAt(116, 42)});
  EXPECT_EQ(Hex(Mouse({0x000B, 0, 0, 0})), Hex({0x000B, 0, 16, 0xFFF0}));
  EXPECT_EQ(Hex(Mouse({0x000B, 0, 0, 0})), Hex({0x000B, 0, 0, 0}));
}

TEST(MouseDriver, TextCursorIsTheCellUnderItThroughTheMasks) {
  hosts::HeadlessMachine m;
  adapter::SetMemW(0xB800, (3 * 80 + 5) * 2, 0x1F41);  // 'A', white on blue
  Mouse({0x0000, 0, 0, 0});
  Mouse({0x0004, 0, 5 * 8, 3 * 8});
  EXPECT_EQ(CellAt(3, 5), 0x1F41);  // hidden after a reset
  Mouse({0x0001, 0, 0, 0});
  EXPECT_EQ(CellAt(3, 5), (0x1F41 & 0x77FF) ^ 0x7700);  // the default masks invert the colours
  Mouse({0x0004, 0, 6 * 8, 3 * 8});
  EXPECT_EQ(CellAt(3, 5), 0x1F41);  // put back before the move
  EXPECT_EQ(CellAt(3, 6), 0x0720 ^ 0x7700);
  m.host().Send({InputEvent::PointerAtCell(10, 10)});
  Mouse({0x0003, 0, 0, 0});  // the host's pointer moves it
  EXPECT_EQ(CellAt(3, 6), 0x0720);
  EXPECT_EQ(CellAt(10, 10), 0x7020);
  EXPECT_EQ(m.Attr(11, 11), 0x70);  // what a snapshot shows

  Mouse({0x000A, 0, 0x0000, 0x0F18});  // the cell replaced by a white arrow
  EXPECT_EQ(CellAt(10, 10), 0x0F18);
  Mouse({0x0002, 0, 0, 0});
  Mouse({0x0002, 0, 0, 0});
  EXPECT_EQ(CellAt(10, 10), 0x0720);  // hidden: put back
  Mouse({0x0001, 0, 0, 0});
  EXPECT_EQ(CellAt(10, 10), 0x0720);  // two hides need two shows
  Mouse({0x0001, 0, 0, 0});
  Mouse({0x0001, 0, 0, 0});  // a show too many does not count
  EXPECT_EQ(CellAt(10, 10), 0x0F18);
  Mouse({0x0002, 0, 0, 0});
  EXPECT_EQ(CellAt(10, 10), 0x0720);

  // The hardware cursor: the adapter's own, on the pointer's cell; memory stays.
  Mouse({0x000A, 1, 0x0000, 0x0007});
  Mouse({0x0001, 0, 0, 0});
  EXPECT_EQ(CellAt(10, 10), 0x0720);
  auto d = m.Display();
  EXPECT_TRUE(d.cursor.visible);
  EXPECT_EQ(d.cursor.row, 10);
  EXPECT_EQ(d.cursor.col, 10);
  EXPECT_EQ(d.cursor.first, 0);
  Mouse({0x0002, 0, 0, 0});
  d = m.Display();
  EXPECT_EQ(d.cursor.row, 0);  // the BIOS's cursor again
  EXPECT_EQ(d.cursor.col, 0);
}

TEST(MouseDriver, PutsTheCellBackBeforeTheModeOrTheFontChanges) {
  for (const int call : {0x0083, 0x0003, 0x1112}) {  // mode 3 without clearing, with, the 8x8 font
    hosts::HeadlessMachine m;
    adapter::SetMemW(0xB800, (3 * 80 + 5) * 2, 0x1F41);
    Mouse({0x0000, 0, 0, 0});
    Mouse({0x0004, 0, 5 * 8, 3 * 8});
    Mouse({0x0001, 0, 0, 0});
    Call(0x10, static_cast<std::uint16_t>(call));
    const std::uint16_t left = call == 0x0003 ? 0x0720 : 0x1F41;            // what the change leaves in the cell
    EXPECT_EQ(CellAt(3, 5), (left & 0x77FF) ^ 0x7700) << std::hex << call;  // drawn again on the new screen
    Mouse({0x0002, 0, 0, 0});
    EXPECT_EQ(CellAt(3, 5), left) << std::hex << call;
  }
}

TEST(MouseDriver, DrawsOnItsOwnPageAndOnTheRowsThereAre) {
  hosts::HeadlessMachine m({.rows = 50});
  Mouse({0x0000, 0, 0, 0});
  EXPECT_EQ(Hex(Mouse({0x0003, 0, 0, 0})), Hex({0x0003, 0, 320, 200}));  // 8 a row, whatever the rows
  Mouse({0x0004, 0, 0, 49 * 8});
  Mouse({0x0001, 0, 0, 0});
  EXPECT_EQ(CellAt(49, 0), 0x7020);
  Mouse({0x001D, 1, 0, 0});  // page 1: 50 * 160 + 256 bytes on
  EXPECT_EQ(CellAt(49, 0), 0x0720);
  EXPECT_EQ(adapter::MemW(0xB800, 50 * 160 + 256 + 49 * 160), 0x7020);
}

// What a host asks to hide its own pointer: the hide counter at 0, in a text mode.
TEST(MouseDriver, TellsAHostWhetherItsCursorIsShown) {
  hosts::HeadlessMachine m;
  EXPECT_FALSE(m.pc().MouseCursorShown());
  Mouse({0x0000, 0, 0, 0});
  EXPECT_FALSE(m.pc().MouseCursorShown());  // a reset leaves it hidden
  Mouse({0x0001, 0, 0, 0});
  EXPECT_TRUE(m.pc().MouseCursorShown());
  Mouse({0x0002, 0, 0, 0});
  Mouse({0x0002, 0, 0, 0});
  Mouse({0x0001, 0, 0, 0});
  EXPECT_FALSE(m.pc().MouseCursorShown());  // one hide still to undo
  Mouse({0x0001, 0, 0, 0});
  EXPECT_TRUE(m.pc().MouseCursorShown());
  Call(0x10, 0x0013);  // a graphics mode: the driver draws nothing here
  EXPECT_FALSE(m.pc().MouseCursorShown());
  Call(0x10, 0x0003);
  EXPECT_TRUE(m.pc().MouseCursorShown());
  Mouse({0x0000, 0, 0, 0});
  EXPECT_FALSE(m.pc().MouseCursorShown());
}

TEST(MouseDriver, NoMouseIsNoDriver) {
  hosts::HeadlessMachine m({.mouse = false});
  EXPECT_EQ(Hex(Mouse({0x0000, 7, 0, 0})), Hex({0x0000, 0, 0, 0}));
  EXPECT_EQ(Hex(Mouse({0x0021, 7, 0, 0})), Hex({0x0021, 7, 0, 0}));
  EXPECT_EQ(Hex(Mouse({0x0003, 7, 8, 9})), Hex({0x0003, 7, 8, 9}));
  Mouse({0x0001, 0, 0, 0});
  EXPECT_FALSE(m.pc().MouseCursorShown());
  std::string plain;
  for (int row = 0; row < 25; ++row) {
    for (int col = 0; col < 80; ++col) plain += "07";
    plain += '\n';
  }
  EXPECT_EQ(m.Attrs(), plain);  // no cursor drawn
}

}  // namespace
