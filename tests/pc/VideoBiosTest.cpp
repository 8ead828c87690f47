// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "Bios.h"
#include "machine/HeadlessMachine.h"

using pc::AdapterKind;
using testing_bios::Bda;
using testing_bios::BdaW;
using testing_bios::Call;

namespace {

// Writes page 0 directly, one word a cell with the attribute in the high byte. Row 3, column 5 is
// offset (3 * 80 + 5) * 2 = 490 and holds 0444h, 'D' in attribute 4. With 25 rows the last letter
// is 'Y', so no cell is a space and a blank found later was made by the call under test.
void FillRowLetters(hosts::HeadlessMachine& m, unsigned rows) {
  // Row r (0-based) holds 'A' + r in attribute r + 1 in every column.
  for (unsigned r = 0; r < rows; ++r) {
    for (unsigned c = 0; c < 80; ++c) {
      adapter::SetMemW(0xB800, static_cast<std::uint16_t>((r * 80 + c) * 2),
                       static_cast<std::uint16_t>((r + 1) << 8 | ('A' + r)));
    }
  }
  (void)m;
}

TEST(SetMode, ClearsTheWholeWindowAndResetsTheDataArea) {
  hosts::HeadlessMachine m;
  // The last word of the 32 KB window, far behind the 4000 bytes shown, so clearing the visible
  // page alone would not pass.
  adapter::SetMemW(0xB800, 0x7FFE, 0x4141);
  Call(0x10, 0x0201, 0, 0, 0x0A05);  // cursor somewhere
  Call(0x10, 0x0003);
  EXPECT_EQ(adapter::MemW(0xB800, 0), 0x0720);
  EXPECT_EQ(adapter::MemW(0xB800, 0x7FFE), 0x0720);
  EXPECT_EQ(Bda(0x49), 3);
  EXPECT_EQ(BdaW(0x4A), 80);
  // A 25-row page takes 4000 bytes, but pages lie 4096 apart.
  EXPECT_EQ(BdaW(0x4C), 0x1000);
  EXPECT_EQ(BdaW(0x50), 0);
  // The shape word 0607h, low byte first: the end line at 60h, the start line at 61h. The data
  // area keeps it as given for an 8-line cell, while Display() answers in the lines of the real
  // cell.
  EXPECT_EQ(Bda(0x60), 0x07);
  EXPECT_EQ(Bda(0x61), 0x06);
  // The number of the last row, one less than the count.
  EXPECT_EQ(Bda(0x84), 24);
  EXPECT_EQ(BdaW(0x85), 16);
  EXPECT_EQ(BdaW(0x63), 0x3D4);
  const auto d = m.Display();
  EXPECT_EQ(d.rows, 25);
  EXPECT_EQ(d.cursor.row, 0);
  EXPECT_EQ(d.cursor.first, 13);  // 0607h scaled to a 16-line cell
  EXPECT_EQ(d.cursor.last, 14);
}

// Bit 7 of the mode number asks for no clearing. It stays in the mode that AH=0Fh reports until
// the next mode set: 83h, then 03h.
TEST(SetMode, NoClearBitKeepsMemoryAndReadsBackInAL) {
  hosts::HeadlessMachine m;
  adapter::SetMemW(0xB800, 0, 0x1E41);
  Call(0x10, 0x0083);
  EXPECT_EQ(adapter::MemW(0xB800, 0), 0x1E41);
  EXPECT_EQ(Call(0x10, 0x0F00).AL(), 0x83);
  Call(0x10, 0x0003);
  EXPECT_EQ(Call(0x10, 0x0F00).AL(), 0x03);
}

TEST(SetMode, AdaptersKeepToTheirOwnModes) {
  struct Case {
    AdapterKind kind;
    // A request the adapter does not have leaves the starting mode in place: 50h on the VGA still
    // reads back 3.
    std::uint8_t start, request, result;
  } cases[] = {
      {AdapterKind::MDA, 7, 3, 7},                                     // the MDA turns every request into mode 7
      {AdapterKind::CGA, 3, 7, 3},                                     // the CGA ignores mode 7
      {AdapterKind::CGA, 3, 0x13, 3}, {AdapterKind::EGA, 3, 0x13, 3},  // no 256-colour mode on the EGA
      {AdapterKind::EGA, 3, 7, 7},    {AdapterKind::VGA, 3, 0x13, 0x13}, {AdapterKind::VGA, 3, 0x50, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(pc::Name(c.kind)) + " request " + std::to_string(c.request));
    hosts::HeadlessMachine m({.adapter = c.kind, .mode = c.start});
    Call(0x10, c.request);
    const auto r = Call(0x10, 0x0F00);
    EXPECT_EQ(r.AL(), c.result);
    // Mode 13h has 40 text columns; the other results here, 3 and 7, have 80.
    EXPECT_EQ(r.AH(), c.result == 0x13 ? 40 : 80);
  }
}

TEST(SetMode, MdaStoresItsOwnCursorShape) {
  hosts::HeadlessMachine m({.adapter = AdapterKind::MDA, .mode = 7});
  EXPECT_EQ(Bda(0x61), 0x0B);
  EXPECT_EQ(Bda(0x60), 0x0C);
  const auto d = m.Display();
  EXPECT_TRUE(d.mono);
  EXPECT_EQ(d.cellHeight, 14);
  EXPECT_TRUE(d.cursor.visible);
  EXPECT_EQ(d.cursor.first, 11);
  EXPECT_EQ(d.cursor.last, 12);
}

TEST(SetMode, GraphicsModeShowsNoText) {
  hosts::HeadlessMachine m({.adapter = AdapterKind::CGA, .mode = 4});
  const auto d = m.Display();
  // A graphics mode has no cells at all, so a host has to look at text before it indexes them.
  EXPECT_FALSE(d.text);
  EXPECT_TRUE(d.cells.empty());
  EXPECT_FALSE(d.cursor.visible);
  EXPECT_EQ(adapter::MemW(0xB800, 0), 0x0000);  // graphics memory clears to zero
}

TEST(SetMode, GraphicsModesKeepTheCharacterHeightOfTheirFont) {
  struct Case {
    AdapterKind kind;
    std::uint8_t mode, height;
  } cases[] = {
      {AdapterKind::EGA, 0x04, 8},  {AdapterKind::EGA, 0x06, 8},  {AdapterKind::EGA, 0x0D, 8},
      {AdapterKind::EGA, 0x0E, 8},  {AdapterKind::EGA, 0x10, 14}, {AdapterKind::VGA, 0x04, 8},
      {AdapterKind::VGA, 0x05, 8},  {AdapterKind::VGA, 0x0D, 8},  {AdapterKind::VGA, 0x13, 8},
      {AdapterKind::VGA, 0x10, 14}, {AdapterKind::VGA, 0x12, 16},
  };
  for (const auto& c : cases) {
    hosts::HeadlessMachine m({.adapter = c.kind});
    Call(0x10, c.mode);
    EXPECT_EQ(BdaW(0x85), c.height) << pc::Name(c.kind) << " mode " << std::hex << int(c.mode);
    // BH=02h names the 8x14 font, yet CX answers with the height the mode uses: 16 in VGA mode
    // 12h, 8 in mode 13h.
    EXPECT_EQ(Call(0x10, 0x1130, 0x0200).CX, c.height);
    Call(0x10, 0x0003);  // and text again gives the text font back
    EXPECT_EQ(BdaW(0x85), c.kind == AdapterKind::VGA ? 16 : 14);
  }
}

TEST(DisplayCombination, IsTheAttachedMonitorWhateverTheMode) {
  hosts::HeadlessMachine vga;
  for (std::uint8_t mode : std::initializer_list<std::uint8_t>{0x03, 0x07, 0x04, 0x13, 0x02}) {
    Call(0x10, mode);
    // BX goes in as FFFFh, so an answer of 0008h must have been written by the call.
    const auto r = Call(0x10, 0x1A00, 0xFFFF);
    EXPECT_EQ(r.AL(), 0x1A) << "mode " << int(mode);
    EXPECT_EQ(r.BX, 0x0008) << "mode " << int(mode);  // VGA with a colour display, no second display
  }
  // The calls from here on reach this machine, though the VGA one is still in scope.
  hosts::HeadlessMachine ega({.adapter = AdapterKind::EGA});
  const auto r = Call(0x10, 0x1A00, 0xFFFF);
  // AL is still 00h and not 1Ah, which is how a program learns that the call is missing.
  EXPECT_EQ(r.AX, 0x1A00);  // the EGA BIOS has no such call
  EXPECT_EQ(r.BX, 0xFFFF);
}

TEST(CursorShape, StoredExactlyAsGivenOnEveryAdapter) {
  for (auto kind : {AdapterKind::MDA, AdapterKind::CGA, AdapterKind::EGA, AdapterKind::VGA}) {
    hosts::HeadlessMachine m({.adapter = kind, .mode = static_cast<std::uint8_t>(kind == AdapterKind::MDA ? 7 : 3)});
    // Some of these carry bits beyond any scan line, such as 2000h, which hides the cursor.
    // Storing must not mask or scale them, since AH=03h gives the same word back.
    for (std::uint16_t cx : std::initializer_list<std::uint16_t>{0x0607, 0x2000, 0x0100, 0x3F1F, 0xFFFF}) {
      Call(0x10, 0x0100, 0, cx);
      EXPECT_EQ(BdaW(0x60), cx) << pc::Name(kind);
      EXPECT_EQ(Call(0x10, 0x0300).CX, cx);
    }
  }
}

// The shown place comes from the cell number row * 80 + column. 0,80 is cell 80, the start of row
// 1; 25,0 is cell 2000, one past the last cell of the page, so nothing is shown.
TEST(CursorPosition, StoredWithoutClippingAndShownOnlyOnScreen) {
  hosts::HeadlessMachine m;
  struct Case {
    std::uint8_t row, col;
    bool visible;
    std::uint8_t shownRow, shownCol;
  } cases[] = {
      {0, 0, true, 0, 0},      {24, 79, true, 24, 79}, {0, 80, true, 1, 0},  // column 80 is column 0 of the next row
      {25, 0, false, 0, 0},                                                  // below the last row
      {255, 255, false, 0, 0},
  };
  for (const auto& c : cases) {
    Call(0x10, 0x0200, 0, 0, static_cast<std::uint16_t>(c.row << 8 | c.col));
    EXPECT_EQ(BdaW(0x50), c.row << 8 | c.col);
    const auto d = m.Display();
    EXPECT_EQ(d.cursor.visible, c.visible) << int(c.row) << "," << int(c.col);
    if (c.visible) {
      EXPECT_EQ(d.cursor.row, c.shownRow);
      EXPECT_EQ(d.cursor.col, c.shownCol);
    }
  }
}

// The data area has eight position words, at 50h + 2 * page. Page 8 would land on 60h, so the page
// has to be checked before the store.
TEST(CursorPosition, PageAboveSevenTouchesNothing) {
  hosts::HeadlessMachine m;
  const auto before = BdaW(0x60);
  Call(0x10, 0x0200, 0x0800, 0, 0x1234);  // page 8 would be the cursor shape bytes
  Call(0x10, 0x0200, 0xFF00, 0, 0x1234);
  EXPECT_EQ(BdaW(0x60), before);
  EXPECT_EQ(BdaW(0x50), 0);
}

TEST(CursorPosition, ReadingAPageAboveSevenGivesZeroAndTheShape) {
  hosts::HeadlessMachine m;
  Call(0x10, 0x0100, 0, 0x0D0E);
  // Page 0 gets a position other than zero, so the zeros below cannot be page 0's answer.
  Call(0x10, 0x0200, 0, 0, 0x0A05);
  for (std::uint16_t bx : std::initializer_list<std::uint16_t>{0x0800, 0xFF00}) {
    const auto r = Call(0x10, 0x0300, bx, 0x1234, 0xBEEF);
    EXPECT_EQ(r.DX, 0) << std::hex << bx;
    EXPECT_EQ(r.CX, 0x0D0E) << std::hex << bx;
  }
}

TEST(CursorPosition, OtherPageDoesNotMoveTheShownCursor) {
  hosts::HeadlessMachine m;
  // BH=1 stores into page 1's word at 52h while page 0 is on screen. The position shows up only
  // once AH=05h switches to that page.
  Call(0x10, 0x0200, 0x0100, 0, 0x0505);
  EXPECT_EQ(BdaW(0x52), 0x0505);
  EXPECT_EQ(m.Display().cursor.row, 0);
  Call(0x10, 0x0501);  // show page 1
  EXPECT_EQ(BdaW(0x4E), 0x1000);
  EXPECT_EQ(m.Display().cursor.row, 5);
}

struct ScrollCase {
  const char* name;
  // AL is the number of lines to scroll; the window's edges below count from 0 and are inclusive.
  std::uint8_t ah, al;
  std::uint8_t top, left, bottom, right;
  // Expected letter rows after the scroll for rows 0..4 of column 5, '.' = blank.
  const char* column5;
};

// "Up one" has rows 1 to 3 as its window: B, C, D become C, D, blank, with A and E outside it, so
// "ACD.E". A count of 0 or one larger than the window blanks it whole. A window with crossed
// edges, or one wholly off the screen, changes nothing.
TEST(Scroll, WindowsAsARealBiosHandlesThem) {
  const ScrollCase cases[] = {
      {"up one", 0x06, 1, 1, 2, 3, 8, "ACD.E"},
      {"down one", 0x07, 1, 1, 2, 3, 8, "A.BCE"},
      {"up two", 0x06, 2, 0, 0, 4, 79, "CDE.."},
      {"zero lines blanks", 0x06, 0, 1, 0, 3, 79, "A...E"},
      {"more lines than rows blanks", 0x07, 9, 1, 0, 3, 79, "A...E"},
      {"AL FFh blanks", 0x06, 0xFF, 1, 0, 3, 79, "A...E"},
      {"bottom above top", 0x06, 1, 3, 0, 2, 79, "ABCDE"},
      {"right left of left", 0x06, 1, 0, 9, 4, 8, "ABCDE"},
      {"wholly below the screen", 0x06, 1, 30, 0, 40, 79, "ABCDE"},
      {"left past the screen", 0x06, 1, 0, 90, 4, 95, "ABCDE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    hosts::HeadlessMachine m;
    FillRowLetters(m, 25);
    Call(0x10, 0x0200, 0, 0, 0x0102);
    const auto before = m.Display();
    Call(0x10, static_cast<std::uint16_t>(c.ah << 8 | c.al), 0x4F00, static_cast<std::uint16_t>(c.top << 8 | c.left),
         static_cast<std::uint16_t>(c.bottom << 8 | c.right));
    std::string col;
    for (unsigned r = 1; r <= 5; ++r) {
      // Char and Attr count from 1, so column 6 here is column 5 of the window's numbering.
      const auto ch = m.Char(r, 6);
      col += ch == ' ' ? '.' : static_cast<char>(ch);
      // The fill left no spaces, so a space is a line the scroll blanked and must have the
      // attribute passed in BH.
      if (ch == ' ') {
        EXPECT_EQ(m.Attr(r, 6), 0x4F);
      }
    }
    EXPECT_EQ(col, c.column5);
    EXPECT_EQ(m.Display().cursor, before.cursor);  // the cursor never moves
  }
}

TEST(Scroll, ToTheLastRowAndColumnOrClippedThere) {
  for (std::uint16_t bottomRight : std::initializer_list<std::uint16_t>{0x184F, 0xFFFF}) {
    SCOPED_TRACE(std::to_string(bottomRight));
    hosts::HeadlessMachine m;
    FillRowLetters(m, 25);
    // FFFFh must end up the same as 184Fh (row 24, column 79). Without the cut, the scroll would
    // pull in or blank memory past the page.
    Call(0x10, 0x0601, 0x1F00, 0x1700, bottomRight);  // rows 23.., columns 0..: 24, 79 at most
    // Row 22 counted from 0, just above the window, keeps its letter.
    EXPECT_EQ(m.Text(23, 1, 3), "WWW");
    EXPECT_EQ(m.Text(24, 1, 80), std::string(80, 'Y'));
    EXPECT_EQ(m.Text(25, 1, 80), std::string(80, ' '));
    EXPECT_EQ(m.Attr(25, 1), 0x1F);
    EXPECT_EQ(m.Attr(25, 80), 0x1F);
    EXPECT_EQ(adapter::MemW(0xB800, 4000), 0x0720);  // memory behind the page is left alone
  }
}

TEST(Scroll, LeavesCellsOutsideTheWindowAlone) {
  hosts::HeadlessMachine m;
  FillRowLetters(m, 25);
  const auto before = m.Display();
  Call(0x10, 0x0601, 0x2F00, 0x0B08, 0x1548);  // rows 11-21, columns 8-72
  const auto after = m.Display();
  for (unsigned r = 0; r < 25; ++r) {
    for (unsigned c = 0; c < 80; ++c) {
      const bool inside = r >= 11 && r <= 21 && c >= 8 && c <= 72;
      if (!inside) {
        // Compares whole cells, so a changed attribute fails as well as a changed letter.
        ASSERT_EQ(after.Cell(r, c), before.Cell(r, c)) << r << "," << c;
      }
    }
  }
  // Two opposite corners of the window: the top left takes the cell from the row below, the bottom
  // right is a space in attribute 2Fh.
  EXPECT_EQ(after.Cell(11, 8), before.Cell(12, 8));
  EXPECT_EQ(after.Cell(21, 72), 0x2F20);
}

// The scan lines stay and the cell shrinks to 8. A VGA's 25 rows of 16 are 400 lines, giving 50
// rows; an EGA's 25 of 14 are 350, giving 43 whole rows. The call does not clear or move the text.
TEST(Font, EightByEightGivesTheRowsOfTheScanLines) {
  struct Case {
    AdapterKind kind;
    std::uint8_t startRows, rows;
  } cases[] = {{AdapterKind::VGA, 25, 50}, {AdapterKind::EGA, 25, 43}, {AdapterKind::VGA, 43, 43}};
  for (const auto& c : cases) {
    hosts::HeadlessMachine m({.adapter = c.kind, .rows = c.startRows});
    adapter::SetMemW(0xB800, 0, 0x1E41);
    adapter::SetMemW(0xB800, 4000, 0x1E42);  // behind the 25-row page: shows as row 26
    Call(0x10, 0x0200, 0, 0, 0x0305);
    Call(0x10, 0x1112);
    const auto info = Call(0x10, 0x1130, 0x0200);
    EXPECT_EQ(info.DL(), c.rows - 1);
    EXPECT_EQ(info.CX, 8);
    // The font pointer's segment is that of the video ROM.
    EXPECT_EQ(info.ES, 0xC000);
    const auto d = m.Display();
    EXPECT_EQ(d.rows, c.rows);
    EXPECT_EQ(d.cellHeight, 8);
    EXPECT_EQ(m.Char(1, 1), 'A');
    EXPECT_EQ(m.Char(26, 1), 'B');
    EXPECT_EQ(d.cursor.row, 3);  // the cursor stays where it was
    EXPECT_EQ(BdaW(0x60), 0x0607);
    // The cell now has the 8 lines that 0607h is written for, so the shape shows unscaled, not as
    // the 13 to 14 of a 16-line cell.
    EXPECT_EQ(d.cursor.first, 6);
    EXPECT_EQ(d.cursor.last, 7);
    // The page size after a font load is not the mode set's 1000h: 50 rows give 8256 bytes, 43
    // give 7136. Page 1 starts that far on.
    EXPECT_EQ(BdaW(0x4C), c.rows * 160 + 256);
  }
}

TEST(Font, ModeSetBringsBackTwentyFiveRows) {
  hosts::HeadlessMachine m({.rows = 50});
  EXPECT_EQ(m.Display().rows, 50);
  Call(0x10, 0x0003);
  EXPECT_EQ(m.Display().rows, 25);
  EXPECT_EQ(Call(0x10, 0x1130, 0x0200).DL(), 24);
}

TEST(Font, CgaAndMdaLeaveEveryRegisterAsItWas) {
  for (auto kind : {AdapterKind::CGA, AdapterKind::MDA}) {
    hosts::HeadlessMachine m({.adapter = kind, .mode = static_cast<std::uint8_t>(kind == AdapterKind::MDA ? 7 : 3)});
    for (std::uint16_t ax : std::initializer_list<std::uint16_t>{0x1112, 0x1130, 0x1200}) {
      adapter::Registers r;
      r.AX = ax;
      // One record serves all three calls: BH=02h names a font for 1130h, and BL=10h makes 1200h
      // the EGA information call. A program finds out that there is no EGA BIOS by BL coming back
      // as 10h.
      r.BX = 0x0210;
      r.CX = 0x1234;
      r.DX = 0x5678;
      r.ES = 0x1111;
      r.BP = 0x2222;
      const auto before = r;
      adapter::Intr(0x10, r);
      EXPECT_EQ(r, before) << pc::Name(kind) << " AX=" << ax;
    }
    // The 8x8 font call among them changed nothing on screen either.
    EXPECT_EQ(m.Display().rows, 25);
  }
}

TEST(Blink, ToggleFollowsTheDataArea) {
  hosts::HeadlessMachine m;
  EXPECT_TRUE(m.Display().blink);
  // BL=0 turns blinking off, so attribute bit 7 means a bright background. Bit 5 of the byte at
  // 65h follows the setting, and a mode set turns blinking on again.
  Call(0x10, 0x1003, 0x0000);
  EXPECT_FALSE(m.Display().blink);
  EXPECT_EQ(Bda(0x65) & 0x20, 0);
  Call(0x10, 0x0003);
  EXPECT_TRUE(m.Display().blink);
}

}  // namespace
