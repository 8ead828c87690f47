// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "hosts/console/ConsoleMouse.h"
#include "hosts/console/ConsoleView.h"

namespace {

using hosts::console::FollowCursor;
using hosts::console::View;

// Row and column count from 0, so 24, 79 is the last cell. The casts are needed because braces do
// not allow narrowing from int.
pc::Display Screen(bool cursorShown, int row = 0, int col = 0) {
  pc::Display d;
  d.cursor = {.visible = cursorShown, .row = static_cast<std::uint8_t>(row), .col = static_cast<std::uint8_t>(col)};
  return d;  // 80x25
}

TEST(ConsoleView, AWindowThatHoldsTheScreenShowsItAllAndASmallerOneTheTopLeft) {
  // A View is top, left, rows, columns. The window of 30 x 100 is larger than the screen, so the
  // size is cut to 25 x 80.
  EXPECT_EQ(FollowCursor(Screen(true, 24, 79), 30, 100, {}), (View{0, 0, 25, 80}));
  EXPECT_EQ(FollowCursor(Screen(false), 20, 60, {}), (View{0, 0, 20, 60}));
  pc::Display graphics = Screen(false);
  graphics.text = false;
  // A graphics screen and a window without any size both give the empty View.
  EXPECT_EQ(FollowCursor(graphics, 20, 60, {}), View{});
  EXPECT_EQ(FollowCursor(Screen(false), 0, 0, {}), View{});
}

TEST(ConsoleView, TheShownCursorPullsThePartOnlyAsFarAsItMust) {
  // The part moves just far enough to take the cursor in: top 22 - 20 + 1 = 3, left 70 - 60 + 1 =
  // 11.
  View v = FollowCursor(Screen(true, 22, 70), 20, 60, {});
  EXPECT_EQ(v, (View{3, 11, 20, 60}));  // the cursor on the bottom row and the right column
  v = FollowCursor(Screen(true, 10, 40), 20, 60, v);
  EXPECT_EQ(v, (View{3, 11, 20, 60}));  // inside: no move
  // The part covered rows 3-22 and columns 11-70, so a cursor above and to the left of it becomes
  // its new top left corner.
  v = FollowCursor(Screen(true, 1, 2), 20, 60, v);
  EXPECT_EQ(v, (View{1, 2, 20, 60}));
  v = FollowCursor(Screen(false, 24, 79), 20, 60, v);
  EXPECT_EQ(v, (View{1, 2, 20, 60}));  // a hidden cursor moves nothing
  // The old offset of 10, 30 must be dropped once the window holds the whole screen, even with the
  // cursor hidden.
  EXPECT_EQ(FollowCursor(Screen(false), 30, 100, {10, 30, 20, 60}), (View{0, 0, 25, 80}));  // grown: all of it
}

TEST(ConsoleMouse, RecordsGiveTheCellUnderThePointerAndTheButtonsThatChanged) {
  using hosts::console::MouseMapper;
  namespace buttons = hosts::console::buttons;
  using Kind = pc::InputEvent::Kind;
  // The mapper is kept for the whole test because it compares each record with the last position
  // and buttons it saw.
  MouseMapper mouse;
  std::vector<pc::InputEvent> out;
  // The part starts at row 5, column 20, so the window's cell 2, 3 is the screen's 5 + 2 = 7 and
  // 20 + 3 = 23.
  const View part{5, 20, 20, 60};
  mouse.Map({.row = 2, .col = 3, .buttons = buttons::kLeft}, part, out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, Kind::Pointer);
  EXPECT_TRUE(out[0].cells);
  EXPECT_EQ(out[0].y, 7);  // the window's cell taken back through the part shown
  EXPECT_EQ(out[0].x, 23);
  EXPECT_EQ(out[1].kind, Kind::Press);
  EXPECT_EQ(out[1].button, pc::MouseButton::Left);
  out.clear();
  mouse.Map({.row = 2, .col = 3, .buttons = buttons::kLeft | buttons::kRight}, part, out);  // no move
  // The left button is missing here, which gives its release; the wheel's bits above the buttons
  // must not give an event.
  mouse.Map({.row = 2, .col = 3, .buttons = buttons::kRight | 0x00780000}, part, out);      // a wheel's turn
  // Two buttons change in one record, and the release of the right one is expected before the
  // press of the middle one.
  mouse.Map({.row = 2, .col = 3, .buttons = buttons::kMiddle}, part, out);
  const std::vector<std::pair<Kind, pc::MouseButton>> expected = {{Kind::Press, pc::MouseButton::Right},
                                                                  {Kind::Release, pc::MouseButton::Left},
                                                                  {Kind::Release, pc::MouseButton::Right},
                                                                  {Kind::Press, pc::MouseButton::Middle}};
  // Must hold before the loop, which indexes expected by the size of out.
  ASSERT_EQ(out.size(), expected.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    EXPECT_EQ(out[i].kind, expected[i].first) << i;
    EXPECT_EQ(out[i].button, expected[i].second) << i;
  }
  out.clear();
  // Row 40 and column 100 are held to the last cell, 24 and 79. No buttons are given, so the
  // middle one still held is released after the move.
  mouse.Map({.row = 40, .col = 100}, {0, 0, 25, 80}, out);  // beyond the screen in a larger window
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].y, 24);
  EXPECT_EQ(out[0].x, 79);
  EXPECT_EQ(out[1].kind, Kind::Release);
}

}  // namespace
