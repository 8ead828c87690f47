#include "CursorMoves.h"

#include <algorithm>
#include <cstdlib>

#include "PackedLook.h"

namespace hosts::term {

namespace {

int NextTab(const MoveContext& m, int col) { return std::min((col / 8 + 1) * 8, m.termCols - 1); }

// Cells from terminal column `from` up to `to` (excluded) of terminal row
// `tr` written again as they are: possible when the terminal shows them and
// the pen draws them unchanged. Adds nothing and returns false when not, or
// when `s` would reach `limit` bytes.
bool AddRewrite(const MoveContext& m, int tr, int from, int to, std::size_t limit, Seq& s) {
  if (from < m.left || to > m.left + m.cols) return false;
  const std::size_t start = s.size;
  const std::uint32_t* row = m.sent + static_cast<std::size_t>((tr - m.top) * m.cols);
  for (int c = from; c < to; ++c) {
    const std::uint32_t v = row[c - m.left];
    if (!PenDraws(m.pen, v, m.depth)) {
      s.size = start;
      return false;
    }
    const Glyph& g = LookGlyph(Unpack(v), *m.glyphs);
    if (g.decGraphics != m.decGraphics || s.size + g.size >= limit) {
      s.size = start;
      return false;
    }
    for (const char b : g.view()) s.Add(b);
  }
  return true;
}

// The shortest way along terminal row `tr` from column `from` to `to` with
// relative moves, tabs and rewritten cells, appended to `s`; false when none
// is shorter than `limit` bytes in all.
bool AddAlongRow(const MoveContext& m, int tr, int from, int to, std::size_t limit, Seq& s) {
  const std::size_t base = s.size;
  Seq best;
  bool found = false;
  auto offer = [&](const Seq& c) {
    if (base + c.size < limit && (!found || c.size < best.size)) {
      best = c;
      found = true;
    }
  };
  auto bound = [&] { return found ? best.size : limit - std::min(limit, base); };
  // From column x, after `prefix`: the direct steps and the rewrite.
  auto steps = [&](const Seq& prefix, int x) {
    const int d = to - x;
    if (d == 0) {
      offer(prefix);
      return;
    }
    Seq c = prefix;
    if (d < 0 && d >= -3) {
      for (int i = 0; i < -d; ++i) c.Add('\b');
    } else {
      c.Add("\x1b[");
      if (std::abs(d) != 1) c.Num(std::abs(d));
      c.Add(d > 0 ? 'C' : 'D');
    }
    offer(c);
    if (d > 0) {
      c = prefix;
      if (AddRewrite(m, tr, x, to, bound() + 1, c)) offer(c);
    }
  };
  // Each origin also with tabs: up to the last stop at or before `to`, and
  // to the first one past it.
  auto withTabs = [&](Seq prefix, int x) {
    steps(prefix, x);
    if (!m.tabs) return;
    for (int k = 0; k < 6 && x < to; ++k) {
      x = NextTab(m, x);
      prefix.Add('\t');
      if (prefix.size >= bound()) break;
      steps(prefix, x);
    }
  };
  Seq none;
  withTabs(none, from);
  if (to != from) {
    Seq cr;
    cr.Add('\r');
    withTabs(cr, 0);
    Seq cha;  // CHA: absolute column
    cha.Add("\x1b[");
    if (to != 0) cha.Num(to + 1);
    cha.Add('G');
    offer(cha);
  }
  if (!found) return false;
  for (std::size_t i = 0; i < best.size; ++i) s.Add(best.data[i]);
  return true;
}

// The shortest way from terminal cell (fromRow, fromCol) (-1: not known) to
// (tr, tc).
}  // namespace

void PlanMove(const MoveContext& m, int fromRow, int fromCol, int tr, int tc, Seq& best) {
  // Absolute position, always valid.
  best.size = 0;
  best.Add("\x1b[");
  if (tr != 0 || tc != 0) best.Num(tr + 1);
  if (tc != 0) {
    best.Add(';');
    best.Num(tc + 1);
  }
  best.Add('H');
  if (fromRow < 0 || fromCol < 0) return;
  // Up or down first (the column stays), then along the row.
  Seq down;
  const int dr = tr - fromRow;
  if (dr > 0 && dr <= 4) {
    for (int i = 0; i < dr; ++i) down.Add('\n');  // output processing is off: LF only moves down
  } else if (dr == -1) {
    down.Add("\x1bM");  // RI: never at the top margin here, so it does not scroll
  } else if (dr != 0) {
    down.Add("\x1b[");
    if (std::abs(dr) != 1) down.Num(std::abs(dr));
    down.Add(dr > 0 ? 'B' : 'A');
    Seq vpa;  // VPA: absolute row
    vpa.Add("\x1b[");
    if (tr != 0) vpa.Num(tr + 1);
    vpa.Add('d');
    if (vpa.size < down.size) down = vpa;
  }
  if (down.size < best.size && AddAlongRow(m, tr, fromCol, tc, best.size, down)) best = down;
}

namespace {

std::size_t NumSize(int n) {  // what Seq::Num adds
  std::size_t d = 1;
  for (; n >= 10; n /= 10) ++d;
  return d;
}

// AddRewrite's bytes for cells [from, to) of terminal row `tr`, or nothing
// (limit reached or a cell the pen does not draw as it is).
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

// AddAlongRow's choice, by size: the best along-row size given `base`
// bytes before it and a total below `limit`; false when none.
bool AlongRowCost(const MoveContext& m, int tr, int from, int to, std::size_t limit, std::size_t base,
                  std::size_t& out) {
  bool found = false;
  std::size_t best = 0;
  const auto offer = [&](std::size_t c) {
    if (base + c < limit && (!found || c < best)) {
      best = c;
      found = true;
    }
  };
  const auto bound = [&] { return found ? best : limit - std::min(limit, base); };
  const auto steps = [&](std::size_t prefix, int x) {
    const int d = to - x;
    if (d == 0) return offer(prefix);
    if (d < 0 && d >= -3) {
      offer(prefix + static_cast<std::size_t>(-d));
    } else {
      offer(prefix + 3 + (std::abs(d) != 1 ? NumSize(std::abs(d)) : 0));
    }
    if (d > 0) {
      std::size_t c = prefix;
      if (RewriteCost(m, tr, x, to, bound() + 1, c)) offer(c);
    }
  };
  const auto withTabs = [&](std::size_t prefix, int x) {
    steps(prefix, x);
    if (!m.tabs) return;
    for (int k = 0; k < 6 && x < to; ++k) {
      x = NextTab(m, x);
      ++prefix;
      if (prefix >= bound()) break;
      steps(prefix, x);
    }
  };
  withTabs(0, from);
  if (to != from) {
    withTabs(1, 0);                              // CR first
    offer(3 + (to != 0 ? NumSize(to + 1) : 0));  // CHA
  }
  if (!found) return false;
  out = best;
  return true;
}

}  // namespace

std::size_t MoveCost(const MoveContext& m, int fromRow, int fromCol, int tr, int tc) {
  std::size_t best = 3 + (tr != 0 || tc != 0 ? NumSize(tr + 1) : 0) + (tc != 0 ? 1 + NumSize(tc + 1) : 0);
  if (fromRow < 0 || fromCol < 0) return best;
  std::size_t down = 0;
  const int dr = tr - fromRow;
  if (dr > 0 && dr <= 4) {
    down = static_cast<std::size_t>(dr);
  } else if (dr == -1) {
    down = 2;
  } else if (dr != 0) {
    down =
        std::min<std::size_t>(3 + (std::abs(dr) != 1 ? NumSize(std::abs(dr)) : 0), 3 + (tr != 0 ? NumSize(tr + 1) : 0));
  }
  std::size_t along = 0;
  if (down < best && AlongRowCost(m, tr, fromCol, tc, best, down, along)) best = down + along;
  return best;
}

}  // namespace hosts::term
