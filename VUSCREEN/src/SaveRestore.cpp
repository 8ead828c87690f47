// SPDX-License-Identifier: MIT
// Copies of a rectangle between the screen and a caller's block.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>

#include "Private.h"

namespace vuscreen {

namespace {

// The rectangle's cells as a run of bytes, character byte first, as many
// whole cells as a block of `size` bytes holds: one row after the other, the
// last one cut where the block ends. Unlike VuFill there is no test for a
// zero size: with Row and Col of 1 or more the bound then falls below the
// start.
std::optional<adapter::MemRows> BlockRows(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::size_t size,
                                          std::size_t& bytes) {
  auto rows = detail::CellRows(Row, Col, Rows, Cols, false);
  if (!rows) return std::nullopt;
  rows->width *= 2;  // bytes, not cells
  bytes = std::min(size / 2 * 2, rows->width * rows->rows);
  return rows;
}

}  // namespace

void VuStoreToMem(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::span<std::byte> Dest) {
  std::size_t bytes = 0;
  if (const auto rows = BlockRows(Row, Col, Rows, Cols, Dest.size(), bytes)) {
    adapter::MemBytes(*rows, {reinterpret_cast<std::uint8_t*>(Dest.data()), bytes});
  }
}

void VuStoreToScr(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::span<const std::byte> Source) {
  std::size_t bytes = 0;
  if (const auto rows = BlockRows(Row, Col, Rows, Cols, Source.size(), bytes)) {
    adapter::SetMemBytes(*rows, {reinterpret_cast<const std::uint8_t*>(Source.data()), bytes});
  }
}

}  // namespace vuscreen
