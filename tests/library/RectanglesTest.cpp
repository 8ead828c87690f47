// SPDX-License-Identifier: MIT
// Fills, attributes and scrolling of rectangles, with their 8-bit bounds.
#include <gtest/gtest.h>

#include <string>

#include "LibraryTest.h"

using namespace vuscreen;

namespace {

class Rectangles : public ::testing::Test {
 protected:
  vutest::Machine m;

  // Every cell a different character and attribute, row by row.
  void Pattern() {
    for (unsigned r = 1; r <= 25; ++r) {
      for (unsigned k = 1; k <= 80; ++k) {
        const auto ch = static_cast<char>('0' + (r * 7 + k) % 64);
        VuWrite(static_cast<BYTE>(r), static_cast<BYTE>(k), static_cast<INTEGER>(r + k), std::string(1, ch));
      }
    }
  }
};

TEST_F(Rectangles, FillCoversTheWholeScreenAndNothingBehindIt) {
  VuFill(1, 1, 25, 80, 0x0F, ' ');
  for (const std::uint16_t cell : m.Display().cells) ASSERT_EQ(cell, 0x0F20);
  EXPECT_EQ(adapter::MemW(adapter::kColorTextSegment, 4000), 0x0720);
}

TEST_F(Rectangles, FillAndAttrWriteExactlyTheirCells) {
  Pattern();
  auto want = vutest::ColourWindow();
  VuAttr(7, 9, 1, 1, 0x5A);
  want[((7 - 1) * 80 + (9 - 1)) * 2 + 1] = 0x5A;
  EXPECT_EQ(vutest::ColourWindow(), want);

  // Columns 78 to 81 of rows 3 and 4: column 81 is column 1 of the next row.
  VuFill(3, 78, 2, 4, 0x1E, '#');
  for (const unsigned cell : {2u * 80 + 77, 2u * 80 + 78, 2u * 80 + 79, 2u * 80 + 80, 3u * 80 + 77, 3u * 80 + 78,
                              3u * 80 + 79, 3u * 80 + 80}) {
    want[cell * 2] = '#';
    want[cell * 2 + 1] = 0x1E;
  }
  EXPECT_EQ(vutest::ColourWindow(), want);
  EXPECT_EQ(m.Text(4, 78), "###");
  EXPECT_EQ(m.Char(5, 1), '#');
}

TEST_F(Rectangles, EmptyAndWrappedRectanglesWriteNothing) {
  struct Case {
    BYTE row, col, rows, cols;
  };
  Pattern();
  const auto before = vutest::ColourWindow();
  // A zero size at row or column 0 too, where start + size - 1 wraps to 255
  // and would otherwise span 256 rows or columns.
  for (const Case c : {Case{1, 1, 0, 5}, Case{1, 1, 5, 0}, Case{0, 0, 0, 0}, Case{0, 0, 5, 0}, Case{3, 0, 2, 0},
                       Case{0, 3, 0, 2}, Case{0, 0, 0, 7}, Case{200, 1, 57, 5}, Case{1, 200, 5, 57}, Case{255, 1, 2, 1},
                       Case{1, 255, 1, 2}, Case{2, 2, 255, 1}}) {
    SCOPED_TRACE(testing::Message() << int{c.row} << "," << int{c.col} << "," << int{c.rows} << "," << int{c.cols});
    VuFill(c.row, c.col, c.rows, c.cols, 0x4F, 'X');
    VuAttr(c.row, c.col, c.rows, c.cols, 0x4F);
    EXPECT_EQ(vutest::ColourWindow(), before);
  }
}

TEST_F(Rectangles, ABoundOf255EndsTheLoop) {
  VuFill(100, 255, 156, 1, 0x2F, 'E');  // rows 100 to 255, column 255 only
  EXPECT_EQ(adapter::MemW(adapter::kColorTextSegment, (99 * 80 + 254) * 2), 0x2F45);
  VuAttr(1, 250, 1, 6, 0x3C);  // columns 250 to 255 of row 1: rows 4 and 5 on screen
  EXPECT_EQ(m.Attrs(4, 9, 7), "073C3C3C3C3C3C");
}

TEST_F(Rectangles, ScrollMovesTheWindowOneLine) {
  Pattern();
  const pc::Display before = m.Display();
  VuScrollUp(12, 9, 11, 65, 0x2F);  // 0-based corners (11, 8) and (21, 72)
  pc::Display want = before;
  for (unsigned r = 11; r <= 21; ++r) {
    for (unsigned k = 8; k <= 72; ++k) {
      want.cells[r * 80 + k] = r < 21 ? before.Cell(r + 1, k) : std::uint16_t{0x2F20};
    }
  }
  EXPECT_EQ(m.Display().cells, want.cells);

  const pc::Display middle = m.Display();
  VuScrollDown(12, 9, 11, 65, 0x1A);
  want = middle;
  for (unsigned r = 11; r <= 21; ++r) {
    for (unsigned k = 8; k <= 72; ++k) {
      want.cells[r * 80 + k] = r > 11 ? middle.Cell(r - 1, k) : std::uint16_t{0x1A20};
    }
  }
  EXPECT_EQ(m.Display().cells, want.cells);
  EXPECT_EQ(m.Display().cursor, before.cursor);
}

TEST_F(Rectangles, ScrollOfAnEmptyWindowChangesNothing) {
  Pattern();
  const pc::Display before = m.Display();
  VuScrollUp(5, 5, 0, 10, 0x2F);
  VuScrollDown(5, 5, 10, 0, 0x2F);
  EXPECT_EQ(m.Display(), before);
}

}  // namespace
