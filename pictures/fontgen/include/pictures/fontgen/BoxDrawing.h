// SPDX-License-Identifier: MIT
// The box-drawing characters B3h-DAh as the arms they have, and glyphs drawn
// from that: whether a file's glyph meets the cell's edges where the font's
// own lines do (so frames join), and a glyph drawn from the font's lines where
// no file has a fitting one. The 8-line VGA files draw the mixed single and
// double characters (╡ ╢ ╤ ...) with thin lines of their own that meet no
// other glyph; the 14-line ones put the double lines of ║ and ╢ a column
// apart.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace fontgen {

// Each arm of a box-drawing character: 0 none, 1 single, 2 double.
struct BoxArms {
  int up = 0, right = 0, down = 0, left = 0;
};

// The arms of `code`, or nullopt when it is not a box-drawing character.
std::optional<BoxArms> BoxArmsOf(unsigned code);

// A run of dots across a line: columns (or lines) first..last.
struct Run {
  int first = 0, last = -1;
  friend bool operator==(const Run&, const Run&) = default;
};

// Where a font's lines run: the columns of │ and of ║'s two lines, the lines
// of ─ and of ═'s two. Measured from the font's own │ ║ ─ ═.
struct LineGeometry {
  Run single, doubleLeft, doubleRight;     // columns
  Run singleRow, doubleTop, doubleBottom;  // lines
};

// The geometry of │ ║ ─ ═ as drawn (lines of `height` bytes, bit 7 left), or
// nullopt when one of them is not a plain centred line of its kind.
std::optional<LineGeometry> MeasureLines(std::span<const std::uint8_t> vertical,
                                         std::span<const std::uint8_t> doubleVertical,
                                         std::span<const std::uint8_t> horizontal,
                                         std::span<const std::uint8_t> doubleHorizontal);

// Whether `glyph` meets all four edges of the cell exactly where `arms` and
// the font's lines say, and nowhere else.
bool MeetsEdges(std::span<const std::uint8_t> glyph, const BoxArms& arms, const LineGeometry& lines);

// The character of `arms` drawn with the font's lines, of `height` lines. For
// a character that mixes single and double lines only (the pure ones come
// from the files); nullopt for the others.
std::optional<std::vector<std::uint8_t>> DrawMixedBox(const BoxArms& arms, const LineGeometry& lines, unsigned height);

}  // namespace fontgen
