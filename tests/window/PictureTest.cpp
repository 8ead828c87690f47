// Where the picture goes in a window of any size, and what a new frame sends.
#include <gtest/gtest.h>

#include "hosts/window/Picture.h"

namespace {

using hosts::raster::Image;
using hosts::window::Fit;
using hosts::window::Placement;
using hosts::window::Rect;

TEST(WindowPicture, WholeScalesCentredInTheWindow) {
  EXPECT_EQ(Fit(720, 400, 720, 400), (Placement{1, 0, 0}));
  EXPECT_EQ(Fit(720, 400, 1440, 800), (Placement{2, 0, 0}));
  EXPECT_EQ(Fit(720, 400, 1600, 1000), (Placement{2, 80, 100}));  // letterboxed
  EXPECT_EQ(Fit(720, 400, 2200, 810), (Placement{2, 380, 5}));    // the height decides
  EXPECT_EQ(Fit(720, 400, 500, 300), (Placement{1, 0, 0}));       // too small: the top left shows
  EXPECT_EQ(Fit(0, 0, 500, 300), (Placement{1, 0, 0}));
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
