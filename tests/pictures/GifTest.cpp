// SPDX-License-Identifier: MIT
// The animated GIF, read back with giflib's reader and played as a viewer
// plays it.
#include <gtest/gtest.h>

#include <numeric>
#include <stdexcept>

#include "GifFrames.h"
#include "pictures/gif/Gif.h"

namespace {

using hosts::raster::Image;
using hosts::raster::Rgb;

// The tests build small pictures with Filled and Put, hand them to a GifWriter with times in
// milliseconds, and decode the encoded bytes with PlayGif. They then compare canvases, delays in
// hundredths and stored rectangles with what went in. Order matters, as a frame is stored as its
// difference from the one before.
Image Filled(unsigned w, unsigned h, Rgb c) {
  Image image{w, h, {}};
  for (unsigned i = 0; i < w * h; ++i) image.rgb.insert(image.rgb.end(), {c.r, c.g, c.b});
  return image;
}

void Put(Image& image, unsigned x, unsigned y, Rgb c) {
  const std::size_t at = (std::size_t{y} * image.width + x) * 3;
  image.rgb[at] = c.r, image.rgb[at + 1] = c.g, image.rgb[at + 2] = c.b;
}

constexpr Rgb kBlue{0, 0, 0xAA}, kWhite{0xFF, 0xFF, 0xFF}, kYellow{0xFF, 0xFF, 0x55};

TEST(Gif, PlaysBackTheFramesTheirChangesAndTheirTimes) {
  Image a = Filled(90, 40, kBlue);
  Put(a, 3, 4, kWhite);
  Image b = a;
  Put(b, 50, 20, kYellow);
  Put(b, 52, 21, kWhite);
  Image c = b;
  Put(c, 3, 4, kBlue);  // back to the blue under it

  hosts::GifWriter gif;
  gif.Add(a, 100);
  gif.Add(a, 50);  // the same: the first frame lasts longer
  gif.Add(b, 20);
  gif.Add(c, 1000);
  EXPECT_EQ(gif.Frames(), 3u);
  const auto played = vu_test::PlayGif(gif.Encode());
  ASSERT_TRUE(played.ok);
  EXPECT_EQ(played.loops, 0);           // forever
  EXPECT_EQ(played.globalColours, 4u);  // three colours and the "unchanged" index
  ASSERT_EQ(played.frames.size(), 3u);
  EXPECT_EQ(played.frames[0], a);
  EXPECT_EQ(played.frames[1], b);
  EXPECT_EQ(played.frames[2], c);
  // 100 ms and 50 ms of the same picture join into 15 hundredths; 20 ms and 1000 ms give 2 and
  // 100.
  EXPECT_EQ(played.hundredths, (std::vector<unsigned>{15, 2, 100}));
  // Only what changed is stored.
  EXPECT_EQ(played.rects[0], (hosts::raster::Rect{0, 0, 90, 40}));
  // The changed dots (50,20) and (52,21) span columns 50-52 and rows 20-21, hence 3 x 2.
  EXPECT_EQ(played.rects[1], (hosts::raster::Rect{50, 20, 3, 2}));
  EXPECT_EQ(played.rects[2], (hosts::raster::Rect{3, 4, 1, 1}));
}

TEST(Gif, DelaysAddUpAndALongHoldGoesOn) {
  Image a = Filled(8, 8, kBlue), b = Filled(8, 8, kWhite);
  hosts::GifWriter gif;
  // The last of the 30 is `b` (i = 29), so the `a` added next starts a new frame at index 30.
  for (int i = 0; i < 30; ++i) gif.Add(i % 2 ? b : a, 33);  // 990 ms in frames of 3.3 hundredths
  gif.Add(a, 700'000);                                      // longer than a GIF frame's 655.35 s
  const auto played = vu_test::PlayGif(gif.Encode());
  ASSERT_TRUE(played.ok);
  const unsigned total = std::accumulate(played.hundredths.begin(), played.hundredths.end(), 0u);
  // Rounding each 33 ms to 3 would give 90, not 99, so the fractions must carry over.
  EXPECT_EQ(total, 99u + 70'000u);
  for (std::size_t i = 30; i < played.frames.size(); ++i) EXPECT_EQ(played.frames[i], a) << i;
  ASSERT_GT(played.frames.size(), 31u);
  // The total is 70,099, so 70,098 is the last moment with a frame.
  EXPECT_EQ(vu_test::GifFrameAt(played, 99 + 69'999), &played.frames.back());
}

TEST(Gif, ColoursBeyondTheTableTakeTheNearest) {
  Image many{300, 1, {}};
  for (unsigned x = 0; x < 300; ++x) many.rgb.insert(many.rgb.end(), {static_cast<std::uint8_t>(x % 256), 0, 0});
  // Reds 0-43 come again with green 1, so no colour repeats.
  for (unsigned x = 256; x < 300; ++x) many.rgb[3 * x + 1] = 1;  // 300 colours in all
  hosts::GifWriter gif;
  gif.Add(many, 10);
  EXPECT_EQ(gif.Colours(), hosts::GifWriter::kMostColours);
  const auto played = vu_test::PlayGif(gif.Encode());
  ASSERT_TRUE(played.ok);
  ASSERT_EQ(played.frames.size(), 1u);
  for (unsigned x = 0; x < 255; ++x) EXPECT_EQ(played.frames[0].At(x, 0), many.At(x, 0)) << x;
  // The colours left over lose their one step of green: x = 299 is (43,1,0) and shows as (43,0,0).
  for (unsigned x = 256; x < 300; ++x)
    EXPECT_EQ(played.frames[0].At(x, 0), (Rgb{static_cast<std::uint8_t>(x % 256), 0, 0}));
}

TEST(Gif, RefusesFramesItCannotHold) {
  hosts::GifWriter gif;
  EXPECT_TRUE(gif.Encode().empty());
  EXPECT_THROW(gif.Add(Image{}, 10), std::invalid_argument);
  EXPECT_THROW(gif.Add(Image{4, 4, std::vector<std::uint8_t>(5)}, 10), std::invalid_argument);
  // The buffer has the right size, 70,000 x 3, so only the width, over a GIF's 16-bit limit of
  // 65,535, can be refused.
  EXPECT_THROW(gif.Add(Image{70'000, 1, std::vector<std::uint8_t>(210'000)}, 10), std::invalid_argument);
  // The first frame accepted sets the size, so the 4 x 5 one after it must throw.
  gif.Add(Filled(4, 4, kBlue), 10);
  EXPECT_THROW(gif.Add(Filled(4, 5, kBlue), 10), std::invalid_argument);
  std::string error;
  EXPECT_FALSE(gif.Write("/nonexistent/dir/a.gif", error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
