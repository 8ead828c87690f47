// SPDX-License-Identifier: MIT
// The hardware cursor and the end-of-string marker.
#include <gtest/gtest.h>

#include "LibraryTest.h"

using namespace vuscreen;
using vutest::CursorCol;
using vutest::CursorRow;
using vutest::ShapeEnd;
using vutest::ShapeStart;

namespace {

class Cursor : public ::testing::Test {
 protected:
  vutest::Machine m;
};

TEST_F(Cursor, GoToEosFollowsTheMarker) {
  struct Case {
    BYTE row, col;
    const char* text;
    BYTE eosRow, eosCol;
  };
  for (const Case c :
       {Case{1, 1, "", 0, 0}, Case{3, 10, "12345", 2, 14}, Case{1, 76, "ABCDE", 1, 0}, Case{25, 80, "", 24, 79}}) {
    SCOPED_TRACE(testing::Message() << int{c.row} << "," << int{c.col} << " '" << c.text << "'");
    VuWrite(c.row, c.col, 0x07, c.text);
    EXPECT_EQ(EosRow(), c.eosRow);
    EXPECT_EQ(EosCol(), c.eosCol);
    GoToEos();
    EXPECT_EQ(CursorRow(), c.eosRow);
    EXPECT_EQ(CursorCol(), c.eosCol);
  }
}

TEST_F(Cursor, EosToRCIsWhereTheNextWriteEosBegins) {
  EosToRC(10, 5);
  EXPECT_EQ(EosRow(), 9);
  EXPECT_EQ(EosCol(), 4);
  VuWriteEos(0x1F, "here");
  EXPECT_EQ(m.Text(10, 4, 6), " here ");
  EosToRC(1, 1);
  EXPECT_EQ(EosRow(), 0);
  EXPECT_EQ(EosCol(), 0);
  // Row 0 and column 0 mean -1 here as in the writers.
  for (const BYTE row : {BYTE{0}, BYTE{1}, BYTE{200}, BYTE{255}}) {
    for (const BYTE col : {BYTE{0}, BYTE{1}, BYTE{81}, BYTE{255}}) {
      EosToRC(row, col);
      const BYTE r = EosRow(), k = EosCol();
      VuWrite(row, col, 0x07, "");
      EXPECT_EQ(EosRow(), r) << int{row} << "," << int{col};
      EXPECT_EQ(EosCol(), k) << int{row} << "," << int{col};
    }
  }
}

TEST_F(Cursor, GoToRCPassesZeroBasedBytes) {
  GoToRC(12, 40);
  EXPECT_EQ(CursorRow(), 11);
  EXPECT_EQ(CursorCol(), 39);
  EXPECT_EQ(m.Display().cursor.row, 11);
  EXPECT_EQ(m.Display().cursor.col, 39);
  GoToRC(0, 0);
  EXPECT_EQ(CursorRow(), 255);
  EXPECT_EQ(CursorCol(), 255);
}

TEST_F(Cursor, GoToRCAlwaysPlacesPageZerosCursor) {
  // The scroll leaves BH = 3 in the register record; the next call starts afresh.
  VuScrollUp(1, 1, 5, 5, 0x03);
  GoToRC(9, 9);
  EXPECT_EQ(CursorRow(), 8);
  EXPECT_EQ(CursorCol(), 8);
  EXPECT_EQ(adapter::MemW(adapter::kBiosDataSegment, 0x50 + 2 * 3), 0);  // page 3's cursor
}

TEST_F(Cursor, SetCursorSplitsTheShapeWord) {
  struct Case {
    WORD shape;
    BYTE start, end;
  };
  for (const Case c : {Case{0x76, 6, 7}, Case{0xCB, 11, 12}, Case{0x01, 1, 0}, Case{0x96, 6, 9}, Case{0x1234, 4, 0x23},
                       Case{0xFFFF, 15, 0xFF}}) {
    SCOPED_TRACE(c.shape);
    SetCursor(c.shape);
    EXPECT_EQ(ShapeStart(), c.start);
    EXPECT_EQ(ShapeEnd(), c.end);
  }
}

TEST_F(Cursor, GetCursorGivesBackWhatSetCursorSet) {
  for (const WORD shape : {WORD{0x76}, WORD{0xCB}, WORD{0x01}, WORD{0x7F}}) {
    SetCursor(shape);
    WORD read = 0;
    GetCursor(read);
    EXPECT_EQ(read, shape);
  }
}

// What the monitor shows, on every adapter and cell height: CursorOff hides
// the cursor where it is, GetCursor reads CursorOff back, and another shape
// shows it again in the same cell.
TEST(CursorOff, HidesTheShownCursorOnEveryAdapter) {
  struct Case {
    const char* name;
    pc::MachineConfig config;
  };
  const Case cases[] = {
      {"VGA", {}},
      {"VGA 50 rows", {.rows = 50}},
      {"VGA mode 7", {.mode = 7}},
      {"EGA", {.adapter = pc::AdapterKind::EGA}},
      {"EGA 43 rows", {.adapter = pc::AdapterKind::EGA, .rows = 43}},
      {"CGA", {.adapter = pc::AdapterKind::CGA}},
      {"MDA", {.adapter = pc::AdapterKind::MDA, .mode = 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vutest::Machine m(c.config);
    GoToRC(7, 8);
    ASSERT_TRUE(m.Display().cursor.visible);
    SetCursor(CursorOff);
    EXPECT_FALSE(m.Display().cursor.visible);
    WORD read = 0;
    GetCursor(read);
    EXPECT_EQ(read, CursorOff);
    if (VideoMode != 7) {
      EXPECT_EQ(CursorRow(), 6);
      EXPECT_EQ(CursorCol(), 7);
    }
    GoToRC(22, 20);  // moved while hidden (the demo's prompts do): still hidden
    EXPECT_FALSE(m.Display().cursor.visible);
    GoToRC(7, 8);
    SetCursor(CursorUnderline);
    const pc::CursorView shown = m.Display().cursor;
    EXPECT_TRUE(shown.visible);
    EXPECT_EQ(shown.row, 6);
    EXPECT_EQ(shown.col, 7);
  }
}

}  // namespace

// In mode 7 CursorOff (the value $01 however it is written) also parks the
// cursor on row 1, column 81 (BIOS row 0, column 80), and it stays there
// through other shapes until the next GoToRC or GoToEos. Other modes keep it.
TEST(CursorOff, ParksTheCursorPastColumn80InMode7) {
  struct Case {
    const char* name;
    pc::MachineConfig config;
    bool parks;
  };
  const Case cases[] = {
      {"MDA", {.adapter = pc::AdapterKind::MDA, .mode = 7}, true},
      {"EGA mode 7", {.adapter = pc::AdapterKind::EGA, .mode = 7}, true},
      {"VGA mode 7", {.mode = 7}, true},
      {"VGA mode 3", {}, false},
      {"CGA mode 2", {.adapter = pc::AdapterKind::CGA, .mode = 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vutest::Machine m(c.config);
    for (const WORD off : {CursorOff, WORD{0x01}}) {
      GoToRC(7, 8);
      SetCursor(off);
      EXPECT_EQ(CursorRow(), c.parks ? 0 : 6);
      EXPECT_EQ(CursorCol(), c.parks ? 80 : 7);
      SetCursor(CursorBlock);  // another shape leaves it where it is
      EXPECT_EQ(CursorRow(), c.parks ? 0 : 6);
      EXPECT_EQ(CursorCol(), c.parks ? 80 : 7);
    }
    EosToRC(3, 4);
    SetCursor(CursorOff);
    GoToEos();
    EXPECT_EQ(CursorRow(), 2);
    EXPECT_EQ(CursorCol(), 3);
  }
}
