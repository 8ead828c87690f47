// SPDX-License-Identifier: MIT
// Turns what the adapter shows (pc::Display) into the bytes that bring a
// terminal from the last frame it was sent to this one. Pure: no terminal, no
// clock, no threads; the caller says which blink phase it is and how large the
// terminal is, and writes the bytes out itself.
//
// The parts live in src/render/: Looks (attribute to colours and glyph), Sgr
// (the pen), CursorMoves, ScrollFinder, RunOrder, and Renderer (the frame).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "hosts/terminal/Glyphs.h"
#include "hosts/terminal/Viewport.h"
#include "pc/Display.h"

namespace hosts::term {

// How many colours the terminal shows.
enum class ColorDepth : std::uint8_t {
  None,        // no colour at all: intensity, reverse and underline only
  Ansi16,      // the 16 ANSI colours (SGR 30-37, 90-97, 40-47, 100-107)
  Indexed256,  // the fixed part of the 256-colour palette (16-255), which colour themes leave alone
  TrueColor,   // the adapter's exact RGB values
};

const char* Name(ColorDepth depth);  // "none", "16", "256", "truecolor"

// Control sequences beyond the common VT100/ECMA-48 set; the renderer keeps to
// cursor moves, SGR and erase when they are off.
struct TerminalFeatures {
  bool repeat = true;       // REP (CSI n b): repeat the last character (used after ASCII only)
  bool scroll = true;       // DECSTBM with SU/SD to move rows instead of redrawing them
  bool cursorShape = true;  // DECSCUSR (CSI n SP q): block or underline cursor
  bool tabs = true;         // TBC and HTS: the renderer sets stops every 8 columns and moves with HT
};

struct RenderOptions {
  ColorDepth depth = ColorDepth::Ansi16;
  TerminalFeatures features{};
  GlyphTable glyphs{};  // UTF-8 unless the locale's codeset is another
  // true: the cursor's cell shows the scan lines the adapter lights, in the
  // cell's foreground colour, blinking at the adapter's rate, with the
  // terminal's own cursor hidden on that cell. false: the terminal's own
  // cursor, as a block or an underline (DECSCUSR).
  bool drawCursor = true;
};

// The glyph of a CP437 code as UTF-8: 1-31 and 127 as their pictures, 0, 32
// and 255 as a blank. Never a control character.
const std::string& GlyphUtf8(std::uint8_t code);

// Which blink phases the frame depends on, so the caller knows when to draw
// again without a change of the display.
struct FrameUse {
  bool blinkingCells = false;  // some cell has the blink bit with blink enabled
  bool cursorShown = false;    // the adapter shows a cursor (it blinks)
};

class Renderer {
 public:
  explicit Renderer(RenderOptions options = {});
  ~Renderer();
  Renderer(Renderer&&) noexcept;
  Renderer& operator=(Renderer&&) noexcept;

  const RenderOptions& options() const;

  // The terminal's size; a change repaints everything on the next frame.
  void SetTerminalSize(int rows, int cols);
  int terminalRows() const;
  int terminalCols() const;

  // Forget what the terminal shows (after it was used by someone else, e.g.
  // while the program was stopped): the next frame repaints everything.
  void Invalidate();

  // Appends to `out` the bytes that show `display` in the given blink phases.
  // Nothing is appended when the terminal already shows it.
  FrameUse Render(const pc::Display& display, bool blinkOn, bool cursorOn, std::string& out);
  // The same for the part `view` of the display (as Viewport gives it): the
  // whole display centred on the terminal, or a part with its indicator in
  // reverse video on the edge that hides rows (on the bottom when rows are
  // hidden on both sides, or only columns), centred. A view that does not
  // fit the display and the terminal gets the notice.
  FrameUse Render(const pc::Display& display, const ViewRect& view, bool blinkOn, bool cursorOn, std::string& out);

  // Words the indicator of a partial view adds to what it hides, to say how
  // the user can see the rest (empty: none); a change redraws the indicator.
  void SetIndicatorHint(std::string hint);

  // True while the terminal is too small and shows the notice instead.
  bool showingNotice() const;

 private:
  class Frame;  // src/render/Frame.h
  std::unique_ptr<Frame> frame_;
};

}  // namespace hosts::term
