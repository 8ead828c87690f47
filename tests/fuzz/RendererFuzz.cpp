// SPDX-License-Identifier: MIT
// The terminal renderer on random frames at every colour depth: fed to a
// real terminal emulator (libvterm), its bytes must give back the frame, or
// on a small terminal the part of it shown with its indicator, whatever came
// before it (edits, scrolled windows, a new size, a resized or forgotten
// terminal, another part).
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "AdapterView.h"
#include "VirtualTerminal.h"
#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/terminal/Renderer.h"
#include "hosts/terminal/Viewport.h"

namespace {

using hosts::term::ColorDepth;
using hosts::term::ViewRect;
using hosts::testing::VirtualTerminal;

[[noreturn]] void Fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Where colours do not carry the picture (a monochrome display, or a terminal
// without colour), at least every glyph that shows must be there, and
// nothing where none shows.
// A cursor drawn in its cell (`drawnCursor`) leaves that cell out.
// `view`: only that part of `d`, its first cell at (top, left).
std::string GlyphDifferences(const VirtualTerminal& vt, const pc::Display& d, ColorDepth depth, bool phaseOn,
                             const ViewRect& view, int top, int left, bool drawnCursor) {
  for (int r = view.top; r < view.top + view.rows; ++r) {
    for (int c = view.left; c < view.left + view.cols; ++c) {
      if (drawnCursor && r == d.cursor.row && c == d.cursor.col) continue;
      const std::uint16_t cell = d.Cell(static_cast<unsigned>(r), static_cast<unsigned>(c));
      const auto code = static_cast<std::uint8_t>(cell);
      const auto attr = static_cast<std::uint8_t>(cell >> 8);
      const bool blinkedOff = d.blink && (attr & 0x80) && !phaseOn;
      bool shows = !blinkedOff && code != 0x00 && code != 0x20 && code != 0xFF;
      if (d.mono) {
        shows = shows && (attr & 0x77) != 0;  // 00h, 08h, 80h, 88h show nothing
      } else {
        const int fg = attr & 15, bg = d.blink ? attr >> 4 & 7 : attr >> 4;
        shows = shows && fg != bg;
      }
      const char32_t want = shows ? adapter::Cp437Glyph(code) : U' ';
      const char32_t got = vt.Cell(top + r - view.top, left + c - view.left).ch;
      if (got != want) {
        char line[120];
        std::snprintf(line, sizeof line, "row %d col %d cell %04X (%s, depth %s): want U+%04X, got U+%04X", r, c, cell,
                      d.mono ? "mono" : "colour", Name(depth), static_cast<unsigned>(want), static_cast<unsigned>(got));
        return line;
      }
    }
  }
  return "";
}

void NextFrame(FuzzedDataProvider& in, pc::Display& d) {
  if (in.ConsumeIntegralInRange(0, 7) == 0) {  // a new mode: size, kind of display, blink
    static constexpr std::uint8_t kRows[] = {25, 43, 50};
    d.rows = kRows[in.ConsumeIntegralInRange(0, 2)];
    d.cols = in.ConsumeBool() ? 80 : 40;
    d.cellHeight = d.rows == 25 ? 16 : 8;
    d.mono = in.ConsumeBool();
    d.blink = in.ConsumeBool();
    d.cells.assign(std::size_t{d.rows} * d.cols, 0x0720);
  }
  const int rows = d.rows, cols = d.cols;
  auto at = [&](int r, int c) -> std::uint16_t& { return d.cells[static_cast<std::size_t>(r * cols + c)]; };
  const int edits = in.ConsumeIntegralInRange(1, 4);
  for (int e = 0; e < edits; ++e) {
    const auto value = in.ConsumeIntegral<std::uint16_t>();
    const int top = in.ConsumeIntegralInRange(0, rows - 1), left = in.ConsumeIntegralInRange(0, cols - 1);
    const int bottom = in.ConsumeIntegralInRange(top, rows - 1), right = in.ConsumeIntegralInRange(left, cols - 1);
    switch (in.ConsumeIntegralInRange(0, 3)) {
      case 0:  // a filled rectangle
        for (int r = top; r <= bottom; ++r)
          for (int c = left; c <= right; ++c) at(r, c) = value;
        break;
      case 1: {  // a window scrolled up or down, blanks coming in
        const int k = in.ConsumeIntegralInRange(-3, 3);
        for (int i = 0; i <= bottom - top; ++i) {
          const int r = k > 0 ? top + i : bottom - i, from = r + k;
          for (int c = left; c <= right; ++c)
            at(r, c) = from >= top && from <= bottom ? at(from, c) : static_cast<std::uint16_t>((value & 0xFF00) | ' ');
        }
        break;
      }
      case 2:  // cells of the input itself
        for (int r = top; r <= bottom && in.remaining_bytes() > 1; ++r)
          for (int c = left; c <= right && in.remaining_bytes() > 1; ++c)
            at(r, c) = in.ConsumeIntegral<std::uint16_t>();
        break;
      default: at(top, left) = value; break;
    }
  }
  d.cursor.visible = in.ConsumeBool();
  d.cursor.row = static_cast<std::uint8_t>(in.ConsumeIntegralInRange(0, rows - 1));
  d.cursor.col = static_cast<std::uint8_t>(in.ConsumeIntegralInRange(0, cols - 1));
  d.cursor.first = static_cast<std::uint8_t>(in.ConsumeIntegralInRange(0, d.cellHeight - 1));
  d.cursor.last = static_cast<std::uint8_t>(in.ConsumeIntegralInRange<int>(d.cursor.first, d.cellHeight - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider in(data, size);
  const auto depth = static_cast<ColorDepth>(in.ConsumeIntegralInRange(0, 3));
  const hosts::term::TerminalFeatures features{in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool(), in.ConsumeBool()};
  hosts::term::RenderOptions options;
  options.depth = depth;
  options.features = features;
  options.drawCursor = in.ConsumeBool();  // the adapter's cursor drawn in its cell, or the terminal's own
  hosts::term::Renderer renderer(options);
  int termRows = in.ConsumeIntegralInRange(10, 60), termCols = in.ConsumeIntegralInRange(36, 140);
  renderer.SetTerminalSize(termRows, termCols);
  auto vt = std::make_unique<VirtualTerminal>(termRows, termCols);

  pc::Display d;
  d.cells.assign(std::size_t{d.rows} * d.cols, 0x0720);
  std::string out;
  for (int frame = 0; frame < 24 && in.remaining_bytes() > 0; ++frame) {
    switch (in.ConsumeIntegralInRange(0, 15)) {
      case 0:  // the terminal is resized
        termRows = in.ConsumeIntegralInRange(10, 60);
        termCols = in.ConsumeIntegralInRange(36, 140);
        renderer.SetTerminalSize(termRows, termCols);
        vt->Resize(termRows, termCols);
        break;
      case 1:  // someone else used the terminal: its contents are anything
        renderer.Invalidate();
        vt = std::make_unique<VirtualTerminal>(termRows, termCols);
        vt->Feed("\x1b[?1049h\x1b[31;44mgarbage\x1b[5;5Hmore");
        break;
      default: break;
    }
    NextFrame(in, d);
    const bool phaseOn = in.ConsumeBool(), cursorOn = in.ConsumeBool();
    // The whole screen, or on a terminal too small for it the part a
    // viewport may show, anywhere on the screen.
    ViewRect view{0, 0, d.rows, d.cols};
    if (in.ConsumeBool()) {
      view = hosts::term::ViewSize(d.rows, d.cols, termRows, termCols);
      if (!view.empty()) {
        view.top = in.ConsumeIntegralInRange(0, d.rows - view.rows);
        view.left = in.ConsumeIntegralInRange(0, d.cols - view.cols);
      }
    }
    const bool whole = view == ViewRect{0, 0, d.rows, d.cols};
    out.clear();
    renderer.Render(d, view, phaseOn, cursorOn, out);
    vt->Feed(out);
    if (std::getenv("VU_FUZZ_TRACE")) {
      std::fprintf(
          stderr,
          "frame %d: depth %s features %d%d%d%d terminal %dx%d screen %dx%d mono %d blink %d phase %d cursor %d%d "
          "at %d,%d lines %d-%d drawn %d view %d,%d %dx%d\n",
          frame, Name(depth), features.repeat, features.scroll, features.cursorShape, features.tabs, termRows, termCols,
          d.rows, d.cols, d.mono, d.blink, phaseOn, d.cursor.visible, cursorOn, d.cursor.row, d.cursor.col,
          d.cursor.first, d.cursor.last, options.drawCursor, view.top, view.left, view.rows, view.cols);
      for (const char ch : out)
        std::fprintf(stderr, ch >= 32 && ch < 127 ? "%c" : "\\x%02x", static_cast<unsigned char>(ch));
      std::fprintf(stderr, "\n");
    }
    if (renderer.showingNotice()) {
      if (!view.empty() && termRows >= view.rows + (whole ? 0 : 1) && termCols >= view.cols)
        Fail("a notice on a terminal large enough for the screen or its part");
      continue;
    }
    // Centred; a part with its indicator, on top when the rows hidden are
    // all above.
    const int blockRows = whole ? view.rows : view.rows + 1;
    const bool barOnTop = !whole && hosts::term::IndicatorOnTop(d.rows, view);
    const int top = (termRows - blockRows) / 2 + (barOnTop ? 1 : 0), left = (termCols - view.cols) / 2;
    const bool colours = !d.mono && depth != ColorDepth::None;
    const bool drawnCursor = options.drawCursor && d.cursor.visible && cursorOn;
    const std::string diff = colours ? hosts::testing::ViewDifferences(*vt, d, depth, phaseOn, view, top, left,
                                                                       drawnCursor ? hosts::testing::CursorPhase::Lit
                                                                                   : hosts::testing::CursorPhase::Dark)
                                     : GlyphDifferences(*vt, d, depth, phaseOn, view, top, left, drawnCursor);
    if (!diff.empty()) Fail("frame " + std::to_string(frame) + ": " + diff);
    if (!whole) {
      const int barRow = barOnTop ? top - 1 : top + view.rows;
      std::string want, got;
      for (const char ch : hosts::term::IndicatorRow(d.rows, d.cols, view))
        adapter::AppendUtf8(want, adapter::Cp437Glyph(static_cast<std::uint8_t>(ch)));
      for (int c = 0; c < view.cols; ++c) adapter::AppendUtf8(got, vt->Cell(barRow, left + c).ch);
      if (got != want || !vt->Cell(barRow, left).reverse)
        Fail("frame " + std::to_string(frame) + ": the indicator reads \"" + got + "\", not \"" + want + "\"");
    }
    const int cursorRow = d.cursor.row - view.top, cursorCol = d.cursor.col - view.left;
    const bool cursorInView = cursorRow >= 0 && cursorRow < view.rows && cursorCol >= 0 && cursorCol < view.cols;
    if (!options.drawCursor && d.cursor.visible && cursorOn && cursorInView) {
      if (!vt->cursorVisible() || vt->cursorRow() != top + cursorRow || vt->cursorCol() != left + cursorCol) {
        Fail("frame " + std::to_string(frame) + ": the cursor is not where the adapter shows it");
      }
    }
  }
  return 0;
}
