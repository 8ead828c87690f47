// SPDX-License-Identifier: MIT
// The bulk accesses against the single accesses they stand for: from every
// start state of the window (mirrored, unmirrored, none), at segments and
// offsets where a run wraps (the offset at 64 KB, the address at 1 MB, the
// mirror) or crosses into ROM and empty space, the memory ends up the same
// byte for byte and a bulk read reads what single reads do.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "pc/PC.h"

using adapter::MemRows;
using pc::AdapterKind;

namespace {

struct Machine {
  AdapterKind adapter;
  std::uint8_t mode;
};

// One bulk access and its single accesses, on a PC each.
struct Access {
  const char* name;
  std::function<void(pc::PC&, const MemRows&, const std::vector<std::uint8_t>&)> bulk;
  std::function<void(pc::PC&, const MemRows&, const std::vector<std::uint8_t>&)> single;
};

// Item i of a row r at `step` bytes apart; the bytes, when given, go row after
// row until they or the rows run out.
std::uint16_t At(const MemRows& at, std::size_t r, std::size_t i, unsigned step) {
  return static_cast<std::uint16_t>(at.offset + r * at.pitch + i * step);
}

template <class Each>
void ForEachItem(const MemRows& at, std::size_t count, Each each) {
  for (std::size_t n = 0; n < count && n < at.width * at.rows; ++n) each(n / at.width, n % at.width, n);
}

const Access kAccesses[] = {
    {"FillWords",
     [](pc::PC& p, const MemRows& at, const auto& d) { p.FillWords(at, static_cast<std::uint16_t>(d[0] | d[1] << 8)); },
     [](pc::PC& p, const MemRows& at, const auto& d) {
       ForEachItem(at, SIZE_MAX, [&](std::size_t r, std::size_t i, std::size_t) {
         p.WriteWord(at.segment, At(at, r, i, 2), static_cast<std::uint16_t>(d[0] | d[1] << 8));
       });
     }},
    {"FillEveryOther", [](pc::PC& p, const MemRows& at, const auto& d) { p.FillEveryOther(at, d[0]); },
     [](pc::PC& p, const MemRows& at, const auto& d) {
       ForEachItem(at, SIZE_MAX,
                   [&](std::size_t r, std::size_t i, std::size_t) { p.Write(at.segment, At(at, r, i, 2), d[0]); });
     }},
    {"WriteEveryOther", [](pc::PC& p, const MemRows& at, const auto& d) { p.WriteEveryOther(at, d); },
     [](pc::PC& p, const MemRows& at, const auto& d) {
       ForEachItem(at, d.size(),
                   [&](std::size_t r, std::size_t i, std::size_t n) { p.Write(at.segment, At(at, r, i, 2), d[n]); });
     }},
    {"WriteBytes", [](pc::PC& p, const MemRows& at, const auto& d) { p.WriteBytes(at, d); },
     [](pc::PC& p, const MemRows& at, const auto& d) {
       ForEachItem(at, d.size(),
                   [&](std::size_t r, std::size_t i, std::size_t n) { p.Write(at.segment, At(at, r, i, 1), d[n]); });
     }},
    {"WriteText", [](pc::PC& p, const MemRows& at, const auto& d) { p.WriteText(at, std::span(d).subspan(1), d[0]); },
     [](pc::PC& p, const MemRows& at, const auto& d) {
       ForEachItem(at, d.size() - 1, [&](std::size_t r, std::size_t i, std::size_t n) {
         p.WriteWord(at.segment, At(at, r, i, 2), static_cast<std::uint16_t>(d[0] << 8 | d[n + 1]));
       });
     }},
};

// Where runs go wrong if anywhere: the windows, their mirrors and ends, the
// ROM, empty space, the top of RAM and of the address space.
constexpr std::uint16_t kSegments[] = {0x0000, 0x0040, 0x9FF8, 0xA000, 0xAFFF, 0xB000, 0xB0FF, 0xB7F8,
                                       0xB800, 0xBBF8, 0xBC00, 0xBFF8, 0xBFFF, 0xC7F8, 0xF000, 0xFFFF};

std::vector<std::uint8_t> Segment(const pc::PC& p, std::uint16_t segment) {
  std::vector<std::uint8_t> bytes(0x10000);
  for (std::uint32_t o = 0; o < 0x10000; ++o) bytes[o] = p.Read(segment, static_cast<std::uint16_t>(o));
  return bytes;
}

TEST(BulkMemory, EqualsTheSingleAccessesItStandsFor) {
  const Machine machines[] = {{AdapterKind::MDA, 7}, {AdapterKind::CGA, 3}, {AdapterKind::EGA, 3},
                              {AdapterKind::VGA, 3}, {AdapterKind::VGA, 7}, {AdapterKind::VGA, 0x13}};
  std::mt19937 rng(12);
  const auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
  for (const Machine& machine : machines) {
    for (const Access& access : kAccesses) {
      for (const std::uint16_t segment : kSegments) {
        SCOPED_TRACE(std::string(pc::Name(machine.adapter)) + " mode " + std::to_string(machine.mode) + " " +
                     access.name + " segment " + std::to_string(segment));
        hosts::HeadlessHost hostA, hostB;
        pc::PC bulk({.adapter = machine.adapter, .mode = machine.mode}, hostA);
        pc::PC single({.adapter = machine.adapter, .mode = machine.mode}, hostB);
        for (unsigned round = 0; round < 6; ++round) {
          const std::uint16_t offsets[] = {
              0, 0xFFFF, 0xFFF0, 0x7FF9, 0x0FFF, 0x3FFE, static_cast<std::uint16_t>(rng())};
          const std::uint16_t pitches[] = {0, 1, 2, 160, 161, 0xFFFE, static_cast<std::uint16_t>(rng())};
          MemRows at{.segment = segment,
                     .offset = offsets[pick(7)],
                     .width = pick(3) == 0 ? pick(4) : pick(300),
                     .rows = pick(4) == 0 ? 1 : pick(30),
                     .pitch = pitches[pick(7)]};
          if (pick(3) == 0)
            at.pitch = static_cast<std::uint16_t>(at.width * (access.name[0] == 'W' && access.name[5] == 'B' ? 1 : 2));
          std::vector<std::uint8_t> data(2 + pick(3) * at.width * at.rows / 2 + pick(5));
          for (auto& b : data) b = static_cast<std::uint8_t>(rng());
          const auto bulkVersion = bulk.Version(), singleVersion = single.Version();
          access.bulk(bulk, at, data);
          access.single(single, at, data);
          const std::string where = "offset " + std::to_string(at.offset) + " width " + std::to_string(at.width) +
                                    " rows " + std::to_string(at.rows) + " pitch " + std::to_string(at.pitch);
          // A change of the screen is announced when video memory was stored into, and only then.
          EXPECT_EQ(bulk.Version() != bulkVersion, single.Version() != singleVersion) << where;
          // And reading the same rows back in bulk.
          std::vector<std::uint8_t> read(at.width * at.rows + pick(3)), expected(read.size());
          bulk.ReadBytes(at, read);
          ForEachItem(at, read.size(), [&](std::size_t r, std::size_t i, std::size_t n) {
            expected[n] = single.Read(segment, At(at, r, i, 1));
          });
          ASSERT_EQ(read, expected) << where;
        }
        ASSERT_EQ(Segment(bulk, segment), Segment(single, segment));
      }
    }
  }
}

}  // namespace

namespace {

// The bytes an access stores, in the order it stores them: (offset, byte).
using Stores = std::vector<std::pair<std::uint16_t, std::uint8_t>>;

Stores BytesOf(const std::string& access, const MemRows& at, const std::vector<std::uint8_t>& d) {
  Stores out;
  const bool fill = access.starts_with("Fill");
  const std::size_t count = fill ? SIZE_MAX : access == "WriteText" ? d.size() - 1 : d.size();
  ForEachItem(at, count, [&](std::size_t r, std::size_t i, std::size_t n) {
    const auto base = static_cast<std::uint16_t>(at.offset + r * at.pitch);
    const auto put = [&](std::size_t k, std::uint8_t b) { out.emplace_back(static_cast<std::uint16_t>(base + k), b); };
    if (access == "FillWords") put(2 * i, d[0]), put(2 * i + 1, d[1]);
    if (access == "FillEveryOther") put(2 * i, d[0]);
    if (access == "WriteEveryOther") put(2 * i, d[n]);
    if (access == "WriteBytes") put(i, d[n]);
    if (access == "WriteText") put(2 * i, d[n + 1]), put(2 * i + 1, d[0]);
  });
  return out;
}

// The whole 1 MB as single reads see it.
std::vector<std::uint8_t> AddressSpace(const pc::PC& p) {
  std::vector<std::uint8_t> bytes(0x100000);
  for (std::uint32_t a = 0; a < bytes.size(); ++a) {
    bytes[a] = p.Read(static_cast<std::uint16_t>(a >> 4 & 0xF000), static_cast<std::uint16_t>(a & 0xFFFF));
  }
  return bytes;
}

// Random rectangles, strings and fills through the bulk stores, and the same
// bytes stored one by one, into two PCs: the whole address space ends up the
// same, the same stores announce a change of the screen, and the same cells
// are the ones written last. Each access starts a few bytes before a piece
// edge, so that it runs over it: the window's start and end, each mirror of
// a small adapter's memory, the ROM's start and end, the top of RAM, the
// 16-bit wrap of the offset and the 1 MB wrap of the address.
TEST(BulkMemory, StoresOverEveryPieceEdgeEqualTheirBytesOneByOne) {
  struct Layout {
    AdapterKind adapter;
    std::uint8_t mode;
    std::uint32_t window, vram, romEnd;
  };
  const Layout machines[] = {{AdapterKind::MDA, 7, 0xB0000, 0x1000, 0xC0000},
                             {AdapterKind::CGA, 3, 0xB8000, 0x4000, 0xC0000},
                             {AdapterKind::EGA, 3, 0xB8000, 0x8000, 0xC4000},
                             {AdapterKind::VGA, 3, 0xB8000, 0x8000, 0xC8000},
                             {AdapterKind::VGA, 7, 0xB0000, 0x8000, 0xC8000}};
  const char* const accesses[] = {"FillWords", "FillEveryOther", "WriteEveryOther", "WriteBytes", "WriteText"};
  std::mt19937 rng(1987);
  const auto pick = [&](unsigned n) { return static_cast<unsigned>(rng() % n); };
  for (const Layout& machine : machines) {
    std::vector<std::uint32_t> edges = {machine.window, machine.window + 0x8000, 0xA0000, 0xC0000, machine.romEnd};
    for (std::uint32_t m = machine.window + machine.vram; m < machine.window + 0x8000; m += machine.vram) {
      edges.push_back(m);
    }
    for (const bool offsetWrap : {false, true}) {
      for (const std::uint32_t edge : edges) {
        SCOPED_TRACE(std::string(pc::Name(machine.adapter)) + " mode " + std::to_string(machine.mode) + " edge " +
                     std::to_string(edge) + (offsetWrap ? " at the offset's wrap" : ""));
        hosts::HeadlessHost hostA, hostB;
        pc::PC bulk({.adapter = machine.adapter, .mode = machine.mode}, hostA);
        pc::PC single({.adapter = machine.adapter, .mode = machine.mode}, hostB);
        for (unsigned round = 0; round < 12; ++round) {
          const char* access = accesses[pick(5)];
          // Runs of several KB cross two edges (a mirror of 4 KB and the next).
          const bool longRun = pick(4) == 0;
          const std::uint32_t backs[] = {1, 2, 3, 7, 8, 9, 1 + pick(longRun ? 0x1800 : 400)};
          const std::uint32_t start = edge - backs[pick(7)];
          // The segment puts the start at an offset near the top of 64 KB
          // (its run wraps to offset 0) or in the middle.
          const std::uint32_t below = offsetWrap ? 0xFFF0 + pick(16) : 0x8000;
          const auto segment = static_cast<std::uint16_t>((start - below) >> 4);
          MemRows at{.segment = segment,
                     .offset = static_cast<std::uint16_t>(start - segment * 16u),
                     .width = 1 + pick(longRun   ? 0x1800
                                       : pick(2) ? 12
                                                 : 120),
                     .rows = longRun ? 1 : 1 + pick(4)};
          const unsigned spacing = std::string_view(access) == "WriteBytes" ? 1 : 2;
          const std::uint16_t pitches[] = {static_cast<std::uint16_t>(at.width * spacing), 160, 0xFFF0,
                                           static_cast<std::uint16_t>(rng())};
          at.pitch = pitches[pick(4)];
          std::vector<std::uint8_t> data(2 + pick(static_cast<unsigned>(at.width * at.rows) + 2));
          for (auto& b : data) b = static_cast<std::uint8_t>(rng());
          const auto bulkVersion = bulk.Version(), singleVersion = single.Version();
          const MemRows& a = at;
          const std::string name = access;
          if (name == "FillWords") bulk.FillWords(a, static_cast<std::uint16_t>(data[0] | data[1] << 8));
          if (name == "FillEveryOther") bulk.FillEveryOther(a, data[0]);
          if (name == "WriteEveryOther") bulk.WriteEveryOther(a, data);
          if (name == "WriteBytes") bulk.WriteBytes(a, data);
          if (name == "WriteText") bulk.WriteText(a, std::span(data).subspan(1), data[0]);
          for (const auto& [offset, byte] : BytesOf(name, a, data)) single.Write(a.segment, offset, byte);
          const std::string where = name + " at " + std::to_string(a.segment) + ":" + std::to_string(a.offset) +
                                    " width " + std::to_string(a.width) + " rows " + std::to_string(a.rows) +
                                    " pitch " + std::to_string(a.pitch);
          EXPECT_EQ(bulk.Version() != bulkVersion, single.Version() != singleVersion) << where;
          EXPECT_EQ(bulk.LastWritten(), single.LastWritten()) << where;
        }
        ASSERT_EQ(AddressSpace(bulk), AddressSpace(single));
      }
    }
  }
}

}  // namespace
