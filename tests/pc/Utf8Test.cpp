// SPDX-License-Identifier: MIT
// The one UTF-8 decoder the library's text and the terminal's keys share.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "adapter/Utf8.h"

namespace {

using adapter::DecodeUtf8;
using Kind = adapter::Utf8Step::Kind;

struct Case {
  const char* name;
  std::string bytes;
  Kind kind;
  // Compared only when kind is Char; in the malformed rows the 0 just fills the place.
  char32_t cp;
  // How far a caller moves on before decoding again. E2 94 'A' takes 2, which leaves the 'A' to be
  // read as itself; E0 80 AF takes 1, as 80h cannot follow E0h.
  std::size_t taken;
};

TEST(Utf8, EachSequenceDecodesOrIsMalformedTakingOnlyWhatCouldHaveBeenValid) {
  const Case cases[] = {
      {"ASCII", "A", Kind::Char, U'A', 1},
      {"two bytes", "\xC3\xA9", Kind::Char, U'\u00E9', 2},
      {"three bytes", "\xE2\x94\x82", Kind::Char, U'\u2502', 3},
      {"four bytes", "\xF0\x9F\x98\x80", Kind::Char, U'\U0001F600', 4},
      {"largest", "\xF4\x8F\xBF\xBF", Kind::Char, U'\U0010FFFF', 4},
      {"overlong '/' (C0 AF)", "\xC0\xAF", Kind::Malformed, 0, 1},
      {"overlong C1", "\xC1\xBF", Kind::Malformed, 0, 1},
      {"overlong three bytes", "\xE0\x80\xAF", Kind::Malformed, 0, 1},
      {"overlong four bytes", "\xF0\x80\x80\xAF", Kind::Malformed, 0, 1},
      {"surrogate", "\xED\xA0\x80", Kind::Malformed, 0, 1},
      {"past U+10FFFF", "\xF4\x90\x80\x80", Kind::Malformed, 0, 1},
      {"no lead F5", "\xF5\x80\x80\x80", Kind::Malformed, 0, 1},
      {"lone continuation", "\x80", Kind::Malformed, 0, 1},
      {"broken by ASCII",
       "\xE2\x94"
       "A",
       Kind::Malformed, 0, 2},
      {"broken by a lead", "\xE2\xC3\xA9", Kind::Malformed, 0, 1},
      {"cut short", "\xE2\x94", Kind::Malformed, 0, 2},
  };
  for (const Case& c : cases) {
    // Called without the second argument, the decoder treats the bytes as all there are: "cut
    // short" is malformed here.
    const auto step = DecodeUtf8(c.bytes);
    EXPECT_EQ(step.kind, c.kind) << c.name;
    EXPECT_EQ(step.bytes, c.taken) << c.name;
    if (c.kind == Kind::Char) {
      EXPECT_EQ(static_cast<std::uint32_t>(step.cp), static_cast<std::uint32_t>(c.cp)) << c.name;
    }
  }
}

// The second argument says whether the input ends here. F0 9F 98 lacks one byte of a valid
// sequence, so it waits on false and is malformed on true.
TEST(Utf8, ASequenceStillArrivingWaitsForItsBytes) {
  EXPECT_EQ(DecodeUtf8("", false).kind, Kind::NeedMore);
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98", false).kind, Kind::NeedMore);
  EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98", true).kind, Kind::Malformed);
  // Known bad before its end: no waiting.
  EXPECT_EQ(DecodeUtf8("\xED\xA0", false).kind, Kind::Malformed);
  // C0h can start no valid sequence, so this single byte is enough to decide.
  EXPECT_EQ(DecodeUtf8("\xC0", false).kind, Kind::Malformed);
}

TEST(Utf8, EveryCodePointRoundTrips) {
  // Every code point below 3000h, which covers the one- and two-byte forms and the start of the
  // three-byte ones, then samples. 61 shares no factor with 64, so the low six bits, held in the
  // last byte, keep changing.
  for (char32_t cp = 0; cp <= 0x10FFFF; cp += cp < 0x3000 ? 1 : 61) {
    // Surrogates have no valid UTF-8 form; the table above has ED A0 80 as malformed, so they
    // cannot round trip.
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string s;
    adapter::AppendUtf8(s, cp);
    const auto step = DecodeUtf8(s);
    ASSERT_EQ(step.kind, Kind::Char) << std::hex << static_cast<std::uint32_t>(cp);
    ASSERT_EQ(static_cast<std::uint32_t>(step.cp), static_cast<std::uint32_t>(cp));
    ASSERT_EQ(step.bytes, s.size());
  }
}

}  // namespace
