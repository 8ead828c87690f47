// SPDX-License-Identifier: MIT
// Screens as text files, for golden screens and for the screen tests of the
// headless program host (VUPC_SNAPSHOTS, VUPC_EXPECT).
//
// A screen file holds one line per row of the characters as UTF-8 (each cell
// its CP437 glyph; 00h and FFh as blanks), a line "--", then one line per row
// of the attributes, two hex digits per cell:
//
//   ┌──────┐ ...
//   --
//   1F1F1F1F ...
//
// In a file that is compared against, "¤" in place of a character and ".."
// in place of an attribute match any cell: the parts a program draws at random.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pc/Display.h"

namespace hosts {

// One line per row, each ending in '\n'. A graphics mode has no cells: the
// text dump is one line naming the mode and the attribute dump is empty.
std::string TextDump(const pc::Display& d);
std::string AttrDump(const pc::Display& d);
// Text dump, "--\n", attribute dump.
std::string ScreenFile(const pc::Display& d);

// The first cell where a screen differs from a screen file, 1-based, with
// what the file expects and what the screen holds there.
struct ScreenDifference {
  unsigned row = 0, col = 0;
  bool attribute = false;  // the attributes differ (else the characters)
  // As a message shows them: what the file holds there, a control byte or a
  // malformed one as \xNN (pc::QuotedSetting), and what the screen holds.
  std::string expected, actual;
};

// Compares characters first (row by row), then attributes. A file with other
// rows or columns than the screen differs where the two first part.
std::optional<ScreenDifference> CompareScreen(const pc::Display& d, std::string_view file);

// --- what a failed comparison shows --------------------------------------------
// Every cell of the screen where the file expects something else, by the
// rules of CompareScreen: rows * cols flags, row by row (none in a graphics
// mode). A cell the file lacks differs; a masked one never does.
std::vector<bool> DifferingCells(const pc::Display& d, std::string_view file);
// The screen the file expects, in the screen's shape: its characters as CP437
// ('?' for one the code page lacks), its attributes (07h for one that is not
// two hex digits); a cell the file masks is the screen's own, and one it lacks
// is a blank on black.
pc::Display ExpectedDisplay(const pc::Display& d, std::string_view file);
// The rows that differ, the file's ("-") over the screen's ("+"), with a line
// of '^' under the cells that differ; characters and attributes apart. Empty
// when the screen matches.
std::string RowDiff(const pc::Display& d, std::string_view file);
// The screen file of `d` (ScreenFile) with the masks of `file` kept: "¤" and
// ".." wherever `file` has them.
std::string ScreenFileKeepingMasks(const pc::Display& d, std::string_view file);

}  // namespace hosts
