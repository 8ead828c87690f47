// Copies of a rectangle between the screen and a caller's block.
#include <cstddef>
#include <span>

#include "Private.h"

namespace vuscreen {

using detail::VideoSeg;

namespace {

// Visits the rectangle's cells with 8-bit bounds, handing each the byte
// position of its cell in the block; stops at the first cell that no longer
// fits a block of `size` bytes. Unlike VuFill there is no test for a zero
// size: with Row and Col of 1 or more the bound then falls below the start.
template <class Copy>
void ForEachBlockCell(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::size_t size, Copy copy) {
  const auto lastRow = static_cast<BYTE>(Row + Rows - 1u);
  const auto lastCol = static_cast<BYTE>(Col + Cols - 1u);
  if (Row > lastRow || Col > lastCol) return;
  std::size_t pos = 0;
  for (unsigned r = Row; r <= lastRow; ++r) {
    for (unsigned k = Col; k <= lastCol; ++k) {
      if (size - pos < 2) return;
      copy(detail::CellOfs(r, k), pos);
      pos += 2;
    }
  }
}

}  // namespace

void VuStoreToMem(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::span<std::byte> Dest) {
  ForEachBlockCell(Row, Col, Rows, Cols, Dest.size(), [Dest](WORD offset, std::size_t pos) {
    const WORD cell = adapter::MemW(VideoSeg, offset);
    Dest[pos] = static_cast<std::byte>(cell & 0xFFu);  // character byte first, as on screen
    Dest[pos + 1] = static_cast<std::byte>(cell >> 8);
  });
}

void VuStoreToScr(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, std::span<const std::byte> Source) {
  ForEachBlockCell(Row, Col, Rows, Cols, Source.size(), [Source](WORD offset, std::size_t pos) {
    const auto cell =
        static_cast<WORD>(std::to_integer<unsigned>(Source[pos]) | std::to_integer<unsigned>(Source[pos + 1]) << 8);
    adapter::SetMemW(VideoSeg, offset, cell);
  });
}

}  // namespace vuscreen
