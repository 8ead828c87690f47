// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "hosts/console/ConsoleCells.h"

namespace {

using hosts::console::Cell;
using hosts::console::CellsOf;

pc::Display TwoCells(std::uint16_t first, std::uint16_t second) {
  pc::Display d;
  d.cols = 2;
  d.rows = 1;
  d.cells = {first, second};
  return d;
}

TEST(ConsoleCells, TheAttributeByteIsTheConsolesAndGlyphsAreUnicode) {
  const pc::Display d = TwoCells(0x1EC9, 0x4F01);  // ╔ yellow on blue, ☺ white on red
  EXPECT_EQ(CellsOf(d, true), (std::vector<Cell>{{u'╔', 0x1E}, {u'☺', 0x4F}}));
}

TEST(ConsoleCells, BlinkingFollowsTheHostsClockOrBrightensTheBackground) {
  pc::Display d = TwoCells(0x9E41, 0x0742);  // bit 7: blinking yellow on blue
  EXPECT_EQ(CellsOf(d, true)[0], (Cell{u'A', 0x1E}));
  EXPECT_EQ(CellsOf(d, false)[0], (Cell{u'A', 0x11}));  // off: the background's colour
  d.blink = false;
  EXPECT_EQ(CellsOf(d, false)[0], (Cell{u'A', 0x9E}));  // bright blue background
}

TEST(ConsoleCells, MonochromeUnderlineGraphicsAndTheCursor) {
  pc::Display mono = TwoCells(0x0141, 0x7042);
  mono.mono = true;
  mono.adapter = pc::AdapterKind::MDA;
  const auto cells = CellsOf(mono, true);
  EXPECT_TRUE(cells[0].attributes & hosts::console::kUnderscore);
  EXPECT_EQ(cells[1].attributes, 0x07 << 4);  // reverse: black on normal
  pc::Display graphics = TwoCells(0, 0);
  graphics.text = false;
  EXPECT_TRUE(CellsOf(graphics, true).empty());

  pc::Display d = TwoCells(0, 0);
  d.cursor = {.visible = true, .first = 14, .last = 15};  // the underline cursor of 16 lines
  EXPECT_EQ(hosts::console::CursorPercent(d), 13u);
  d.cursor.first = 0;  // a full block
  EXPECT_EQ(hosts::console::CursorPercent(d), 100u);
  d.cursor.visible = false;
  EXPECT_EQ(hosts::console::CursorPercent(d), 0u);
}

}  // namespace
