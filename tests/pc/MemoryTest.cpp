// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "Bios.h"
#include "machine/HeadlessMachine.h"

using pc::AdapterKind;

namespace {

// What a byte written at a linear address reads back as, by the region it
// lands in: RAM and the adapter's window keep it, the video ROM keeps its own
// byte, empty space reads FFh.
enum class Keeps { Written, Before, High };

Keeps RegionOf(AdapterKind kind, std::uint32_t linear) {
  if (linear < 0xA0000) return Keeps::Written;
  const std::uint32_t window = kind == AdapterKind::MDA ? 0xB0000 : 0xB8000;
  if (linear >= window && linear < window + 0x8000) return Keeps::Written;
  const std::uint32_t rom = kind == AdapterKind::VGA ? 0x8000 : kind == AdapterKind::EGA ? 0x4000 : 0;
  if (linear >= 0xC0000 && linear < 0xC0000 + rom) return Keeps::Before;
  return Keeps::High;
}

TEST(Memory, EverySegmentAndOffsetIsSafeAndWraps) {
  for (auto kind : {AdapterKind::MDA, AdapterKind::CGA, AdapterKind::EGA, AdapterKind::VGA}) {
    SCOPED_TRACE(pc::Name(kind));
    hosts::HeadlessMachine m({.adapter = kind, .mode = static_cast<std::uint8_t>(kind == AdapterKind::MDA ? 7 : 3)});
    for (std::uint32_t seg : {0x0000u, 0x0040u, 0xA000u, 0xB000u, 0xB800u, 0xC000u, 0xF000u, 0xFFFFu}) {
      for (std::uint32_t ofs = 0; ofs <= 0xFFFF; ofs += 0x3FF) {
        const auto s = static_cast<std::uint16_t>(seg), o = static_cast<std::uint16_t>(ofs);
        const std::uint32_t linear = (seg * 16 + ofs) & 0xFFFFF;  // A20 off: wraps at 1 MB
        // The same byte by another segment:offset (paragraph and remainder).
        const auto aliasSeg = static_cast<std::uint16_t>(linear >> 4),
                   aliasOfs = static_cast<std::uint16_t>(linear & 15);
        const std::uint8_t before = adapter::Mem(s, o);
        const auto written = static_cast<std::uint8_t>(before ^ 0x5A);
        adapter::SetMem(s, o, written);
        const std::uint8_t want = [&] {
          switch (RegionOf(kind, linear)) {
            case Keeps::Written: return written;
            case Keeps::Before: return before;
            case Keeps::High: break;
          }
          return std::uint8_t{0xFF};
        }();
        ASSERT_EQ(adapter::Mem(s, o), want) << std::hex << seg << ':' << ofs;
        ASSERT_EQ(adapter::Mem(aliasSeg, aliasOfs), want) << std::hex << seg << ':' << ofs;
      }
      // A word at offset FFFFh stays in the segment: its high byte is at offset 0.
      const auto s = static_cast<std::uint16_t>(seg);
      adapter::SetMemW(s, 0xFFFF, 0x1234);
      const std::uint16_t word = adapter::MemW(s, 0xFFFF);
      EXPECT_EQ(word & 0xFF, adapter::Mem(s, 0xFFFF));
      EXPECT_EQ(word >> 8, adapter::Mem(s, 0x0000));
    }
  }
}

TEST(Memory, WordAtLastOffsetTakesHighByteFromOffsetZero) {
  hosts::HeadlessMachine m;
  adapter::SetMemW(0x1000, 0xFFFF, 0xBEEF);
  EXPECT_EQ(adapter::Mem(0x1000, 0xFFFF), 0xEF);
  EXPECT_EQ(adapter::Mem(0x1000, 0x0000), 0xBE);
  EXPECT_EQ(adapter::MemW(0x1000, 0xFFFF), 0xBEEF);
}

TEST(Memory, AddressesWrapAtOneMegabyte) {
  hosts::HeadlessMachine m;
  adapter::SetMem(0xFFFF, 0x0010, 0x42);  // FFFF0 + 10 = 100000h -> 0
  EXPECT_EQ(adapter::Mem(0x0000, 0x0000), 0x42);
}

TEST(Memory, SegmentAndOffsetAliasTheSameByte) {
  hosts::HeadlessMachine m;
  adapter::SetMem(0xB800, 0x0010, 'X');
  EXPECT_EQ(adapter::Mem(0xB801, 0x0000), 'X');
}

struct WindowCase {
  AdapterKind kind;
  std::uint8_t mode;
  std::uint16_t seg;
  std::uint16_t mirrorEvery;  // 0: no mirror inside the 32 KB window
};

TEST(Memory, TextWindowDecodesAsTheAdapterDoes) {
  const WindowCase cases[] = {
      {AdapterKind::MDA, 7, 0xB000, 0x1000}, {AdapterKind::CGA, 3, 0xB800, 0x4000}, {AdapterKind::EGA, 3, 0xB800, 0},
      {AdapterKind::VGA, 3, 0xB800, 0},      {AdapterKind::VGA, 7, 0xB000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(pc::Name(c.kind)) + " mode " + std::to_string(c.mode));
    hosts::HeadlessMachine m({.adapter = c.kind, .mode = c.mode});
    adapter::SetMem(c.seg, 0x0002, 'Q');
    EXPECT_EQ(m.Char(1, 2), 'Q');
    if (c.mirrorEvery != 0) {
      EXPECT_EQ(adapter::Mem(c.seg, static_cast<std::uint16_t>(c.mirrorEvery + 2)), 'Q');
    } else {
      adapter::SetMem(c.seg, 0x7FFE, 'Z');  // the last cell of the 32 KB window is its own memory
      EXPECT_EQ(adapter::Mem(c.seg, 0x7FFE), 'Z');
      EXPECT_EQ(adapter::Mem(c.seg, 0x0002), 'Q');
    }
    // The other text window is not decoded.
    const std::uint16_t other = c.seg == 0xB800 ? 0xB000 : 0xB800;
    adapter::SetMem(other, 0x0000, 0x00);
    EXPECT_EQ(adapter::Mem(other, 0x0000), 0xFF);
  }
}

TEST(Memory, MemoryBehindTheVisiblePageIsAdapterMemory) {
  hosts::HeadlessMachine m;
  // Row 26 of a 25-row page: offset 4000 and on.
  adapter::SetMemW(0xB800, 4000, 0x1E41);
  EXPECT_EQ(adapter::MemW(0xB800, 4000), 0x1E41);
  EXPECT_EQ(m.Display().cells.size(), 25u * 80u);
}

TEST(Memory, VideoRomIgnoresWritesAndEmptySpaceReadsHigh) {
  hosts::HeadlessMachine vga;
  EXPECT_EQ(adapter::Mem(0xC000, 0), 0x55);
  EXPECT_EQ(adapter::Mem(0xC000, 1), 0xAA);
  EXPECT_EQ(adapter::Mem(0xC000, 2), 0x40);  // 32 KB in 512-byte units
  adapter::SetMem(0xC000, 0, 0x00);
  EXPECT_EQ(adapter::Mem(0xC000, 0), 0x55);
  // B800:FFFF lies in the ROM.
  adapter::SetMem(0xB800, 0x8000, 0x12);
  EXPECT_EQ(adapter::Mem(0xB800, 0x8000), 0x55);
  adapter::SetMem(0xD000, 0x0000, 0x12);
  EXPECT_EQ(adapter::Mem(0xD000, 0x0000), 0xFF);
}

TEST(Memory, OnlyVideoWritesChangeTheDisplayVersion) {
  hosts::HeadlessMachine m;
  const auto v0 = m.pc().Version();
  adapter::SetMem(0x1000, 0, 1);
  adapter::SetMem(0xC000, 0, 1);
  EXPECT_EQ(m.pc().Version(), v0);
  adapter::SetMem(0xB800, 0, 'A');
  EXPECT_GT(m.pc().Version(), v0);
}

}  // namespace

// Where a program wrote last, for a host that shows part of the screen: a
// string is one run (even written over what was there), a jump starts a new
// one, the run is cut to the page shown, a BIOS scroll's is the line it
// blanked, and a mode set forgets it.
TEST(Memory, LastWrittenIsTheRunOfCellsWrittenUpToTheLatestWrite) {
  hosts::HeadlessMachine m;
  using Run = std::optional<pc::CellRun>;
  EXPECT_EQ(m.pc().LastWritten(), Run{});
  for (std::uint16_t i = 0; i < 18; ++i)
    adapter::SetMemW(0xB800, static_cast<std::uint16_t>((24 * 80 + 30 + i) * 2), 0x0720);
  EXPECT_EQ(m.pc().LastWritten(), (Run{{24 * 80 + 30, 24 * 80 + 47}})) << "blanks over blanks still count";
  adapter::SetMem(0xB800, 5 * 2 + 1, 0x1E);  // an attribute byte alone
  EXPECT_EQ(m.pc().LastWritten(), (Run{{5, 5}}));
  adapter::SetMem(0xB800, 6 * 2, 'x');
  EXPECT_EQ(m.pc().LastWritten(), (Run{{5, 6}}));
  // Past the page shown (80x25 cells): off the page, or cut to it.
  adapter::SetMemW(0xB800, 2000 * 2, 0x0741);
  EXPECT_EQ(m.pc().LastWritten(), Run{});
  for (std::uint16_t c = 1990; c < 2010; ++c) adapter::SetMemW(0xB800, static_cast<std::uint16_t>(c * 2), 0x0741);
  EXPECT_EQ(m.pc().LastWritten(), (Run{{1990, 1999}}));
  for (std::uint16_t c = 1990; c > 1980; --c) adapter::SetMemW(0xB800, static_cast<std::uint16_t>(c * 2), 0x0741);
  EXPECT_EQ(m.pc().LastWritten(), (Run{{1981, 1981}})) << "written backwards: each cell a run";
  testing_bios::Call(0x10, 0x0601, 0x1E00, 0x0205, 0x0A20);  // scroll rows 2-10, columns 5-32 up by one
  EXPECT_EQ(m.pc().LastWritten(), (Run{{10 * 80 + 5, 10 * 80 + 32}}));
  testing_bios::Call(0x10, 0x0003);
  EXPECT_EQ(m.pc().LastWritten(), Run{});
}

// The run each bulk store leaves as written last: exactly its cells, from the
// first byte's cell to the last byte's, on both paths (one row in the window,
// and rows cut into pieces).
TEST(Memory, EachBulkStoreMarksExactlyTheCellsItStored) {
  using Rows = adapter::MemRows;
  using Run = std::optional<pc::CellRun>;
  const std::vector<std::uint8_t> text = {'h', 'e', 'l', 'l', 'o'};
  struct Case {
    const char* what;
    std::function<void(pc::PC&)> store;
    Run run;
    AdapterKind adapter = AdapterKind::VGA;
  };
  const std::vector<Case> cases = {
      {"a string",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 16 * 160 + 8, 80}, text, 0x1E);
       },
       Run{{1284, 1288}}},
      {"a string at an odd offset",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 16 * 160 + 9, 80}, text, 0x1E);
       },
       Run{{1284, 1289}}},
      {"a string of one cell",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 160, 80}, std::span(text).first(1), 7);
       },
       Run{{80, 80}}},
      {"a string cut by the row's width",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 160, 3}, text, 7);
       },
       Run{{80, 82}}},
      {"a string over two rows",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 156, 2, 3, 160}, text, 7);
       },
       Run{{238, 238}}},  // its last row holds "o" alone
      {"a string from another segment",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB000, 0x8000 + 320, 80}, text, 7);
       },
       Run{{160, 164}}},
      {"a string over the end of a CGA's memory, on at its start",
       [&](pc::PC& p) {
         p.WriteText(Rows{0xB800, 0x3FFE, 80}, text, 7);
       },
       Run{{0, 3}}, AdapterKind::CGA},
      {"a fill",
       [](pc::PC& p) {
         p.FillWords(Rows{0xB800, 2 * 160, 80, 2, 160}, 0x0720);
       },
       Run{{160, 319}}},
      {"attributes",
       [](pc::PC& p) {
         p.FillEveryOther(Rows{0xB800, 3 * 160 + 1, 4}, 0x4F);
       },
       Run{{240, 243}}},
      {"bytes",
       [](pc::PC& p) {
         p.WriteBytes(Rows{0xB800, 161, 4}, std::vector<std::uint8_t>{1, 2, 3, 4});
       },
       Run{{80, 82}}},
  };
  for (const Case& c : cases) {
    hosts::HeadlessMachine m({.adapter = c.adapter});
    c.store(m.pc());
    EXPECT_EQ(m.pc().LastWritten(), c.run) << c.what;
  }
}
