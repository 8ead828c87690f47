// SPDX-License-Identifier: MIT
// Cursor moves: the shortest bytes from one terminal cell to another, by
// absolute and relative moves, LF, RI, BS, CR, tabs, or by writing again cells
// the terminal already shows.
#pragma once

#include <cstdint>

#include "Seq.h"
#include "Sgr.h"
#include "hosts/terminal/Glyphs.h"

namespace hosts::term {

// What a move may use of the terminal.
struct MoveContext {
  const std::uint32_t* sent = nullptr;  // the screen's packed looks as the terminal shows them
  int top = 0, left = 0, cols = 0;      // the screen's place and width on the terminal
  int termCols = 0;
  bool tabs = false;  // the terminal has stops every 8 columns
  Pen pen;            // what cells written again are drawn with
  ColorDepth depth = ColorDepth::Ansi16;
  const GlyphTable* glyphs = nullptr;  // how they are sent
  bool decGraphics = false;            // G0 is the DEC special graphics set now
};

// Sets `best` to the shortest way from terminal cell (fromRow, fromCol) (-1:
// not known) to (tr, tc).
void PlanMove(const MoveContext& m, int fromRow, int fromCol, int tr, int tc, Seq& best);

// The size PlanMove's `best` gets, reckoned without building any sequence:
// what the run orderer weighs its orders by.
std::size_t MoveCost(const MoveContext& m, int fromRow, int fromCol, int tr, int tc);

}  // namespace hosts::term
