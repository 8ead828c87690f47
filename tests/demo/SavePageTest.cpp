// SPDX-License-Identifier: MIT
// The moving window of the save page: it ends without a prompt, so it is
// looked at while it waits. Each window must stand inside its saved 6 x 30
// rectangle, and everything outside that rectangle must be the shaded page,
// which also shows that every earlier restore left no trace.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string_view>

#include "DemoRun.h"

namespace vudemo_test {
namespace {

// A headless host that shows the screen to a test at every wait.
class WatchingHost : public hosts::HeadlessHost {
 public:
  using hosts::HeadlessHost::HeadlessHost;
  std::function<void(std::uint32_t)> onWait;
  void Wait(std::uint32_t microseconds) override {
    if (onWait) onWait(microseconds);
    hosts::HeadlessHost::Wait(microseconds);
  }
};

struct Cell {
  std::uint8_t ch;
  std::uint8_t attr;
  bool operator==(const Cell&) const = default;
};

// The page the windows move over: the single-line frame filled with the
// medium shade, the two title lines and the heading, all but the heading in
// white on blue.
Cell ShadedPage(int row, int col) {
  auto text = [&](int r, int first, std::string_view s, std::uint8_t attr) -> std::optional<Cell> {
    if (row != r || col < first || col >= first + static_cast<int>(s.size())) return std::nullopt;
    return Cell{static_cast<std::uint8_t>(s[static_cast<std::size_t>(col - first)]), attr};
  };
  const bool top = row == 1, bottom = row == 25, left = col == 1, right = col == 80;
  if (top && left) return {0xDA, 0x1F};
  if (top && right) return {0xBF, 0x1F};
  if (bottom && left) return {0xC0, 0x1F};
  if (bottom && right) return {0xD9, 0x1F};
  if (top || bottom) return {0xC4, 0x1F};
  if (left || right) return {0xB3, 0x1F};
  for (const auto& t : {text(3, 32, "Cellvane Toolbox", 0x1F), text(4, 30, "for Turbo Pascal 5.5", 0x1F),
                        text(6, 29, "Screen save Procedures", 0x1B)}) {
    if (t) return *t;
  }
  return {0xB1, 0x1F};
}

// What the window saved at (R, C) puts on cell (row, col) of its rectangle.
Cell Window(int R, int C, int row, int col) {
  constexpr std::string_view kText = "Here's another example !";
  const int r = row - R, c = col - C;  // 0..5, 0..29
  const Cell under = ShadedPage(row, col);
  if (r <= 4 && c <= 27) {  // the box and its frame
    const bool top = r == 0, bottom = r == 4, left = c == 0, right = c == 27;
    if (top && left) return {0xDA, 0x4F};
    if (top && right) return {0xBF, 0x4F};
    if (bottom && left) return {0xC0, 0x4F};
    if (bottom && right) return {0xD9, 0x4F};
    if (top || bottom) return {0xC4, 0x4F};
    if (left || right) return {0xB3, 0x4F};
    if (r == 2 && c >= 2 && c < 2 + static_cast<int>(kText.size())) {
      return {static_cast<std::uint8_t>(kText[static_cast<std::size_t>(c - 2)]), 0x4F};
    }
    return {' ', 0x4F};
  }
  // The shadow: the frame moved one row down and two columns right.
  if (r >= 1 && c >= 2) return {under.ch, vuscreen::ShadowAttr(under.attr)};
  return under;
}

TEST(DemoSavePage, WindowsMoveOverTheShadedPageWithoutATrace) {
  const pc::MachineConfig config{};
  WatchingHost host(config.time);
  pc::PC pc(config, host);
  hosts::ScopedPC scope(pc);
  host.CatchExit(true);
  constexpr std::size_t kSavePrompt = 19;
  for (std::size_t i = 0; i < kSavePrompt + 1; ++i) host.Key(pc::keys::Enter);
  host.Key(pc::keys::Esc);  // at the font page, right after the windows

  bool onWindows = false;
  host.OnKeyRead([&](std::size_t index) { onWindows = index == kSavePrompt; });
  int windows = 0;
  host.onWait = [&](std::uint32_t) {
    if (!onWindows) return;
    const pc::Display d = pc.Snapshot();
    // Where the window's text stands tells where its rectangle was saved.
    int R = 0, C = 0;
    for (int row = 1; row <= 25 && R == 0; ++row) {
      for (int col = 1; col <= 57; ++col) {
        if (Text(d, row, col, 24) == "Here's another example !") {
          R = row - 2;
          C = col - 2;
          break;
        }
      }
    }
    SCOPED_TRACE(testing::Message() << "window " << windows + 1 << " at (" << R << ", " << C << ")");
    if (windows == 0) {
      EXPECT_EQ(R, 10);
      EXPECT_EQ(C, 20);
    } else {
      EXPECT_TRUE(R >= 6 && R <= 15 && C >= 10 && C <= 39);
    }
    ++windows;
    for (int row = 1; row <= 25; ++row) {
      for (int col = 1; col <= 80; ++col) {
        const bool inside = row >= R && row < R + 6 && col >= C && col < C + 30;
        const Cell want = inside ? Window(R, C, row, col) : ShadedPage(row, col);
        const Cell got{Char(d, row, col), Attr(d, row, col)};
        if (got != want) {
          ADD_FAILURE() << "cell (" << row << ", " << col << ") holds $" << Hex(got.ch) << "/$" << Hex(got.attr)
                        << ", not $" << Hex(want.ch) << "/$" << Hex(want.attr);
          return;
        }
      }
    }
  };

  vuscreen::VuInit();
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit& e) {
    EXPECT_EQ(e.status(), 1);
  }
  EXPECT_EQ(windows, 21);
}

}  // namespace
}  // namespace vudemo_test
