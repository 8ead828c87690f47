// SPDX-License-Identifier: MIT
// The adapters' looks as golden pictures: all 256 codes, the demo's border
// styles, the cursor shapes, a blinking screen in both phases.
#include <VUSCREEN>
#include <map>
#include <string>

#include "../demo/DemoRun.h"
#include "GoldenPicture.h"
#include "machine/HeadlessMachine.h"

namespace {

using hosts::raster::BlinkPhase;
using hosts::raster::Cp437Fonts;
using hosts::raster::Image;
using hosts::raster::RenderFrame;
using hosts::raster::Rgb;
using pc::AdapterKind;
using pictures_test::ExpectPicture;

struct CodesCase {
  const char* name;
  pc::MachineConfig config;
};

// Codes 00h-FFh in a 16 x 16 grid, a blank cell between neighbours, white on
// blue (bright on an MDA); a row of attributes 00h-FFh below on 'A'.
void WriteCodes(hosts::HeadlessMachine& m, bool mono) {
  const std::uint16_t segment = mono ? 0xB000 : 0xB800;
  const std::uint8_t attr = mono ? 0x0F : 0x1F;
  for (unsigned code = 0; code < 256; ++code) {
    const unsigned row = 1 + code / 16, col = 4 + 2 * (code % 16);
    m.pc().WriteWord(segment, static_cast<std::uint16_t>((row * 80 + col) * 2),
                     static_cast<std::uint16_t>(unsigned{attr} << 8 | code));
  }
  for (unsigned a = 0; a < 256; ++a) {
    const unsigned row = 18 + a / 64, col = 8 + a % 64;
    m.pc().WriteWord(segment, static_cast<std::uint16_t>((row * 80 + col) * 2),
                     static_cast<std::uint16_t>(a << 8 | 'A'));
  }
}

TEST(GoldenPictures, All256Codes) {
  const CodesCase cases[] = {
      {"codes-vga-25", {.adapter = AdapterKind::VGA}},
      {"codes-vga-50", {.adapter = AdapterKind::VGA, .rows = 50}},
      {"codes-ega-25", {.adapter = AdapterKind::EGA}},
      {"codes-ega-43", {.adapter = AdapterKind::EGA, .rows = 43}},
      {"codes-mda", {.adapter = AdapterKind::MDA, .mode = 7}},
      {"codes-cga", {.adapter = AdapterKind::CGA}},
  };
  for (const CodesCase& c : cases) {
    SCOPED_TRACE(c.name);
    hosts::HeadlessMachine m(c.config);
    const bool mono = c.config.adapter == AdapterKind::MDA;
    WriteCodes(m, mono);
    const pc::Display d = m.Display();
    const Image image = m.Pixels({}, {.cursorOn = false});
    ExpectPicture(image, c.name);

    // Every code but the blanks lights at least one dot of its cell, and no
    // two codes light the same dots.
    const Rgb fg = mono ? hosts::raster::kMdaBright : hosts::raster::kPalette[15];
    const unsigned across = image.width / d.cols, down = image.height / d.rows;
    std::map<std::string, unsigned> cells;
    for (unsigned code = 0; code < 256; ++code) {
      const unsigned row = 1 + code / 16, col = 4 + 2 * (code % 16);
      unsigned lit = 0;
      std::string dots;
      for (unsigned y = 0; y < down; ++y) {
        for (unsigned x = 0; x < across; ++x) {
          const bool on = image.At(col * across + x, row * down + y) == fg;
          lit += on ? 1u : 0u;
          dots += on ? '#' : '.';
        }
      }
      const bool blank = code == 0x00 || code == 0x20 || code == 0xFF;
      EXPECT_EQ(lit == 0, blank) << "code " << code << " lights " << lit << " dots";
      if (blank) continue;
      const auto [it, fresh] = cells.emplace(dots, code);
      EXPECT_TRUE(fresh) << "code " << code << " looks like code " << it->second;
    }
  }
}

TEST(GoldenPictures, TheFiveBorderStyles) {
  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts) << run.error;
  const pc::Display& borders = run.prompts[17].display;  // "There are 5 pre-defined border-styles"
  ASSERT_EQ(vudemo_test::Text(borders, 11, 8, 34), "There are 5 pre-defined border-sty");
  ExpectPicture(RenderFrame(borders, Cp437Fonts()), "border-styles-vga");
}

// The lines of cell (row, col) lit across the whole cell in `colour`.
std::string LitLines(const Image& image, const pc::Display& d, unsigned row, unsigned col, Rgb colour) {
  const unsigned across = image.width / d.cols;
  std::string s;
  for (unsigned y = 0; y < d.cellHeight; ++y) {
    bool all = true;
    for (unsigned x = 0; x < across; ++x) all = all && image.At(col * across + x, row * d.cellHeight + y) == colour;
    s += all ? '#' : '.';
  }
  return s;
}

TEST(GoldenPictures, CursorShapesOfTheCursorPage) {
  struct ShapeCase {
    const char* name;
    vuscreen::WORD* shape;
    // The lines the PC shows (pc/src/CursorShape.cpp): the BIOS scales the
    // 8-line shapes to the cell.
    const char* vgaLines;  // 9x16 cells
    const char* egaLines;  // 8x14 cells
  };
  const ShapeCase shapes[] = {
      {"underline", &vuscreen::CursorUnderline, ".............##.", "...........##."},
      {"half-block", &vuscreen::CursorHalfBlock, "........########", ".......#######"},
      {"block", &vuscreen::CursorBlock, ".###############", ".#############"},
      {"off", &vuscreen::CursorOff, "................", ".............."},
  };
  for (const AdapterKind adapter : {AdapterKind::VGA, AdapterKind::EGA}) {
    for (const ShapeCase& s : shapes) {
      const std::string name = std::string("cursor-") + pc::Name(adapter) + "-" + s.name;
      SCOPED_TRACE(name);
      hosts::HeadlessMachine m({.adapter = adapter});
      vuscreen::VuInit();
      vuscreen::VuWrite(5, 5, 0x1E, "Cursor shape:  ");  // the cursor's cell in yellow too
      vuscreen::GoToRC(5, 19);
      vuscreen::SetCursor(*s.shape);
      const pc::Display d = m.Display();
      const Image image = RenderFrame(d, Cp437Fonts(), {}, {.cursorOn = true});
      EXPECT_EQ(LitLines(image, d, 4, 18, hosts::raster::kPalette[14]),
                adapter == AdapterKind::VGA ? s.vgaLines : s.egaLines);
      ExpectPicture(image, name);
    }
  }
}

TEST(GoldenPictures, ABlinkingScreenInBothPhases) {
  hosts::HeadlessMachine m;
  vuscreen::VuInit();
  vuscreen::VuWrite(3, 5, 0x1F, "Steady white on blue,");
  vuscreen::VuWrite(4, 5, 0x9E, "blinking yellow on blue,");
  vuscreen::VuWrite(5, 5, 0xCF, "blinking white on red.");
  const pc::Display d = m.Display();
  const Image on = RenderFrame(d, Cp437Fonts(), {}, {.cursorOn = false, .charsOn = true});
  const Image off = RenderFrame(d, Cp437Fonts(), {}, {.cursorOn = false, .charsOn = false});
  ExpectPicture(on, "blink-vga-on");
  ExpectPicture(off, "blink-vga-off");
  // Only the blinking rows change, and in the off phase they are their
  // background alone.
  for (unsigned y = 0; y < on.height; ++y) {
    const unsigned row = y / 16;
    for (unsigned x = 0; x < on.width; ++x) {
      if (row != 3 && row != 4) {
        ASSERT_EQ(on.At(x, y), off.At(x, y));
      }
    }
  }
  for (unsigned x = 4 * 9; x < 28 * 9; ++x) {
    for (unsigned y = 3 * 16; y < 4 * 16; ++y) ASSERT_EQ(off.At(x, y), hosts::raster::kPalette[1]);
  }
  // The machine's own clock: half a second in, the characters are off and
  // the cursor is on.
  m.host().Advance(500'000);
  EXPECT_EQ(m.Pixels(), RenderFrame(d, Cp437Fonts(), {}, {.cursorOn = true, .charsOn = false}));
}

}  // namespace
