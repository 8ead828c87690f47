// SPDX-License-Identifier: MIT
// Memory that the program's thread stores into while a host's thread reads
// it. The bytes live in 8-byte units, each loaded and stored whole with a
// relaxed atomic access: there is no data race, and a reader never sees part
// of a store that stays inside one unit (a character cell, a word at an even
// address, the piece of a run that falls in a unit). A store to part of a unit
// loads the unit and stores it back merged, which is exact because memory has
// one writer at a time: the PC's one CPU, the program's thread.
#pragma once

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace pc {

static_assert(std::endian::native == std::endian::little, "a unit keeps its lowest address in its lowest byte");

class AtomicBytes {
 public:
  static constexpr std::uint64_t kAllLanes = ~std::uint64_t{0};
  static constexpr std::uint64_t kEvenLanes = 0x00FF00FF00FF00FFull;  // bytes 0, 2, 4, 6 of a unit
  static constexpr std::uint64_t kOddLanes = ~kEvenLanes;

  explicit AtomicBytes(std::size_t size) : units_(new std::atomic<std::uint64_t>[size / 8]()), size_(size) {}

  std::size_t size() const { return size_; }

  std::uint8_t Load(std::size_t i) const { return static_cast<std::uint8_t>(Unit(i / 8) >> Shift(i)); }
  void Store(std::size_t i, std::uint8_t v) {
    Merge(i / 8, std::uint64_t{0xFF} << Shift(i), std::uint64_t{v} << Shift(i));
  }
  // A word at an even index: both bytes in one unit, seen together.
  std::uint16_t LoadPair(std::size_t i) const { return static_cast<std::uint16_t>(Unit(i / 8) >> Shift(i)); }
  void StorePair(std::size_t i, std::uint16_t v) {
    Merge(i / 8, std::uint64_t{0xFFFF} << Shift(i), std::uint64_t{v} << Shift(i));
  }

  // Stores bytes [at, at + len) (within the memory), only those whose lane of
  // their unit is set in `lanes`. A unit wholly inside the run gets
  // `whole(k)`, the eight bytes from index at + k on; a unit at an end of the
  // run gets `part(k)`, the kStep bytes from at + k on, for each of its
  // parts (called for the lanes not stored too). Every unit is stored once.
  // With kStep 2, `at` and `len` are even.
  template <unsigned kStep, class Part, class Whole>
  [[gnu::always_inline]] void StoreRun(std::size_t at, std::size_t len, std::uint64_t lanes, const Part& part,
                                       const Whole& whole) {
    if (len == 0) return;
    const std::size_t end = at + len;
    std::size_t u = at / 8;
    const std::size_t last = (end - 1) / 8;
    const auto edge = [&](std::size_t unit) {
      const std::size_t lo = std::max(unit * 8, at), hi = std::min(unit * 8 + 8, end);
      std::uint64_t bytes = 0;
      for (std::size_t i = lo; i < hi; i += kStep) bytes |= std::uint64_t{part(i - at)} << Shift(i);
      const std::uint64_t inRun = (kAllLanes << Shift(lo)) & (kAllLanes >> (64 - 8 * (hi - unit * 8)));
      Merge(unit, inRun & lanes, bytes & lanes);
    };
    if (u == last) return edge(u);
    if (at % 8 != 0) edge(u++);
    const std::size_t stop = end % 8 == 0 ? last + 1 : last;  // units wholly inside end before `stop`
    // A counted loop over a local pointer: a store cannot move it.
    std::atomic<std::uint64_t>* const units = units_.get() + u;
    const std::size_t count = stop - u, first = u * 8 - at;
    if (lanes == kAllLanes) {
#pragma GCC unroll 4
      for (std::size_t w = 0; w < count; ++w) units[w].store(whole(first + 8 * w), std::memory_order_relaxed);
    } else {
      for (std::size_t w = 0; w < count; ++w) {
        const std::uint64_t old = units[w].load(std::memory_order_relaxed);
        units[w].store((old & ~lanes) | (whole(first + 8 * w) & lanes), std::memory_order_relaxed);
      }
    }
    if (end % 8 != 0) edge(last);
  }

  // Stores `n` cells (words) from the even index `at` on: cell c is
  // `cell(c)`, and `four(c)` gives cells c to c + 3 as one unit. The short
  // path of a string written into a row.
  template <class Cell, class Four>
  [[gnu::always_inline]] void StoreCells(std::size_t at, std::size_t n, const Cell& cell, const Four& four) {
    if (n == 0) return;
    std::size_t c = 0, i = at;
    std::atomic<std::uint64_t>* const units = units_.get();
    if (n >= 4) {
      // The units at the ends from four cells inside the run, shifted into
      // place: no cell-by-cell assembly.
      if (const unsigned lane = Shift(i); lane != 0) {
        Merge(i / 8, kAllLanes << lane, four(0) << lane);
        c = (64 - lane) / 16;
        i += 2 * c;
      }
      for (; n - c >= 4; c += 4, i += 8) units[i / 8].store(four(c), std::memory_order_relaxed);
      if (c < n) {
        const auto rest = static_cast<unsigned>(64 - (n - c) * 16);  // the bits of the cells past the run
        Merge(i / 8, kAllLanes >> rest, four(n - 4) >> rest);
      }
      return;
    }
    const auto part = [&](std::size_t unit) {  // the cells of `unit` from i on, as far as there are cells
      std::uint64_t mask = 0, bytes = 0;
      for (; c < n && i / 8 == unit; ++c, i += 2) {
        mask |= std::uint64_t{0xFFFF} << Shift(i);
        bytes |= std::uint64_t{cell(c)} << Shift(i);
      }
      Merge(unit, mask, bytes);
    };
    part(i / 8);  // fewer than four cells: at most two units
    if (c < n) part(i / 8);
  }

  // Copies bytes [at, at + len) (within the memory) to `into`, each unit
  // loaded once: a cell is never read half old, half new.
  void LoadRun(std::size_t at, std::size_t len, std::uint8_t* into) const {
    const std::size_t end = at + len;
    std::size_t i = at;
    const auto part = [&](std::size_t stop) {  // bytes i..stop of one unit
      const std::uint64_t unit = Unit(i / 8);
      for (; i < stop; ++i) *into++ = static_cast<std::uint8_t>(unit >> Shift(i));
    };
    if (i % 8 != 0) part(std::min(end, (i / 8 + 1) * 8));
    // A counted loop over a local pointer (`into` may alias the member, not this).
    const std::atomic<std::uint64_t>* const units = units_.get() + i / 8;
    const std::size_t whole = (end - i) / 8;
#pragma GCC unroll 4
    for (std::size_t w = 0; w < whole; ++w) {
      const std::uint64_t unit = units[w].load(std::memory_order_relaxed);
      std::memcpy(into + 8 * w, &unit, 8);
    }
    i += 8 * whole;
    into += 8 * whole;
    if (i < end) part(end);
  }

 private:
  static unsigned Shift(std::size_t i) { return static_cast<unsigned>(i % 8 * 8); }
  std::uint64_t Unit(std::size_t u) const { return units_[u].load(std::memory_order_relaxed); }
  void Merge(std::size_t u, std::uint64_t mask, std::uint64_t bytes) {
    units_[u].store((Unit(u) & ~mask) | bytes, std::memory_order_relaxed);
  }

  std::unique_ptr<std::atomic<std::uint64_t>[]> units_;
  std::size_t size_;
};

}  // namespace pc
