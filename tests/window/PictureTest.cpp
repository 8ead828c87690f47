// SPDX-License-Identifier: MIT
// Where the picture goes in a window of any size, and what a new frame sends.
#include <gtest/gtest.h>

#include "hosts/window/Picture.h"

namespace {

using hosts::raster::Image;
using hosts::window::Fit;
using hosts::window::Placement;
using hosts::window::Rect;

TEST(WindowPicture, WholeScalesCentredInTheWindowAndSmallerWindowsShowAllOfIt) {
  struct Case {
    unsigned ww, wh;
    Placement at;
  };
  for (const Case& c : {
           Case{720, 400, {1, 0, 0, 720, 400}},
           Case{1440, 800, {2, 0, 0, 1440, 800}},
           Case{1600, 1000, {2, 80, 100, 1440, 800}},  // letterboxed
           Case{2200, 810, {2, 380, 5, 1440, 800}},    // the height decides
           Case{600, 300, {0, 30, 0, 540, 300}},       // too small: scaled down, the height decides
           Case{360, 400, {0, 0, 100, 360, 200}},      // ... the width decides
           Case{1, 1, {0, 0, 0, 1, 1}},
       }) {
    EXPECT_EQ(Fit(720, 400, c.ww, c.wh), c.at) << c.ww << "x" << c.wh;
  }
  EXPECT_EQ(Fit(0, 0, 500, 300), (Placement{1, 0, 0, 0, 0}));
}

TEST(WindowPicture, ScaledDownEachDotIsTheNearestOfThePicture) {
  Image a;
  a.width = 4, a.height = 2;
  for (std::uint8_t i = 0; i < 8; ++i) a.rgb.insert(a.rgb.end(), {i, i, i});
  std::vector<std::uint8_t> out;
  hosts::window::ScaleTo(a, 2, 1, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 0, 0, 2, 2, 2}));
  hosts::window::ScaleTo(a, 8, 4, out);  // up: the same as whole scaling
  std::vector<std::uint8_t> whole;
  hosts::window::ScaleRect(a, {0, 0, 4, 2}, 2, whole);
  EXPECT_EQ(out, whole);
  Image cut = a;
  cut.rgb.resize(3);
  hosts::window::ScaleTo(cut, 2, 1, out);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(hosts::window::DotAt(-1, 540, 720), -1);
  EXPECT_EQ(hosts::window::DotAt(539, 540, 720), 718);
}

TEST(WindowPicture, OnlyTheChangedRectangleIsSent) {
  Image a;
  a.width = 30, a.height = 20;
  a.rgb.assign(30 * 20 * 3, 7);
  Image b = a;
  EXPECT_TRUE(hosts::raster::Changed(a, b).empty());
  b.rgb[(4 * 30 + 9) * 3] = 1;
  b.rgb[(11 * 30 + 2) * 3 + 2] = 1;
  EXPECT_EQ(hosts::raster::Changed(a, b), (Rect{2, 4, 8, 8}));
  Image c = b;
  c.height = 19;
  c.rgb.resize(30 * 19 * 3);
  EXPECT_EQ(hosts::raster::Changed(a, c), (Rect{0, 0, 30, 19}));
  Image cut = a;
  cut.rgb.resize(30 * 10 * 3);  // pixels short of the size: all of it, never a read past them
  EXPECT_EQ(hosts::raster::Changed(cut, a), (Rect{0, 0, 30, 20}));
  EXPECT_EQ(hosts::raster::Changed(a, cut), (Rect{0, 0, 30, 20}));

  std::vector<std::uint8_t> out;
  hosts::window::ScaleRect(b, {9, 4, 2, 1}, 3, out);
  ASSERT_EQ(out.size(), 6u * 3 * 3);
  for (unsigned y = 0; y < 3; ++y) {
    for (unsigned x = 0; x < 6; ++x) EXPECT_EQ(out[(y * 6 + x) * 3], x < 3 ? 1 : 7) << x << "," << y;
  }
  hosts::window::ScaleRect(b, {25, 15, 40, 40}, 1, out);  // clipped to the picture
  EXPECT_EQ(out.size(), 5u * 5 * 3);
  hosts::window::ScaleRect(cut, {0, 0, 30, 20}, 2, out);
  EXPECT_TRUE(out.empty());
}

}  // namespace
