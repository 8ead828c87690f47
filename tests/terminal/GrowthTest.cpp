// SPDX-License-Identifier: MIT
// What the host asks of a terminal smaller than the screen: to grow, once for
// each larger size; the wheel once it had its time and did not; and the size
// to give back, unless the user resized the terminal themselves.
#include <gtest/gtest.h>

#include "hosts/terminal/Growth.h"

namespace {

using hosts::term::Growth;
using hosts::term::TerminalSize;

constexpr TerminalSize k80x25{25, 80}, k80x50{50, 80}, k80x24{24, 80};

TEST(Growth, AsksOnceForEachLargerSizeAndOffersTheWheelAtTheEndOfTheWait) {
  Growth g;
  EXPECT_EQ(g.Ask(k80x25, k80x25, 0), std::nullopt) << "it fits";
  EXPECT_FALSE(g.WheelNeeded(k80x25, k80x25, 10'000'000));
  EXPECT_EQ(g.Ask(k80x50, k80x24, 1'000), k80x50);
  EXPECT_EQ(g.original(), k80x24);
  EXPECT_EQ(g.Ask(k80x50, k80x24, 2'000), std::nullopt) << "asked already";
  EXPECT_EQ(g.Ask(k80x25, k80x24, 2'000), std::nullopt) << "not larger than asked";
  EXPECT_EQ(g.Deadline(k80x50, k80x24), 1'000 + Growth::kWaitUs);
  EXPECT_FALSE(g.WheelNeeded(k80x50, k80x24, Growth::kWaitUs + 999));
  EXPECT_TRUE(g.WheelNeeded(k80x50, k80x24, Growth::kWaitUs + 1'000));
  EXPECT_FALSE(g.WheelNeeded(k80x50, k80x50, Growth::kWaitUs + 1'000)) << "it grew";
  // Wider too: the larger of the two each way, the first size kept.
  EXPECT_EQ(g.Ask({50, 132}, {30, 100}, 3'000), (TerminalSize{50, 132}));
  EXPECT_EQ(g.original(), k80x24);
  EXPECT_EQ(g.Ask({0, 0}, k80x24, 4'000), std::nullopt) << "no text screen";
  // After a stop the terminal was given its size back: ask anew.
  g.Forget();
  EXPECT_EQ(g.Ask(k80x50, k80x24, 5'000), k80x50);
}

TEST(Growth, TheSizeGivenBackIsForgottenOnceTheUserResizes) {
  const struct {
    TerminalSize resized;
    bool givenBack;
  } cases[] = {
      {k80x50, true},     // as asked
      {{45, 80}, true},   // less than asked: the window manager's doing
      {k80x24, true},     // not grown at all
      {{60, 80}, false},  // more than asked: the user's
      {{20, 80}, false},  // smaller than it was
      {{50, 100}, false},
  };
  for (const auto& c : cases) {
    Growth g;
    ASSERT_TRUE(g.Ask(k80x50, k80x24, 0));
    g.Resized(c.resized);
    EXPECT_EQ(g.original().has_value(), c.givenBack) << c.resized.cols << "x" << c.resized.rows;
  }
}

}  // namespace
