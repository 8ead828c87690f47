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

}  // namespace hosts
