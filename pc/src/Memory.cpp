// SPDX-License-Identifier: MIT
// The CPU's view of memory: the 1 MB address space decoded into RAM, the
// adapter's window (mirrored as its decoder does), the video ROM and empty
// space. No lock is taken: RAM and video memory are AtomicBytes, `window` is
// atomic, the ROM never changes, and a store into video memory is announced
// by one release increment of the version after it, so a host that reads the
// version and then takes a snapshot sees every store made before it.
#include <algorithm>
#include <cstring>
#include <limits>

#include "PCImpl.h"

namespace pc {

namespace {

// What a bulk store puts where. A row of `n` items spans Span(n) bytes; its
// bytes are numbered by run position k from its first item's first byte,
// `first` being that item's number in the whole access. Byte(first, k) is one
// byte, Whole(first, k) the eight from k on, Cell(first, k) (word sources)
// the two from an even k on. kSpacing: bytes from one item to the next;
// kEveryOther: only the even run positions are stored.
//
// Why: a store goes to memory in whole 8-byte units wherever it can, each
// built by its source at once, and byte by byte only at a run's ends. Stored
// one byte at a time instead, a full-screen VuFill took 6.9 us instead of
// 0.105 us, VuAttr 3.4 us instead of 0.29 and VuStoreToScr 6.1 us instead of
// 0.13 (bench/library, GCC 12 -O2: library_bench's table).
struct WordFill {
  static constexpr bool kUniform = true;  // a whole unit depends only on its parity
  static constexpr std::size_t kSpacing = 2;
  static constexpr bool kEveryOther = false;
  explicit WordFill(std::uint16_t value)
      : even(value * 0x0001000100010001ull),
        odd((static_cast<unsigned>(value >> 8 | value << 8) & 0xFFFFu) * 0x0001000100010001ull) {}
  static std::size_t Span(std::size_t n) { return 2 * n; }
  std::uint8_t Byte(std::size_t, std::size_t k) const { return static_cast<std::uint8_t>(even >> (k % 2 * 8)); }
  std::uint16_t Cell(std::size_t, std::size_t) const { return static_cast<std::uint16_t>(even); }
  std::uint64_t Whole(std::size_t, std::size_t k) const { return k % 2 == 0 ? even : odd; }
  std::uint64_t even, odd;  // a unit starting at an even or an odd run position
};

struct EveryOtherFill {
  static constexpr bool kUniform = true;  // a whole unit depends only on its parity
  static constexpr std::size_t kSpacing = 2;
  static constexpr bool kEveryOther = true;
  std::uint8_t value;
  static std::size_t Span(std::size_t n) { return 2 * n - 1; }
  std::uint8_t Byte(std::size_t, std::size_t) const { return value; }
  std::uint64_t Whole(std::size_t, std::size_t) const { return value * 0x0101010101010101ull; }
};

// Four bytes from `p` spread over the even bytes of a unit (the odd ones 0),
// as a row of cells holds every other byte. Two shifts and masks, not a loop
// over the lanes: assembled byte by byte, VuWrite of 20 characters took
// 48 ns instead of 22 (bench/library).
std::uint64_t SpreadFour(const std::uint8_t* p) {
  std::uint32_t four = 0;
  std::memcpy(&four, p, 4);
  std::uint64_t x = four;
  x = (x | x << 16) & 0x0000FFFF0000FFFFull;
  return (x | x << 8) & 0x00FF00FF00FF00FFull;
}

struct EveryOtherCopy {
  static constexpr bool kUniform = false;
  static constexpr std::size_t kSpacing = 2;
  static constexpr bool kEveryOther = true;
  const std::uint8_t* bytes;
  static std::size_t Span(std::size_t n) { return 2 * n - 1; }
  std::uint8_t Byte(std::size_t first, std::size_t k) const { return bytes[first + k / 2]; }
  // The unit's stored lanes are run positions k, k + 2, ... (k even) or
  // k + 1, k + 3, ... (k odd): four consecutive bytes, spread two apart.
  std::uint64_t Whole(std::size_t first, std::size_t k) const {
    const std::uint64_t x = SpreadFour(bytes + first + (k + 1) / 2);
    return k % 2 == 0 ? x : x << 8;
  }
};

// Cells from characters and one attribute: word i is attr:chars[i].
struct Text {
  static constexpr bool kUniform = false;
  static constexpr std::size_t kSpacing = 2;
  static constexpr bool kEveryOther = false;
  const std::uint8_t* chars;
  std::uint8_t attr;
  static std::size_t Span(std::size_t n) { return 2 * n; }
  std::uint8_t Byte(std::size_t first, std::size_t k) const { return k % 2 == 0 ? chars[first + k / 2] : attr; }
  std::uint16_t Cell(std::size_t first, std::size_t k) const {
    return static_cast<std::uint16_t>(attr << 8 | chars[first + k / 2]);
  }
  // Four cells from k on (k even) or the attribute, four characters and
  // the next attribute (k odd).
  std::uint64_t Whole(std::size_t first, std::size_t k) const {
    const std::uint64_t x = SpreadFour(chars + first + (k + 1) / 2);
    const std::uint64_t attrs = attr * 0x0100010001000100ull;
    return k % 2 == 0 ? x | attrs : x << 8 | attrs >> 8;
  }
};

struct Copy {
  static constexpr bool kUniform = false;
  static constexpr std::size_t kSpacing = 1;
  static constexpr bool kEveryOther = false;
  const std::uint8_t* bytes;
  static std::size_t Span(std::size_t n) { return n; }
  std::uint8_t Byte(std::size_t first, std::size_t k) const { return bytes[first + k]; }
  std::uint64_t Whole(std::size_t first, std::size_t k) const {
    std::uint64_t x = 0;
    std::memcpy(&x, bytes + first + k, 8);
    return x;
  }
};

// The lanes a run stores when the run position of memory index `index` is `pos`.
template <class Source>
std::uint64_t Lanes(std::size_t index, std::size_t pos) {
  if (!Source::kEveryOther) return AtomicBytes::kAllLanes;
  return (index + pos) % 2 == 0 ? AtomicBytes::kEvenLanes : AtomicBytes::kOddLanes;
}

// Rows that follow one another without a gap are one long row: the same
// accesses in the same order.
adapter::MemRows Joined(adapter::MemRows at, std::size_t spacing) {
  std::size_t width = 0;
  if (at.rows > 1 && at.pitch == spacing * at.width && !__builtin_mul_overflow(at.width, at.rows, &width)) {
    at.width = width;
    at.rows = 1;
  }
  return at;
}

// Stores run positions [pos, pos + n) of the row whose first item is `first`
// at [index, index + n) of `memory`. The sources are copied into the lambdas:
// locals the stores cannot alias stay in registers. Runs of whole cells go
// a cell at a time at their ends. Forced inline, so that each source's
// lambdas become the body of StoreRun's loop: left to GCC 12 -O2, VuStoreToScr
// of 80x25 took 361 ns instead of 128 and VuFill 143 instead of 105
// (bench/library).
template <class Source, class Whole>
[[gnu::always_inline]] inline void StorePiece(AtomicBytes& memory, std::size_t index, std::size_t n, std::size_t pos,
                                              std::size_t first, const Source& source, const Whole& whole) {
  const std::uint64_t lanes = Lanes<Source>(index, pos);
  if constexpr (requires { source.Cell(first, pos); }) {
    if ((index | pos | n) % 2 == 0) {
      return memory.StoreRun<2>(
          index, n, lanes, [source, first, pos](std::size_t k) { return source.Cell(first, pos + k); }, whole);
    }
  }
  memory.StoreRun<1>(
      index, n, lanes, [source, first, pos](std::size_t k) { return source.Byte(first, pos + k); }, whole);
}

template <class Source>
[[gnu::always_inline]] inline void StorePiece(AtomicBytes& memory, std::size_t index, std::size_t n, std::size_t pos,
                                              std::size_t first, const Source& source) {
  if constexpr (Source::kUniform) {  // every whole unit starts at a run position of one parity
    const std::uint64_t unit = source.Whole(first, (pos + index) % 2);
    StorePiece(memory, index, n, pos, first, source, [unit](std::size_t) { return unit; });
  } else {
    StorePiece(memory, index, n, pos, first, source,
               [source, first, pos](std::size_t k) { return source.Whole(first, pos + k); });
  }
}

std::size_t Items(const adapter::MemRows& at) {
  std::size_t items = 0;  // (no division: this is on every routine's path)
  return __builtin_mul_overflow(at.width, at.rows, &items) ? std::numeric_limits<std::size_t>::max() : items;
}

// The rows that `items` items take (at.width > 0, items at most all of
// them): no division when they take them all, the common case.
std::size_t RowsOf(const adapter::MemRows& at, std::size_t items) {
  std::size_t all = 0;
  if (!__builtin_mul_overflow(at.width, at.rows, &all) && items == all) return at.rows;
  return (items - 1) / at.width + 1;
}

constexpr std::size_t kNowhere = std::numeric_limits<std::size_t>::max();

// Where every row of `at` lies, in video memory, when all of them fall in one
// stretch of it without any wrap (of the offset, the address space or the
// adapter's mirror): the index of the first row's start; else kNowhere. The
// common case of a rectangle on the screen.
inline std::size_t WholeInWindow(const adapter::MemRows& at, std::size_t rows, std::size_t rowSpan,
                                 std::uint32_t window, std::size_t vramSize) {
  if (window == 0 || rows > 0x10000 || rowSpan > 0x10000) return kNowhere;
  const std::size_t extent = (rows - 1) * at.pitch + rowSpan;
  const std::uint32_t linear = Linear(at.segment, at.offset);
  if (at.offset + extent > 0x10000 || linear < window || linear + extent > window + kWindowSize) return kNowhere;
  const std::size_t index = (linear - window) & (vramSize - 1);
  return index + extent <= vramSize ? index : kNowhere;
}

}  // namespace

template <class Visit>
void PC::Impl::ForEachPiece(std::uint32_t windowAt, std::uint16_t segment, std::uint16_t offset, std::size_t len,
                            Visit visit) const {
  const std::uint32_t romEnd = kRomBase + static_cast<std::uint32_t>(rom.size());
  std::size_t pos = 0;
  std::uint32_t o = offset;
  while (pos < len) {
    const std::uint32_t linear = Linear(segment, static_cast<std::uint16_t>(o));
    std::size_t n = std::min<std::size_t>({len - pos, 0x10000 - o, kAddressSpace - linear});
    if (linear < kRamSize) {
      n = std::min<std::size_t>(n, kRamSize - linear);
      visit(Where::Ram, std::size_t{linear}, pos, n);
    } else if (InWindow(linear, windowAt)) {
      const std::size_t index = VramIndex(linear - windowAt);
      n = std::min<std::size_t>({n, windowAt + kWindowSize - linear, vram.size() - index});
      visit(Where::Video, index, pos, n);
    } else if (linear >= kRomBase && linear < romEnd) {
      n = std::min<std::size_t>(n, romEnd - linear);
      visit(Where::Rom, std::size_t{linear - kRomBase}, pos, n);
    } else {
      std::uint32_t next = kAddressSpace;  // the next region's start
      for (const std::uint32_t edge : {windowAt, kRomBase}) {
        if (edge > linear) next = std::min(next, edge);
      }
      n = std::min<std::size_t>(n, next - linear);
      visit(Where::Empty, std::size_t{0}, pos, n);
    }
    pos += n;
    o = static_cast<std::uint32_t>((o + n) & 0xFFFF);
  }
}

void PC::Impl::LoadVram(std::uint32_t offset, std::size_t len, std::uint8_t* into) const {
  while (len != 0) {
    const std::size_t index = VramIndex(offset);
    const std::size_t n = std::min(len, vram.size() - index);
    vram.LoadRun(index, n, into);
    into += n;
    len -= n;
    offset = 0;
  }
}

void PC::Impl::StoreVram(std::uint32_t offset, std::size_t len, const std::uint8_t* from) {
  while (len != 0) {
    const std::size_t index = VramIndex(offset);
    const std::size_t n = std::min(len, vram.size() - index);
    StorePiece(vram, index, n, 0, 0, Copy{from});
    from += n;
    len -= n;
    offset = 0;
  }
}

std::uint8_t PC::Impl::Read(std::uint32_t linear) const {
  if (linear < kRamSize) return ram.Load(linear);
  const std::uint32_t at = window.load(std::memory_order_relaxed);
  if (InWindow(linear, at)) return Vram(linear - at);
  if (linear >= kRomBase && linear < kRomBase + rom.size()) return rom[linear - kRomBase];
  return 0xFF;  // nothing decodes the address: the bus floats high
}

bool PC::Impl::Write(std::uint32_t linear, std::uint8_t value) {
  if (linear < kRamSize) {
    ram.Store(linear, value);
    return false;
  }
  const std::uint32_t at = window.load(std::memory_order_relaxed);
  if (InWindow(linear, at)) {
    SetVram(linear - at, value);
    const std::size_t cell = VramIndex(linear - at) / 2;
    NoteWritten(cell, cell);
    return true;
  }
  return false;  // ROM and empty space ignore writes
}

std::uint8_t PC::Read(std::uint16_t segment, std::uint16_t offset) const {
  return impl_->Read(Linear(segment, offset));
}

void PC::Write(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  if (impl_->Write(Linear(segment, offset), value)) Changed();
}

// A word at an even offset lies in one region and, in RAM or video memory, in
// one unit: it is read and stored as one. At an odd offset its bytes belong to
// two cells (or two ends of the segment) and go one by one.
std::uint16_t PC::ReadWord(std::uint16_t segment, std::uint16_t offset) const {
  const Impl& m = *impl_;
  const std::uint32_t linear = Linear(segment, offset);
  if (offset % 2 == 0) {
    if (linear < kRamSize) return m.ram.LoadPair(linear);
    const std::uint32_t at = m.window.load(std::memory_order_relaxed);
    if (InWindow(linear, at)) return m.VramCell(linear - at);
  }
  const auto lo = m.Read(linear);
  const auto hi = m.Read(Linear(segment, static_cast<std::uint16_t>(offset + 1)));
  return static_cast<std::uint16_t>(lo | hi << 8);
}

void PC::WriteWord(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  Impl& m = *impl_;
  const std::uint32_t linear = Linear(segment, offset);
  if (offset % 2 == 0) {
    if (linear < kRamSize) return m.ram.StorePair(linear, value);
    const std::uint32_t at = m.window.load(std::memory_order_relaxed);
    if (InWindow(linear, at)) {
      m.SetVramCell(linear - at, value);
      const std::size_t cell = m.VramIndex(linear - at) / 2;
      m.NoteWritten(cell, cell);
      return Changed();
    }
  }
  bool video = m.Write(linear, static_cast<std::uint8_t>(value));
  video |= m.Write(Linear(segment, static_cast<std::uint16_t>(offset + 1)), static_cast<std::uint8_t>(value >> 8));
  if (video) Changed();
}

template <class Source>
void PC::StoreRows(const adapter::MemRows& rect, std::size_t items, const Source& source) {
  if (items == 0 || rect.width == 0) return;
  const adapter::MemRows at = Joined(rect, Source::kSpacing);
  Impl& m = *impl_;
  const std::uint32_t window = m.window.load(std::memory_order_relaxed);
  const std::size_t rows = RowsOf(at, items);
  const auto row = [&](std::size_t r, auto store) {
    const std::size_t first = r * at.width;
    store(first, Source::Span(std::min(at.width, items - first)));
  };
  if (const std::size_t start = WholeInWindow(at, rows, Source::Span(at.width), window, m.vram.size());
      start != kNowhere) {
    for (std::size_t r = 0; r < rows; ++r) {
      row(r, [&](std::size_t first, std::size_t span) {
        const std::size_t index = start + r * at.pitch;
        StorePiece(m.vram, index, span, 0, first, source);
        m.NoteWritten(index / 2, (index + span - 1) / 2);
      });
    }
    return Changed();
  }
  bool video = false;
  for (std::size_t r = 0; r < rows; ++r) {
    row(r, [&](std::size_t first, std::size_t span) {
      const auto offset = static_cast<std::uint16_t>(at.offset + r * at.pitch);
      m.ForEachPiece(window, at.segment, offset, span,
                     [&](Where where, std::size_t index, std::size_t pos, std::size_t n) {
                       if (where != Where::Ram && where != Where::Video) return;  // ROM and empty space ignore writes
                       AtomicBytes& memory = where == Where::Ram ? m.ram : m.vram;
                       StorePiece(memory, index, n, pos, first, source);
                       if (where == Where::Video) {
                         m.NoteWritten(index / 2, (index + n - 1) / 2);
                         video = true;
                       }
                     });
    });
  }
  if (video) Changed();
}

void PC::FillWords(const adapter::MemRows& at, std::uint16_t value) { StoreRows(at, Items(at), WordFill(value)); }

void PC::FillEveryOther(const adapter::MemRows& at, std::uint8_t value) {
  StoreRows(at, Items(at), EveryOtherFill{value});
}

void PC::WriteEveryOther(const adapter::MemRows& at, std::span<const std::uint8_t> bytes) {
  StoreRows(at, std::min(bytes.size(), Items(at)), EveryOtherCopy{bytes.data()});
}

void PC::WriteBytes(const adapter::MemRows& at, std::span<const std::uint8_t> bytes) {
  StoreRows(at, std::min(bytes.size(), Items(at)), Copy{bytes.data()});
}

void PC::WriteText(const adapter::MemRows& at, std::span<const std::uint8_t> chars, std::uint8_t attr) {
  const std::size_t n = std::min(chars.size(), Items(at));
  const Text text{chars.data(), attr};
  // One row of whole cells in the window (a string on the screen): straight in.
  Impl& m = *impl_;
  if (n != 0 && n <= at.width && at.offset % 2 == 0) {
    const std::size_t index = WholeInWindow(at, 1, 2 * n, m.window.load(std::memory_order_relaxed), m.vram.size());
    if (index != kNowhere) {
      m.vram.StoreCells(
          index, n, [text](std::size_t c) { return text.Cell(0, 2 * c); },
          [text](std::size_t c) { return text.Whole(0, 2 * c); });
      m.NoteWritten(index / 2, index / 2 + n - 1);
      return Changed();
    }
  }
  StoreRows(at, n, text);
}

void PC::ReadBytes(const adapter::MemRows& rect, std::span<std::uint8_t> into) const {
  const std::size_t items = std::min(into.size(), Items(rect));
  if (items == 0) return;
  const adapter::MemRows at = Joined(rect, 1);
  const Impl& m = *impl_;
  const std::uint32_t window = m.window.load(std::memory_order_relaxed);
  const std::size_t rows = RowsOf(at, items);
  const std::size_t start = WholeInWindow(at, rows, at.width, window, m.vram.size());
  for (std::size_t r = 0; r < rows; ++r) {
    const std::size_t first = r * at.width;
    const std::size_t n = std::min(at.width, items - first);
    std::uint8_t* out = into.data() + first;
    if (start != kNowhere) {
      m.vram.LoadRun(start + r * at.pitch, n, out);
      continue;
    }
    const auto offset = static_cast<std::uint16_t>(at.offset + r * at.pitch);
    m.ForEachPiece(window, at.segment, offset, n,
                   [&](Where where, std::size_t index, std::size_t pos, std::size_t len) {
                     switch (where) {
                       case Where::Ram: m.ram.LoadRun(index, len, out + pos); break;
                       case Where::Video: m.vram.LoadRun(index, len, out + pos); break;
                       case Where::Rom: std::memcpy(out + pos, m.rom.data() + index, len); break;
                       case Where::Empty: std::memset(out + pos, 0xFF, len); break;
                     }
                   });
  }
}

}  // namespace pc
