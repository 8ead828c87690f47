// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "adapter/Cp437.h"

namespace {

TEST(Cp437, EveryCodeRoundTripsThroughUnicode) {
  for (unsigned code = 0; code < 256; ++code) {
    const auto back = adapter::UnicodeToCp437(adapter::kCp437ToUnicode[code]);
    ASSERT_TRUE(back) << code;
    // ASCII keeps its byte value, so U+0000..U+007F map to themselves.
    EXPECT_EQ(*back, code) << code;
  }
}

TEST(Cp437, GlyphsAndTheirUtf8) {
  EXPECT_EQ(adapter::Cp437ToUtf8("\x01\x1F\x7F"), "☺▼⌂");
  EXPECT_EQ(adapter::Cp437ToUtf8(std::string("\x00\xFF", 2)), "  ");
  EXPECT_EQ(adapter::Cp437ToUtf8("\xDA\xC4\xBF\xB3\xC0\xD9\xB1\x9E\x06"), "┌─┐│└┘▒₧♠");
  EXPECT_EQ(adapter::kCp437ToUnicode[0x06], U'\u2660');
}

TEST(Cp437, Utf8TextBecomesCodes) {
  EXPECT_EQ(adapter::Utf8ToCp437("│ é ╔═╗"), "\xB3 \x82 \xC9\xCD\xBB");
  EXPECT_EQ(adapter::Utf8ToCp437("β∈ß"), "\xE1\xEE\xE1");
  EXPECT_EQ(adapter::Utf8ToCp437("€"), "?");       // not in the code page
  EXPECT_EQ(adapter::Utf8ToCp437("a\xC3"), "a?");  // cut short
  // Each malformed piece is one replacement; what broke it decodes as itself.
  EXPECT_EQ(adapter::Utf8ToCp437("\xC0\xAF"
                                 "b"),
            "??b");                                             // overlong
  EXPECT_EQ(adapter::Utf8ToCp437("\xED\xA0\x80", '#'), "###");  // surrogate
  EXPECT_EQ(adapter::Utf8ToCp437("\xE2\x94"
                                 "A\xE2\x94\x82",
                                 '#'),
            "#A\xB3");
}

}  // namespace
