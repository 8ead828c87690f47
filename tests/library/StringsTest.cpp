// SPDX-License-Identifier: MIT
// The string writers, the cell readers and the end-of-string marker they leave.
#include <gtest/gtest.h>

#include <string>

#include "LibraryTest.h"

using namespace vuscreen;

namespace {

class Strings : public ::testing::Test {
 protected:
  vutest::Machine m;
};

TEST_F(Strings, WriteStoresCharactersAndAttributeAndLeavesTheMarkerBehind) {
  VuWrite(1, 1, 0x1F, "AB");
  EXPECT_EQ(m.Text(1, 1, 3), "AB ");
  EXPECT_EQ(m.Attrs(1, 1, 3), "1F1F07");
  EXPECT_EQ(EosRow(), 0);
  EXPECT_EQ(EosCol(), 2);
  EXPECT_EQ(VuReadChar(1, 2), 'B');
  EXPECT_EQ(VuReadAttr(1, 2), 0x1F);
}

TEST_F(Strings, TextRunsOnIntoTheNextRowAndWriteEosContinuesIt) {
  VuWrite(1, 80, 0x1F, "AB");
  EXPECT_EQ(m.Char(1, 80), 'A');
  EXPECT_EQ(m.Char(2, 1), 'B');
  EXPECT_EQ(EosRow(), 1);
  EXPECT_EQ(EosCol(), 1);
  VuWriteEos(0x2E, "CD");
  VuWriteEos(SameAttr, "E");
  EXPECT_EQ(m.Text(2, 1, 5), "BCDE ");
  EXPECT_EQ(m.Attrs(2, 1, 5), "1F2E2E0707");
}

TEST_F(Strings, SameAttrKeepsTheAttributesOnScreen) {
  VuFill(3, 1, 1, 80, 0x4E, '.');
  VuWrite(3, 5, SameAttr, "xyz");
  EXPECT_EQ(m.Text(3, 4, 5), ".xyz.");
  EXPECT_EQ(m.Attrs(3, 4, 5), "4E4E4E4E4E");
}

TEST_F(Strings, AttrIsTheLowByteOfAnyOtherValue) {
  struct Case {
    INTEGER attr;
    BYTE stored;
  };
  for (const Case c : {Case{31, 0x1F}, Case{255, 0xFF}, Case{256, 0x00}, Case{-2, 0xFE}, Case{-256, 0x00},
                       Case{32767, 0xFF}, Case{-32768, 0x00}}) {
    SCOPED_TRACE(c.attr);
    VuWrite(4, 1, c.attr, "q");
    EXPECT_EQ(VuReadAttr(4, 1), c.stored);
    EXPECT_EQ(VuReadChar(4, 1), 'q');
  }
}

TEST_F(Strings, EmptyStringsMoveOnlyTheMarker) {
  const pc::Display before = m.Display();
  VuWrite(5, 10, 0x1F, "");
  EXPECT_EQ(EosRow(), 4);
  EXPECT_EQ(EosCol(), 9);
  VuWriteEos(0x1F, "");
  EXPECT_EQ(EosRow(), 4);
  EXPECT_EQ(EosCol(), 9);
  EXPECT_EQ(m.Display(), before);
}

TEST_F(Strings, WriteCCentresAboutTheColumn) {
  struct Case {
    const char* text;
    unsigned first;
  };
  for (const Case c : {Case{"1", 40}, Case{"22", 39}, Case{"333", 39}, Case{"This is a test", 33}}) {
    SCOPED_TRACE(c.text);
    VuFill(12, 1, 1, 80, 0x07, '.');
    VuWriteC(12, 40, SameAttr, c.text);
    const std::string text = c.text;
    const auto n = static_cast<unsigned>(text.size());
    EXPECT_EQ(m.Text(12, c.first - 1, n + 2), "." + text + ".");
    EXPECT_EQ(EosCol(), c.first - 1 + n);
  }
}

TEST_F(Strings, WriteCWrapsTheStartColumnModulo256) {
  // Column 3 - 5 becomes 254, which is row + 3, column 14 in the row-major arithmetic.
  VuWriteC(2, 3, 0x1F, "0123456789");
  EXPECT_EQ(m.Text(5, 14, 10), "0123456789");
  EXPECT_EQ(m.Text(2), std::string(80, ' '));
}

TEST_F(Strings, RowAndColumnZeroCountAsMinusOne) {
  VuWrite(2, 0, 0x1F, "Z");  // column 0 is the last cell of the row above
  EXPECT_EQ(m.Char(1, 80), 'Z');
  // Row 1, column 0 is offset -2: the first character wraps to the segment's
  // last word, the second lands on (1, 1), and the marker follows the wrap.
  VuWrite(1, 0, 0x1F, "AB");
  EXPECT_EQ(m.Char(1, 1), 'B');
  EXPECT_EQ(EosRow(), 0);
  EXPECT_EQ(EosCol(), 1);
}

TEST_F(Strings, LongStringsAreCutTo255Characters) {
  VuWrite(1, 1, 0x1F, std::string(300, 'x'));
  EXPECT_EQ(m.Text(4, 1, 16), std::string(15, 'x') + " ");  // cell 256 is (4, 16)
  EXPECT_EQ(EosRow(), 3);
  EXPECT_EQ(EosCol(), 15);
  VuWriteC(10, 200, 0x1F, std::string(400, 'y'));  // centred as 255 characters: from column 73
  EXPECT_EQ(m.Text(10, 72, 3), " yy");
}

TEST_F(Strings, TextPastTheLastRowGoesBehindThePage) {
  VuWrite(25, 75, 0x1F, "0123456789");
  EXPECT_EQ(m.Text(25, 75), "012345");
  EXPECT_EQ(vutest::Bytes(adapter::kColorTextSegment, 4000, 8),
            (std::vector<std::uint8_t>{'6', 0x1F, '7', 0x1F, '8', 0x1F, '9', 0x1F}));
  EXPECT_EQ(EosRow(), 25);
  EXPECT_EQ(EosCol(), 4);
}

TEST(StringsMono, WriteGoesToTheMonochromeBuffer) {
  vutest::Machine m({.adapter = pc::AdapterKind::MDA, .mode = 7, .cursor = 0x0B0C});
  VuWrite(25, 79, 0x70, "ok");
  EXPECT_EQ(m.Text(25, 79), "ok");
  EXPECT_EQ(m.Attrs(25, 79), "7070");
}

TEST(FromUtf8, GivesCodePage437) {
  using namespace vuscreen::literals;
  EXPECT_EQ(FromUtf8("│ é"), "\xB3 \x82");
  EXPECT_EQ("╔═╗"_cp437, "\xC9\xCD\xBB");
  EXPECT_EQ(FromUtf8("€"), "?");
}

}  // namespace
