// SPDX-License-Identifier: MIT
// The part of the screen a small terminal shows: its size at the edges of the
// smallest terminal, and how it pans after the cursor, the run written last
// and the changed cells without moving more than it must.
#include <gtest/gtest.h>

#include "AdapterView.h"
#include "hosts/terminal/Viewport.h"

namespace {

using hosts::term::ChangedBox;
using hosts::term::Changes;
using hosts::term::IndicatorOnTop;
using hosts::term::IndicatorRow;
using hosts::term::IndicatorText;
using hosts::term::Viewport;
using hosts::term::ViewRect;
using hosts::term::ViewSize;
using hosts::testing::BlankScreen;

pc::Display WithCursor(pc::Display d, int row, int col) {
  d.cursor.visible = true;
  d.cursor.row = static_cast<std::uint8_t>(row);
  d.cursor.col = static_cast<std::uint8_t>(col);
  return d;
}

Changes Written(unsigned first, unsigned last) { return Changes{ViewRect{}, pc::CellRun{first, last}}; }
Changes Changed(int top, int left, int rows, int cols) { return Changes{ViewRect{top, left, rows, cols}, {}}; }

// A viewport on a clock: Now feeds a frame a millisecond after the last;
// Settled feeds it and then, once the program has paused long enough, the
// frame after, with nothing new.
class Clocked {
 public:
  ViewRect Now(const pc::Display& d, const Changes& c, int rows, int cols, std::uint64_t after = 1'000) {
    t_ += after;
    return v_.Follow(d, c, rows, cols, t_);
  }
  ViewRect Settled(const pc::Display& d, const Changes& c, int rows, int cols) {
    Now(d, c, rows, cols);
    return Now(d, Changes{ViewRect{}, c.written}, rows, cols, Viewport::kSettleUs);
  }
  const Viewport& viewport() const { return v_; }
  void Scroll(int rows, int cols) { v_.Scroll(rows, cols); }
  std::uint64_t time() const { return t_; }

 private:
  Viewport v_;
  std::uint64_t t_ = 0;
};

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
  Clocked v;
  const pc::Display d = BlankScreen();
  EXPECT_EQ(v.Now(WithCursor(d, 0, 0), {}, 24, 80), (ViewRect{0, 0, 23, 80}));
  EXPECT_EQ(v.Now(WithCursor(d, 22, 79), {}, 24, 80).top, 0) << "the last row shown";
  EXPECT_EQ(v.Now(WithCursor(d, 23, 0), {}, 24, 80).top, 1) << "one row further";
  EXPECT_EQ(v.Now(WithCursor(d, 24, 0), {}, 24, 80).top, 2);
  EXPECT_EQ(v.Now(WithCursor(d, 10, 0), {}, 24, 80).top, 2) << "still in view: no move";
  EXPECT_EQ(v.Now(WithCursor(d, 1, 0), {}, 24, 80).top, 1);
  // The cursor wins over changes elsewhere; changes beside it come along.
  EXPECT_EQ(v.Now(WithCursor(d, 12, 0), Changed(24, 0, 1, 80), 24, 80).top, 2);
  EXPECT_EQ(v.Now(WithCursor(d, 12, 0), Changed(0, 0, 25, 80), 24, 80).top, 2) << "all changed: stays";
  EXPECT_EQ(v.Now(WithCursor(d, 1, 0), Changed(24, 0, 1, 80), 24, 80).top, 1) << "both do not fit";
  // Columns, in a 40-column terminal.
  EXPECT_EQ(v.Now(WithCursor(d, 1, 79), {}, 24, 40), (ViewRect{1, 40, 23, 40}));
  EXPECT_EQ(v.Now(WithCursor(d, 1, 40), {}, 24, 40).left, 40);
  EXPECT_EQ(v.Now(WithCursor(d, 1, 39), {}, 24, 40).left, 39);
}

TEST(Viewport, WithTheCursorHiddenFollowsTheRunWrittenLastAndTheChanges) {
  Clocked v;
  const pc::Display d = BlankScreen();
  // A prompt written on the last row, where it was before: nothing changed.
  EXPECT_EQ(v.Settled(d, Written(24 * 80 + 30, 24 * 80 + 47), 24, 80).top, 2);
  EXPECT_EQ(v.Settled(d, Written(24 * 80 + 30, 24 * 80 + 47), 24, 40), (ViewRect{2, 8, 23, 40}))
      << "all of the prompt, moved as little as needed";
  // A run over many rows: its end.
  EXPECT_EQ(v.Settled(d, Written(0, 24 * 80 + 5), 12, 40), (ViewRect{14, 0, 11, 40}));
  // The written run with the changed cells around it, as much as fits.
  EXPECT_EQ(v.Settled(d, Changes{ViewRect{0, 0, 3, 80}, pc::CellRun{80, 120}}, 24, 40), (ViewRect{0, 1, 23, 40}));
  EXPECT_EQ(v.Settled(d, Changes{ViewRect{0, 0, 25, 80}, pc::CellRun{24 * 80, 24 * 80}}, 24, 80).top, 2);
  // Changes alone: the box, nearest where the view was.
  Clocked u;
  EXPECT_EQ(u.Settled(d, Changed(23, 70, 2, 10), 24, 40), (ViewRect{2, 40, 23, 40}));
  EXPECT_EQ(u.Settled(d, Changed(0, 0, 25, 80), 24, 40), (ViewRect{2, 40, 23, 40})) << "all changed: stays";
  EXPECT_EQ(u.Settled(d, Changed(5, 5, 1, 1), 24, 40), (ViewRect{2, 5, 23, 40}));
  EXPECT_EQ(u.Settled(d, {}, 24, 40), (ViewRect{2, 5, 23, 40})) << "no change: stays";
}

TEST(Viewport, ResizingShowsAllOfItAndAPartResumesWhereItWas) {
  Clocked v;
  const pc::Display d = BlankScreen(50);
  EXPECT_EQ(v.Now(d, Written(49 * 80 + 30, 49 * 80 + 47), 25, 80), (ViewRect{26, 0, 24, 80}));
  EXPECT_EQ(v.Now(d, {}, 50, 80), (ViewRect{0, 0, 50, 80}));
  EXPECT_EQ(v.Now(d, {}, 11, 80), ViewRect{});
  EXPECT_EQ(v.Now(d, {}, 25, 80), (ViewRect{26, 0, 24, 80}));
  EXPECT_EQ(v.Now(d, {}, 40, 80), (ViewRect{11, 0, 39, 80})) << "a larger part, kept inside the screen";
  // The screen switches to 25 rows: the view stays inside it.
  EXPECT_EQ(v.Now(BlankScreen(25), Changed(0, 0, 25, 80), 20, 80), (ViewRect{6, 0, 19, 80}));
}

// A program that writes all over the screen (an animation) moves the view
// once a second at most; once it pauses, the view shows what it wrote last
// and what changed meanwhile.
TEST(Viewport, WhileTheProgramKeepsWritingTheViewHoldsAndAPauseSettlesIt) {
  Clocked v;
  const pc::Display d = BlankScreen();
  EXPECT_EQ(v.Now(d, Written(0, 0), 24, 80).top, 0);
  EXPECT_EQ(v.Now(d, Written(0, 0), 24, 80, Viewport::kSettleUs).top, 0);
  EXPECT_EQ(v.viewport().Deadline(), std::nullopt) << "nothing waits";
  const std::uint64_t start = v.time() + 50'000;
  int moves = 0, top = 0;
  for (unsigned i = 0; i < 40; ++i) {  // two seconds of writes 50 ms apart, at the top and at the bottom
    const unsigned row = i % 2 == 0 ? 24 : 0;
    const int now = v.Now(d, Changes{ViewRect{static_cast<int>(row), 0, 1, 80}, pc::CellRun{row * 80, row * 80 + 79}},
                          24, 80, 50'000)
                        .top;
    moves += now != top;
    top = now;
    if (const auto due = v.viewport().Deadline()) {
      EXPECT_LE(*due, v.time() + Viewport::kSettleUs);
    }
  }
  EXPECT_LE(moves, 2) << "once a second at most";
  EXPECT_GE(v.time() - start, 1'900'000u);
  // A pause: the view shows the last write, on the top row.
  EXPECT_EQ(v.Now(d, {ViewRect{}, pc::CellRun{0, 79}}, 24, 80, Viewport::kSettleUs).top, 0);
  // A prompt at the bottom, then a pause.
  v.Now(d, Changes{ViewRect{24, 0, 1, 80}, pc::CellRun{24 * 80, 24 * 80 + 17}}, 24, 80, 50'000);
  EXPECT_EQ(v.viewport().Deadline(), v.time() + Viewport::kSettleUs);
  EXPECT_EQ(v.Now(d, {ViewRect{}, pc::CellRun{24 * 80, 24 * 80 + 17}}, 24, 80, Viewport::kSettleUs - 1).top, 0)
      << "not yet";
  EXPECT_EQ(v.Now(d, {ViewRect{}, pc::CellRun{24 * 80, 24 * 80 + 17}}, 24, 80, 1).top, 2);
  EXPECT_EQ(v.viewport().Deadline(), std::nullopt);
  // The shown cursor is followed at once.
  EXPECT_EQ(v.Now(WithCursor(d, 0, 0), Changed(24, 0, 1, 80), 24, 80).top, 0);
}

TEST(Viewport, ChangedBoxIsTheBoxAroundTheCellsThatDiffer) {
  pc::Display a = BlankScreen(), b = BlankScreen();
  EXPECT_TRUE(ChangedBox(a, b).empty());
  b.cells[3 * 80 + 7] = 0x1E41;
  EXPECT_EQ(ChangedBox(a, b), (ViewRect{3, 7, 1, 1}));
  b.cells[24 * 80 + 79] = 0x1E41;
  b.cells[10 * 80 + 0] = 0x1E41;
  EXPECT_EQ(ChangedBox(a, b), (ViewRect{3, 0, 22, 80}));
  EXPECT_EQ(ChangedBox(a, BlankScreen(50)), (ViewRect{0, 0, 50, 80})) << "another size: all of it";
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
  // As a row: against the side that hides columns when only one does.
  const std::string right = IndicatorRow(25, 80, {0, 0, 25, 60}), left = IndicatorRow(25, 80, {0, 20, 25, 60});
  EXPECT_EQ(right.size(), 60u);
  EXPECT_TRUE(right.starts_with("         ") && right.ends_with(IndicatorText(25, 80, {0, 0, 25, 60}, 60))) << right;
  EXPECT_EQ(left.size(), 60u);
  EXPECT_TRUE(left.starts_with(IndicatorText(25, 80, {0, 20, 25, 60}, 60))) << left;
  EXPECT_EQ(IndicatorRow(25, 80, {0, 0, 23, 80}).size(), 80u);
  EXPECT_EQ(IndicatorRow(25, 80, {0, 0, 23, 80}).find(' ', 1), 2u) << "left";
  EXPECT_FALSE(IndicatorOnTop(25, {0, 0, 23, 80}));
  EXPECT_FALSE(IndicatorOnTop(25, {1, 0, 23, 80})) << "hidden on both sides: below";
  EXPECT_TRUE(IndicatorOnTop(25, {2, 0, 23, 80}));
  EXPECT_FALSE(IndicatorOnTop(25, {0, 1, 25, 79})) << "only columns hidden: below";
}

// Each form of the text is shown in a width exactly its own, and the next
// shorter one in a column less: the widest that fits, to the last column.
TEST(Viewport, TheIndicatorTakesTheWidestFormThatFitsExactly) {
  const ViewRect view{1, 10, 11, 40};
  const std::string arrows =
      " \x18"
      "1 \x19"
      "13 \x1b"
      "10 \x1a"
      "30";
  const std::string forms[] = {
      " \x18 1 row above, \x19 13 rows below, \x1b 10 columns left, \x1a 30 columns right hidden; the screen needs "
      "80x25 ",
      arrows + " hidden; the screen needs 80x25 ", arrows + " hidden; needs 80x25 ", arrows + " needs 80x25"};
  for (std::size_t i = 0; i < std::size(forms); ++i) {
    const int width = static_cast<int>(forms[i].size());
    EXPECT_EQ(IndicatorText(25, 80, view, width), forms[i]) << width;
    if (i + 1 < std::size(forms)) {
      EXPECT_EQ(IndicatorText(25, 80, view, width - 1), forms[i + 1]) << width - 1;
    }
  }
  EXPECT_EQ(IndicatorText(25, 80, view, static_cast<int>(forms[3].size()) - 1), arrows) << "narrower: the arrows";
  // A part of 67 columns: the long form is exactly as wide, no padding.
  EXPECT_EQ(IndicatorRow(25, 80, {0, 0, 23, 67}),
            " \x19 2 rows below, \x1a 13 columns right hidden; the screen needs 80x25 ");
}

// The wheel: the view goes where the user puts it, within the screen, and
// stays there, past a pause and with the cursor out of it, until the
// program changes the screen or moves the cursor.
TEST(Viewport, TheViewStaysWhereTheUserMovedItUntilTheProgramDoesSomething) {
  Clocked v;
  const pc::Display d = BlankScreen(50);
  const Changes prompt = Written(49 * 80 + 30, 49 * 80 + 47);
  const Changes still{ViewRect{}, prompt.written};
  EXPECT_EQ(v.Settled(d, prompt, 24, 80).top, 27);
  v.Scroll(-3, 0);
  EXPECT_EQ(v.Now(d, still, 24, 80).top, 24);
  v.Scroll(-100, 0);
  EXPECT_EQ(v.Now(d, still, 24, 80).top, 0);
  v.Scroll(3, 0);
  EXPECT_EQ(v.Now(d, still, 24, 80, Viewport::kMaxHoldUs).top, 3) << "back from the edge at once, and kept";
  const pc::Display cursor = WithCursor(d, 49, 0);
  EXPECT_EQ(v.Now(cursor, still, 24, 80).top, 27) << "the cursor moved";
  v.Scroll(-3, 0);
  EXPECT_EQ(v.Now(cursor, still, 24, 80, Viewport::kMaxHoldUs).top, 24) << "the cursor stayed";
  EXPECT_EQ(v.Settled(cursor, Changed(49, 0, 1, 80), 24, 80).top, 27) << "the program wrote";
}

// The wheel's hint is kept in the shorter forms, before the longer words.
TEST(Viewport, TheIndicatorKeepsTheHintWhereItFits) {
  const ViewRect view{27, 0, 23, 80};
  EXPECT_EQ(IndicatorText(50, 80, view, 80, "wheel scrolls"),
            " \x18 27 rows above hidden; the screen needs 80x50; wheel scrolls ");
  EXPECT_EQ(IndicatorText(50, 80, view, 40, "wheel scrolls"),
            " \x18"
            "27 hidden; needs 80x50; wheel scrolls ");
  EXPECT_EQ(IndicatorText(50, 80, view, 20, "wheel scrolls"),
            " \x18"
            "27; wheel scrolls");
  EXPECT_EQ(IndicatorText(50, 80, view, 16, "wheel scrolls"),
            " \x18"
            "27 needs 80x50")
      << "no room: without it";
}

}  // namespace
