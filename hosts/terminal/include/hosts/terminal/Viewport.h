// SPDX-License-Identifier: MIT
// The part of the PC's screen a terminal smaller than the screen shows, and
// how that part pans to follow the program: the cursor while it is shown,
// else what the program wrote last and the cells that changed. Pure: fed one
// display after another with what changed and the time (microseconds from
// any fixed start), it says which rectangle to show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "pc/Display.h"
#include "pc/PC.h"

namespace hosts::term {

// The smallest terminal that shows part of a screen too large for it; below
// this it shows only a notice of the size needed.
inline constexpr int kMinPartialRows = 12;
inline constexpr int kMinPartialCols = 40;

// Rows top..top+rows-1 and columns left..left+cols-1 of a display.
struct ViewRect {
  int top = 0, left = 0, rows = 0, cols = 0;
  bool empty() const { return rows <= 0 || cols <= 0; }
  friend bool operator==(const ViewRect&, const ViewRect&) = default;
};

// What changed since the last frame: the box around the cells that differ
// (empty when none), and the run of cells the program wrote last
// (pc::PC::LastWritten), which counts even where it wrote what was there.
struct Changes {
  ViewRect changed;
  std::optional<pc::CellRun> written;
};

// The box around the cells that differ between two displays; all of `after`
// when their sizes differ.
ViewRect ChangedBox(const pc::Display& before, const pc::Display& after);

// The size of the part shown (top and left 0): the whole display when the
// terminal holds it; else as many rows as fit beside the one-row indicator
// and as many columns as fit; empty when the terminal is below
// kMinPartialRows x kMinPartialCols.
ViewRect ViewSize(int displayRows, int displayCols, int termRows, int termCols);

// Whether the indicator of a partial view goes on the top edge: when the
// rows it hides are all above. Otherwise it goes on the bottom edge.
bool IndicatorOnTop(int displayRows, const ViewRect& view);

// The indicator's text, in CP437, at most `width` cells: what the view hides
// on each side and the size the screen needs, e.g. "↓ 2 rows below hidden;
// the screen needs 80x25", shorter forms when that does not fit.
// `hint` (may be empty) says how to see the rest, e.g. "wheel scrolls"; it is
// kept in every form that has room for it.
std::string IndicatorText(int displayRows, int displayCols, const ViewRect& view, int width,
                          const std::string& hint = {});
// The indicator's row, as wide as the view: its text against the side that
// hides columns when only one side does, else at the left.
std::string IndicatorRow(int displayRows, int displayCols, const ViewRect& view, const std::string& hint = {});

// The display cell (row, column) that terminal cell `row`, `col` shows, as
// the renderer lays out the display or its part `view` on a terminal of
// termRows x termCols (centred, the indicator on its edge); nullopt for the
// indicator, the margins around and the notice of a terminal too small.
std::optional<std::pair<int, int>> CellShownAt(int displayRows, int displayCols, const ViewRect& view, int termRows,
                                               int termCols, int row, int col);

class Viewport {
 public:
  // The view follows what the program writes once it has paused this long,
  // or every kMaxHoldUs while it keeps writing.
  static constexpr std::uint64_t kSettleUs = 200'000;
  static constexpr std::uint64_t kMaxHoldUs = 1'000'000;

  // The part of `display` to show on a terminal of termRows x termCols at
  // time `now`, moved as little as keeps in view, first that applies: the
  // cursor's cell while the cursor is shown, at once; else, once the program
  // has paused writing for kSettleUs (or kept on for kMaxHoldUs) or when the
  // part's size changes, the run
  // written last (its end when longer than the view), then as much of the
  // cells changed since the view last moved as fits with it.
  // The hysteresis: changes inside the view never move it, a move is never
  // further than needed, and a program that writes all over the screen (an
  // animation) moves it once a second at most, so it does not jitter.
  // Empty when the terminal is too small.
  ViewRect Follow(const pc::Display& display, const Changes& changes, int termRows, int termCols, std::uint64_t now);

  // When Follow may move the view with no new change (a pause has settled);
  // nullopt when nothing waits.
  std::optional<std::uint64_t> Deadline() const;

  // The user moves the view by `rows` and `cols` (the mouse wheel): it stays
  // where they put it, cursor or not, until the program changes the screen
  // or moves the cursor; what it did before counts as seen.
  void Scroll(int rows, int cols);

 private:
  int top_ = 0, left_ = 0;                 // kept while the view is empty or whole, to resume from
  int rows_ = 0, cols_ = 0;                // the size of the last part shown (0: none)
  int displayRows_ = 0, displayCols_ = 0;  // ... and of the screen it was part of
  // What the program did since the view last followed it.
  bool pending_ = false;
  std::uint64_t firstActivity_ = 0, lastActivity_ = 0;
  ViewRect changed_{};                  // the box around all the cells changed meanwhile
  std::optional<pc::CellRun> written_;  // the run written last, as last seen
  bool userPlaced_ = false;             // the user moved the view and nothing happened since
  pc::CursorView cursor_{};             // the cursor as last seen
};

}  // namespace hosts::term
