// The part of the screen a small terminal shows: its size at the edges of the
// smallest terminal, and how it pans after the cursor, the run written last
// and the changed cells without moving more than it must.
#include <gtest/gtest.h>

#include "hosts/terminal/Viewport.h"

namespace {

using hosts::term::ChangedBox;
using hosts::term::Changes;
using hosts::term::IndicatorOnTop;
using hosts::term::IndicatorText;
using hosts::term::Viewport;
using hosts::term::ViewRect;
using hosts::term::ViewSize;

pc::Display Screen(int rows = 25) {
  pc::Display d;
  d.rows = static_cast<std::uint8_t>(rows);
  d.cells.assign(static_cast<std::size_t>(rows * 80), 0x0720);
  return d;
}

pc::Display WithCursor(pc::Display d, int row, int col) {
  d.cursor.visible = true;
  d.cursor.row = static_cast<std::uint8_t>(row);
  d.cursor.col = static_cast<std::uint8_t>(col);
  return d;
}

Changes Written(unsigned first, unsigned last) { return Changes{ViewRect{}, pc::CellRun{first, last}}; }
Changes Changed(int top, int left, int rows, int cols) { return Changes{ViewRect{top, left, rows, cols}, {}}; }

TEST(Viewport, SizeAtTheEdgesOfTheSmallestTerminal) {
  struct Case {
    int displayRows, termRows, termCols;
    ViewRect want;
  } cases[] = {
      {25, 25, 80, {0, 0, 25, 80}},   // it fits: all of it
      {25, 60, 200, {0, 0, 25, 80}},  //
      {25, 24, 80, {0, 0, 23, 80}},   // a row for the indicator
      {25, 12, 40, {0, 0, 11, 40}},   // the smallest that shows a part
      {25, 11, 40, {}},               // below it: the notice
      {25, 12, 39, {}},               //
      {25, 30, 79, {0, 0, 25, 79}},   // columns hidden, the indicator below all rows
      {25, 25, 79, {0, 0, 24, 79}},   //
      {50, 25, 80, {0, 0, 24, 80}},   // the font page in 80x25
      {50, 51, 80, {0, 0, 50, 80}},   //
      {43, 42, 100, {0, 0, 41, 80}},  // wide enough, one row short
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ViewSize(c.displayRows, 80, c.termRows, c.termCols), c.want)
        << c.displayRows << " rows in " << c.termCols << "x" << c.termRows;
  }
  EXPECT_EQ(ViewSize(0, 80, 25, 80), ViewRect{}) << "no text screen";
}

TEST(Viewport, FollowsTheShownCursorAndMovesNoFurtherThanItMust) {
  Viewport v;
  const pc::Display d = Screen();
  EXPECT_EQ(v.Follow(WithCursor(d, 0, 0), {}, 24, 80), (ViewRect{0, 0, 23, 80}));
  EXPECT_EQ(v.Follow(WithCursor(d, 22, 79), {}, 24, 80).top, 0) << "the last row shown";
  EXPECT_EQ(v.Follow(WithCursor(d, 23, 0), {}, 24, 80).top, 1) << "one row further";
  EXPECT_EQ(v.Follow(WithCursor(d, 24, 0), {}, 24, 80).top, 2);
  EXPECT_EQ(v.Follow(WithCursor(d, 10, 0), {}, 24, 80).top, 2) << "still in view: no move";
  EXPECT_EQ(v.Follow(WithCursor(d, 1, 0), {}, 24, 80).top, 1);
  // The cursor wins over changes elsewhere; changes beside it come along.
  EXPECT_EQ(v.Follow(WithCursor(d, 12, 0), Changed(24, 0, 1, 80), 24, 80).top, 2);
  EXPECT_EQ(v.Follow(WithCursor(d, 12, 0), Changed(0, 0, 25, 80), 24, 80).top, 2) << "all changed: stays";
  EXPECT_EQ(v.Follow(WithCursor(d, 1, 0), Changed(24, 0, 1, 80), 24, 80).top, 1) << "both do not fit";
  // Columns, in a 40-column terminal.
  EXPECT_EQ(v.Follow(WithCursor(d, 1, 79), {}, 24, 40), (ViewRect{1, 40, 23, 40}));
  EXPECT_EQ(v.Follow(WithCursor(d, 1, 40), {}, 24, 40).left, 40);
  EXPECT_EQ(v.Follow(WithCursor(d, 1, 39), {}, 24, 40).left, 39);
}

TEST(Viewport, WithTheCursorHiddenFollowsTheRunWrittenLastAndTheChanges) {
  Viewport v;
  const pc::Display d = Screen();
  // A prompt written on the last row, where it was before: nothing changed.
  EXPECT_EQ(v.Follow(d, Written(24 * 80 + 30, 24 * 80 + 47), 24, 80).top, 2);
  EXPECT_EQ(v.Follow(d, Written(24 * 80 + 30, 24 * 80 + 47), 24, 40), (ViewRect{2, 8, 23, 40}))
      << "all of the prompt, moved as little as needed";
  // A run over many rows: its end.
  EXPECT_EQ(v.Follow(d, Written(0, 24 * 80 + 5), 12, 40), (ViewRect{14, 0, 11, 40}));
  // The written run with the changed cells around it, as much as fits.
  EXPECT_EQ(v.Follow(d, Changes{ViewRect{0, 0, 3, 80}, pc::CellRun{80, 120}}, 24, 40), (ViewRect{0, 1, 23, 40}));
  EXPECT_EQ(v.Follow(d, Changes{ViewRect{0, 0, 25, 80}, pc::CellRun{24 * 80, 24 * 80}}, 24, 80).top, 2);
  // Changes alone: the box, nearest where the view was.
  Viewport u;
  EXPECT_EQ(u.Follow(d, Changed(23, 70, 2, 10), 24, 40), (ViewRect{2, 40, 23, 40}));
  EXPECT_EQ(u.Follow(d, Changed(0, 0, 25, 80), 24, 40), (ViewRect{2, 40, 23, 40})) << "all changed: stays";
  EXPECT_EQ(u.Follow(d, Changed(5, 5, 1, 1), 24, 40), (ViewRect{2, 5, 23, 40}));
  EXPECT_EQ(u.Follow(d, {}, 24, 40), (ViewRect{2, 5, 23, 40})) << "no change: stays";
}

TEST(Viewport, ResizingShowsAllOfItAndAPartResumesWhereItWas) {
  Viewport v;
  const pc::Display d = Screen(50);
  EXPECT_EQ(v.Follow(d, Written(49 * 80 + 30, 49 * 80 + 47), 25, 80), (ViewRect{26, 0, 24, 80}));
  EXPECT_EQ(v.Follow(d, {}, 50, 80), (ViewRect{0, 0, 50, 80}));
  EXPECT_EQ(v.Follow(d, {}, 11, 80), ViewRect{});
  EXPECT_EQ(v.Follow(d, {}, 25, 80), (ViewRect{26, 0, 24, 80}));
  EXPECT_EQ(v.Follow(d, {}, 40, 80), (ViewRect{11, 0, 39, 80})) << "a larger part, kept inside the screen";
  // The screen switches to 25 rows: the view stays inside it.
  EXPECT_EQ(v.Follow(Screen(25), Changed(0, 0, 25, 80), 20, 80), (ViewRect{6, 0, 19, 80}));
}

TEST(Viewport, ChangedBoxIsTheBoxAroundTheCellsThatDiffer) {
  pc::Display a = Screen(), b = Screen();
  EXPECT_TRUE(ChangedBox(a, b).empty());
  b.cells[3 * 80 + 7] = 0x1E41;
  EXPECT_EQ(ChangedBox(a, b), (ViewRect{3, 7, 1, 1}));
  b.cells[24 * 80 + 79] = 0x1E41;
  b.cells[10 * 80 + 0] = 0x1E41;
  EXPECT_EQ(ChangedBox(a, b), (ViewRect{3, 0, 22, 80}));
  EXPECT_EQ(ChangedBox(a, Screen(50)), (ViewRect{0, 0, 50, 80})) << "another size: all of it";
}

TEST(Viewport, TheIndicatorSaysWhatIsHiddenAndTheSizeNeeded) {
  EXPECT_EQ(IndicatorText(25, 80, {0, 0, 23, 80}, 80), " \x19 2 rows below hidden; the screen needs 80x25 ");
  EXPECT_EQ(IndicatorText(25, 80, {1, 0, 23, 80}, 80),
            " \x18 1 row above, \x19 1 row below hidden; the screen needs 80x25 ");
  EXPECT_EQ(IndicatorText(25, 80, {1, 10, 11, 40}, 40),
            " \x18"
            "1 \x19"
            "13 \x1b"
            "10 \x1a"
            "30 hidden; needs 80x25 ");
  EXPECT_EQ(IndicatorText(25, 80, {0, 0, 25, 79}, 79), " \x1a 1 column right hidden; the screen needs 80x25 ");
  EXPECT_FALSE(IndicatorOnTop(25, {0, 0, 23, 80}));
  EXPECT_FALSE(IndicatorOnTop(25, {1, 0, 23, 80})) << "hidden on both sides: below";
  EXPECT_TRUE(IndicatorOnTop(25, {2, 0, 23, 80}));
  EXPECT_FALSE(IndicatorOnTop(25, {0, 1, 25, 79})) << "only columns hidden: below";
}

}  // namespace
