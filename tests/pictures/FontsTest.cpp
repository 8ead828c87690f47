// SPDX-License-Identifier: MIT
// The fonts the build made: every code of the code page drawn at every height.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "pictures/fontgen/GlyphLikeness.h"
#include "pictures/raster/Font.h"

namespace {

using hosts::raster::Cp437Fonts;
using hosts::raster::Font;

bool Blank(unsigned code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

std::uint8_t Mirror(std::uint8_t b) {
  std::uint8_t m = 0;
  for (int i = 0; i < 8; ++i) m = static_cast<std::uint8_t>(m | ((b >> i) & 1) << (7 - i));
  return m;
}

class EachHeight : public testing::TestWithParam<unsigned> {
 protected:
  const Font& font() const { return Cp437Fonts().ForHeight(GetParam()); }
};

TEST_P(EachHeight, EveryCodeButTheBlanksHasDots) {
  EXPECT_EQ(font().height, GetParam());
  for (unsigned code = 0; code < 256; ++code) {
    const std::uint8_t* g = font().Glyph(static_cast<std::uint8_t>(code));
    int dots = 0;
    for (unsigned y = 0; y < Font::kMaxHeight; ++y) dots += __builtin_popcount(g[y]);
    if (Blank(code)) {
      EXPECT_EQ(dots, 0) << "code " << code;
    } else {
      EXPECT_GT(dots, 0) << "code " << code << " is empty";
    }
    for (unsigned y = font().height; y < Font::kMaxHeight; ++y) EXPECT_EQ(g[y], 0);
  }
}

TEST_P(EachHeight, PointersFromNearFormsFaceBothWays) {
  // ► and ◄ come from ▶ and ◀ in some files, which elsewhere name the arrows
  // → and ←: they must be mirror images, maybe a dot apart (8-dot fonts
  // keep their last column free).
  const std::uint8_t* right = font().Glyph(0x10);
  const std::uint8_t* left = font().Glyph(0x11);
  bool mirrored = false;
  for (const int shift : {0, 1}) {
    bool all = true;
    for (unsigned y = 0; y < font().height; ++y) all = all && ((Mirror(right[y]) << shift) & 0xFF) == left[y];
    mirrored = mirrored || all;
  }
  EXPECT_TRUE(mirrored);
  EXPECT_NE(std::vector<std::uint8_t>(right, right + font().height),
            std::vector<std::uint8_t>(font().Glyph(0x1A), font().Glyph(0x1A) + font().height));
}

TEST_P(EachHeight, BlocksFillTheirPartOfTheCell) {
  const unsigned h = font().height;
  for (unsigned y = 0; y < h; ++y) {
    EXPECT_EQ(font().Glyph(0xDB)[y], 0xFF);                     // █
    EXPECT_EQ(font().Glyph(0xDD)[y], 0xF0);                     // ▌
    EXPECT_EQ(font().Glyph(0xDE)[y], 0x0F);                     // ▐
    EXPECT_EQ(font().Glyph(0xDF)[y], y < h / 2 ? 0xFF : 0x00);  // ▀
  }
}

// What a box-drawing character is, told by its shape alone: up, right, down
// and left, each 0 (no arm), 1 (single line) or 2 (double line).
struct Arms {
  unsigned code;
  const char* ch;
  int up, right, down, left;
};
constexpr Arms kBoxCharacters[] = {
    {0xB3, "│", 1, 0, 1, 0}, {0xB4, "┤", 1, 0, 1, 1}, {0xB5, "╡", 1, 0, 1, 2}, {0xB6, "╢", 2, 0, 2, 1},
    {0xB7, "╖", 0, 0, 2, 1}, {0xB8, "╕", 0, 0, 1, 2}, {0xB9, "╣", 2, 0, 2, 2}, {0xBA, "║", 2, 0, 2, 0},
    {0xBB, "╗", 0, 0, 2, 2}, {0xBC, "╝", 2, 0, 0, 2}, {0xBD, "╜", 2, 0, 0, 1}, {0xBE, "╛", 1, 0, 0, 2},
    {0xBF, "┐", 0, 0, 1, 1}, {0xC0, "└", 1, 1, 0, 0}, {0xC1, "┴", 1, 1, 0, 1}, {0xC2, "┬", 0, 1, 1, 1},
    {0xC3, "├", 1, 1, 1, 0}, {0xC4, "─", 0, 1, 0, 1}, {0xC5, "┼", 1, 1, 1, 1}, {0xC6, "╞", 1, 2, 1, 0},
    {0xC7, "╟", 2, 1, 2, 0}, {0xC8, "╚", 2, 2, 0, 0}, {0xC9, "╔", 0, 2, 2, 0}, {0xCA, "╩", 2, 2, 0, 2},
    {0xCB, "╦", 0, 2, 2, 2}, {0xCC, "╠", 2, 2, 2, 0}, {0xCD, "═", 0, 2, 0, 2}, {0xCE, "╬", 2, 2, 2, 2},
    {0xCF, "╧", 1, 2, 0, 2}, {0xD0, "╨", 2, 1, 0, 1}, {0xD1, "╤", 0, 2, 1, 2}, {0xD2, "╥", 0, 1, 2, 1},
    {0xD3, "╙", 2, 1, 0, 0}, {0xD4, "╘", 1, 2, 0, 0}, {0xD5, "╒", 0, 2, 1, 0}, {0xD6, "╓", 0, 1, 2, 0},
    {0xD7, "╫", 2, 1, 2, 1}, {0xD8, "╪", 1, 2, 1, 2}, {0xD9, "┘", 1, 0, 0, 1}, {0xDA, "┌", 0, 1, 1, 0},
};

struct Span {
  int first, last;
  friend auto operator<=>(const Span&, const Span&) = default;
};

bool Dot(const std::uint8_t* g, int x, int y) { return (g[y] >> (7 - x)) & 1; }

// The runs of dots along the top or bottom line (a row) or the left or right
// column of a glyph.
std::vector<Span> EdgeRuns(const std::uint8_t* g, int height, bool row, int at) {
  std::vector<Span> runs;
  for (int i = 0; i < (row ? 8 : height); ++i) {
    if (!(row ? Dot(g, i, at) : Dot(g, at, i))) continue;
    if (!runs.empty() && runs.back().last == i - 1) {
      runs.back().last = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

// A single arm is one line of one or two dots through the middle; a double
// arm two such lines with a gap, one either side of the middle.
std::string ArmFault(const std::vector<Span>& runs, int kind, int size) {
  const int lo = size / 2 - 1, hi = size / 2;  // the middle dots
  const auto thin = [](const Span& s) { return s.last - s.first <= 1; };
  if (kind == 0) return runs.empty() ? "" : "dots where there is no arm";
  if (kind == 1) {
    if (runs.size() != 1 || !thin(runs[0]) || runs[0].first > hi || runs[0].last < lo)
      return "not one line through the middle";
    return "";
  }
  if (runs.size() != 2 || !thin(runs[0]) || !thin(runs[1]) || runs[1].first - runs[0].last < 2 || runs[0].first > hi ||
      runs[1].last < lo) {
    return "not two lines with a gap about the middle";
  }
  return "";
}

class BoxDrawing : public EachHeight {};

TEST_P(BoxDrawing, EveryArmMeetsTheEdgeAsItsKindOfLineAndTheArmsMeetAtTheCentre) {
  const int h = static_cast<int>(font().height);
  // Where each kind of line crosses each edge, the same in every glyph, so
  // frames of mixed characters join.
  std::map<std::pair<int, int>, std::set<std::vector<Span>>> crossings;  // (vertical?, kind) -> runs
  for (const Arms& box : kBoxCharacters) {
    const std::uint8_t* g = font().Glyph(static_cast<std::uint8_t>(box.code));
    const std::string name = std::string(box.ch) + " at " + std::to_string(h) + " lines: ";
    const struct {
      const char* edge;
      bool row;
      int at, kind, size;
    } edges[] = {{"up", true, 0, box.up, 8},
                 {"down", true, h - 1, box.down, 8},
                 {"left", false, 0, box.left, h},
                 {"right", false, 7, box.right, h}};
    for (const auto& e : edges) {
      const auto runs = EdgeRuns(g, h, e.row, e.at);
      const std::string fault = ArmFault(runs, e.kind, e.size);
      EXPECT_EQ(fault, "") << name << e.edge << " arm";
      if (e.kind) crossings[{e.row, e.kind}].insert(runs);
    }
    // Every piece of the drawing reaches into the middle of the cell: the
    // arms meet there, and nothing stands apart.
    std::vector<int> piece(static_cast<std::size_t>(8 * h), -1);
    int pieces = 0;
    for (int start = 0; start < 8 * h; ++start) {
      if (!Dot(g, start % 8, start / 8) || piece[static_cast<std::size_t>(start)] >= 0) continue;
      bool central = false;
      std::vector<int> todo = {start};
      piece[static_cast<std::size_t>(start)] = pieces;
      while (!todo.empty()) {
        const int at = todo.back();
        todo.pop_back();
        const int x = at % 8, y = at / 8;
        central = central || (x >= 2 && x <= 5 && y >= h / 2 - 2 && y <= h / 2 + 1);
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || nx > 7 || ny < 0 || ny >= h || !Dot(g, nx, ny)) continue;
            if (piece[static_cast<std::size_t>(ny * 8 + nx)] < 0) {
              piece[static_cast<std::size_t>(ny * 8 + nx)] = pieces;
              todo.push_back(ny * 8 + nx);
            }
          }
        }
      }
      EXPECT_TRUE(central) << name << "a piece stays away from the middle";
      ++pieces;
    }
    // In 9-dot cells the adapter repeats the eighth dot only for C0h-DFh: a
    // right arm anywhere else would stop a dot short of the next cell.
    if (box.right) {
      EXPECT_TRUE(box.code >= 0xC0 && box.code <= 0xDF) << name;
    }
  }
  for (const auto& [kind, runs] : crossings) {
    EXPECT_EQ(runs.size(), 1u) << h << " lines: " << (kind.first ? "vertical" : "horizontal") << " kind " << kind.second
                               << " crosses the edge in " << runs.size() << " places";
  }
}

TEST_P(EachHeight, EveryCodeDrawsAPatternOfItsOwn) {
  std::map<std::vector<std::uint8_t>, unsigned> seen;
  for (unsigned code = 0; code < 256; ++code) {
    if (Blank(code)) continue;
    const std::uint8_t* g = font().Glyph(static_cast<std::uint8_t>(code));
    const auto [it, fresh] = seen.emplace(std::vector<std::uint8_t>(g, g + font().height), code);
    EXPECT_TRUE(fresh) << std::hex << code << "h is drawn as " << it->second << "h at " << std::dec << GetParam()
                       << " lines";
  }
}

// A stand-in that is no other code's glyph (the 14-line file's ⁿ is a ©) is
// told by how little it looks like the 16-line drawing of the code. Box
// characters are held to their exact shape above instead.
TEST_P(EachHeight, EveryGlyphLooksLikeItsSixteenLineGlyph) {
  if (GetParam() == 16) GTEST_SKIP() << "the 16-line font is the measure";
  const Font& tall = Cp437Fonts().f16;
  for (unsigned code = 1; code < 255; ++code) {
    if (code == 0x20 || (code >= 0xB3 && code <= 0xDA)) continue;
    const auto c = static_cast<std::uint8_t>(code);
    const double distance = fontgen::GlyphDistance({font().Glyph(c), font().height}, {tall.Glyph(c), 16});
    EXPECT_LE(distance, fontgen::kLikenessBound) << std::hex << code << "h at " << std::dec << GetParam() << " lines";
  }
}

INSTANTIATE_TEST_SUITE_P(Fonts, BoxDrawing, testing::Values(8u, 14u, 16u));

INSTANTIATE_TEST_SUITE_P(Fonts, EachHeight, testing::Values(8u, 14u, 16u));

TEST(FontBlob, OnlyTheRightSizeIsRead) {
  std::vector<std::uint8_t> blob(hosts::raster::kFontBlobSize, 0);
  blob[256 * 8 + 256 * 14 + 'A' * 16 + 3] = 0x42;
  const auto set = hosts::raster::FontSetFromBytes(blob);
  ASSERT_TRUE(set);
  EXPECT_EQ(set->f16.Glyph('A')[3], 0x42);
  blob.pop_back();
  EXPECT_FALSE(hosts::raster::FontSetFromBytes(blob));
}

}  // namespace
