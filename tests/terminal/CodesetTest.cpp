// SPDX-License-Identifier: MIT
// The screen in a terminal whose codeset is not UTF-8 (LANG=C in a non-UTF-8
// xterm, a Latin-1 terminal): the frame stays a frame, every cell keeps its
// column, and the codeset's own characters are exact. Seen through libvterm,
// fed what such a terminal would decode from the bytes.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <tuple>

#include "AdapterView.h"
#include "VirtualTerminal.h"
#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/terminal/Glyphs.h"
#include "hosts/terminal/Renderer.h"
#include "hosts/terminal/Settings.h"

namespace {

using hosts::term::ColorDepth;
using hosts::term::GlyphTable;
using hosts::term::Renderer;
using hosts::term::RenderOptions;
using hosts::testing::VirtualTerminal;

constexpr const char* kAscii = "ANSI_X3.4-1968";

// What a terminal of that codeset shows for the bytes: ASCII as it is, bytes
// above 7Fh as Latin-1 (only a Latin-1 terminal gets any), as UTF-8 for libvterm.
std::string AsLatin1Terminal(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) adapter::AppendUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// The character the DEC special graphics set shows for a byte (libvterm's
// forms of ≤ and ≥ are the slanted ones).
char32_t DecGraphic(char b) {
  static const std::map<char, char32_t> dec = {{'`', U'◆'}, {'a', U'▒'}, {'f', U'°'}, {'g', U'±'}, {'j', U'┘'},
                                               {'k', U'┐'}, {'l', U'┌'}, {'m', U'└'}, {'n', U'┼'}, {'q', U'─'},
                                               {'t', U'├'}, {'u', U'┤'}, {'v', U'┴'}, {'w', U'┬'}, {'x', U'│'},
                                               {'y', U'⩽'}, {'z', U'⩾'}, {'{', U'π'}, {'}', U'£'}, {'~', U'·'}};
  const auto it = dec.find(b);
  return it == dec.end() ? U'!' : it->second;
}

// What the table promises a cell shows.
char32_t Promised(const GlyphTable& t, std::uint8_t code) {
  if (code == 0x00 || code == 0x20 || code == 0xFF) return U' ';
  const auto& g = t[code];
  return g.decGraphics ? DecGraphic(g.bytes[0]) : static_cast<unsigned char>(g.bytes[0]);
}

// The cells from (row, col) on, as many as `want` has characters, as UTF-8.
std::string Shows(const VirtualTerminal& vt, int row, int col, std::string_view want) {
  std::string got;
  for (const char c : want) {
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) adapter::AppendUtf8(got, vt.Cell(row, col++).ch);
  }
  return got;
}

void Put(pc::Display& d, int row, int col, const std::string& cp437, std::uint8_t attr = 0x1F) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    d.cells[static_cast<std::size_t>(row * 80 + col) + i] =
        static_cast<std::uint16_t>(attr << 8 | static_cast<unsigned char>(cp437[i]));
  }
}

std::string Frame(const pc::Display& d, const GlyphTable& glyphs, int rows = 25, int cols = 80) {
  Renderer r(RenderOptions{ColorDepth::Ansi16, {}, glyphs});
  r.SetTerminalSize(rows, cols);
  std::string out;
  r.Render(d, true, true, out);
  return out;
}

TEST(Codeset, AsciiTerminalShowsTheFrameThroughDecGraphicsAndKeepsEveryColumn) {
  const GlyphTable ascii = *GlyphTable::ForCodeset(kAscii);
  pc::Display d = hosts::testing::BlankScreen();
  Put(d, 2, 10, adapter::Utf8ToCp437("╔══╤══╗ ┌─┬─┐"));
  Put(d, 3, 10, adapter::Utf8ToCp437("║é°│ü½║ │▒│█│ café ☺→"));
  Put(d, 4, 10, adapter::Utf8ToCp437("╚══╧══╝ └─┴─┘ π≤£·"));
  const std::string out = Frame(d, ascii);
  for (const char c : out) ASSERT_LT(static_cast<unsigned char>(c), 0x80) << "a byte an ASCII terminal cannot show";
  VirtualTerminal vt(25, 80);
  vt.Feed(out);
  for (const auto& [row, want] :
       {std::pair{2, "┌──┬──┐ ┌─┬─┐ "}, std::pair{3, "│e°│u?│ │▒│▒│ cafe ?> "}, std::pair{4, "└──┴──┘ └─┴─┘ π⩽£· "}}) {
    EXPECT_EQ(Shows(vt, row, 10, want), want);
  }
}

// The drawn cursor keeps its shape where the blocks are all ▒: a thin one
// on the cell's bottom line (the DEC graphics' scan line 9), thicker ones as
// the codeset's stand-in for the blocks.
TEST(Codeset, TheDrawnCursorIsAnUnderlineOrABlockInAnyCodeset) {
  for (const char* codeset : {kAscii, "ISO-8859-1"}) {
    SCOPED_TRACE(codeset);
    const GlyphTable glyphs = *GlyphTable::ForCodeset(codeset);
    for (const auto& [first, last, want] : {std::tuple{13, 14, U'\u23BD'}, std::tuple{12, 15, U'\u23BD'},
                                            std::tuple{8, 15, U'▒'}, std::tuple{0, 15, U'▒'}}) {
      pc::Display d = hosts::testing::BlankScreen();
      Put(d, 5, 0, "abc");
      d.cursor = {true, 5, 1, static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(last), false};
      VirtualTerminal vt(25, 80);
      vt.Feed(AsLatin1Terminal(Frame(d, glyphs)));
      EXPECT_EQ(static_cast<std::uint32_t>(vt.Cell(5, 1).ch), static_cast<std::uint32_t>(want))
          << "lines " << first << "-" << last;
      EXPECT_EQ(vt.Cell(5, 0).ch, U'a');
      EXPECT_EQ(vt.Cell(5, 2).ch, U'c') << "text again after the line drawing";
    }
  }
}

TEST(Codeset, Latin1TerminalShowsItsOwnCharactersExactly) {
  const auto latin1 = GlyphTable::ForCodeset("ISO-8859-1");
  ASSERT_TRUE(latin1);
  pc::Display d = hosts::testing::BlankScreen();
  Put(d, 0, 0, adapter::Utf8ToCp437("café ÄÖÜß ½ ° ± £ ¿¡ «» ─│┌ ☺"));
  VirtualTerminal vt(25, 80);
  vt.Feed(AsLatin1Terminal(Frame(d, *latin1)));
  const std::string want = "café ÄÖÜß ½ ° ± £ ¿¡ «» ─│┌ ? ";
  EXPECT_EQ(Shows(vt, 0, 0, want), want);
}

// Random screens of box characters, letters and the rest, drawn frame over
// frame in a larger terminal (moves that write cells again included): every
// cell shows what the table promises, in ASCII and in Latin-1.
TEST(Codeset, RandomFramesStayExactInEveryCodeset) {
  for (const char* codeset : {kAscii, "ISO-8859-1"}) {
    SCOPED_TRACE(codeset);
    const GlyphTable glyphs = *GlyphTable::ForCodeset(codeset);
    Renderer r(RenderOptions{ColorDepth::Ansi16, {}, glyphs});
    r.SetTerminalSize(27, 90);
    VirtualTerminal vt(27, 90);
    pc::Display d = hosts::testing::BlankScreen();
    std::mt19937 rng(7);
    const std::string pool = adapter::Utf8ToCp437("─│┌┐└┘═║╔╗╚╝▒█░ abcqxlmjk éü°£☺") + "\x01\x02";
    for (int frame = 0; frame < 200; ++frame) {
      for (int n = 0; n < 1 + static_cast<int>(rng() % 40); ++n) {
        const std::size_t at = rng() % d.cells.size();
        d.cells[at] = static_cast<std::uint16_t>(0x0700 | static_cast<unsigned char>(pool[rng() % pool.size()]));
      }
      std::string out;
      r.Render(d, true, true, out);
      vt.Feed(AsLatin1Terminal(out));
      for (int row = 0; row < 25; ++row) {
        for (int col = 0; col < 80; ++col) {
          const auto code = static_cast<std::uint8_t>(d.cells[static_cast<std::size_t>(row * 80 + col)]);
          ASSERT_EQ(vt.Cell(row + 1, col + 5).ch, Promised(glyphs, code))
              << "frame " << frame << " row " << row << " col " << col << " code " << int{code};
        }
      }
    }
  }
}

TEST(Codeset, FollowsTheLocaleUnlessVupcCharsetSaysOtherwise) {
  struct Case {
    std::map<std::string, std::string> env;
    bool utf8;
    bool error = false;
  };
  const Case cases[] = {
      {{}, false},  // the C locale
      {{{"LANG", "C"}}, false},
      {{{"LANG", "POSIX"}}, false},
      {{{"LANG", "C.UTF-8"}}, true},
      {{{"LANG", "en_US.UTF-8"}}, true},  // installed or not: its name gives the codeset
      {{{"LANG", "de_DE.utf8@euro"}}, true},
      {{{"LANG", "de_DE.ISO-8859-1"}}, false},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "C"}}, false},
      {{{"LANG", "C"}, {"LC_CTYPE", "C.UTF-8"}}, true},
      {{{"LANG", "C"}, {"VUPC_CHARSET", "utf-8"}}, true},
      {{{"LANG", "C"}, {"VUPC_CHARSET", "UTF8"}}, true},
      {{{"LANG", "C.UTF-8"}, {"VUPC_CHARSET", "iso-8859-1"}}, false},
      {{{"LANG", "C.UTF-8"}, {"VUPC_CHARSET", "locale"}}, true},
      {{{"VUPC_CHARSET", "klingon"}}, false, true},
  };
  for (const Case& c : cases) {
    std::string env;
    for (const auto& [k, v] : c.env) env += k + "=" + v + " ";
    const auto s = hosts::term::DetectSettings([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(!s.error.empty(), c.error) << env << s.error;
    if (!c.error) {
      EXPECT_EQ(s.glyphs.utf8(), c.utf8) << env;
    }
  }
  const auto latin1 = hosts::term::DetectSettings(
      [](const char* name) -> const char* { return std::string_view(name) == "LANG" ? "de_DE.ISO-8859-1" : nullptr; });
  EXPECT_EQ(latin1.glyphs[0x82].view(), "\xe9");  // é, the codeset's own
}

}  // namespace
