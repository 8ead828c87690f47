// SPDX-License-Identifier: MIT
// Boxes in their five styles, shadows and the shadow colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LibraryTest.h"

using namespace vuscreen;

namespace {

class Boxes : public ::testing::Test {
 protected:
  vutest::Machine m;

  // The cells whose character or attribute differ between two screens, as "row,col" (1-based).
  static std::vector<std::string> Changed(const pc::Display& a, const pc::Display& b) {
    std::vector<std::string> cells;
    for (unsigned i = 0; i < a.cells.size(); ++i) {
      if (a.cells[i] != b.cells[i]) cells.push_back(std::to_string(i / 80 + 1) + "," + std::to_string(i % 80 + 1));
    }
    return cells;
  }
  static std::vector<std::string> Cells(unsigned row, unsigned col, unsigned rows, unsigned cols) {
    std::vector<std::string> cells;
    for (unsigned r = row; r < row + rows; ++r) {
      for (unsigned k = col; k < col + cols; ++k) cells.push_back(std::to_string(r) + "," + std::to_string(k));
    }
    return cells;
  }
};

TEST_F(Boxes, ThePageFrameFillsTheScreen) {
  Box(2, 2, 23, 78, 0x1F, SingleBorder, ' ');
  std::string want = "┌";
  for (int i = 0; i < 78; ++i) want += "─";
  want += "┐\n";
  for (int r = 2; r <= 24; ++r) want += "│" + std::string(78, ' ') + "│\n";
  want += "└";
  for (int i = 0; i < 78; ++i) want += "─";
  want += "┘\n";
  EXPECT_EQ(m.Text(), want);
  std::string attrs;
  for (int r = 1; r <= 25; ++r) {
    for (int k = 1; k <= 80; ++k) attrs += "1F";
    attrs += "\n";
  }
  EXPECT_EQ(m.Attrs(), attrs);
  EXPECT_EQ(EosRow(), 25);  // behind the bottom-right corner (25, 80)
  EXPECT_EQ(EosCol(), 0);
}

TEST_F(Boxes, EachBorderStyleHasItsCharacters) {
  struct Case {
    BYTE border;
    const char* top;
    const char* middle;
    const char* bottom;
  };
  for (const Case c :
       {Case{NoBorder, "   ", " . ", "   "}, Case{SingleBorder, "┌─┐", "│.│", "└─┘"},
        Case{DoubleBorder, "╔═╗", "║.║", "╚═╝"}, Case{DTopSSide, "╒═╕", "│.│", "╘═╛"},
        Case{STopDSide, "╓─╖", "║.║", "╙─╜"}, Case{5, "┌─┐", "│.│", "└─┘"}, Case{255, "┌─┐", "│.│", "└─┘"}}) {
    SCOPED_TRACE(int{c.border});
    Box(3, 3, 1, 1, 0x1F, c.border, '.');
    EXPECT_EQ(m.Text(2, 2, 3), c.top);
    EXPECT_EQ(m.Text(3, 2, 3), c.middle);
    EXPECT_EQ(m.Text(4, 2, 3), c.bottom);
  }
}

TEST_F(Boxes, ZeroSizes) {
  VuWrite(1, 1, 0x07, "x");
  const pc::Display before = m.Display();
  Box(10, 10, 0, 5, 0x1F, DoubleBorder, '#');  // nothing at all, the marker stays
  EXPECT_EQ(m.Display(), before);
  EXPECT_EQ(EosCol(), 1);

  Box(10, 10, 3, 0, 0x1F, DoubleBorder, '#');  // the two sides only, in columns 9 and 10
  std::vector<std::string> want;
  for (unsigned r = 10; r <= 12; ++r) {
    want.push_back(std::to_string(r) + ",9");
    want.push_back(std::to_string(r) + ",10");
  }
  EXPECT_EQ(Changed(before, m.Display()), want);
  EXPECT_EQ(m.Text(11, 9, 2), "║║");
  EXPECT_EQ(EosRow(), 11);  // behind the right side's last cell (12, 10)
  EXPECT_EQ(EosCol(), 10);
}

TEST_F(Boxes, FillZeroKeepsTheInterior) {
  VuFill(5, 5, 2, 3, 0x4E, '*');
  const pc::Display before = m.Display();
  Box(5, 5, 2, 3, 0x1F, SingleBorder, '\0');
  EXPECT_EQ(m.Text(5, 4, 5), "│***│");
  EXPECT_EQ(m.Attrs(6, 4, 5), "1F4E4E4E1F");
  std::vector<std::string> frame = Cells(4, 4, 1, 5);
  for (unsigned r = 5; r <= 6; ++r) {
    frame.push_back(std::to_string(r) + ",4");
    frame.push_back(std::to_string(r) + ",8");
  }
  for (const auto& c : Cells(7, 4, 1, 5)) frame.push_back(c);
  auto changed = Changed(before, m.Display());
  std::sort(changed.begin(), changed.end());
  std::sort(frame.begin(), frame.end());
  EXPECT_EQ(changed, frame);
}

TEST_F(Boxes, NoBorderIsABlockOfBlanks) {
  VuFill(1, 1, 25, 80, 0x07, '.');
  const pc::Display before = m.Display();
  Box(22, 55, 1, 3, 0x70, NoBorder, ' ');
  EXPECT_EQ(Changed(before, m.Display()), Cells(21, 54, 3, 5));
  for (unsigned r = 21; r <= 23; ++r) {
    EXPECT_EQ(m.Text(r, 54, 5), "     ");
    EXPECT_EQ(m.Attrs(r, 54, 5), "7070707070");
  }
}

TEST(ShadowAttr, DarkensOnBlack) {
  struct Case {
    BYTE in, out;
  };
  for (const Case c : {Case{0x1F, 0x07}, Case{0x4E, 0x06}, Case{0x78, 0x08}, Case{0xF0, 0x00}, Case{0x0C, 0x04},
                       Case{0x09, 0x01}, Case{0x87, 0x07}}) {
    EXPECT_EQ(ShadowAttr(c.in), c.out) << int{c.in};
  }
  for (unsigned a = 0; a < 256; ++a) {
    const BYTE once = ShadowAttr(static_cast<BYTE>(a));
    EXPECT_LE(once, 8) << a;
    EXPECT_EQ(ShadowAttr(once), once) << a;
  }
}

TEST_F(Boxes, ShadowShadesItsTwoStripsOnce) {
  VuFill(1, 1, 25, 80, 0x1F, 'w');
  const pc::Display before = m.Display();
  AddShadow(11, 21, 3, 26);
  const pc::Display once = m.Display();
  std::vector<std::string> want = Cells(11, 48, 5, 2);
  for (const auto& c : Cells(15, 22, 1, 26)) want.push_back(c);
  auto changed = Changed(before, once);
  std::sort(changed.begin(), changed.end());
  std::sort(want.begin(), want.end());
  EXPECT_EQ(changed.size(), 36u);
  EXPECT_EQ(changed, want);
  for (const std::uint16_t cell : once.cells) EXPECT_TRUE(cell == 0x1F77 || cell == 0x0777) << cell;
  AddShadow(11, 21, 3, 26);
  EXPECT_EQ(m.Display(), once);
}

TEST_F(Boxes, ABoxWithNoColumnsHasNoBottomStrip) {
  VuFill(1, 1, 25, 80, 0x1F, ' ');
  const pc::Display before = m.Display();
  AddShadow(5, 10, 2, 0);
  EXPECT_EQ(Changed(before, m.Display()),
            (std::vector<std::string>{"5,11", "5,12", "6,11", "6,12", "7,11", "7,12", "8,11", "8,12"}));
}

}  // namespace
