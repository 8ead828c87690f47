// SPDX-License-Identifier: MIT
#include "hosts/terminal/Viewport.h"

#include <algorithm>
#include <vector>

namespace hosts::term {

namespace {

// Cells first..last of one axis (inclusive); `end` is the one written last.
struct Span {
  int first = 0, last = 0, end = 0;
  int size() const { return last - first + 1; }
};

// The origin, nearest `origin`, of a view of `size` cells on an axis of
// `length`: showing `must` (only its last `size` cells up to its end when it
// is longer), and `want` too when both fit, else only cells of `want`.
int Place(int origin, int size, int length, std::optional<Span> must, std::optional<Span> want) {
  int lo = 0, hi = length - size;
  if (must && must->size() > size) {
    const int first = std::max(must->first, must->end - size + 1);
    must = Span{first, first + size - 1, must->end};
  }
  if (must) {
    lo = std::max(lo, must->last - size + 1);
    hi = std::min(hi, must->first);
  }
  if (want) {
    Span hull = *want;
    if (must) hull = Span{std::min(hull.first, must->first), std::max(hull.last, must->last), 0};
    // All of it when it fits; else the view stays inside it, where all it
    // shows has changed.
    const int wantLo = hull.size() <= size ? hull.last - size + 1 : hull.first;
    const int wantHi = hull.size() <= size ? hull.first : hull.last - size + 1;
    if (std::max(lo, wantLo) <= std::min(hi, wantHi)) {
      lo = std::max(lo, wantLo);
      hi = std::min(hi, wantHi);
    }
  }
  return std::clamp(origin, lo, std::max(lo, hi));
}

ViewRect Union(const ViewRect& a, const ViewRect& b) {
  if (a.empty()) return b;
  if (b.empty()) return a;
  const int top = std::min(a.top, b.top), left = std::min(a.left, b.left);
  const int bottom = std::max(a.top + a.rows, b.top + b.rows), right = std::max(a.left + a.cols, b.left + b.cols);
  return ViewRect{top, left, bottom - top, right - left};
}

std::string Count(int n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

}  // namespace

ViewRect ChangedBox(const pc::Display& before, const pc::Display& after) {
  const int rows = after.rows, cols = after.cols;
  const std::size_t n = static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols);
  if (before.rows != after.rows || before.cols != after.cols || before.text != after.text || before.cells.size() < n ||
      after.cells.size() < n) {
    return ViewRect{0, 0, rows, cols};
  }
  int top = rows, bottom = -1, left = cols, right = -1;
  for (int r = 0; r < rows; ++r) {
    const std::size_t at = static_cast<std::size_t>(r * cols);
    const auto* b = before.cells.data() + at;
    const auto* a = after.cells.data() + at;
    if (std::equal(a, a + cols, b)) continue;
    top = std::min(top, r);
    bottom = r;
    int c0 = 0;
    while (a[c0] == b[c0]) ++c0;
    int c1 = cols - 1;
    while (a[c1] == b[c1]) --c1;
    left = std::min(left, c0);
    right = std::max(right, c1);
  }
  if (bottom < 0) return ViewRect{};
  return ViewRect{top, left, bottom - top + 1, right - left + 1};
}

ViewRect ViewSize(int displayRows, int displayCols, int termRows, int termCols) {
  if (displayRows <= 0 || displayCols <= 0) return ViewRect{};
  if (termRows >= displayRows && termCols >= displayCols) return ViewRect{0, 0, displayRows, displayCols};
  if (termRows < kMinPartialRows || termCols < kMinPartialCols) return ViewRect{};
  return ViewRect{0, 0, std::min(displayRows, termRows - 1), std::min(displayCols, termCols)};
}

bool IndicatorOnTop(int displayRows, const ViewRect& view) {
  return view.top > 0 && view.top + view.rows >= displayRows;
}

std::string IndicatorText(int displayRows, int displayCols, const ViewRect& view, int width, const std::string& hint) {
  constexpr char kUp = 0x18, kDown = 0x19, kRight = 0x1A, kLeft = 0x1B;  // CP437 arrows
  const int above = view.top, below = displayRows - view.top - view.rows;
  const int leftOf = view.left, rightOf = displayCols - view.left - view.cols;
  std::vector<std::string> longParts, shortParts;
  auto side = [&](int n, char arrow, const char* one, const char* many, const char* where) {
    if (n <= 0) return;
    longParts.push_back(std::string(1, arrow) + " " + Count(n, one, many) + " " + where);
    shortParts.push_back(std::string(1, arrow) + std::to_string(n));
  };
  side(above, kUp, "row", "rows", "above");
  side(below, kDown, "row", "rows", "below");
  side(leftOf, kLeft, "column", "columns", "left");
  side(rightOf, kRight, "column", "columns", "right");
  auto join = [](const std::vector<std::string>& parts, const char* between) {
    std::string s;
    for (const std::string& p : parts) s += (s.empty() ? "" : between) + p;
    return s;
  };
  const std::string size = std::to_string(displayCols) + "x" + std::to_string(displayRows);
  const std::string forms[] = {
      " " + join(longParts, ", ") + " hidden; the screen needs " + size,
      " " + join(shortParts, " ") + " hidden; the screen needs " + size,
      " " + join(shortParts, " ") + " hidden; needs " + size,
  };
  // The hint matters more than the longer words: every form with it first.
  if (!hint.empty()) {
    for (const std::string& form : forms) {
      if (const std::string text = form + "; " + hint + " "; static_cast<int>(text.size()) <= width) return text;
    }
    if (const std::string text = " " + join(shortParts, " ") + "; " + hint; static_cast<int>(text.size()) <= width)
      return text;
  }
  for (const std::string& text :
       {forms[0] + " ", forms[1] + " ", forms[2] + " ", " " + join(shortParts, " ") + " needs " + size}) {
    if (static_cast<int>(text.size()) <= width) return text;
  }
  return std::string(" ") + join(shortParts, " ").substr(0, static_cast<std::size_t>(std::max(0, width - 1)));
}

std::optional<std::uint64_t> Viewport::Deadline() const {
  if (!pending_) return std::nullopt;
  return std::min(lastActivity_ + kSettleUs, firstActivity_ + kMaxHoldUs);
}

std::string IndicatorRow(int displayRows, int displayCols, const ViewRect& view, const std::string& hint) {
  const std::string text = IndicatorText(displayRows, displayCols, view, view.cols, hint);
  const auto width = static_cast<std::size_t>(std::max(view.cols, 0));
  const bool right = view.left == 0 && view.left + view.cols < displayCols;
  std::string row(width - std::min(width, text.size()), ' ');
  return right ? row + text : text + row;
}

void Viewport::Scroll(int rows, int cols) {
  // Within the screen last followed, so that moving past an edge and back
  // moves at once.
  top_ = std::clamp(top_ + rows, 0, std::max(0, displayRows_ - rows_));
  left_ = std::clamp(left_ + cols, 0, std::max(0, displayCols_ - cols_));
  userPlaced_ = true;
  pending_ = false;
  changed_ = ViewRect{};
}

ViewRect Viewport::Follow(const pc::Display& d, const Changes& changes, int termRows, int termCols, std::uint64_t now) {
  const bool cursorMoved =
      d.cursor.visible != cursor_.visible || d.cursor.row != cursor_.row || d.cursor.col != cursor_.col;
  cursor_ = d.cursor;
  if (!changes.changed.empty() || changes.written != written_) {
    userPlaced_ = false;
    if (!pending_) firstActivity_ = now;
    pending_ = true;
    lastActivity_ = now;
    changed_ = Union(changed_, changes.changed);
    written_ = changes.written;
  }
  const int rows = d.text ? d.rows : 0, cols = d.text ? d.cols : 0;
  displayRows_ = rows;
  displayCols_ = cols;
  ViewRect view = ViewSize(rows, cols, termRows, termCols);
  if (view.empty() || (view.rows == rows && view.cols == cols)) {
    pending_ = false;  // nothing to follow; what was written last stays known
    changed_ = ViewRect{};
    rows_ = cols_ = 0;
    return view;
  }
  // A part of another size (the terminal or the screen was resized) follows
  // at once.
  const bool resized = view.rows != rows_ || view.cols != cols_;
  rows_ = view.rows;
  cols_ = view.cols;
  if (cursorMoved || resized) userPlaced_ = false;
  const bool cursor = d.cursor.visible && d.cursor.row < rows && d.cursor.col < cols;
  const auto due = Deadline();
  // The program is still at it, or the user put the view where it is: stay.
  if (userPlaced_ || (!cursor && !resized && !(due && now >= *due))) {
    top_ = std::clamp(top_, 0, rows - view.rows);
    left_ = std::clamp(left_, 0, cols - view.cols);
    view.top = top_;
    view.left = left_;
    return view;
  }
  // Following now: what happened meanwhile is taken into account.
  const ViewRect changed = changed_;
  pending_ = false;
  changed_ = ViewRect{};

  std::optional<Span> mustRows, mustCols;
  if (cursor) {
    mustRows = Span{d.cursor.row, d.cursor.row, d.cursor.row};
    mustCols = Span{d.cursor.col, d.cursor.col, d.cursor.col};
  } else if (const auto& w = written_;
             w && w->first <= w->last && w->last < static_cast<unsigned>(rows) * static_cast<unsigned>(cols)) {
    const int first = static_cast<int>(w->first), last = static_cast<int>(w->last);
    mustRows = Span{first / cols, last / cols, last / cols};
    // A run over several rows has written whole rows; it ends on its last.
    mustCols =
        first / cols == last / cols ? Span{first % cols, last % cols, last % cols} : Span{0, cols - 1, last % cols};
  }
  std::optional<Span> wantRows, wantCols;
  const ViewRect& c = changed;
  if (!c.empty()) {
    const int top = std::clamp(c.top, 0, rows - 1), left = std::clamp(c.left, 0, cols - 1);
    const int bottom = std::clamp(c.top + c.rows - 1, top, rows - 1);
    const int right = std::clamp(c.left + c.cols - 1, left, cols - 1);
    wantRows = Span{top, bottom, bottom};
    wantCols = Span{left, right, right};
  }
  top_ = Place(std::clamp(top_, 0, rows - view.rows), view.rows, rows, mustRows, wantRows);
  left_ = Place(std::clamp(left_, 0, cols - view.cols), view.cols, cols, mustCols, wantCols);
  view.top = top_;
  view.left = left_;
  return view;
}

std::optional<std::pair<int, int>> CellShownAt(int displayRows, int displayCols, const ViewRect& view, int termRows,
                                               int termCols, int row, int col) {
  const bool whole = view.top == 0 && view.left == 0 && view.rows == displayRows && view.cols == displayCols;
  const int blockRows = whole ? view.rows : view.rows + 1;
  if (view.empty() || view.top < 0 || view.left < 0 || view.top + view.rows > displayRows ||
      view.left + view.cols > displayCols || termRows < blockRows || termCols < view.cols)
    return std::nullopt;
  const int top = (termRows - blockRows) / 2 + (!whole && IndicatorOnTop(displayRows, view) ? 1 : 0);
  const int r = row - top, c = col - (termCols - view.cols) / 2;
  if (r < 0 || r >= view.rows || c < 0 || c >= view.cols) return std::nullopt;
  return std::pair{view.top + r, view.left + c};
}

}  // namespace hosts::term
