// Turns what the adapter shows (pc::Display) into the bytes that bring a
// terminal from the last frame it was sent to this one. Pure: no terminal, no
// clock, no threads; the caller says which blink phase it is and how large the
// terminal is, and writes the bytes out itself.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pc/Display.h"

namespace hosts::term {

namespace detail {
struct Seq;
}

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
};

// The 16 colours of the CGA/EGA/VGA palette as 0xRRGGBB.
extern const std::uint32_t kPaletteRgb[16];
// Each of those as the nearest entry of the fixed 256-colour cube or grey ramp.
extern const std::uint8_t kPalette256[16];
// Each of those as an ANSI colour number 0-15 (CGA order differs from ANSI's).
extern const std::uint8_t kPaletteAnsi[16];

// What one cell looks like on the terminal, after attributes, monochrome rules
// and blink have been applied. `fg` is kAnyColor when no foreground is visible
// (a blank cell), so a blank never costs a colour change.
struct Look {
  static constexpr std::uint8_t kAnyColor = 0xFF;
  static constexpr std::uint8_t kBold = 1, kUnderline = 2, kReverse = 4;
  std::uint8_t glyph = ' ';     // CP437 code to draw
  std::uint8_t fg = kAnyColor;  // palette index 0-15
  std::uint8_t bg = 0;
  std::uint8_t flags = 0;
  friend bool operator==(const Look&, const Look&) = default;
};

// The look of attribute `attr` with character `code` on a display of the given
// kind. `blinkOn` is the phase of character blink (true: characters shown).
Look CellLook(std::uint8_t code, std::uint8_t attr, bool mono, bool blinkEnabled, bool blinkOn, ColorDepth depth);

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

  const RenderOptions& options() const { return options_; }

  // The terminal's size; a change repaints everything on the next frame.
  void SetTerminalSize(int rows, int cols);
  int terminalRows() const { return termRows_; }
  int terminalCols() const { return termCols_; }

  // Forget what the terminal shows (after it was used by someone else, e.g.
  // while the program was stopped): the next frame repaints everything.
  void Invalidate();

  // Appends to `out` the bytes that show `display` in the given blink phases.
  // Nothing is appended when the terminal already shows it.
  FrameUse Render(const pc::Display& display, bool blinkOn, bool cursorOn, std::string& out);

  // True while the terminal is too small and shows the notice instead.
  bool showingNotice() const { return notice_; }

 private:
  struct Pen {
    bool known = false;
    std::uint8_t fg = 0xFE, bg = 0xFE, flags = 0;  // 0xFE: the terminal's default
  };
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFFu;

  void RenderNotice(int rows, int cols, std::string& out);
  void FullReset(std::string& out);
  struct Scroll {
    int k = 0;  // > 0: content moves up k rows; < 0: down
    int top = 0, bottom = 0;
  };
  struct Saved {
    std::vector<std::uint32_t> sent;
    Pen pen;
    int curRow, curCol, cursorShape, cursorVisible;
  };
  bool FindScroll(Scroll& found);
  void ApplyScroll(const Scroll& scroll, std::string& out);
  struct Run {
    int row = 0, col = 0, count = 0;  // cells alike from (row, col) on
  };
  static constexpr std::size_t kMaxOrdered = 6;  // runs put in the cheapest order
  void DrawCells(std::string& out);
  void OrderRuns();
  void DrawRun(const Run& run, std::string& out);
  Saved Save() const;
  void Load(const Saved& saved);
  void MoveTo(int row, int col, std::string& out);
  void PlanMove(int fromRow, int fromCol, int tr, int tc, detail::Seq& best) const;
  bool PenFits(std::uint32_t packed) const;
  int NextTab(int col) const;
  bool AddRewrite(int tr, int from, int to, std::size_t limit, detail::Seq& s) const;
  bool AddAlongRow(int tr, int from, int to, std::size_t limit, detail::Seq& s) const;
  void SetPen(const Look& look, std::string& out);
  std::size_t PenBytes(Pen& pen, const Look& look) const;
  void RenderCursor(const pc::Display& display, bool cursorOn, std::string& out);

  RenderOptions options_;
  int termRows_ = 0, termCols_ = 0;
  bool notice_ = false;
  int noticeRows_ = 0, noticeCols_ = 0;  // the size the notice was drawn for
  std::string noticeText_;

  // What the terminal shows, one packed Look per cell of the screen (kUnknown:
  // not known, redraw), and the screen's size and place on the terminal.
  std::vector<std::uint32_t> sent_;
  int rows_ = 0, cols_ = 0, top_ = 0, left_ = 0;
  std::vector<std::uint32_t> looks_;  // the frame being drawn, same layout
  std::vector<std::uint64_t> rowHash_, sentHash_;
  std::vector<int> changed_;
  std::vector<Run> runs_;
  // Cheapest ways through a subset of the runs ending at one of them.
  std::uint16_t dp_[1 << kMaxOrdered][kMaxOrdered] = {};
  std::uint8_t from_[1 << kMaxOrdered][kMaxOrdered] = {};
  std::uint16_t first_[kMaxOrdered] = {};
  std::vector<bool> sentHashValid_;
  // Packed looks per attribute for the current kind of display (tableKey_):
  // a drawn character (code in the low byte; top bit: the character does not
  // show) and a blank.
  int tableKey_ = -1;
  std::uint32_t drawnLook_[256] = {};
  std::uint32_t blankLook_[256] = {};

  Pen pen_;
  int curRow_ = -1, curCol_ = -1;  // the terminal's cursor; -1: unknown
  int cursorShape_ = -1;           // DECSCUSR last asked for; -1: none yet
  int cursorVisible_ = -1;         // -1 unknown, 0 hidden, 1 shown
  bool tabsSet_ = false;           // the terminal has our tab stops
};

// The DECSCUSR shape for the adapter's cursor: 2 (steady block) or 4 (steady
// underline). The host blinks the cursor itself at the adapter's rate.
int CursorShapeFor(const pc::CursorView& cursor, std::uint8_t cellHeight);

}  // namespace hosts::term
