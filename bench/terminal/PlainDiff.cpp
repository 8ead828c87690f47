// SPDX-License-Identifier: MIT
#include "PlainDiff.h"

#include <charconv>

#include "pc/Palette.h"

namespace bench {

namespace {

constexpr int kCols = 80;
constexpr std::uint8_t kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};  // CGA order to ANSI order

void AddNumber(unsigned n, std::string& out) {
  char buf[12];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, n);
  (void)ec;
  out.append(buf, end);
}

}  // namespace

void PlainDiffRenderer::AddColor(bool background, unsigned color, std::string& out) const {
  if (depth_ == hosts::term::ColorDepth::TrueColor) {
    const std::uint32_t rgb = pc::kColorRgb[color];
    out += background ? "48;2;" : "38;2;";
    AddNumber(rgb >> 16, out);
    out += ';';
    AddNumber(rgb >> 8 & 0xFF, out);
    out += ';';
    AddNumber(rgb & 0xFF, out);
  } else {
    AddNumber((background ? 40u : 30u) + kAnsi[color & 7] + (color >= 8 ? 60u : 0u), out);
  }
}

void PlainDiffRenderer::Render(const std::vector<std::uint16_t>& cells, std::string& out) {
  if (sent_.size() != cells.size()) {
    out += "\x1b[0m\x1b[2J";
    fg_ = bg_ = -1;
    sent_.assign(cells.size(), 0);
    for (std::size_t i = 0; i < cells.size(); ++i) sent_[i] = static_cast<std::uint16_t>(~cells[i]);
  }
  int cursor = -1;  // cell index of the cursor; -1: not known
  for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
    const std::uint16_t cell = cells[static_cast<std::size_t>(i)];
    if (cell == sent_[static_cast<std::size_t>(i)]) continue;
    sent_[static_cast<std::size_t>(i)] = cell;
    if (cursor != i) {
      out += "\x1b[";
      AddNumber(static_cast<unsigned>(i / kCols + 1), out);
      out += ';';
      AddNumber(static_cast<unsigned>(i % kCols + 1), out);
      out += 'H';
    }
    const int fg = cell >> 8 & 0x0F, bg = cell >> 12 & 0x07;
    if (fg != fg_ || bg != bg_) {
      out += "\x1b[";
      if (fg != fg_) AddColor(false, static_cast<unsigned>(fg), out);
      if (fg != fg_ && bg != bg_) out += ';';
      if (bg != bg_) AddColor(true, static_cast<unsigned>(bg), out);
      out += 'm';
      fg_ = fg;
      bg_ = bg;
    }
    out += hosts::term::GlyphUtf8(static_cast<std::uint8_t>(cell));
    cursor = i % kCols == kCols - 1 ? -1 : i + 1;  // after the last column the cursor waits to wrap
  }
}

}  // namespace bench
