// SPDX-License-Identifier: MIT
#include "RunOrder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "PackedLook.h"

namespace hosts::term {

void FindRuns(const std::vector<std::uint32_t>& looks, const std::vector<std::uint32_t>& sent, int rows, int cols,
              const RowSpan* only, std::vector<Run>& runs) {
  runs.clear();
  for (int r = 0; r < rows; ++r) {
    if (only && only[r].empty()) continue;
    const int lo = only ? only[r].lo : 0, hi = only ? only[r].hi : cols;
    const std::uint32_t* l = &looks[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent[static_cast<std::size_t>(r * cols)];
    if (std::memcmp(l + lo, s + lo, static_cast<std::size_t>(hi - lo) * sizeof *l) == 0) continue;  // most rows
    // A run starts at a changed cell and ends at one: cells outside the span
    // are where the terminal has them, so it holds every run.
    for (int c = lo; c < hi;) {
      if (l[c] == s[c]) {
        ++c;
        continue;
      }
      int run = 1;
      while (c + run < cols && l[c + run] == l[c]) ++run;
      while (run > 1 && s[c + run - 1] == l[c]) --run;
      Run* last = runs.empty() ? nullptr : &runs.back();
      if (run == 1 && last && last->row == r && last->col + last->count == c && (last->count == 1 || last->text) &&
          (l[c] & ~0xFFu) == (l[last->col] & ~0xFFu) && l[c] != kUnknownLook) {
        ++last->count;  // the same bytes as two runs, with less to do
        last->text = true;
      } else {
        runs.push_back(Run{r, c, run});
      }
      c += run;
    }
  }
}

std::size_t LeastBytes(const std::vector<Run>& runs) {
  std::size_t bytes = 0;
  const Run* last = nullptr;
  for (const Run& r : runs) {
    const auto count = static_cast<std::size_t>(r.count);
    bytes += r.text ? count : 1 + std::min<std::size_t>(count - 1, 4);
    if (last && !(last->row == r.row && last->col + last->count == r.col)) ++bytes;
    last = &r;
  }
  return bytes;
}

void RunOrderer::Order(std::vector<Run>& runs, const std::vector<std::uint32_t>& looks, const MoveContext& ctx,
                       int curRow, int curCol) {
  // Runs that follow each other (a word in several colours) are in their best
  // order already.
  bool chained = true;
  for (std::size_t i = 1; i < runs.size() && chained; ++i)
    chained = runs[i].row == runs[i - 1].row && runs[i].col == runs[i - 1].col + runs[i - 1].count;
  if (chained || runs.size() < 2 || runs.size() > kMaxOrdered || curRow < 0) return;
  // Text runs stacked row under row (a block recoloured or filled): taken
  // top to bottom, as runs of single cells were before they were joined.
  bool stacked = true;
  for (std::size_t i = 1; i < runs.size() && stacked; ++i) {
    stacked = runs[i].text && runs[0].text && runs[i].row == runs[i - 1].row + 1 && runs[i].col == runs[0].col &&
              runs[i].count == runs[0].count;
  }
  if (stacked) return;
  // Few runs (a scatter of single cells): try every order, each step costing
  // the move to the run and the change of pen on the way; the first step
  // starts at the cursor. Row order is the first tried and wins ties.
  const std::size_t n = runs.size();
  std::uint16_t move[kMaxOrdered + 1][kMaxOrdered];
  Look look[kMaxOrdered];
  for (std::size_t to = 0; to < n; ++to)
    look[to] = Unpack(looks[static_cast<std::size_t>(runs[to].row * ctx.cols + runs[to].col)]);
  for (std::size_t from = 0; from <= n; ++from) {
    int fr = curRow, fc = curCol;
    if (from < n) {
      const Run& a = runs[from];
      fr = ctx.top + a.row;
      fc = ctx.left + a.col + a.count;
      if (fc >= ctx.termCols) fr = fc = -1;
    }
    for (std::size_t to = 0; to < n; ++to) {
      if (to == from) continue;
      move[from][to] =
          static_cast<std::uint16_t>(MoveCost(ctx, fr, fc, ctx.top + runs[to].row, ctx.left + runs[to].col));
    }
  }
  // The exact cost of an order: moves, and pens carried from run to run.
  auto costOf = [&](const std::uint8_t* order) {
    Pen pen = ctx.pen;
    std::size_t total = 0, at = n;
    for (std::size_t i = 0; i < n; ++i) {
      total += move[at][order[i]] + PenChangeBytes(pen, look[order[i]], ctx.depth);
      at = order[i];
    }
    return total;
  };
  std::array<std::uint8_t, kMaxOrdered> rowOrder{}, bestOrder{};
  for (std::size_t i = 0; i < n; ++i) rowOrder[i] = static_cast<std::uint8_t>(i);
  // Held-Karp over subsets; a step's pen change is reckoned from the pen the
  // run before left (its foreground, when it showed none, taken as today's).
  std::uint16_t pen[kMaxOrdered][kMaxOrdered];
  Pen after[kMaxOrdered + 1];
  after[n] = ctx.pen;
  for (std::size_t a = 0; a < n; ++a) {
    after[a] = Pen{true, look[a].fg == Look::kAnyColor ? ctx.pen.fg : look[a].fg, look[a].bg,
                   static_cast<std::uint8_t>(look[a].flags & Look::kAttributes)};
  }
  for (std::size_t a = 0; a <= n; ++a)
    for (std::size_t b = 0; b < n; ++b) {
      if (a == b) continue;
      Pen p = after[a];
      const std::size_t c = move[a][b] + PenChangeBytes(p, look[b], ctx.depth);
      (a == n ? first_[b] : pen[a][b]) = static_cast<std::uint16_t>(c);
    }
  const std::size_t full = (std::size_t{1} << n) - 1;
  for (std::size_t m = 1; m <= full; ++m)
    for (std::size_t b = 0; b < n; ++b) dp_[m][b] = 0xFFFF;
  for (std::size_t b = 0; b < n; ++b) dp_[std::size_t{1} << b][b] = first_[b];
  // Over the runs in m (a, ascending: the first of equal ways wins) and
  // those not yet in it (b), by their bits.
  for (std::size_t m = 1; m <= full; ++m) {
    for (std::size_t in = m; in != 0; in &= in - 1) {
      const auto a = static_cast<std::size_t>(std::countr_zero(in));
      if (dp_[m][a] == 0xFFFF) continue;
      for (std::size_t out = full & ~m; out != 0; out &= out - 1) {
        const auto b = static_cast<std::size_t>(std::countr_zero(out));
        const std::size_t m2 = m | std::size_t{1} << b;
        const auto c = static_cast<std::uint16_t>(dp_[m][a] + pen[a][b]);
        if (c < dp_[m2][b]) {
          dp_[m2][b] = c;
          from_[m2][b] = static_cast<std::uint8_t>(a);
        }
      }
    }
  }
  std::size_t last = 0;
  for (std::size_t b = 1; b < n; ++b)
    if (dp_[full][b] < dp_[full][last]) last = b;
  for (std::size_t m = full, i = n; i-- > 0;) {
    bestOrder[i] = static_cast<std::uint8_t>(last);
    const std::size_t prev = from_[m][last];
    m &= ~(std::size_t{1} << last);
    last = prev;
  }
  if (costOf(bestOrder.data()) >= costOf(rowOrder.data())) return;
  std::array<Run, kMaxOrdered> sorted;
  for (std::size_t i = 0; i < n; ++i) sorted[i] = runs[bestOrder[i]];
  std::copy(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(n), runs.begin());
}

}  // namespace hosts::term
