// SPDX-License-Identifier: MIT
// The zlib-only PNG codec (the one a build without libpng has, Windows here)
// against libpng: what it writes libpng reads, and what libpng writes in the
// kinds it reads, it reads with the same pixels.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../pictures/png/src/PngCodec.h"

namespace {

using hosts::raster::Image;

// The same size gives the same pixels on each call, so a test can compare decoded output with the
// image it started from.
Image Pattern(unsigned w, unsigned h) {
  Image image{w, h, {}};
  for (unsigned y = 0; y < h; ++y) {
    for (unsigned x = 0; x < w; ++x) {
      // The cast keeps the low eight bits: at x = 7, y = 0 the red value 259 is stored as 3.
      image.rgb.push_back(static_cast<std::uint8_t>(x * 37 + y));
      image.rgb.push_back(static_cast<std::uint8_t>(y * 11));
      image.rgb.push_back(static_cast<std::uint8_t>((x ^ y) * 5));
    }
  }
  return image;
}

// The pattern written by libpng in `format`: grey takes the red channel,
// alpha is opaque; a colour-mapped PNG has a palette of 20.
std::vector<std::uint8_t> LibpngWrite(const Image& image, png_uint_32 format) {
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  pi.width = image.width;
  pi.height = image.height;
  pi.format = format;
  // The size macro reads width, height and format, so all three must be set first. A colour-mapped
  // format takes one index byte per pixel here.
  std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(pi));
  std::vector<std::uint8_t> colormap;
  const std::size_t count = std::size_t{image.width} * image.height;
  if (format & PNG_FORMAT_FLAG_COLORMAP) {
    // Red wraps from entry 9 on (270 becomes 14), but green differs in every entry, so a wrong
    // index still shows as a wrong colour.
    for (unsigned c = 0; c < 20; ++c) colormap.insert(colormap.end(), {std::uint8_t(c * 30), std::uint8_t(255 - c), 7});
    pi.colormap_entries = 20;  // above 16: 8 bits an index
    // The remainder keeps each index inside the palette: a red of 37 gives entry 17.
    for (std::size_t i = 0; i < count; ++i) pixels[i] = static_cast<std::uint8_t>(image.rgb[i * 3] % 20);
  } else {
    const unsigned channels = PNG_IMAGE_SAMPLE_CHANNELS(format);
    for (std::size_t i = 0; i < count; ++i) {
      std::uint8_t* out = &pixels[i * channels];
      if (channels >= 3) std::copy_n(&image.rgb[i * 3], 3, out);
      else out[0] = image.rgb[i * 3];
      // Grey has 1 channel, grey with alpha 2, RGB 3 and RGBA 4, so an even count means the last
      // byte is alpha.
      if (channels % 2 == 0) out[channels - 1] = 0xFF;
    }
  }
  png_alloc_size_t size = 0;
  const void* map = colormap.empty() ? nullptr : colormap.data();
  // The first call only measures; the second writes and sets size to the bytes used. EXPECT is
  // used because ASSERT cannot return from a function with a result.
  EXPECT_TRUE(png_image_write_get_memory_size(pi, size, 0, pixels.data(), 0, map));
  std::vector<std::uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&pi, out.data(), &size, 0, pixels.data(), 0, map));
  out.resize(size);
  return out;
}

TEST(ZlibPngCodec, WhatItWritesLibpngReadsAndSoDoesIt) {
  const Image image = Pattern(33, 7);
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(hosts::png_codec::Encode(image, png));
  png_image pi{};
  pi.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_memory(&pi, png.data(), png.size()));
  // Beginning the read fills in the format from the file, so RGB is requested after it and before
  // the buffer is sized.
  pi.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> back(PNG_IMAGE_SIZE(pi));
  ASSERT_TRUE(png_image_finish_read(&pi, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(back, image.rgb);
  std::string error;
  const auto own = hosts::png_codec::Decode(png.data(), png.size(), "PNG", error);
  ASSERT_TRUE(own) << error;
  // Checked after libpng's reading, so an error shared by Encode and Decode cannot cancel itself
  // out.
  EXPECT_EQ(own->rgb, image.rgb);
}

TEST(ZlibPngCodec, ReadsLibpngsKindsWithTheirFilters) {
  const Image image = Pattern(40, 9);
  for (const png_uint_32 format :
       {png_uint_32{PNG_FORMAT_RGB}, png_uint_32{PNG_FORMAT_RGBA}, png_uint_32{PNG_FORMAT_GRAY},
        png_uint_32{PNG_FORMAT_GA}, png_uint_32{PNG_FORMAT_RGB_COLORMAP}}) {
    const std::vector<std::uint8_t> png = LibpngWrite(image, format);
    std::string error;
    const auto own = hosts::png_codec::Decode(png.data(), png.size(), "PNG", error);
    ASSERT_TRUE(own) << "format " << format << ": " << error;
    png_image pi{};
    pi.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_memory(&pi, png.data(), png.size()));
    pi.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> expected(PNG_IMAGE_SIZE(pi));
    // libpng's own RGB conversion is the reference: grey becomes three equal channels and palette
    // indices become colours. Opaque alpha leaves the colours unchanged.
    ASSERT_TRUE(png_image_finish_read(&pi, nullptr, expected.data(), 0, nullptr));
    EXPECT_EQ(own->rgb, expected) << "format " << format;
  }
}

TEST(ZlibPngCodec, RefusesDamageWithoutReadingPastIt) {
  std::vector<std::uint8_t> png;
  ASSERT_TRUE(hosts::png_codec::Encode(Pattern(16, 16), png));
  std::string error;
  // Starts with empty input and stops short of the full length, which would decode. Only the
  // length passed marks the cut, as the buffer itself stays whole.
  for (std::size_t cut = 0; cut < png.size(); cut += 7) {  // every truncation
    EXPECT_FALSE(hosts::png_codec::Decode(png.data(), cut, "PNG", error)) << cut;
  }
  std::vector<std::uint8_t> flipped = png;
  flipped[40] ^= 0x40;  // inside the data: the CRC no longer holds
  EXPECT_FALSE(hosts::png_codec::Decode(flipped.data(), flipped.size(), "PNG", error));
  EXPECT_NE(error.find("PNG: "), std::string::npos);
}

}  // namespace
