// SPDX-License-Identifier: MIT
// The run orderer weighs orders by MoveCost, the drawing sends PlanMove: the
// two must agree on every move, whatever the terminal shows and wherever
// the cursor is.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "CursorMoves.h"
#include "PackedLook.h"

using namespace hosts::term;

namespace {

TEST(CursorMoves, CostIsTheSizeOfThePlannedMove) {
  std::mt19937 rng(5);
  const GlyphTable glyphs;
  for (const bool tabs : {true, false}) {
    for (const auto& [top, left, termCols] : {std::tuple{0, 0, 80}, std::tuple{3, 8, 97}}) {
      // Mostly one look, so rewriting cells with the pen is often possible.
      std::vector<std::uint32_t> sent(25 * 80);
      for (auto& v : sent) {
        const Look look{static_cast<std::uint8_t>(rng() % 4 == 0 ? 0xB3 : 'a' + rng() % 26),
                        static_cast<std::uint8_t>(rng() % 8 == 0 ? 3 : 7), 1, 0};
        v = rng() % 16 == 0 ? kUnknownLook : Pack(look);
      }
      const MoveContext m{sent.data(),        top,     left, 80, termCols, tabs, Pen{true, 7, 1, 0},
                          ColorDepth::Ansi16, &glyphs, false};
      for (int i = 0; i < 4000; ++i) {
        const int fromRow = rng() % 10 == 0 ? -1 : top + static_cast<int>(rng() % 25);
        const int fromCol = rng() % 10 == 0 ? -1 : left + static_cast<int>(rng() % 80);
        const int tr = top + static_cast<int>(rng() % 25), tc = left + static_cast<int>(rng() % 80);
        Seq planned;
        PlanMove(m, fromRow, fromCol, tr, tc, planned);
        ASSERT_EQ(MoveCost(m, fromRow, fromCol, tr, tc), planned.size)
            << "from " << fromRow << "," << fromCol << " to " << tr << "," << tc << " tabs " << tabs;
      }
    }
  }
}

}  // namespace
