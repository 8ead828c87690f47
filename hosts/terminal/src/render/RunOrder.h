// SPDX-License-Identifier: MIT
// Run ordering: the cells of a frame to draw as runs of cells alike, and for
// a scatter of a few runs the order that costs the fewest bytes of moves and
// pen changes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CursorMoves.h"

namespace hosts::term {

// The columns [lo, hi) of a row where a frame may differ from what the
// terminal shows; empty (lo >= hi) where it cannot.
struct RowSpan {
  int lo = 0, hi = 0;
  bool empty() const { return lo >= hi; }
  void Add(int col) {
    if (empty()) {
      lo = col;
      hi = col + 1;
    } else {
      lo = col < lo ? col : lo;
      hi = col + 1 > hi ? col + 1 : hi;
    }
  }
};

struct Run {
  int row = 0, col = 0, count = 0;  // cells alike from (row, col) on
  // Text: cells of one pen but not one glyph (single cells that follow each
  // other), drawn one glyph after the other; otherwise all alike.
  bool text = false;
  bool pens = false;  // text whose pen may change from cell to cell
};

// The runs that take `sent` to `looks` (rows x cols packed looks), in row
// order: cells alike, each run up to the last one that changed, and single
// changed cells of one pen that follow each other joined as text. Only the
// spans in `only` (one per row) are looked at (nullptr: everything).
void FindRuns(const std::vector<std::uint32_t>& looks, const std::vector<std::uint32_t>& sent, int rows, int cols,
              const RowSpan* only, std::vector<Run>& runs);

// The fewest bytes that can draw `runs` (found by FindRuns), in any order:
// a byte a glyph, a REP at least 4, and a move into every stretch of runs
// that follow each other but the first.
std::size_t LeastBytes(const std::vector<Run>& runs);

class RunOrderer {
 public:
  static constexpr std::size_t kMaxOrdered = 6;  // runs put in the cheapest order

  // Puts `runs` in the cheapest order when that is worth it: a few runs that
  // do not follow each other, the cursor at (curRow, curCol) of the terminal.
  void Order(std::vector<Run>& runs, const std::vector<std::uint32_t>& looks, const MoveContext& ctx, int curRow,
             int curCol);

 private:
  // Cheapest ways through a subset of the runs ending at one of them.
  std::uint16_t dp_[1 << kMaxOrdered][kMaxOrdered] = {};
  std::uint8_t from_[1 << kMaxOrdered][kMaxOrdered] = {};
  std::uint16_t first_[kMaxOrdered] = {};
};

}  // namespace hosts::term
