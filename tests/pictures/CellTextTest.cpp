// SPDX-License-Identifier: MIT
// A selection's text as the clipboard gets it.
#include <gtest/gtest.h>

#include "pictures/text/CellText.h"

namespace {

// Three rows of four cells: "╔═ \0", "a☺ÿ\xFF", "    ".
pc::Display Screen() {
  pc::Display d;
  d.rows = 3;
  d.cols = 4;
  d.cells = {0x07C9, 0x07CD, 0x0720, 0x0700, 0x0761, 0x0701, 0x0798, 0x07FF, 0x0720, 0x0720, 0x0720, 0x0720};
  return d;
}

TEST(CellText, GlyphsAsUtf8RowsJoinedAndTrailingBlanksCut) {
  const pc::Display d = Screen();
  struct Case {
    hosts::CellRect r;
    const char* text;
  };
  for (const Case& c : {
           Case{{0, 0, 2, 3}, "╔═\na☺ÿ\n"},  // 00h and FFh are blanks, cut at the end; an empty last row
           Case{{1, 2, 0, 1}, "═\n☺ÿ"},      // corners in either order
           Case{{1, 1, 1, 1}, "☺"}, Case{{0, 3, 9, 9}, "\n\n"},  // cut to the screen
       }) {
    EXPECT_EQ(hosts::CellText(d, c.r), c.text);
  }
  pc::Display graphics = d;
  graphics.text = false;
  graphics.cells.clear();
  EXPECT_EQ(hosts::CellText(graphics, {0, 0, 1, 1}), "");
}

}  // namespace
