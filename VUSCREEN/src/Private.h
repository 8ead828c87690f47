// SPDX-License-Identifier: MIT
// The library's private state and the helpers its routines share.
#pragma once

#include <cstdint>
#include <optional>

#include "VUSCREEN"
#include "adapter/MemRows.h"
#include "adapter/Registers.h"
#include "adapter/Services.h"

namespace vuscreen::detail {

// Cell index just behind the last character a string writer wrote.
extern WORD EosOfs;
// The one register record of every BIOS call: library calls must not overlap.
extern adapter::Registers Regs;
// Segment of the text buffer: $B800 in modes 2 and 3, $B000 in mode 7.
extern WORD VideoSeg;

// VideoSeg and the four cursor shapes for text mode 2, 3 or 7.
void SetModeState(BYTE Mode);

inline constexpr std::uint8_t kVideoBios = 0x10;
inline constexpr std::uint8_t kSystemServices = 0x15;
inline constexpr std::uint8_t kKeyboardBios = 0x16;
inline constexpr std::uint8_t kDos = 0x21;
inline constexpr std::uint8_t kMouseDriver = 0x33;

// Byte offset of cell (Row, Col) in 16-bit arithmetic, 80 cells a row: row or
// column 0 counts as -1. Unsigned wrap-around modulo 2^32 leaves the low 16
// bits exactly as the 16-bit computation has them.
constexpr WORD CellOfs(unsigned Row, unsigned Col) { return static_cast<WORD>((Row * 80u + Col - 81u) * 2u); }

// The rows of cells of a rectangle with 8-bit bounds, for the bulk accesses:
// nothing when a bound wraps below its start. From row to row the cell
// offset grows by 160 (mod 64 KB) and along a row by 2, as CellOfs has it.
// With `zeroIsEmpty` a zero size is empty; without it only the wrapped bound
// counts, so Row (or Col) 0 with size 0 spans 256.
inline std::optional<adapter::MemRows> CellRows(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, bool zeroIsEmpty) {
  if (zeroIsEmpty && (Rows == 0 || Cols == 0)) return std::nullopt;
  const auto lastRow = static_cast<BYTE>(Row + Rows - 1u);
  const auto lastCol = static_cast<BYTE>(Col + Cols - 1u);
  if (Row > lastRow || Col > lastCol) return std::nullopt;
  return adapter::MemRows{.segment = VideoSeg,
                          .offset = CellOfs(Row, Col),
                          .width = lastCol - Col + 1u,
                          .rows = lastRow - Row + 1u,
                          .pitch = 160};
}

// One of Explode's interim boxes along one axis: for step I (1 to 5) of a
// box from Start with Size cells, the first cell and the number of cells.
struct ExplodeSpan {
  BYTE first;
  BYTE size;
};
constexpr ExplodeSpan ExplodeStep(BYTE Start, BYTE Size, unsigned I) {
  return {static_cast<BYTE>(Start + Size * (11u - 2u * I) / 22u), static_cast<BYTE>(2u * I * Size / 11u)};
}

// Every BIOS call starts from an all-zero record; the caller then sets only
// the registers the service takes.
inline adapter::Registers& ClearRegs() {
  Regs = adapter::Registers{};
  return Regs;
}

}  // namespace vuscreen::detail
