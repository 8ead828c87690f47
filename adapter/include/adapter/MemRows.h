// SPDX-License-Identifier: MIT
// Where a bulk memory access goes: rows of evenly spaced items, the way a
// rectangle of text cells lies in video memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace adapter {

// Row r (from 0) starts at `offset` + r * `pitch`; its items follow one
// another at the spacing of the call (1 byte, or 2 for words and for every
// other byte). All offsets wrap at 64 KB, inside `segment`, exactly as the
// single accesses at those offsets do.
struct MemRows {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  std::size_t width = 0;    // items in a row
  std::size_t rows = 1;     // number of rows
  std::uint16_t pitch = 0;  // bytes from the start of one row to the next
};

}  // namespace adapter
