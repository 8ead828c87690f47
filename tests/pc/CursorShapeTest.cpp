// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include "CursorShape.h"
#include "adapter/Services.h"
#include "machine/HeadlessMachine.h"

using pc::AdapterKind;

namespace {
// clang-format off

TEST(BiosCursorRegisters, VgaEmulationScalesToTheCellHeight) {
  struct Case {
    std::uint8_t ch, cl, height;
    std::uint8_t start, end;
  } cases[] = {
      {0x06, 0x07, 16, 0x0D, 0x0E},  // underline, one line up on tall cells
      {0x06, 0x07, 14, 0x0B, 0x0C},
      {0x06, 0x07, 8, 0x06, 0x07},
      {0x00, 0x07, 16, 0x00, 0x0F},  // full block
      {0x04, 0x07, 16, 0x08, 0x0F},  // lower half: from the middle line
      {0x01, 0x00, 16, 0x01, 0x00},  // end 0 below start: as given, no cursor
      {0x07, 0x06, 16, 0x06, 0x0F},  // end below start: from the end line down
      {0x00, 0x03, 16, 0x00, 0x03},  // small values are taken as lines of this cell
      {0x20, 0x00, 16, 0x1E, 0x00},  // CH bits 6-5 = 01: hidden
      {0x46, 0x07, 16, 0x46, 0x07},  // other control bits: as given
  };
  for (const auto& c : cases) {
    const auto regs = pc::BiosCursorRegisters(AdapterKind::VGA, c.ch, c.cl, c.height, true);
    EXPECT_EQ(regs, (pc::CrtcCursor{c.start, c.end}))
        << std::hex << "CX=" << int(c.ch) << ":" << int(c.cl) << " h=" << std::dec << int(c.height);
  }
  EXPECT_EQ(pc::BiosCursorRegisters(AdapterKind::VGA, 6, 7, 16, false), (pc::CrtcCursor{6, 7}));
}

// The EGA BIOS scales as the VGA's does but writes an exclusive end line: the
// underline of mode 3 goes out as 0Bh-0Dh and shows lines 11-12.
TEST(BiosCursorRegisters, EgaWritesTheLineAfterTheLast) {
  struct Case {
    std::uint8_t ch, cl, height;
    std::uint8_t start, end;
    std::uint8_t first, last;
  } cases[] = {
      {0x06, 0x07, 14, 0x0B, 0x0D, 11, 12},
      {0x06, 0x07, 8, 0x06, 0x08, 6, 7},    // 43 rows: down to the bottom line
      {0x00, 0x07, 14, 0x00, 0x0E, 0, 13},  // full block
      {0x04, 0x07, 14, 0x07, 0x0E, 7, 13},
      {0x07, 0x06, 14, 0x06, 0x0E, 6, 13},
      {0x00, 0x03, 14, 0x00, 0x03, 0, 2},   // as given, so the end line itself stays dark
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.ch) + ":" + std::to_string(c.cl) + " h=" + std::to_string(c.height));
    const auto regs = pc::BiosCursorRegisters(AdapterKind::EGA, c.ch, c.cl, c.height, true);
    EXPECT_EQ(regs, (pc::CrtcCursor{c.start, c.end}));
    const auto v = pc::ShownCursor(AdapterKind::EGA, regs, c.height);
    EXPECT_TRUE(v.visible);
    EXPECT_FALSE(v.split);
    EXPECT_EQ(v.first, c.first);
    EXPECT_EQ(v.last, c.last);
  }
  EXPECT_EQ(pc::BiosCursorRegisters(AdapterKind::MDA, 6, 7, 14, true), (pc::CrtcCursor{6, 7}));
}

TEST(ShownCursor, EachAdapterShowsItsRegistersItsOwnWay) {
  struct Case {
    AdapterKind kind;
    std::uint8_t start, end, height;
    bool visible, split;
    std::uint8_t first, last;
  } cases[] = {
      {AdapterKind::VGA, 0x0D, 0x0E, 16, true, false, 13, 14},
      {AdapterKind::VGA, 0x01, 0x00, 16, false, false, 0, 0},   // end below start: none
      {AdapterKind::VGA, 0x2D, 0x0E, 16, false, false, 0, 0},   // bit 5: off
      {AdapterKind::VGA, 0x1E, 0x00, 16, false, false, 0, 0},
      {AdapterKind::VGA, 0x00, 0x1F, 16, true, false, 0, 15},   // end clipped to the cell
      {AdapterKind::VGA, 0x07, 0x07, 16, true, false, 7, 7},    // equal: that one line
      {AdapterKind::EGA, 0x2B, 0x0D, 14, true, false, 11, 12},  // the EGA ignores bit 5; end exclusive
      {AdapterKind::EGA, 0x01, 0x00, 14, true, false, 1, 13},   // end 0: down to the bottom
      {AdapterKind::EGA, 0x0A, 0x03, 14, true, true, 10, 2},    // end above start: split
      {AdapterKind::EGA, 0x05, 0x05, 14, true, false, 5, 5},    // equal: the start line
      {AdapterKind::EGA, 0x02, 0x1F, 14, true, false, 2, 13},   // end past the cell
      {AdapterKind::EGA, 0x1E, 0x00, 14, false, false, 0, 0},   // start past the cell: hidden
      {AdapterKind::MDA, 0x0B, 0x0C, 14, true, false, 11, 12},
      {AdapterKind::MDA, 0x01, 0x00, 14, true, true, 1, 0},     // start below end: split
      {AdapterKind::MDA, 0x20, 0x00, 14, false, false, 0, 0},   // 01: hidden
      {AdapterKind::MDA, 0x40, 0x0C, 14, false, false, 0, 0},   // 10 also hides on an MDA
      {AdapterKind::CGA, 0x06, 0x1F, 8, true, false, 0, 7},     // end past the cell: full block
      {AdapterKind::CGA, 0x0A, 0x0C, 8, false, false, 0, 0},    // start past the cell: hidden
  };
  for (const auto& c : cases) {
    const auto v = pc::ShownCursor(c.kind, {c.start, c.end}, c.height);
    SCOPED_TRACE(std::string(pc::Name(c.kind)) + " " + std::to_string(c.start) + "/" + std::to_string(c.end));
    EXPECT_EQ(v.visible, c.visible);
    if (c.visible) {
      EXPECT_EQ(v.split, c.split);
      EXPECT_EQ(v.first, c.first);
      EXPECT_EQ(v.last, c.last);
    }
  }
}

TEST(ShownCursor, CursorOffShapeHidesOnVgaButNotOnMda) {
  hosts::HeadlessMachine vga;
  adapter::Registers r;
  r.AH() = 0x01;
  r.CX = 0x0100;
  adapter::Intr(0x10, r);
  EXPECT_FALSE(vga.Display().cursor.visible);
  {
    hosts::HeadlessMachine mda({.adapter = AdapterKind::MDA, .mode = 7});
    adapter::Registers s;
    s.AH() = 0x01;
    s.CX = 0x0100;
    adapter::Intr(0x10, s);
    EXPECT_TRUE(mda.Display().cursor.visible);
    EXPECT_TRUE(mda.Display().cursor.split);
  }
}

// clang-format on
}  // namespace
