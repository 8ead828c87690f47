// SPDX-License-Identifier: MIT
// The 8x8 font, the way back to 25 rows, and video mode changes.
#include <gtest/gtest.h>

#include "LibraryTest.h"

using namespace vuscreen;
using pc::AdapterKind;

namespace {

TEST(SetFont, EightByEightGivesTheAdaptersRows) {
  struct Case {
    AdapterKind adapter;
    std::uint8_t mode;
    BYTE rows;
  };
  for (const Case c : {Case{AdapterKind::VGA, 3, 50}, Case{AdapterKind::EGA, 3, 43}, Case{AdapterKind::VGA, 2, 50},
                       Case{AdapterKind::CGA, 3, 25}, Case{AdapterKind::MDA, 7, 25}}) {
    for (const BYTE font : {EGA43Font, BYTE{0}, BYTE{3}, BYTE{255}}) {
      SCOPED_TRACE(testing::Message() << pc::Name(c.adapter) << " mode " << int{c.mode} << " font " << int{font});
      vutest::Machine m({.adapter = c.adapter, .mode = c.mode});
      VuWrite(1, 1, 0x1F, "kept");
      SetFont(font);
      EXPECT_EQ(CRTRows, c.rows);
      EXPECT_EQ(m.Display().rows, c.rows);
      EXPECT_EQ(m.Text(1, 1, 4), "kept");  // the 8x8 font keeps the screen
      EXPECT_EQ(VideoMode, c.mode);
    }
  }
}

TEST(SetFont, NormalFontSetsTheStartModeAgain) {
  struct Case {
    AdapterKind adapter;
    std::uint8_t mode;
  };
  for (const Case c :
       {Case{AdapterKind::VGA, 3}, Case{AdapterKind::VGA, 7}, Case{AdapterKind::EGA, 2}, Case{AdapterKind::MDA, 7}}) {
    SCOPED_TRACE(testing::Message() << pc::Name(c.adapter) << " mode " << int{c.mode});
    vutest::Machine m({.adapter = c.adapter, .mode = c.mode});
    const WORD underline = CursorUnderline;
    SetFont(EGA43Font);
    VuWrite(2, 2, 0x1F, "gone");
    SetFont(NormalFont);
    EXPECT_EQ(CRTRows, 25);
    const pc::Display d = m.Display();
    EXPECT_EQ(d.rows, 25);
    EXPECT_EQ(d.mode, c.mode);
    for (const std::uint16_t cell : d.cells) ASSERT_EQ(cell, 0x0720);
    EXPECT_EQ(CursorUnderline, underline);
    EXPECT_EQ(VideoMode, c.mode);
  }
}

TEST(SetVideoMode, FollowsTheAdapterIntoTextModes) {
  vutest::Machine m({.rows = 50});
  SetVideoMode(7);
  EXPECT_EQ(m.Display().mode, 7);
  EXPECT_EQ(VideoMode, 7);
  EXPECT_EQ(CRTRows, 25);
  EXPECT_EQ(CursorUnderline, 0xCB);
  VuWrite(1, 1, 0x70, "mono");
  EXPECT_EQ(m.Text(1, 1, 4), "mono");
  EXPECT_EQ(adapter::Mem(adapter::kMonoTextSegment, 0), 'm');

  SetVideoMode(2);
  EXPECT_EQ(VideoMode, 2);
  EXPECT_EQ(CursorUnderline, 0x76);
  VuWrite(1, 1, 0x1F, "colour");
  EXPECT_EQ(m.Text(1, 1, 6), "colour");
  SetFont(NormalFont);  // the mode now in force
  EXPECT_EQ(m.Display().mode, 2);
}

TEST(SetVideoMode, OtherModesLeaveTheLibraryAlone) {
  vutest::Machine m;
  SetVideoMode(0x13);
  EXPECT_EQ(m.Display().mode, 0x13);
  EXPECT_FALSE(m.Display().text);
  EXPECT_EQ(VideoMode, 3);
  EXPECT_EQ(CRTRows, 25);
  VuWrite(1, 1, 0x1F, "nowhere to be seen");  // safe, whatever the mode
  SetVideoMode(3);
  EXPECT_EQ(VideoMode, 3);
  EXPECT_TRUE(m.Display().text);
}

TEST(SetVideoMode, ACgaHasNoMode7) {
  vutest::Machine m({.adapter = AdapterKind::CGA});
  SetVideoMode(7);
  EXPECT_EQ(m.Display().mode, 3);
  EXPECT_EQ(VideoMode, 3);
  VuWrite(1, 1, 0x1F, "still colour");
  EXPECT_EQ(m.Text(1, 1, 12), "still colour");
}

}  // namespace
