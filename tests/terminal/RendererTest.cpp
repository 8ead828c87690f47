// SPDX-License-Identifier: MIT
// The renderer's bytes, fed to a real terminal emulator, must give back the
// adapter's screen glyph for glyph and colour for colour.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "AdapterView.h"
#include "VirtualTerminal.h"
#include "Workloads.h"
#include "adapter/Cp437.h"
#include "hosts/terminal/Renderer.h"

namespace {

using hosts::term::ColorDepth;
using hosts::term::Renderer;
using hosts::term::RenderOptions;
using hosts::term::TerminalFeatures;
using hosts::testing::BlankScreen;
using hosts::testing::ColourIs;
using hosts::testing::Differences;
using hosts::testing::TermCell;
using hosts::testing::VirtualTerminal;

class ColourRendering : public ::testing::TestWithParam<ColorDepth> {};

TEST_P(ColourRendering, AllCodesWithAllAttributesInBothBlinkModesAndPhases) {
  const ColorDepth depth = GetParam();
  Renderer renderer(RenderOptions{depth, {}});
  renderer.SetTerminalSize(25, 80);
  VirtualTerminal vt(25, 80);
  pc::Display d = BlankScreen();
  std::string out;
  // 33 frames of 2000 cells take every code with every attribute, each frame
  // drawn over the last.
  for (bool blink : {true, false}) {
    for (bool phase : {true, false}) {
      if (!blink && !phase) continue;
      d.blink = blink;
      for (int frame = 0; frame < 33; ++frame) {
        for (std::size_t i = 0; i < d.cells.size(); ++i) {
          const auto n = static_cast<std::uint32_t>((static_cast<std::size_t>(frame) * d.cells.size() + i * 7) % 65536);
          d.cells[i] = static_cast<std::uint16_t>(n);
        }
        out.clear();
        renderer.Render(d, phase, true, out);
        vt.Feed(out);
        ASSERT_EQ(Differences(vt, d, depth, phase, 0, 0), "")
            << "depth " << Name(depth) << " blink " << blink << " phase " << phase << " frame " << frame;
      }
    }
  }
}

// Random drawing of the kinds a program does (filled boxes, text, scrolled
// windows, single cells), checked after every frame in both blink phases, with every optional
// control sequence on and off and with the screen placed inside a larger terminal.
TEST_P(ColourRendering, RandomEditsStayExactFrameAfterFrame) {
  const ColorDepth depth = GetParam();
  for (const bool optional : {true, false}) {
    for (const auto& [termRows, termCols] : {std::pair{25, 80}, std::pair{31, 97}}) {
      Renderer renderer(RenderOptions{depth, TerminalFeatures{optional, optional, true, optional}});
      renderer.SetTerminalSize(termRows, termCols);
      VirtualTerminal vt(termRows, termCols);
      pc::Display d = BlankScreen();
      std::mt19937 rng(42);
      auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      std::string out;
      for (int frame = 0; frame < 250; ++frame) {
        const int op = pick(0, 3);
        const auto attr = static_cast<std::uint16_t>(pick(0, 255) << 8);
        if (op == 0) {  // filled rectangle
          const int top = pick(0, 20), left = pick(0, 70), h = pick(1, 8), w = pick(1, 30);
          const int ch = pick(0, 255);
          for (int r = top; r < std::min(25, top + h); ++r)
            for (int c = left; c < std::min(80, left + w); ++c)
              d.cells[static_cast<std::size_t>(r * 80 + c)] = static_cast<std::uint16_t>(attr | ch);
        } else if (op == 1) {  // a window scrolled up or down by 1-3 lines
          const int top = pick(0, 15), bottom = pick(top + 3, 24), left = pick(0, 40), right = pick(left, 79);
          const int k = pick(1, 3) * (pick(0, 1) ? 1 : -1);
          for (int i = 0; i <= bottom - top; ++i) {
            const int r = k > 0 ? top + i : bottom - i;
            const int from = r + k;
            for (int c = left; c <= right; ++c) {
              d.cells[static_cast<std::size_t>(r * 80 + c)] = from >= top && from <= bottom
                                                                  ? d.cells[static_cast<std::size_t>(from * 80 + c)]
                                                                  : static_cast<std::uint16_t>(attr | ' ');
            }
          }
        } else if (op == 2) {  // text
          const int r = pick(0, 24), c = pick(0, 70);
          for (int i = 0; i < 10; ++i)
            d.cells[static_cast<std::size_t>(r * 80 + c + i)] = static_cast<std::uint16_t>(attr | pick(32, 126));
        } else {  // scattered cells
          for (int i = 0; i < 20; ++i)
            d.cells[static_cast<std::size_t>(pick(0, 1999))] = static_cast<std::uint16_t>(pick(0, 65535));
        }
        // The blink phase turns now and then: blinking cells change with it.
        const bool blinkOn = frame / 7 % 2 == 0;
        out.clear();
        renderer.Render(d, blinkOn, true, out);
        vt.Feed(out);
        ASSERT_EQ(Differences(vt, d, depth, blinkOn, (termRows - 25) / 2, (termCols - 80) / 2), "")
            << "frame " << frame << " op " << op << " optional sequences " << optional << " terminal " << termCols
            << "x" << termRows;
      }
    }
  }
}

// A few cells a frame, as a dissolve or a clock does: the cursor then goes from
// cell to cell by every kind of move (LF, RI, BS, CR, HT, CUU/CUD/CUF/CUB,
// VPA, CHA, cells written again, the cells put in another order). Mostly one
// attribute, so cells already drawn with the pen are on the way; cells at the
// right edge leave the cursor waiting to wrap; the terminal's tab stops start
// out wrong; the shown cursor moves too.
TEST_P(ColourRendering, SparseEditsStayExactWithEveryKindOfMove) {
  const ColorDepth depth = GetParam();
  for (const bool tabs : {true, false}) {
    for (const auto& [termRows, termCols] : {std::pair{25, 80}, std::pair{31, 97}}) {
      Renderer renderer(RenderOptions{depth, TerminalFeatures{true, true, true, tabs}});
      renderer.SetTerminalSize(termRows, termCols);
      VirtualTerminal vt(termRows, termCols);
      vt.Feed("\x1b[3g\x1b[1;4H\x1bH\x1b[1;30H\x1bH");  // stops at 4 and 30 only
      pc::Display d = BlankScreen();
      std::mt19937 rng(7);
      auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
      std::string out;
      for (int frame = 0; frame < 400; ++frame) {
        const int count = pick(0, 12);
        for (int i = 0; i < count; ++i) {
          const int r = pick(0, 24), c = pick(0, 3) == 0 ? pick(72, 79) : pick(0, 79);
          const int attr = pick(0, 7) == 0 ? pick(0, 255) : (frame / 100) * 0x10;
          const int ch = pick(0, 3) == 0 ? pick(0x21, 0xFE) : ' ';
          d.cells[static_cast<std::size_t>(r * 80 + c)] = static_cast<std::uint16_t>(attr << 8 | ch);
        }
        d.cursor.visible = frame % 3 == 0;
        d.cursor.row = static_cast<std::uint8_t>(pick(0, 24));
        d.cursor.col = static_cast<std::uint8_t>(pick(0, 79));
        out.clear();
        renderer.Render(d, true, true, out);
        vt.Feed(out);
        const int top = (termRows - 25) / 2, left = (termCols - 80) / 2;
        ASSERT_EQ(Differences(vt, d, depth, true, top, left), "")
            << "frame " << frame << " tabs " << tabs << " terminal " << termCols << "x" << termRows;
        if (d.cursor.visible) {
          ASSERT_EQ(vt.cursorRow(), top + d.cursor.row) << "frame " << frame;
          ASSERT_EQ(vt.cursorCol(), left + d.cursor.col) << "frame " << frame;
        }
        if (!tabs) {
          ASSERT_EQ(out.find('\t'), std::string::npos) << "frame " << frame;
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, ColourRendering,
                         ::testing::Values(ColorDepth::Ansi16, ColorDepth::Indexed256, ColorDepth::TrueColor),
                         [](const ::testing::TestParamInfo<ColorDepth>& param) {
                           return std::string("Depth") + Name(param.param);
                         });

TEST(Renderer, SendsNothingForAnUnchangedFrameAndLittleForOneCell) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 80);
  pc::Display d = BlankScreen();
  std::string out;
  renderer.Render(d, true, true, out);
  out.clear();
  renderer.Render(d, true, true, out);
  EXPECT_EQ(out, "");
  d.cells[12 * 80 + 40] = 0x1E41;
  renderer.Render(d, true, true, out);
  EXPECT_EQ(out, "\x1b[13;41H\x1b[93;44mA");
}

// What a few canonical frames send after a first one: a bound each (today's
// count), so that a change that keeps the screen right but sends more shows.
// The counts are the renderer's own, byte for byte, not timings.
TEST(Renderer, CanonicalFramesSendNoMoreThanTheirBytes) {
  // 25 rows of text, no two alike, no two neighbours alike (no REP), one colour.
  const auto textRow = [](pc::Display& d, int row, int seed) {
    for (int c = 0; c < 80; ++c) {
      d.cells[static_cast<std::size_t>(row * 80 + c)] =
          static_cast<std::uint16_t>(0x1700 | ('!' + (seed * 7 + c) % 90));
    }
  };
  const auto put = [](pc::Display& d, int row, int col, std::uint16_t cell) {
    d.cells[static_cast<std::size_t>(row * 80 + col)] = cell;
  };
  struct Frame {
    const char* what;
    bool cursor;  // shown at row 12, column 40 (so the terminal's cursor is known after every frame)
    std::function<void(pc::Display&)> before, change;
    std::size_t bytes;
  };
  const auto nothing = [](pc::Display&) {};
  const std::vector<Frame> frames = {
      {"the text moved up a row and a new row at the bottom: one scroll and a row", false, nothing,
       [&](pc::Display& d) {
         for (int r = 0; r < 25; ++r) textRow(d, r, r + 1);
       },
       109},
      {"five cells changed to what follows them: the run ends where the change ends", false,
       [&](pc::Display& d) {
         for (int c = 35; c < 80; ++c) put(d, 6, c, 0x1741);
       },
       [&](pc::Display& d) {
         for (int c = 30; c < 35; ++c) put(d, 6, c, 0x1741);
       },
       12},
      {"two groups on a row, unchanged cells between: two runs", false, nothing,
       [&](pc::Display& d) {
         for (int c : {10, 11, 12, 40, 41, 42}) put(d, 9, c, 0x1E2A);
       },
       23},
      {"single cells at the corners of a square: the order that moves least", true, nothing,
       [&](pc::Display& d) {
         for (int at : {3 * 80 + 70, 20 * 80 + 5, 3 * 80 + 5, 20 * 80 + 70}) put(d, at / 80, at % 80, 0x4F23);
       },
       41},
      {"a column in two colours by turns: the order that changes the pen least", true, nothing,
       [&](pc::Display& d) {
         for (int r = 5; r < 9; ++r) put(d, r, 5, r % 2 ? 0x1E23 : 0x4F23);
       },
       40},
  };
  for (const Frame& f : frames) {
    Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    for (int r = 0; r < 25; ++r) textRow(d, r, r);
    f.before(d);
    d.cursor = pc::CursorView{f.cursor, 12, 40, 14, 15, false};
    std::string out;
    renderer.Render(d, true, true, out);
    vt.Feed(out);
    f.change(d);
    out.clear();
    renderer.Render(d, true, true, out);
    vt.Feed(out);
    EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 0, 0), "") << f.what;
    EXPECT_LE(out.size(), f.bytes) << f.what;
  }
}

TEST(Renderer, RepeatsOnlyAsciiCharacters) {
  // tmux ignores REP after a character sent as several UTF-8 bytes, which
  // left a box's top line as "┌─┐".
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 80);
  pc::Display d = BlankScreen();
  std::string out;
  renderer.Render(d, true, true, out);
  for (int c = 0; c < 20; ++c) d.cells[static_cast<std::size_t>(c)] = 0x07C4;       // ─
  for (int c = 0; c < 20; ++c) d.cells[static_cast<std::size_t>(80 + c)] = 0x0741;  // A
  out.clear();
  renderer.Render(d, true, true, out);
  std::string line;
  for (int c = 0; c < 20; ++c) line += "─";
  EXPECT_NE(out.find(line), std::string::npos) << out;
  EXPECT_NE(out.find("A\x1b[19b"), std::string::npos) << out;
}

TEST(Renderer, ColourValuesAreTheAdaptersOwn) {
  // Brown is AA5500, not the AAAA00 of a plain RGBI decoder. The background
  // was set by the first frame, so only the foreground changes.
  struct Case {
    ColorDepth depth;
    std::uint16_t cell;
    const char* bytes;
  } cases[] = {
      {ColorDepth::TrueColor, 0x0641, "\x1b[38;2;170;85;0mA"},
      {ColorDepth::Indexed256, 0x0641, "\x1b[38;5;130mA"},
      {ColorDepth::Ansi16, 0x0641, "\x1b[33mA"},
      {ColorDepth::Ansi16, 0x1E41, "\x1b[93mA"},
  };
  for (const Case& c : cases) {
    Renderer renderer(RenderOptions{c.depth, {}});
    renderer.SetTerminalSize(25, 80);
    pc::Display d = BlankScreen();
    std::fill(d.cells.begin(), d.cells.end(), static_cast<std::uint16_t>((c.cell & 0xFF00) | ' '));
    std::string out;
    renderer.Render(d, true, true, out);
    d.cells[0] = c.cell;
    out.clear();
    renderer.Render(d, true, true, out);
    EXPECT_EQ(out, std::string("\x1b[H") + c.bytes) << Name(c.depth) << " cell " << std::hex << c.cell;
  }
}

// Mode 7: what a monochrome adapter shows for an attribute.
TEST(Renderer, MonochromeAttributes) {
  struct Case {
    std::uint8_t attr;
    bool phaseOn;
    bool visible;
    int fg, bg;  // palette: 0 black, 7 normal, 15 bright
    bool underline;
  } cases[] = {
      {0x07, true, true, 7, 0, false},   {0x0F, true, true, 15, 0, false},  {0x01, true, true, 7, 0, true},
      {0x09, true, true, 15, 0, true},   {0x70, true, true, 0, 7, false},   {0x78, true, true, 0, 15, false},
      {0x00, true, false, 0, 0, false},  {0x08, true, false, 0, 0, false},  {0x80, true, false, 0, 0, false},
      {0x88, true, false, 0, 0, false},  {0x87, true, true, 7, 0, false},   {0x87, false, false, 0, 0, false},
      {0x81, false, false, 0, 0, false}, {0xF0, false, false, 7, 7, false}, {0x17, true, true, 7, 0, false},
  };
  for (const Case& c : cases) {
    Renderer renderer(RenderOptions{ColorDepth::TrueColor, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    d.mode = 7;
    d.mono = true;
    d.adapter = pc::AdapterKind::MDA;
    d.cellHeight = 14;
    d.cells[0] = static_cast<std::uint16_t>(c.attr << 8 | 'M');
    std::string out;
    renderer.Render(d, c.phaseOn, true, out);
    vt.Feed(out);
    const TermCell got = vt.Cell(0, 0);
    SCOPED_TRACE(::testing::Message() << "attr " << std::hex << int{c.attr} << " phase " << c.phaseOn);
    EXPECT_EQ(got.ch, c.visible ? U'M' : U' ');
    EXPECT_EQ(got.bg, hosts::testing::kAdapterRgb[c.bg]);
    if (c.visible) {
      EXPECT_EQ(got.fg, hosts::testing::kAdapterRgb[c.fg]);
    }
    EXPECT_EQ(got.underline, c.underline);
  }
}

// With no colour the attributes become intensity, reverse and underline.
TEST(Renderer, NoColourUsesIntensityReverseAndUnderline) {
  struct Case {
    bool mono;
    std::uint8_t attr;
    bool visible, bold, reverse, underline;
  } cases[] = {
      {false, 0x07, true, false, false, false}, {false, 0x0F, true, true, false, false},
      {false, 0x1F, true, true, false, false},  {false, 0x70, true, false, true, false},
      {false, 0x4E, true, true, false, false},  {false, 0x11, false, false, false, false},
      {false, 0x77, false, false, true, false}, {true, 0x07, true, false, false, false},
      {true, 0x0F, true, true, false, false},   {true, 0x01, true, false, false, true},
      {true, 0x70, true, false, true, false},   {true, 0x00, false, false, false, false},
  };
  for (const Case& c : cases) {
    Renderer renderer(RenderOptions{ColorDepth::None, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    d.mono = c.mono;
    d.cells[0] = static_cast<std::uint16_t>(c.attr << 8 | 'N');
    std::string out;
    renderer.Render(d, true, true, out);
    vt.Feed(out);
    const TermCell got = vt.Cell(0, 0);
    SCOPED_TRACE(::testing::Message() << "mono " << c.mono << " attr " << std::hex << int{c.attr});
    EXPECT_EQ(got.ch, c.visible ? U'N' : U' ');
    EXPECT_EQ(got.bold, c.bold);
    EXPECT_EQ(got.reverse, c.reverse);
    EXPECT_EQ(got.underline, c.underline);
    EXPECT_EQ(got.fgKind, 'd');
    EXPECT_EQ(got.bgKind, 'd');
    for (int col = 0; col < 80; ++col) {
      EXPECT_EQ(vt.Cell(24, col).bgKind, 'd') << "no colour anywhere";
    }
  }
}

TEST(Renderer, GlyphsAreNeverControlCharacters) {
  for (int code = 0; code < 256; ++code) {
    const std::string& g = hosts::term::GlyphUtf8(static_cast<std::uint8_t>(code));
    ASSERT_FALSE(g.empty());
    const auto first = static_cast<unsigned char>(g[0]);
    EXPECT_TRUE(first >= 0x20 && first != 0x7F) << "code " << code;
    std::string want;
    adapter::AppendUtf8(want, adapter::Cp437Glyph(static_cast<std::uint8_t>(code)));
    EXPECT_EQ(g, want) << "code " << code;
  }
  EXPECT_EQ(hosts::term::GlyphUtf8(0x01), "\u263A");
  EXPECT_EQ(hosts::term::GlyphUtf8(0x1F), "\u25BC");
  EXPECT_EQ(hosts::term::GlyphUtf8(0x7F), "\u2302");
}

// With the terminal's own cursor (VUPC_CURSOR_STYLE=terminal).
TEST(Renderer, TheTerminalsCursorFollowsTheAdapter) {
  struct Case {
    pc::CursorView cursor;
    std::uint8_t cellHeight;
    bool phaseOn;
    bool visible;
    int shape;  // libvterm: 1 block, 2 underline
  } cases[] = {
      {{true, 12, 40, 13, 14, false}, 16, true, true, 2},    // VGA's default: two lines near the bottom
      {{true, 12, 40, 6, 7, false}, 8, true, true, 2},       // 50 rows
      {{true, 12, 40, 0, 15, false}, 16, true, true, 1},     // full block
      {{true, 12, 40, 8, 15, false}, 16, true, true, 1},     // half block
      {{true, 12, 40, 0, 1, false}, 16, true, true, 1},      // at the top: no underline
      {{true, 12, 40, 6, 2, true}, 8, true, true, 1},        // split
      {{false, 12, 40, 13, 14, false}, 16, true, false, 0},  // hidden
      {{true, 12, 40, 13, 14, false}, 16, false, false, 0},  // off phase of its blink
  };
  for (const Case& c : cases) {
    Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}, {}, false});
    renderer.SetTerminalSize(30, 100);
    VirtualTerminal vt(30, 100);
    pc::Display d = BlankScreen();
    d.cursor = c.cursor;
    d.cellHeight = c.cellHeight;
    std::string out;
    renderer.Render(d, true, c.phaseOn, out);
    vt.Feed(out);
    SCOPED_TRACE(::testing::Message() << "lines " << int{c.cursor.first} << "-" << int{c.cursor.last} << " of "
                                      << int{c.cellHeight} << " visible " << c.cursor.visible);
    EXPECT_EQ(vt.cursorVisible(), c.visible);
    if (c.visible) {
      EXPECT_EQ(vt.cursorRow(), 2 + 12);
      EXPECT_EQ(vt.cursorCol(), 10 + 40);
      EXPECT_EQ(vt.cursorShape(), c.shape);
      EXPECT_FALSE(vt.cursorBlink()) << "the host blinks the cursor itself";
    }
    EXPECT_EQ(vt.Cell(2 + 12, 10 + 40).ch, U' ') << "the cell shows its own character, no drawn cursor";
  }
}

TEST(Renderer, NoCursorShapeForATerminalWithoutDecscusr) {
  TerminalFeatures features;
  features.cursorShape = false;  // the Linux console
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, features, {}, false});
  renderer.SetTerminalSize(25, 80);
  pc::Display d = BlankScreen();
  d.cursor = {true, 3, 4, 13, 14, false};
  std::string out;
  renderer.Render(d, true, true, out);
  EXPECT_EQ(out.find(" q"), std::string::npos) << ::testing::PrintToString(out);
  VirtualTerminal vt(25, 80);
  vt.Feed(out);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.cursorRow(), 3);
  EXPECT_EQ(vt.cursorCol(), 4);
}

TEST(Renderer, BlinkingCellsAreReported) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 80);
  pc::Display d = BlankScreen();
  std::string out;
  EXPECT_FALSE(renderer.Render(d, true, true, out).blinkingCells);
  d.cells[5] = 0x8E41;
  EXPECT_TRUE(renderer.Render(d, true, true, out).blinkingCells);
  d.blink = false;
  EXPECT_FALSE(renderer.Render(d, true, true, out).blinkingCells);
}

TEST(Renderer, SmallTerminalGetsANoticeUntilItIsResized) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  VirtualTerminal vt(20, 70);
  renderer.SetTerminalSize(20, 70);
  pc::Display d = BlankScreen(50);
  for (std::size_t i = 0; i < d.cells.size(); ++i) d.cells[i] = static_cast<std::uint16_t>(0x1F00 | ('a' + i % 26));
  std::string out;
  renderer.Render(d, true, true, out);
  vt.Feed(out);
  EXPECT_TRUE(renderer.showingNotice());
  EXPECT_NE(vt.Row(0).find("80x50"), std::string::npos) << vt.Row(0);
  EXPECT_NE(vt.Row(0).find("70x20"), std::string::npos) << vt.Row(0);
  EXPECT_FALSE(vt.cursorVisible());
  out.clear();
  renderer.Render(d, true, true, out);
  EXPECT_EQ(out, "") << "the notice is not drawn again";

  vt.Resize(52, 90);
  renderer.SetTerminalSize(52, 90);
  out.clear();
  renderer.Render(d, true, true, out);
  vt.Feed(out);
  EXPECT_FALSE(renderer.showingNotice());
  EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 1, 5), "");
}

TEST(Renderer, InvalidateRepaintsEverything) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 80);
  pc::Display d = BlankScreen();
  d.cells[0] = 0x1E58;
  std::string out;
  renderer.Render(d, true, true, out);
  VirtualTerminal vt(25, 80);  // a terminal that saw none of it, like one after fg
  renderer.Invalidate();
  out.clear();
  renderer.Render(d, true, true, out);
  vt.Feed(out);
  EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 0, 0), "");
}

// Modes an earlier program left in the terminal (printf '\e[2;5r' before the
// program, or a background job writing meanwhile) are reset by the first
// frame and by every full repaint after it.
TEST(Renderer, ModesLeftInTheTerminalAreResetOnEveryFullRepaint) {
  const char* leftovers[] = {
      "\x1b[2;5r",            // scroll region
      "\x1b[2;5r\x1b[?6h",    // ...with origin mode
      "\x1b[4h",              // insert mode
      "\x1b[?7l",             // no autowrap
      "\x1b(0",               // DEC special graphics in G0
      "\x1b)0\x0e",           // ...in G1, shifted in
      "\x1b[?69h\x1b[5;20s",  // left and right margins
  };
  pc::Display d = BlankScreen();
  for (std::size_t i = 0; i < d.cells.size(); ++i) d.cells[i] = static_cast<std::uint16_t>(0x1E00 | ('a' + i % 26));
  for (const char* leftover : leftovers) {
    SCOPED_TRACE(::testing::PrintToString(std::string(leftover)));
    for (const auto& [rows, cols] : {std::pair{25, 80}, std::pair{30, 100}}) {
      Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
      renderer.SetTerminalSize(rows, cols);
      VirtualTerminal vt(rows, cols);
      vt.Feed(leftover);
      std::string out;
      renderer.Render(d, true, true, out);
      vt.Feed(out);
      const int top = (rows - 25) / 2, left = (cols - 80) / 2;
      EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, top, left), "") << "first frame";
      vt.Feed(leftover);
      renderer.Invalidate();
      out.clear();
      renderer.Render(d, true, true, out);
      vt.Feed(out);
      EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, top, left), "") << "repaint";
    }
  }
}

}  // namespace

// A screen right of the terminal's first column, changed in a few cells of
// its first row: the moves between them may write cells again from the
// screen's own first columns, which must be read inside what the terminal
// shows (the undefined behaviour sanitizer of clang checks the reading).
TEST(Renderer, AScreenRightOfColumnOneChangedOnItsFirstRowStaysExact) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 100);
  VirtualTerminal vt(25, 100);
  pc::Display d = BlankScreen();
  std::string out;
  renderer.Render(d, true, true, out);
  vt.Feed(out);
  for (const auto& [a, b] : {std::pair{0, 2}, std::pair{1, 4}, std::pair{0, 79}, std::pair{3, 9}}) {
    d.cells[static_cast<std::size_t>(a)] = static_cast<std::uint16_t>(0x1E41 + a);
    d.cells[static_cast<std::size_t>(b)] = static_cast<std::uint16_t>(0x1E41 + b);
    d.cursor.visible = true;
    d.cursor.row = 0;
    d.cursor.col = static_cast<std::uint8_t>(a + 1);
    out.clear();
    renderer.Render(d, true, true, out);
    vt.Feed(out);
    ASSERT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 0, 10), "") << "cells " << a << " and " << b;
    EXPECT_EQ(vt.cursorCol(), 10 + a + 1);
  }
}

// libvterm 0.1.4 (the terminal of vim and neovim) puts the next character on
// the next row after a REP whose run ends in the terminal's last column but
// one: no run may end there, wherever the screen sits.
TEST(Renderer, ARepeatedRunNeverEndsInTheLastColumnButOne) {
  for (const int termCols : {80, 81, 90}) {
    Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
    renderer.SetTerminalSize(25, termCols);
    VirtualTerminal vt(25, termCols);
    pc::Display d = BlankScreen();
    const int left = (termCols - 80) / 2;
    for (int row = 0; row < 25; ++row) {
      // A run of x up to the column before the terminal's last but one ... the last.
      const int end = std::min(79, termCols - 2 - left) - (row % 3);
      for (int c = 0; c < 80; ++c) {
        d.cells[static_cast<std::size_t>(row * 80 + c)] = static_cast<std::uint16_t>(0x1E00 | (c == 0     ? 'A'
                                                                                               : c <= end ? 'x'
                                                                                                          : 'B'));
      }
    }
    std::string out;
    renderer.Render(d, true, true, out);
    ASSERT_NE(out.find("b"), std::string::npos) << "runs are repeated";
    vt.Feed(out);
    EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 0, left), "") << termCols << " columns";
  }
}

// The benchmark's frame workloads, every frame through libvterm, at every
// depth: every cell right.
TEST_P(ColourRendering, TheBenchmarkWorkloadsShowEveryCellRight) {
  const ColorDepth depth = GetParam();
  for (const bench::frames::Workload& w : bench::frames::AllWorkloads()) {
    Renderer renderer(RenderOptions{depth, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    std::string out;
    for (std::size_t f = 0; f < w.frames.size(); ++f) {
      d.cells = w.frames[f];
      out.clear();
      renderer.Render(d, true, true, out);
      vt.Feed(out);
      ASSERT_EQ(Differences(vt, d, depth), "") << w.name << " frame " << f;
    }
  }
}

// The drawn cursor (the default): the cell shows the lines the adapter
// lights, in the cell's foreground colour, only in the lit phase of its blink;
// the terminal's own cursor is hidden on that cell.
TEST(Renderer, TheCursorIsDrawnAsTheAdapterLightsItsLines) {
  struct Case {
    pc::CursorView cursor;
    std::uint8_t cellHeight;
    char32_t glyph;
  } cases[] = {
      {{true, 12, 40, 13, 14, false}, 16, U'\u2581'},  // VGA's default: two lines near the bottom
      {{true, 12, 40, 14, 15, false}, 16, U'\u2581'},  // an eighth
      {{true, 12, 40, 12, 15, false}, 16, U'\u2582'},  // a quarter
      {{true, 12, 40, 10, 15, false}, 16, U'\u2583'},
      {{true, 12, 40, 8, 15, false}, 16, U'\u2584'},  // the half block the demo's cursor page shows
      {{true, 12, 40, 6, 15, false}, 16, U'\u2585'},
      {{true, 12, 40, 4, 15, false}, 16, U'\u2586'},
      {{true, 12, 40, 2, 15, false}, 16, U'\u2587'},
      {{true, 12, 40, 0, 15, false}, 16, U'\u2588'},  // full block
      {{true, 12, 40, 0, 1, false}, 16, U'\u2580'},   // at the top only: the upper half
      {{true, 12, 40, 0, 7, false}, 16, U'\u2580'},
      {{true, 12, 40, 6, 7, false}, 8, U'\u2582'},     // 50 rows: two lines of eight
      {{true, 12, 40, 11, 12, false}, 14, U'\u2581'},  // MDA
      {{true, 12, 40, 6, 2, true}, 8, U'\u2582'},      // split: lines 0-2 and 6-7, the nearest
      {{true, 12, 40, 6, 9, false}, 16, U'\u2582'},    // in the middle: by its share
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "lines " << int{c.cursor.first} << "-" << int{c.cursor.last} << " of "
                                      << int{c.cellHeight} << (c.cursor.split ? " split" : ""));
    Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    d.cursor = c.cursor;
    d.cellHeight = c.cellHeight;
    d.cells[12 * 80 + 40] = 0x1E51;  // yellow Q on blue
    for (const bool lit : {true, false, true}) {
      std::string out;
      renderer.Render(d, true, lit, out);
      vt.Feed(out);
      const TermCell got = vt.Cell(12, 40);
      EXPECT_EQ(static_cast<std::uint32_t>(got.ch), static_cast<std::uint32_t>(lit ? c.glyph : U'Q'));
      EXPECT_EQ(got.fg, 11u) << "yellow (ANSI 11)";
      EXPECT_EQ(got.bg, 4u) << "blue (ANSI 4)";
      EXPECT_FALSE(vt.cursorVisible()) << "the terminal's own cursor stays hidden";
      EXPECT_EQ(vt.cursorRow(), 12);
      EXPECT_EQ(vt.cursorCol(), 40) << "on the cursor's cell";
      EXPECT_EQ(out.find(" q"), std::string::npos) << "the terminal's cursor style is left alone";
      EXPECT_EQ(Differences(vt, d, ColorDepth::Ansi16, true, 0, 0,
                            lit ? hosts::testing::CursorPhase::Lit : hosts::testing::CursorPhase::Dark),
                "");
    }
  }
}

TEST(Renderer, ADrawnCursorShowsInTheForegroundColourOfWhateverCellItIsOn) {
  Renderer renderer(RenderOptions{ColorDepth::TrueColor, {}});
  renderer.SetTerminalSize(25, 80);
  VirtualTerminal vt(25, 80);
  pc::Display d = BlankScreen();
  d.cursor = {true, 0, 0, 13, 14, false};
  std::mt19937 rng(3);
  for (int i = 0; i < 200; ++i) {
    d.cursor.row = static_cast<std::uint8_t>(rng() % 25);
    d.cursor.col = static_cast<std::uint8_t>(rng() % 80);
    d.cells[static_cast<std::size_t>(d.cursor.row * 80 + d.cursor.col)] = static_cast<std::uint16_t>(rng());
    std::string out;
    renderer.Render(d, true, i % 2 == 0, out);
    vt.Feed(out);
    ASSERT_EQ(Differences(vt, d, ColorDepth::TrueColor, true, 0, 0,
                          i % 2 == 0 ? hosts::testing::CursorPhase::Lit : hosts::testing::CursorPhase::Dark),
              "")
        << "step " << i;
  }
}

namespace {

// Nothing in the display changes but the blink phases: every blinking cell
// and the drawn cursor show the new phase, also after cells gain or lose the
// blink bit and after blinking is switched off and on (the background's
// bright half instead).
TEST(Renderer, EachBlinkPhaseChangeShowsOnEveryBlinkingCellAndOnTheCursor) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  renderer.SetTerminalSize(25, 80);
  VirtualTerminal vt(25, 80);
  pc::Display d = BlankScreen();
  std::mt19937 rng(11);
  for (std::uint16_t& cell : d.cells) {
    const auto attr = static_cast<unsigned>((rng() % 3 == 0 ? 0x80u : 0u) | (rng() % 8) << 4 | (8 + rng() % 8));
    cell = static_cast<std::uint16_t>(attr << 8 | (0x21 + rng() % 0xDE));
  }
  d.cursor = {true, 12, 40, 8, 15, false};
  // The cursor blinks twice as fast as the characters, as on every adapter.
  for (int step = 0; step < 40; ++step) {
    const bool charsOn = step / 2 % 2 == 0, cursorOn = step % 2 == 0;
    if (step % 5 == 4) {
      for (int k = 0; k < 30; ++k) d.cells[rng() % d.cells.size()] ^= 0x8000;
    }
    if (step == 20) d.blink = false;
    if (step == 28) d.blink = true;
    std::string out;
    const hosts::term::FrameUse use = renderer.Render(d, charsOn, cursorOn, out);
    vt.Feed(out);
    EXPECT_TRUE(use.cursorShown);
    EXPECT_EQ(use.blinkingCells, d.blink);
    ASSERT_EQ(Differences(vt, d, ColorDepth::Ansi16, charsOn, 0, 0,
                          cursorOn ? hosts::testing::CursorPhase::Lit : hosts::testing::CursorPhase::Dark),
              "")
        << "step " << step;
  }
}

// With no colour, frame after frame: what a cell shows (its character,
// intensity, reverse, underline) is what a terminal that saw only this frame
// shows, whatever came before: bright text that turns normal is no longer
// bold (SGR 22 ends it; 21 would be a double underline).
TEST(Renderer, WithoutColourEachFrameShowsTheAttributesOfItsOwnCells) {
  for (const bool mono : {false, true}) {
    SCOPED_TRACE(mono ? "mode 7" : "colour");
    Renderer renderer(RenderOptions{ColorDepth::None, {}});
    renderer.SetTerminalSize(25, 80);
    VirtualTerminal vt(25, 80);
    pc::Display d = BlankScreen();
    d.mono = mono;
    std::mt19937 rng(5);
    for (int frame = 0; frame < 60; ++frame) {
      for (int k = 0; k < (frame == 0 ? 2000 : 150); ++k) {
        const auto attr = static_cast<unsigned>(rng() % 256);
        d.cells[k == 0 ? 0 : rng() % d.cells.size()] = static_cast<std::uint16_t>(attr << 8 | (0x41 + rng() % 26));
      }
      // The first cell: bright, then normal, then bright again.
      d.cells[0] = static_cast<std::uint16_t>((frame % 2 == 0 ? 0x0F00 : 0x0700) | 'N');
      std::string out;
      renderer.Render(d, true, true, out);
      vt.Feed(out);
      Renderer fresh(RenderOptions{ColorDepth::None, {}});
      fresh.SetTerminalSize(25, 80);
      VirtualTerminal alone(25, 80);
      std::string all;
      fresh.Render(d, true, true, all);
      alone.Feed(all);
      ASSERT_EQ(vt.Cell(0, 0).bold, frame % 2 == 0) << "frame " << frame;
      ASSERT_EQ(vt.Cell(0, 0).underline, false) << "frame " << frame;
      for (int r = 0; r < 25; ++r) {
        for (int c = 0; c < 80; ++c) {
          const TermCell got = vt.Cell(r, c), want = alone.Cell(r, c);
          ASSERT_TRUE(got.ch == want.ch && got.bold == want.bold && got.underline == want.underline &&
                      got.reverse == want.reverse && got.blink == want.blink && got.fgKind == 'd' && got.bgKind == 'd')
              << "frame " << frame << " row " << r << " col " << c;
        }
      }
    }
  }
}

}  // namespace
