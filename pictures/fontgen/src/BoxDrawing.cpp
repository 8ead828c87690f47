// SPDX-License-Identifier: MIT
#include "pictures/fontgen/BoxDrawing.h"

#include <algorithm>

namespace fontgen {

namespace {

// Up, right, down, left for B3h-DAh, in code order.
constexpr const char* kArms[] = {
    "1010", "1011", "1012", "2021", "0021", "0012", "2022", "2020",  // │ ┤ ╡ ╢ ╖ ╕ ╣ ║
    "0022", "2002", "2001", "1002", "0011", "1100", "1101", "0111",  // ╗ ╝ ╜ ╛ ┐ └ ┴ ┬
    "1110", "0101", "1111", "1210", "2120", "2200", "0220", "2202",  // ├ ─ ┼ ╞ ╟ ╚ ╔ ╩
    "0222", "2220", "0202", "2222", "1202", "2101", "0212", "0121",  // ╦ ╠ ═ ╬ ╧ ╨ ╤ ╥
    "2100", "1200", "0210", "0120", "2121", "1212", "1001", "0110",  // ╙ ╘ ╒ ╓ ╫ ╪ ┘ ┌
};

// Column 0 is bit 7. Neither index is checked: x must be 0 to 7 and y a line of the glyph.
bool Dot(std::span<const std::uint8_t> g, int x, int y) { return (g[static_cast<std::size_t>(y)] >> (7 - x)) & 1; }

// The runs of dots along a row (`alongRow`) or a column of the glyph.
std::vector<Run> Runs(std::span<const std::uint8_t> g, bool alongRow, int at) {
  const int n = alongRow ? 8 : static_cast<int>(g.size());
  std::vector<Run> runs;
  for (int i = 0; i < n; ++i) {
    if (!(alongRow ? Dot(g, i, at) : Dot(g, at, i))) continue;
    // A dot right after the last run lengthens it, any other starts a new one: the row 0x66 gives
    // the runs 1..2 and 5..6.
    if (!runs.empty() && runs.back().last == i - 1) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// The runs every row (or column) of `g` shares, or nothing when they differ.
std::optional<std::vector<Run>> SameEverywhere(std::span<const std::uint8_t> g, bool alongRow) {
  const int n = alongRow ? static_cast<int>(g.size()) : 8;
  const std::vector<Run> first = Runs(g, alongRow, 0);
  for (int i = 1; i < n; ++i) {
    if (Runs(g, alongRow, i) != first) return std::nullopt;
  }
  return first;
}

// Overlap is enough: a run 4..5 covers 3..4.
bool Covers(const Run& r, int a, int b) { return r.first <= b && r.last >= a; }

// The double lines must be given left to right or top to bottom, the order Runs finds them in,
// because the lists are compared element by element.
std::vector<Run> Expected(int kind, const Run& single, const Run& one, const Run& two) {
  if (kind == 1) return {single};
  if (kind == 2) return {one, two};
  return {};
}

}  // namespace

std::optional<BoxArms> BoxArmsOf(unsigned code) {
  if (code < 0xB3 || code > 0xDA) return std::nullopt;
  // B5h (╡) is entry 2, "1012": up 1, right 0, down 1, left 2.
  const char* a = kArms[code - 0xB3];
  return BoxArms{a[0] - '0', a[1] - '0', a[2] - '0', a[3] - '0'};
}

std::optional<LineGeometry> MeasureLines(std::span<const std::uint8_t> vertical,
                                         std::span<const std::uint8_t> doubleVertical,
                                         std::span<const std::uint8_t> horizontal,
                                         std::span<const std::uint8_t> doubleHorizontal) {
  const int mid = static_cast<int>(horizontal.size()) / 2;
  // Upright lines are compared row by row and level ones column by column, so a single gap or
  // stray dot makes the measurement fail.
  const auto v1 = SameEverywhere(vertical, true), v2 = SameEverywhere(doubleVertical, true);
  const auto h1 = SameEverywhere(horizontal, false), h2 = SameEverywhere(doubleHorizontal, false);
  if (!v1 || !v2 || !h1 || !h2 || v1->size() != 1 || v2->size() != 2 || h1->size() != 1 || h2->size() != 2) {
    return std::nullopt;
  }
  LineGeometry g{(*v1)[0], (*v2)[0], (*v2)[1], (*h1)[0], (*h2)[0], (*h2)[1]};
  // Through the middle, the double lines on either side of the single one.
  if (!Covers(g.single, 3, 4) || !Covers(g.singleRow, mid - 1, mid)) return std::nullopt;
  // A loose test: the left line may overlap the single one but not begin beyond it, and the right
  // line may not end before it.
  if (g.doubleLeft.first > g.single.last || g.doubleRight.last < g.single.first) return std::nullopt;
  if (g.doubleTop.first > g.singleRow.last || g.doubleBottom.last < g.singleRow.first) return std::nullopt;
  return g;
}

bool MeetsEdges(std::span<const std::uint8_t> glyph, const BoxArms& arms, const LineGeometry& l) {
  const int bottom = static_cast<int>(glyph.size()) - 1;
  // Whole lists of runs are compared, so a stray dot on an edge fails just as a missing arm does,
  // and an arm of 0 needs an empty edge. A corner dot counts for both of its edges. Dots inside
  // the cell are not looked at.
  return Runs(glyph, true, 0) == Expected(arms.up, l.single, l.doubleLeft, l.doubleRight) &&
         Runs(glyph, true, bottom) == Expected(arms.down, l.single, l.doubleLeft, l.doubleRight) &&
         Runs(glyph, false, 0) == Expected(arms.left, l.singleRow, l.doubleTop, l.doubleBottom) &&
         Runs(glyph, false, 7) == Expected(arms.right, l.singleRow, l.doubleTop, l.doubleBottom);
}

// Lines are not clipped to the cell, so the geometry must come from glyphs of this same height.
std::optional<std::vector<std::uint8_t>> DrawMixedBox(const BoxArms& a, const LineGeometry& l, unsigned height) {
  std::vector<std::uint8_t> g(height, 0);
  const int last = static_cast<int>(height) - 1;
  const auto columns = [&](const Run& cols, int from, int to) {
    for (int y = from; y <= to; ++y) {
      for (int x = cols.first; x <= cols.last; ++x)
        g[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  };
  const auto rows = [&](const Run& lines, int from, int to) {
    for (int y = lines.first; y <= lines.last; ++y) {
      for (int x = from; x <= to; ++x) g[static_cast<std::size_t>(y)] |= static_cast<std::uint8_t>(0x80 >> x);
    }
  };
  // Opposite arms are taken to be of one kind where both exist, as they are throughout kArms, so
  // the larger value stands for the direction.
  const int vertical = std::max(a.up, a.down), horizontal = std::max(a.left, a.right);
  if (vertical == 2 && horizontal == 1) {  // ╢ ╖ ╜ ╟ ╨ ╥ ╙ ╓ ╫
    for (const Run& line : {l.doubleLeft, l.doubleRight}) {
      // Each upright arm runs over the full thickness of the single line, so corners close and two
      // arms overlap without a gap.
      if (a.up) columns(line, 0, l.singleRow.last);
      if (a.down) columns(line, l.singleRow.first, last);
    }
    // A single line stops at the double one it meets where that runs on
    // through the cell, and crosses to the far one where it turns.
    const bool through = a.up && a.down;
    // With the double lines at columns 2 and 5, the left arm of ╢ fills columns 0 to 2, while that
    // of ╖ goes on to 5. In ╫ both arms cross to the far line and together fill the space between.
    if (a.left) rows(l.singleRow, 0, through && !a.right ? l.doubleLeft.last : l.doubleRight.last);
    if (a.right) rows(l.singleRow, through && !a.left ? l.doubleRight.first : l.doubleLeft.first, 7);
    return g;
  }
  if (vertical == 1 && horizontal == 2) {  // ╡ ╕ ╛ ╞ ╧ ╤ ╘ ╒ ╪
    for (const Run& line : {l.doubleTop, l.doubleBottom}) {
      if (a.left) rows(line, 0, l.single.last);
      if (a.right) rows(line, l.single.first, 7);
    }
    const bool through = a.left && a.right;
    // The same rule turned on its side: the stem of ╧ stops at the upper double line, as that runs
    // on through the cell, while in ╛ it goes down to the lower one.
    if (a.up) columns(l.single, 0, through && !a.down ? l.doubleTop.last : l.doubleBottom.last);
    if (a.down) columns(l.single, through && !a.up ? l.doubleBottom.first : l.doubleTop.first, last);
    return g;
  }
  // Reached when both directions are of one kind or one is absent: ┼ gives 1 and 1, ═ gives 0 and
  // 2.
  return std::nullopt;
}

}  // namespace fontgen
