// SPDX-License-Identifier: MIT
#include "machine/HeadlessMachine.h"

#include <cstdio>

#include "adapter/Cp437.h"

namespace hosts {

// Reads the screen of a headless PC back as text, as attribute digits or as single cells. Each
// reader takes its own Display, has Cells turn a position into a clipped range of indexes into
// d.cells, and reads that range. The low byte of a cell is its character and the high byte its
// attribute.
HeadlessMachine::HeadlessMachine(const pc::MachineConfig& config)
    : host_(config.time), pc_(config, host_), scope_(pc_) {}

namespace {

// The run of cells [col, col + count) of a 1-based row, clipped to the screen.
struct Span {
  unsigned first = 0, end = 0;
};

// A position off the screen gives the empty span, and a count of 0 or one too long stops at the
// row's end. With 80 columns, row 2, column 79 and count 5 begin at 158, and the end, 163, is cut
// to 160.
Span Cells(const pc::Display& d, unsigned row, unsigned col, unsigned count) {
  if (row < 1 || row > d.rows || col < 1 || col > d.cols) return {};
  const unsigned begin = (row - 1) * d.cols + (col - 1);
  const unsigned rowEnd = row * d.cols;
  const unsigned end = count == 0 || begin + count > rowEnd ? rowEnd : begin + count;
  return {begin, end};
}

void AppendText(std::string& out, const pc::Display& d, Span s) {
  for (unsigned i = s.first; i < s.end; ++i) {
    adapter::AppendUtf8(out, adapter::Cp437Glyph(static_cast<std::uint8_t>(d.cells[i])));
  }
}

void AppendAttrs(std::string& out, const pc::Display& d, Span s) {
  for (unsigned i = s.first; i < s.end; ++i) {
    char hex[3];
    // Two digits for each cell and nothing between them, so a cell 0x1F41 adds "1F".
    std::snprintf(hex, sizeof hex, "%02X", d.cells[i] >> 8);
    out += hex;
  }
}

// Each row of the screen through `append`, a line each.
template <class Append>
std::string EveryRow(const pc::Display& d, Append append) {
  std::string out;
  for (unsigned r = 1; r <= d.rows; ++r) {
    append(out, d, Cells(d, r, 1, 0));
    out += '\n';
  }
  return out;
}

}  // namespace

std::string HeadlessMachine::Text() const { return EveryRow(Display(), AppendText); }

std::string HeadlessMachine::Text(unsigned row, unsigned col, unsigned count) const {
  const auto d = Display();
  std::string out;
  AppendText(out, d, Cells(d, row, col, count));
  return out;
}

std::string HeadlessMachine::Attrs() const { return EveryRow(Display(), AppendAttrs); }

std::string HeadlessMachine::Attrs(unsigned row, unsigned col, unsigned count) const {
  const auto d = Display();
  std::string out;
  AppendAttrs(out, d, Cells(d, row, col, count));
  return out;
}

// Off the screen the result is 0, which a cell that holds character 0 gives as well.
std::uint8_t HeadlessMachine::Char(unsigned row, unsigned col) const {
  const auto d = Display();
  const auto s = Cells(d, row, col, 1);
  return s.end > s.first ? static_cast<std::uint8_t>(d.cells[s.first]) : 0;
}

std::uint8_t HeadlessMachine::Attr(unsigned row, unsigned col) const {
  const auto d = Display();
  const auto s = Cells(d, row, col, 1);
  return s.end > s.first ? static_cast<std::uint8_t>(d.cells[s.first] >> 8) : 0;
}

}  // namespace hosts
