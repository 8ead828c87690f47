// SPDX-License-Identifier: MIT
#include "CursorMoves.h"

#include <algorithm>
#include <cstdlib>

#include "PackedLook.h"

namespace hosts::term {

namespace {

int NextTab(const MoveContext& m, int col) { return std::min((col / 8 + 1) * 8, m.termCols - 1); }

std::size_t NumSize(int n) {  // what Seq::Num adds
  std::size_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// The bytes of cells from terminal column `from` up to `to` (excluded) of
// terminal row `tr` written again as they are, added to `size`: possible
// when the terminal shows them and the pen draws them unchanged, and while
// `size` stays below `limit`.
bool RewriteCost(const MoveContext& m, int tr, int from, int to, std::size_t limit, std::size_t& size) {
  if (from < m.left || to > m.left + m.cols) return false;
  const std::uint32_t* row = m.sent + static_cast<std::size_t>((tr - m.top) * m.cols);
  for (int c = from; c < to; ++c) {
    const std::uint32_t v = row[c - m.left];
    if (!PenDraws(m.pen, v, m.depth)) return false;
    const Glyph& g = LookGlyph(Unpack(v), *m.glyphs);
    if (g.decGraphics != m.decGraphics || size + g.size >= limit) return false;
    size += g.size;
  }
  return true;
}

// A way along a row: CR or not, then tabs, then a last step.
struct AlongRow {
  enum Step : std::uint8_t { kNone, kBackspaces, kRelative, kRewrite, kColumn };
  bool cr = false;
  std::uint8_t tabs = 0;
  Step step = kNone;
  int x = 0;  // the column the tabs reach
  std::size_t size = 0;
};

// The shortest way along terminal row `tr` from column `from` to `to` with
// relative moves, tabs and rewritten cells, or CHA, given `base` bytes before
// it and a total below `limit`; false when there is none. Ties go to the
// first tried: from where the cursor is, then after CR (each with 0 to 6 tabs,
// up to the last stop at or before `to` and the first past it, then the
// direct step and the cells written again), then CHA. Plain loops: the run
// orderer asks for dozens a frame.
bool FindAlongRow(const MoveContext& m, int tr, int from, int to, std::size_t limit, std::size_t base, AlongRow& best) {
  if (base >= limit) return false;
  std::size_t bound = limit - base;  // what a way must cost less than
  bool found = false;
  const auto offer = [&](bool cr, int tabs, AlongRow::Step step, int x, std::size_t size) {
    if (size < bound) {
      best = AlongRow{cr, static_cast<std::uint8_t>(tabs), step, x, size};
      bound = size;
      found = true;
    }
  };
  for (int origin = 0; origin < 2; ++origin) {
    const bool cr = origin == 1;
    if (cr && to == from) break;
    int x = cr ? 0 : from;
    for (int tabs = 0, prefix = cr ? 1 : 0; static_cast<std::size_t>(prefix) < bound; ++tabs, ++prefix) {
      const auto p = static_cast<std::size_t>(prefix);
      const int d = to - x;
      if (d == 0) {
        offer(cr, tabs, AlongRow::kNone, x, p);
      } else if (p + 1 < bound) {  // every step costs a byte at least
        if (d < 0 && d >= -3) {
          offer(cr, tabs, AlongRow::kBackspaces, x, p + static_cast<std::size_t>(-d));
        } else {
          offer(cr, tabs, AlongRow::kRelative, x, p + 3 + (std::abs(d) != 1 ? NumSize(std::abs(d)) : 0));
        }
        // A rewrite costs a byte a cell at least: not tried when that is too much.
        std::size_t size = p;
        if (d > 0 && p + static_cast<std::size_t>(d) < bound && RewriteCost(m, tr, x, to, bound, size)) {
          offer(cr, tabs, AlongRow::kRewrite, x, size);
        }
      }
      if (!m.tabs || tabs == 6 || x >= to) break;
      x = NextTab(m, x);
    }
  }
  if (to != from) offer(false, 0, AlongRow::kColumn, to, 3 + (to != 0 ? NumSize(to + 1) : 0));
  return found;
}

void AddAlongRow(const MoveContext& m, int tr, int to, const AlongRow& a, Seq& s) {
  if (a.cr) s.Add('\r');
  for (int i = 0; i < a.tabs; ++i) s.Add('\t');
  const int d = to - a.x;
  switch (a.step) {
    case AlongRow::kNone: break;
    case AlongRow::kBackspaces:
      for (int i = 0; i < -d; ++i) s.Add('\b');
      break;
    case AlongRow::kRelative:
      s.Add("\x1b[");
      if (std::abs(d) != 1) s.Num(std::abs(d));
      s.Add(d > 0 ? 'C' : 'D');
      break;
    case AlongRow::kRewrite: {
      const std::uint32_t* row = m.sent + static_cast<std::size_t>((tr - m.top) * m.cols);
      for (int c = a.x; c < to; ++c) {
        for (const char b : LookGlyph(Unpack(row[c - m.left]), *m.glyphs).view()) s.Add(b);
      }
      break;
    }
    case AlongRow::kColumn:
      s.Add("\x1b[");
      if (to != 0) s.Num(to + 1);
      s.Add('G');
      break;
  }
}

// The vertical part of a move (the column stays): LF, RI, CUD/CUU or VPA.
std::size_t DownCost(int fromRow, int tr) {
  const int dr = tr - fromRow;
  if (dr > 0 && dr <= 4) return static_cast<std::size_t>(dr);  // output processing is off: LF only moves down
  if (dr == -1) return 2;                                      // RI: never at the top margin here
  if (dr == 0) return 0;
  const std::size_t relative = 3 + (std::abs(dr) != 1 ? NumSize(std::abs(dr)) : 0);
  const std::size_t absolute = 3 + (tr != 0 ? NumSize(tr + 1) : 0);
  return std::min(relative, absolute);
}

void AddDown(int fromRow, int tr, Seq& s) {
  const int dr = tr - fromRow;
  if (dr > 0 && dr <= 4) {
    for (int i = 0; i < dr; ++i) s.Add('\n');
  } else if (dr == -1) {
    s.Add("\x1bM");
  } else if (dr != 0) {
    const std::size_t relative = 3 + (std::abs(dr) != 1 ? NumSize(std::abs(dr)) : 0);
    const std::size_t absolute = 3 + (tr != 0 ? NumSize(tr + 1) : 0);
    s.Add("\x1b[");
    if (absolute < relative) {  // VPA: absolute row
      if (tr != 0) s.Num(tr + 1);
      s.Add('d');
    } else {
      if (std::abs(dr) != 1) s.Num(std::abs(dr));
      s.Add(dr > 0 ? 'B' : 'A');
    }
  }
}

std::size_t CupCost(int tr, int tc) {
  return 3 + (tr != 0 || tc != 0 ? NumSize(tr + 1) : 0) + (tc != 0 ? 1 + NumSize(tc + 1) : 0);
}

}  // namespace

std::size_t MoveCost(const MoveContext& m, int fromRow, int fromCol, int tr, int tc) {
  const std::size_t cup = CupCost(tr, tc);
  if (fromRow < 0 || fromCol < 0) return cup;
  const std::size_t down = DownCost(fromRow, tr);
  AlongRow along;
  if (down < cup && FindAlongRow(m, tr, fromCol, tc, cup, down, along)) return down + along.size;
  return cup;
}

void PlanMove(const MoveContext& m, int fromRow, int fromCol, int tr, int tc, Seq& best) {
  best.size = 0;
  if (fromRow >= 0 && fromCol >= 0) {
    // Up or down first, then along the row, when that is shorter.
    const std::size_t down = DownCost(fromRow, tr);
    AlongRow along;
    if (down < CupCost(tr, tc) && FindAlongRow(m, tr, fromCol, tc, CupCost(tr, tc), down, along)) {
      AddDown(fromRow, tr, best);
      AddAlongRow(m, tr, tc, along, best);
      return;
    }
  }
  // Absolute position, always valid.
  best.Add("\x1b[");
  if (tr != 0 || tc != 0) best.Num(tr + 1);
  if (tc != 0) {
    best.Add(';');
    best.Num(tc + 1);
  }
  best.Add('H');
}

}  // namespace hosts::term
