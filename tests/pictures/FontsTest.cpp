// The fonts the build made: every code of the code page drawn at every height.
#include <gtest/gtest.h>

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
