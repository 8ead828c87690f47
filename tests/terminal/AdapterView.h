// SPDX-License-Identifier: MIT
// What a colour adapter shows, compared with what a terminal shows: the one
// check of "the terminal shows the PC's screen" for the terminal tests.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "VirtualTerminal.h"
#include "adapter/Cp437.h"
#include "hosts/terminal/Renderer.h"
#include "pc/Display.h"

namespace hosts::testing {

// The adapter's palette, from the DAC values 00/2A/15/3F.
inline constexpr std::uint32_t kAdapterRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                                  0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                                  0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// The RGB of an xterm 256-colour index 16-255 (cube and grey ramp).
inline std::uint32_t Xterm256(std::uint32_t i) {
  if (i >= 232) {
    const std::uint32_t g = 8 + 10 * (i - 232);
    return g << 16 | g << 8 | g;
  }
  constexpr std::uint32_t level[6] = {0, 95, 135, 175, 215, 255};
  const std::uint32_t n = i - 16;
  return level[n / 36] << 16 | level[n / 6 % 6] << 8 | level[n % 6];
}

inline bool Near(std::uint32_t a, std::uint32_t b) {
  for (int shift : {16, 8, 0}) {
    if (std::abs(static_cast<int>(a >> shift & 0xFF) - static_cast<int>(b >> shift & 0xFF)) > 12) return false;
  }
  return true;
}

// True when the terminal's colour (kind and value as TermCell holds them) is
// adapter colour `colour` at the given depth.
inline bool ColourIs(hosts::term::ColorDepth depth, char kind, std::uint32_t value, int colour) {
  using hosts::term::ColorDepth;
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // CGA colour order to ANSI's
  switch (depth) {
    case ColorDepth::TrueColor: return kind == 'r' && value == kAdapterRgb[colour];
    case ColorDepth::Ansi16:
      return kind == 'i' && value == static_cast<std::uint32_t>(kAnsi[colour & 7] + (colour & 8));
    case ColorDepth::Indexed256: return kind == 'i' && value >= 16 && Near(Xterm256(value), kAdapterRgb[colour]);
    case ColorDepth::None: return kind == 'd';
  }
  return false;
}

// What a colour adapter shows in a cell: visible glyph (blank when nothing of
// the foreground shows), foreground and background colour.
struct Shown {
  char32_t glyph;
  int fg, bg;
};
inline Shown ColourAdapterShows(std::uint16_t cell, bool blinkEnabled, bool phaseOn) {
  const auto code = static_cast<std::uint8_t>(cell);
  const auto attr = static_cast<std::uint8_t>(cell >> 8);
  int fg = attr & 15;
  const int bg = blinkEnabled ? attr >> 4 & 7 : attr >> 4;
  if (blinkEnabled && (attr & 0x80) && !phaseOn) fg = bg;
  const bool blank = fg == bg || code == 0x00 || code == 0x20 || code == 0xFF;
  return {blank ? U' ' : adapter::Cp437Glyph(code), fg, bg};
}

// A text screen of `rows` rows (25, 43 or 50, in the cell height the
// adapter gives them), all blank: grey on black.
inline pc::Display BlankScreen(int rows = 25) {
  pc::Display d;
  d.rows = static_cast<std::uint8_t>(rows);
  d.cellHeight = rows == 25 ? 16 : 8;
  d.cells.assign(static_cast<std::size_t>(rows * 80), 0x0720);
  return d;
}

// A cell no blink or colour rule hides (background 0-7, foreground 8-15), a
// different one for each `i` nearby.
inline std::uint16_t VisibleCell(unsigned i) {
  const unsigned h = i * 2654435761u;
  return static_cast<std::uint16_t>((h >> 8 & 0x70) << 8 | (8 + (h >> 4 & 7)) << 8 | (0x21 + (h >> 16) % 0xDE));
}

// The blocks a drawn cursor is made of: lower eighths, upper half.
inline bool IsCursorBlock(char32_t ch) { return (ch >= U'\u2581' && ch <= U'\u2588') || ch == U'\u2580'; }

// The phase of the adapter's cursor a comparison expects: lit (its cell shows
// a block in the cell's foreground colour), dark, or either (a host that
// blinks it by the clock).
enum class CursorPhase { Lit, Dark, Either };

// Compares the terminal, from (top, left) on, with the colour display `d` in
// blink phase `phaseOn`: glyph, colours, and no attribute of the terminal's
// own; at a visible cursor, its block or the cell as `cursor` says. Returns
// the first few differences, "" when they agree.
// `view`: only that part of `d`, its first cell at (top, left).
inline std::string ViewDifferences(const VirtualTerminal& vt, const pc::Display& d, hosts::term::ColorDepth depth,
                                   bool phaseOn, const hosts::term::ViewRect& view, int top, int left,
                                   CursorPhase cursor = CursorPhase::Lit) {
  std::string errors;
  int count = 0;
  for (int r = view.top; r < view.top + view.rows && count < 5; ++r) {
    for (int c = view.left; c < view.left + view.cols && count < 5; ++c) {
      const std::uint16_t cell = d.Cell(static_cast<unsigned>(r), static_cast<unsigned>(c));
      Shown want = ColourAdapterShows(cell, d.blink, phaseOn);
      const TermCell got = vt.Cell(top + r - view.top, left + c - view.left);
      if (d.cursor.visible && r == d.cursor.row && c == d.cursor.col && cursor != CursorPhase::Dark) {
        const int fg = cell >> 8 & 15;
        const bool block = fg != want.bg && IsCursorBlock(got.ch);
        if (cursor == CursorPhase::Lit || block) {
          // The cursor's lines in the foreground colour (nothing to see where it is the background's).
          if (fg != want.bg) want = Shown{got.ch, fg, want.bg};
          if (!block && fg != want.bg) want.glyph = U'\u2588';
        }
      }
      const bool ok = got.ch == want.glyph && ColourIs(depth, got.bgKind, got.bg, want.bg) &&
                      (want.glyph == U' ' || ColourIs(depth, got.fgKind, got.fg, want.fg)) && !got.bold &&
                      !got.underline && !got.reverse && !got.blink;
      if (!ok) {
        char line[160];
        std::snprintf(line, sizeof line,
                      "row %d col %d cell %04X: want U+%04X fg %d bg %d, got U+%04X fg %c%06X bg %c%06X\n", r, c, cell,
                      static_cast<unsigned>(want.glyph), want.fg, want.bg, static_cast<unsigned>(got.ch), got.fgKind,
                      got.fg, got.bgKind, got.bg);
        errors += line;
        ++count;
      }
    }
  }
  return errors;
}

inline std::string Differences(const VirtualTerminal& vt, const pc::Display& d, hosts::term::ColorDepth depth,
                               bool phaseOn = true, int top = 0, int left = 0, CursorPhase cursor = CursorPhase::Lit) {
  return ViewDifferences(vt, d, depth, phaseOn, hosts::term::ViewRect{0, 0, d.rows, d.cols}, top, left, cursor);
}

}  // namespace hosts::testing
