// SPDX-License-Identifier: MIT
// The renderer's insides: what the terminal shows, the frame being drawn and
// the steps that take one to the other. Renderer.cpp drives a frame;
// ScrollTrial.cpp draws one both ways, with a scroll and without.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "CursorMoves.h"
#include "RunOrder.h"
#include "ScrollFinder.h"
#include "Sgr.h"
#include "hosts/terminal/Renderer.h"

namespace hosts::term {

class Renderer::Frame {
 public:
  explicit Frame(RenderOptions options) : options_(options) {}

  void SetTerminalSize(int rows, int cols);
  void Invalidate();
  FrameUse Render(const pc::Display& display, const ViewRect& view, bool blinkOn, bool cursorOn, std::string& out);

  RenderOptions options_;
  int termRows_ = 0, termCols_ = 0;
  bool notice_ = false;
  std::string indicatorHint_;  // Renderer::SetIndicatorHint

 private:
  // What the terminal shows and where its cursor and pen are: what drawing
  // a frame changes, kept to draw it another way.
  struct Saved {
    std::vector<std::uint32_t> sent;
    Pen pen;
    int curRow = -1, curCol = -1, cursorShape = -1, cursorVisible = -1;
    bool decGraphics = false;
  };
  // A frame drawn both ways: the state before and after the scrolled one,
  // the runs and the bytes of each way; kept between frames for their storage.
  struct ScrollTrial {
    Saved before, after;
    std::vector<RowSpan> movedSpans;
    std::vector<Run> drawnRuns;
    std::string moved, drawn;
  };
  // The frame of a screen (the display, or the part of it shown) at (top,
  // left) of the terminal, with the indicator `bar` on terminal row `barRow`
  // unless `bar` is empty.
  FrameUse RenderAt(const pc::Display& d, int top, int left, int barRow, const std::string& bar, bool blinkOn,
                    bool cursorOn, std::string& out);
  void StartAfresh(int rows, int cols, int top, int left, std::string& out);
  void UpdateTables(const pc::Display& display, bool blinkOn);
  bool AnyDirty() const;
  // Draws what changed with `scroll` and without it, and sends the shorter
  // (the cursor included): ScrollTrial.cpp.
  void DrawShorterWay(const Scroll& scroll, const pc::Display& display, bool cursorOn, std::string& out);
  void RenderIndicator(int row, const std::string& text, std::string& out);
  void RenderNotice(int rows, int cols, std::string& out);
  void FullReset(std::string& out);
  void ApplyScroll(const Scroll& scroll, std::string& out);
  void UpdateLooks(const pc::Display& display, bool cursorOn);
  void DrawCells(const RowSpan* rows, std::string& out);
  void DrawRuns(std::string& out);
  char* DrawRun(const Run& run, char* p);
  template <bool kPens>
  char* TextGlyphs(std::size_t at, int run, char* p);
  void Save(Saved& saved) const;
  void Load(const Saved& saved);
  MoveContext Moves() const;
  void MoveTo(int row, int col, std::string& out);
  void RenderCursor(const pc::Display& display, bool cursorOn, std::string& out);
  void DrawnCursor(const pc::Display& display, bool cursorOn);

  int noticeRows_ = 0, noticeCols_ = 0;  // the size the notice was drawn for
  std::string noticeText_;

  // What the terminal shows, one packed Look per cell of the screen (or of
  // the part of it shown; kUnknownLook: not known, redraw), and that screen's
  // size and place on the terminal.
  std::vector<std::uint32_t> sent_;
  int rows_ = 0, cols_ = 0, top_ = 0, left_ = 0;
  pc::Display part_;  // the part of the display shown, as a screen of its own
  // The indicator of a partial view as the terminal shows it (row -1: none).
  int barRow_ = -1;
  std::string barText_;
  std::vector<std::uint32_t> looks_;  // the frame being drawn, same layout
  // The first pass: the cells looks_ were made from (valid while
  // looksValid_), the columns of each row whose looks changed this frame
  // (after a frame is drawn the terminal shows looks_, so only those can need
  // bytes), the number of blinking cells, and the cell the drawn cursor took
  // (-1: none).
  std::vector<std::uint16_t> cells_;
  bool looksValid_ = false;
  std::vector<RowSpan> dirty_;
  int blinkingCells_ = 0;  // cells of cells_ with the blink bit
  int cursorCell_ = -1;
  ScrollFinder scrolls_;
  std::vector<Run> runs_;
  RunOrderer orderer_;
  ScrollTrial trial_;
  // The bytes of the runs being drawn, written in place and appended to the
  // frame at once (a run costs no append of its own); kept between frames.
  std::vector<char> runBytes_;
  // Packed looks per attribute for the current kind of display (tableKey_):
  // a drawn character (code in the low byte; kHidesCharacter: the character
  // does not show) and a blank.
  int tableKey_ = -1;
  std::uint32_t drawnLook_[256] = {};
  std::uint32_t blankLook_[256] = {};

  Pen pen_;
  int curRow_ = -1, curCol_ = -1;  // the terminal's cursor; -1: unknown
  int cursorShape_ = -1;           // DECSCUSR last asked for; -1: none yet
  int cursorVisible_ = -1;         // -1 unknown, 0 hidden, 1 shown
  bool tabsSet_ = false;           // the terminal has our tab stops
  bool decGraphics_ = false;       // G0 is the DEC special graphics set (a full reset makes it ASCII)
};

}  // namespace hosts::term
