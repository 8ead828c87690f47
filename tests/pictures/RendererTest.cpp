// SPDX-License-Identifier: MIT
// The renderer: the adapter's frame, dot for dot, from the display a PC
// reports.
#include <gtest/gtest.h>

#include "machine/HeadlessMachine.h"
#include "pictures/raster/Renderer.h"

namespace {

using hosts::raster::BlinkPhase;
using hosts::raster::Cp437Fonts;
using hosts::raster::Image;
using hosts::raster::kPalette;
using hosts::raster::RenderFrame;
using hosts::raster::Rgb;
using pc::AdapterKind;

pc::Display Screen(AdapterKind adapter, std::uint8_t mode = 3, std::uint8_t rows = 25) {
  hosts::HeadlessMachine m({.adapter = adapter, .mode = mode, .rows = rows});
  return m.Display();
}

struct SizeCase {
  AdapterKind adapter;
  std::uint8_t mode, rows;
  unsigned width, height;  // with the default options
};

TEST(Renderer, FrameSizeOfEachAdapterAndMode) {
  const SizeCase cases[] = {
      {AdapterKind::VGA, 3, 25, 720, 400}, {AdapterKind::VGA, 3, 50, 720, 400},    {AdapterKind::VGA, 3, 43, 720, 350},
      {AdapterKind::VGA, 7, 25, 720, 400}, {AdapterKind::VGA, 1, 25, 720, 400},    {AdapterKind::EGA, 3, 25, 640, 350},
      {AdapterKind::EGA, 3, 43, 640, 350}, {AdapterKind::EGA, 7, 25, 720, 350},    {AdapterKind::CGA, 3, 25, 640, 400},
      {AdapterKind::MDA, 7, 25, 720, 350}, {AdapterKind::VGA, 0x12, 25, 640, 400},
  };
  for (const SizeCase& c : cases) {
    const Image image = RenderFrame(Screen(c.adapter, c.mode, c.rows), Cp437Fonts());
    EXPECT_EQ(image.width, c.width) << pc::Name(c.adapter) << " mode " << int{c.mode} << " rows " << int{c.rows};
    EXPECT_EQ(image.height, c.height) << pc::Name(c.adapter) << " mode " << int{c.mode} << " rows " << int{c.rows};
    EXPECT_EQ(image.rgb.size(), std::size_t{c.width} * c.height * 3);
  }
}

// A display of blanks in attribute 07h with `cells` written from the top left.
pc::Display With(AdapterKind adapter, std::initializer_list<std::uint16_t> cells, std::uint8_t mode = 3) {
  pc::Display d = Screen(adapter, mode);
  std::size_t i = 0;
  for (const std::uint16_t cell : cells) d.cells[i++] = cell;
  return d;
}

// The dots of one line of cell (0, col), 9 or 8 across, as '#' for `lit`.
std::string Dots(const Image& image, unsigned col, unsigned line, unsigned across, Rgb lit) {
  std::string s;
  for (unsigned x = 0; x < across; ++x) s += image.At(col * across + x, line) == lit ? '#' : '.';
  return s;
}

TEST(Renderer, NinthColumnRepeatsOnlyLineCharacters) {
  const Rgb grey = kPalette[7];
  pc::Display d = Screen(AdapterKind::VGA);
  for (unsigned code = 0; code < 256; ++code) d.cells[code] = static_cast<std::uint16_t>(0x0700 | code);
  d.cursor.visible = false;
  const Image vga = RenderFrame(d, Cp437Fonts());
  const hosts::raster::Font& font = Cp437Fonts().f16;
  for (unsigned code = 0; code < 256; ++code) {
    const unsigned row = code / 80, col = code % 80;
    for (unsigned y = 0; y < 16; ++y) {
      const bool eighth = font.Glyph(static_cast<std::uint8_t>(code))[y] & 1;
      const bool ninth = vga.At(col * 9 + 8, row * 16 + y) == grey;
      ASSERT_EQ(ninth, eighth && code >= 0xC0 && code <= 0xDF) << "code " << code << " line " << y;
    }
  }
  const Image ega = RenderFrame(With(AdapterKind::EGA, {0x07C4, 0x07DB}), Cp437Fonts());
  EXPECT_EQ(Dots(ega, 1, 3, 8, grey), "########");
  EXPECT_EQ(ega.At(8, 3), grey);  // the next cell starts at dot 8
}

TEST(Renderer, BlinkingCellsShowTheirBackgroundInTheOffPhase) {
  pc::Display d = With(AdapterKind::VGA, {0x9EDB});  // blinking yellow on blue
  const Image on = RenderFrame(d, Cp437Fonts(), {}, {.charsOn = true});
  const Image off = RenderFrame(d, Cp437Fonts(), {}, {.charsOn = false});
  EXPECT_EQ(on.At(4, 5), kPalette[14]);
  EXPECT_EQ(off.At(4, 5), kPalette[1]);
  d.blink = false;  // bit 7 is now a bright background, steady
  const Image bright = RenderFrame(d, Cp437Fonts(), {}, {.charsOn = false});
  EXPECT_EQ(bright.At(4, 5), kPalette[14]);
  d.cells[0] = 0x9E20;
  EXPECT_EQ(RenderFrame(d, Cp437Fonts()).At(4, 5), kPalette[9]);
}

struct MonoCase {
  std::uint8_t attr;
  Rgb glyph, background;  // a dot of 'H' and a dot beside it
  bool underline;
};

TEST(Renderer, MonochromeAttributes) {
  using hosts::raster::kMdaBright;
  using hosts::raster::kMdaNormal;
  const Rgb black{};
  const MonoCase cases[] = {
      {0x07, kMdaNormal, black, false}, {0x0F, kMdaBright, black, false}, {0x01, kMdaNormal, black, true},
      {0x09, kMdaBright, black, true},  {0x00, black, black, false},      {0x08, black, black, false},
      {0x80, black, black, false},      {0x70, black, kMdaNormal, false}, {0x78, black, kMdaBright, false},
      {0x71, kMdaNormal, black, true},  {0x17, kMdaNormal, black, false},
  };
  for (const MonoCase& c : cases) {
    const Image image = RenderFrame(With(AdapterKind::MDA, {static_cast<std::uint16_t>(c.attr << 8 | 'H')}, 7),
                                    Cp437Fonts(), {}, {.cursorOn = false});
    SCOPED_TRACE(testing::Message() << "attribute " << std::hex << int{c.attr});
    EXPECT_EQ(image.At(0, 5), c.glyph);       // the left stem of H
    EXPECT_EQ(image.At(3, 5), c.background);  // between the stems
    EXPECT_EQ(image.At(3, 12) == c.glyph && c.glyph != c.background, c.underline);
    EXPECT_EQ(image.At(3, 11), c.background);  // the underline is one line
  }
  // Blinking: in the off phase the underline goes with the character.
  const auto blinking = With(AdapterKind::MDA, {0x8148}, 7);
  EXPECT_EQ(RenderFrame(blinking, Cp437Fonts(), {}, {.cursorOn = false, .charsOn = false}).At(3, 12), black);
  // A VGA in mode 7 shows the same attributes in grey, underlined on line 13.
  const Image vga = RenderFrame(With(AdapterKind::VGA, {0x0148}, 7), Cp437Fonts(), {}, {.cursorOn = false});
  EXPECT_EQ(vga.At(3, 13), hosts::raster::kVgaMonoNormal);
  EXPECT_EQ(vga.At(3, 12), black);
}

// The lines of cell (row, col) that are all lit, as a string of 0/1.
std::string LitLines(const Image& image, const pc::Display& d, unsigned across, Rgb colour) {
  std::string s;
  for (unsigned y = 0; y < d.cellHeight; ++y) {
    bool all = true;
    for (unsigned x = 0; x < across; ++x) {
      all = all && image.At(d.cursor.col * across + x, d.cursor.row * d.cellHeight + y) == colour;
    }
    s += all ? '1' : '0';
  }
  return s;
}

TEST(Renderer, CursorLightsItsLinesInTheCellsForeground) {
  pc::Display d = Screen(AdapterKind::VGA);
  d.cells[2 * 80 + 5] = 0x1E20;  // a blank: yellow on blue
  d.cursor = {.visible = true, .row = 2, .col = 5, .first = 14, .last = 15};
  EXPECT_EQ(LitLines(RenderFrame(d, Cp437Fonts()), d, 9, kPalette[14]), "0000000000000011");
  EXPECT_EQ(LitLines(RenderFrame(d, Cp437Fonts(), {}, {.cursorOn = false}), d, 9, kPalette[14]), "0000000000000000");
  // The cursor does not blink with the character: a blinking cell keeps it.
  d.cells[2 * 80 + 5] = 0x9E20;
  EXPECT_EQ(LitLines(RenderFrame(d, Cp437Fonts(), {}, {.charsOn = false}), d, 9, kPalette[14]), "0000000000000011");
  d.cursor.first = 12, d.cursor.last = 2, d.cursor.split = true;
  EXPECT_EQ(LitLines(RenderFrame(d, Cp437Fonts()), d, 9, kPalette[14]), "1110000000001111");
  d.cursor.visible = false;
  EXPECT_EQ(LitLines(RenderFrame(d, Cp437Fonts()), d, 9, kPalette[14]), "0000000000000000");
}

TEST(Renderer, ScalingAndAspect) {
  const pc::Display d = With(AdapterKind::VGA, {0x1F41, 0x2E42});
  const Image one = RenderFrame(d, Cp437Fonts());
  const Image three = RenderFrame(d, Cp437Fonts(), {.scale = 3});
  ASSERT_EQ(three.width, 2160u);
  ASSERT_EQ(three.height, 1200u);
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 18; ++x) ASSERT_EQ(three.At(x * 3 + 2, y * 3 + 1), one.At(x, y)) << x << "," << y;
  }
  const Image tall = RenderFrame(d, Cp437Fonts(), {.aspect43 = true});
  EXPECT_EQ(tall.width, 720u);
  EXPECT_EQ(tall.height, 540u);
  // Stretched by repeating lines: row y of 540 is line y * 400 / 540 of the frame.
  const auto row = [](const Image& image, unsigned r) {
    return std::vector<std::uint8_t>(image.rgb.begin() + std::ptrdiff_t{r} * image.width * 3,
                                     image.rgb.begin() + std::ptrdiff_t{r + 1} * image.width * 3);
  };
  for (unsigned y = 0; y < tall.height; ++y) ASSERT_EQ(row(tall, y), row(one, y * 400 / 540)) << "row " << y;
  EXPECT_EQ(RenderFrame(d, Cp437Fonts(), {.scale = 2, .aspect43 = true}).height, 1080u);
  const pc::Display cga = With(AdapterKind::CGA, {0x1F41});
  const Image doubled = RenderFrame(cga, Cp437Fonts());
  const Image single = RenderFrame(cga, Cp437Fonts(), {.cgaDoubleLines = false});
  ASSERT_EQ(single.height, 200u);
  for (unsigned y = 0; y < 8; ++y) {
    for (unsigned x = 0; x < 8; ++x) {
      EXPECT_EQ(doubled.At(x, 2 * y), single.At(x, y));
      EXPECT_EQ(doubled.At(x, 2 * y + 1), single.At(x, y));
    }
  }
  EXPECT_EQ(RenderFrame(d, Cp437Fonts(), {.scale = 0}), one);
}

TEST(Renderer, FortyColumnsDoubleEveryDot) {
  const pc::Display d40 = With(AdapterKind::VGA, {0x1F41}, 1);
  const pc::Display d80 = With(AdapterKind::VGA, {0x1F41}, 3);
  const Image wide = RenderFrame(d40, Cp437Fonts());
  const Image narrow = RenderFrame(d80, Cp437Fonts());
  for (unsigned y = 0; y < 16; ++y) {
    for (unsigned x = 0; x < 9; ++x) {
      EXPECT_EQ(wide.At(2 * x, y), narrow.At(x, y));
      EXPECT_EQ(wide.At(2 * x + 1, y), narrow.At(x, y));
    }
  }
}

TEST(Renderer, RowsBelowTheTextAndMissingCellsAreBlack) {
  const Image ega43 = RenderFrame(Screen(AdapterKind::VGA, 3, 43), Cp437Fonts());
  ASSERT_EQ(ega43.height, 350u);
  pc::Display d = With(AdapterKind::VGA, {0x7FDB});
  d.cursor = {.visible = true, .row = 24, .col = 79, .first = 0, .last = 40};  // lines past the cell: clipped
  d.cells.resize(3);  // fewer cells than rows x cols: the rest are blank
  const Image image = RenderFrame(d, Cp437Fonts());
  EXPECT_EQ(image.At(0, 0), kPalette[15]);
  EXPECT_EQ(image.At(719, 399), Rgb{});
  d.cellHeight = 0;
  EXPECT_EQ(RenderFrame(d, Cp437Fonts()).At(0, 0), Rgb{});
}

TEST(Blink, PhasesFollowTheFrameCount) {
  using hosts::raster::BlinkAt;
  using hosts::raster::NextBlinkChange;
  // VGA at 70.086 Hz: the cursor changes every 16 frames, characters every 32.
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 0), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 228'000), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 229'000), (BlinkPhase{false, true}));
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 457'000), (BlinkPhase{true, false}));
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 685'000), (BlinkPhase{false, false}));
  EXPECT_EQ(BlinkAt(AdapterKind::VGA, 914'000), (BlinkPhase{true, true}));
  // CGA at 59.92 Hz: the cursor and characters together, every 8 frames.
  EXPECT_EQ(BlinkAt(AdapterKind::CGA, 133'000), (BlinkPhase{true, true}));
  EXPECT_EQ(BlinkAt(AdapterKind::CGA, 134'000), (BlinkPhase{false, false}));
  EXPECT_EQ(BlinkAt(AdapterKind::CGA, 268'000), (BlinkPhase{true, true}));
  // MDA at 50.08 Hz: every 8 and 16 frames.
  EXPECT_EQ(BlinkAt(AdapterKind::MDA, 160'000), (BlinkPhase{false, true}));
  EXPECT_EQ(BlinkAt(AdapterKind::MDA, 320'000), (BlinkPhase{true, false}));
  for (const std::uint64_t t : {0ull, 5'000ull, 228'000ull, 1'000'000'000ull}) {
    const std::uint64_t wait = NextBlinkChange(AdapterKind::VGA, t);
    EXPECT_EQ(BlinkAt(AdapterKind::VGA, t + wait - 1), BlinkAt(AdapterKind::VGA, t)) << t;
    EXPECT_NE(BlinkAt(AdapterKind::VGA, t + wait), BlinkAt(AdapterKind::VGA, t)) << t;
  }
}

}  // namespace
