// SPDX-License-Identifier: MIT
// Start-up: what VuInit reads from the adapter, and the wrong-mode stop.
#include <gtest/gtest.h>

#include <string>

#include "LibraryTest.h"

using namespace vuscreen;
using pc::AdapterKind;

namespace {

static_assert(Yellow + BlueBG + Blink == 0x9E);
static_assert(Yellow + BlueBG == 0x1E);

struct StartCase {
  AdapterKind adapter;
  std::uint8_t mode;
  std::uint8_t rows;
  std::uint16_t cursor;  // CH:CL as last given to the BIOS
  BYTE wantRows;
  WORD wantInitial;
};

class StartUp : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartUp, ReadsTheAdapter) {
  const StartCase& c = GetParam();
  vutest::Machine m({.adapter = c.adapter, .mode = c.mode, .rows = c.rows, .cursor = c.cursor});
  const bool mono = c.mode == 7;
  EXPECT_EQ(VideoMode, c.mode);
  EXPECT_EQ(CRTCols, 80);
  EXPECT_EQ(CRTRows, c.wantRows);
  EXPECT_EQ(CursorInitial, c.wantInitial);
  EXPECT_EQ(CursorUnderline, mono ? 0xCB : 0x76);
  EXPECT_EQ(CursorHalfBlock, mono ? 0xC6 : 0x74);
  EXPECT_EQ(CursorBlock, mono ? 0xC1 : 0x71);
  EXPECT_EQ(CursorOff, 0x01);

  // The writers reach the buffer the mode shows.
  VuWrite(1, 1, 0x1F, "A");
  const std::uint16_t segment = mono ? adapter::kMonoTextSegment : adapter::kColorTextSegment;
  EXPECT_EQ(adapter::MemW(segment, 0), 0x1F41);
  EXPECT_EQ(m.Char(1, 1), 'A');
  EXPECT_EQ(m.Attr(1, 1), 0x1F);
}

INSTANTIATE_TEST_SUITE_P(Adapters, StartUp,
                         ::testing::Values(StartCase{AdapterKind::VGA, 3, 25, 0x0607, 25, 0x76},
                                           StartCase{AdapterKind::VGA, 2, 25, 0x0607, 25, 0x76},
                                           StartCase{AdapterKind::VGA, 3, 50, 0x0607, 50, 0x76},
                                           StartCase{AdapterKind::VGA, 3, 43, 0x0607, 43, 0x76},
                                           StartCase{AdapterKind::VGA, 7, 25, 0x0B0C, 25, 0xCB},
                                           StartCase{AdapterKind::EGA, 3, 43, 0x0607, 43, 0x76},
                                           StartCase{AdapterKind::EGA, 7, 25, 0x0B0C, 25, 0xCB},
                                           StartCase{AdapterKind::CGA, 3, 25, 0x0607, 25, 0x76},
                                           StartCase{AdapterKind::CGA, 2, 25, 0x0607, 25, 0x76},
                                           StartCase{AdapterKind::MDA, 7, 25, 0x0B0C, 25, 0xCB},
                                           // A start line of 16 or more is read unmasked: 7 * 16 + 38.
                                           StartCase{AdapterKind::VGA, 3, 25, 0x2607, 25, 0x96}));

TEST(StartUpAgain, ChangesNeitherScreenNorCursorNorMarker) {
  vutest::Machine m;
  VuWrite(3, 3, 0x4E, "abc");
  GoToRC(5, 6);
  Fk = true;
  const pc::Display before = m.Display();
  VuInit();
  EXPECT_EQ(m.Display(), before);
  EXPECT_EQ(EosRow(), 2);
  EXPECT_EQ(EosCol(), 5);
  EXPECT_TRUE(Fk);
}

// A mode set with bit 7 (keep the screen) leaves that bit in the mode the
// BIOS reports; the mode is still 2, 3 or 7 and a fresh start-up accepts it.
TEST(StartUpAgain, AcceptsATextModeSetWithoutClearing) {
  struct Case {
    AdapterKind adapter;
    std::uint8_t mode;
  };
  for (const Case c : {Case{AdapterKind::VGA, 0x83}, Case{AdapterKind::EGA, 0x82}, Case{AdapterKind::VGA, 0x87}}) {
    SCOPED_TRACE(testing::Message() << pc::Name(c.adapter) << " mode " << int{c.mode});
    vutest::Machine m({.adapter = c.adapter});
    m.host().CatchExit(true);
    SetVideoMode(c.mode);
    ASSERT_EQ(GetVideoMode(), c.mode);  // the BIOS reports the bit
    const auto mode = static_cast<BYTE>(c.mode & 0x7Fu);
    VuWrite(1, 1, 0x1F, "kept");
    const auto init = vutest::InitCatchingExit();
    EXPECT_EQ(init.status, -1);
    EXPECT_EQ(init.output, "");
    EXPECT_EQ(VideoMode, mode);
    EXPECT_EQ(CursorUnderline, mode == 7 ? 0xCB : 0x76);
    EXPECT_EQ(m.Text(1, 1, 4), "kept");
  }
}

TEST(GetFont, FillsOnlyTheVariableItIsGiven) {
  vutest::Machine m({.rows = 50});
  CRTRows = 7;
  BYTE rows = 0;
  GetFont(rows);
  EXPECT_EQ(rows, 50);
  EXPECT_EQ(CRTRows, 7);
}

TEST(WrongVideoMode, ReportsOnStandardOutputAndExitsWithStatus2) {
  struct Case {
    AdapterKind adapter;
    std::uint8_t mode;
  };
  for (const Case c : {Case{AdapterKind::VGA, 1}, Case{AdapterKind::VGA, 0x13}, Case{AdapterKind::EGA, 0x10},
                       Case{AdapterKind::CGA, 4}, Case{AdapterKind::CGA, 6}, Case{AdapterKind::VGA, 0}}) {
    SCOPED_TRACE(testing::Message() << pc::Name(c.adapter) << " mode " << int{c.mode});
    hosts::HeadlessMachine m({.adapter = c.adapter, .mode = c.mode});
    m.host().CatchExit(true);
    const pc::Display before = m.Display();
    const auto init = vutest::InitCatchingExit();
    EXPECT_EQ(init.output, "Wrong video mode\r\n");
    EXPECT_EQ(init.status, 2);
    EXPECT_EQ(m.Display(), before);
  }
}

}  // namespace
