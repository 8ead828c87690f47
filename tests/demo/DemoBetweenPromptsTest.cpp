// SPDX-License-Identifier: MIT
// The demonstration between its key prompts, where the goldens do not look:
// the screen at every wait the pages ask for.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "DemoRun.h"

namespace vudemo_test {
namespace {

// The screen as it stood when the demo asked to wait.
struct Moment {
  std::size_t prompts;  // prompts passed before it
  std::uint32_t wait;   // microseconds asked for
  pc::Display display;
};

std::vector<Moment> Moments(const pc::MachineConfig& config) {
  hosts::HeadlessMachine m(config);
  m.host().CatchExit(true);
  for (const std::uint16_t key : Enters(kPrompts)) m.host().Key(key);
  std::vector<Moment> moments;
  std::size_t prompts = 0;
  m.host().OnKeyRead([&](std::size_t) { ++prompts; });
  m.host().OnWait([&](std::uint32_t us) { moments.push_back({prompts, us, m.Display()}); });
  vuscreen::VuInit();
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit&) {
  }
  return moments;
}

// The waits between prompt `after` and the next one.
std::vector<const Moment*> Between(const std::vector<Moment>& moments, std::size_t after) {
  std::vector<const Moment*> out;
  for (const Moment& m : moments) {
    if (m.prompts == after) out.push_back(&m);
  }
  return out;
}

class DemoBetweenPrompts : public ::testing::TestWithParam<pc::AdapterKind> {
 protected:
  pc::MachineConfig Config() const {
    return Machine(GetParam(), 25, GetParam() == pc::AdapterKind::MDA ? std::uint8_t{7} : std::uint8_t{3});
  }
};

// PageFour names the four cursor sizes one by one, each shown for a second
// just behind its name: an underline, the lower half, the whole cell, none.
TEST_P(DemoBetweenPrompts, EachCursorSizeStandsBehindItsName) {
  const auto moments = Moments(Config());
  const auto seconds = Between(moments, 10);
  ASSERT_EQ(seconds.size(), 5u);  // two seconds for the heading, then one per size
  const char* names[] = {"CursorUnderline", "CursorHalfBlock", "CursorBlock", "CursorOff"};
  for (int k = 0; k < 4; ++k) {
    const Moment& at = *seconds[static_cast<std::size_t>(k) + 1];
    SCOPED_TRACE(names[k]);
    EXPECT_EQ(at.wait, 1'000'000u);
    const int row = 18 + k;
    EXPECT_EQ(Text(at.display, row, 10, static_cast<int>(std::string(names[k]).size())), names[k]);
    const pc::CursorView& c = at.display.cursor;
    const int h = at.display.cellHeight;
    if (k == 3) {
      EXPECT_FALSE(c.visible);
      continue;
    }
    ASSERT_TRUE(c.visible);
    EXPECT_EQ(c.row + 1, row);
    EXPECT_EQ(c.col + 1, 10 + static_cast<int>(std::string(names[k]).size()));  // the cell after the name
    EXPECT_FALSE(c.split);
    EXPECT_GE(c.last, h - 2) << "every size reaches down to the bottom of the cell";
    const int lines = c.last - c.first + 1;
    switch (k) {
      case 0: EXPECT_LE(lines * 4, h) << "an underline: a line or two"; break;
      case 1:
        EXPECT_TRUE(c.first * 3 >= h && c.first * 3 <= 2 * h) << "the lower half, from line " << int{c.first};
        break;
      default: EXPECT_LE(c.first, 1) << "the whole cell"; break;
    }
  }
}

// PageFive's bar (6 x 31) recolours cells of the block of digits (rows
// 11-23, columns 10-69) and never goes past it.
TEST_P(DemoBetweenPrompts, TheBarStaysInsideTheBlockOfDigits) {
  const auto moments = Moments(Config());
  const auto waits = Between(moments, 12);
  ASSERT_EQ(waits.size(), 101u);  // a second, then the bar at 100 places
  const std::string digits = "012345678901234567890123456789012345678901234567890123456789";
  for (std::size_t i = 1; i < waits.size(); ++i) {
    const pc::Display& d = waits[i]->display;
    SCOPED_TRACE(testing::Message() << "bar " << i);
    int top = 99, bottom = 0, left = 99, right = 0, cells = 0;
    for (int r = 1; r <= d.rows; ++r) {
      for (int c = 1; c <= d.cols; ++c) {
        if (Attr(d, r, c) != 0x4E) continue;
        ++cells;
        top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, c), right = std::max(right, c);
      }
    }
    ASSERT_EQ(cells, 6 * 31);
    ASSERT_EQ(bottom - top + 1, 6);
    ASSERT_EQ(right - left + 1, 31);
    ASSERT_GE(top, 11);
    ASSERT_LE(bottom, 23);
    ASSERT_GE(left, 10);
    ASSERT_LE(right, 69);
    for (int r = 11; r <= 23; ++r) ASSERT_EQ(Text(d, r, 10, 60), digits) << "row " << r;
  }
}

// PageSeven's twenty exploding boxes each get their shadow: between a box's
// last step and the next box's first, cells keep their characters and darken
// (vuscreen::ShadowAttr), on two columns right of the box and the row below.
TEST_P(DemoBetweenPrompts, EveryExplodingBoxGetsItsShadow) {
  const auto moments = Moments(Config());
  const auto waits = Between(moments, 16);
  ASSERT_EQ(waits.size(), 2u + 20u * 5u);  // two seconds, then five steps a box
  const DemoRun run = RunDemo(Config(), Enters(kPrompts));
  ASSERT_GT(run.prompts.size(), 16u);
  for (int box = 0; box < 20; ++box) {
    SCOPED_TRACE(testing::Message() << "box " << box + 1);
    const pc::Display& last = waits[2 + static_cast<std::size_t>(box) * 5 + 4]->display;
    const pc::Display& next =
        box < 19 ? waits[2 + static_cast<std::size_t>(box + 1) * 5]->display : run.prompts[16].display;
    int top = 99, bottom = 0, left = 99, right = 0;
    std::vector<std::pair<int, int>> shaded;
    for (int r = 1; r <= last.rows; ++r) {
      for (int c = 1; c <= last.cols; ++c) {
        const auto was = Attr(last, r, c), now = Attr(next, r, c);
        if (Char(next, r, c) != Char(last, r, c) || now == was || now != vuscreen::ShadowAttr(was)) continue;
        shaded.emplace_back(r, c);
        top = std::min(top, r), bottom = std::max(bottom, r), left = std::min(left, c), right = std::max(right, c);
      }
    }
    ASSERT_FALSE(shaded.empty()) << "no shadow";
    if (box < 19) continue;  // the next box's first step may stand on it
    for (const auto& [r, c] : shaded) {
      EXPECT_TRUE(c >= right - 1 || r == bottom) << "a shaded cell (" << r << ", " << c << ") off the shadow";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Adapters, DemoBetweenPrompts,
                         ::testing::Values(pc::AdapterKind::VGA, pc::AdapterKind::EGA, pc::AdapterKind::MDA),
                         [](const auto& param) { return std::string(pc::Name(param.param)); });

// PageOne's thousand rectangles keep inside the frame (rows 2-24, columns
// 2-79) and to their characters and attributes, whatever the seed: the time
// of day at start-up.
TEST(DemoTitle, RectanglesStayInsideTheFrameForEverySeed) {
  for (std::uint8_t minute = 0; minute < 60; minute += 3) {
    for (std::uint8_t second = 0; second < 60; second += 12) {
      SCOPED_TRACE(testing::Message() << "started at 10:" << int{minute} << ":" << int{second});
      const DemoRun run = RunDemo(StartingAt({10, minute, second, 37}), {pc::keys::Enter, pc::keys::Esc});
      ASSERT_GE(run.prompts.size(), 2u);
      const pc::Display& title = run.prompts[0].display;
      const pc::Display& rectangles = run.prompts[1].display;
      for (int r = 1; r <= 25; ++r) {
        for (int c = 1; c <= 80; ++c) {
          const bool frame = r == 1 || r == 25 || c == 1 || c == 80;
          const bool redBox = r >= 8 && r <= 17 && c >= 19 && c <= 60;
          if (redBox) continue;
          const auto ch = Char(rectangles, r, c), attr = Attr(rectangles, r, c);
          const bool untouched = ch == Char(title, r, c) && attr == Attr(title, r, c);
          if (frame) {
            if (r == 25 && c >= 31 && c <= 48) continue;  // the prompt
            ASSERT_TRUE(untouched) << "cell (" << r << ", " << c << ") of the frame";
          } else {
            ASSERT_TRUE(untouched || (ch >= 30 && ch <= 79 && attr <= 126))
                << "cell (" << r << ", " << c << "): $" << Hex(ch) << " in $" << Hex(attr);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vudemo_test
