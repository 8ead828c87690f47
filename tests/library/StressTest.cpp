// SPDX-License-Identifier: MIT
// Every routine with random arguments from every start state the PC can be
// in. The library must stay inside video memory (and the caller's blocks),
// never hang and keep its documented results wherever they are cheap to
// check. A fixed seed makes every run the same.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "Private.h"
#include "pc/Keys.h"

using namespace vuscreen;
using pc::AdapterKind;

namespace {

constexpr std::byte kUntouched{0xA5};

// RAM where a segment gone astray would land (the first 64 KB without the BIOS
// data area, and the last 64 KB below the video windows): the library must
// never write there.
std::vector<std::uint8_t> RamOutsideVideo() {
  std::vector<std::uint8_t> bytes;
  for (const std::uint16_t segment : {std::uint16_t{0x0000}, std::uint16_t{0x9000}}) {
    for (std::uint32_t offset = 0; offset < 0x10000; ++offset) {
      if (segment == 0 && offset >= 0x400 && offset < 0x500) continue;
      bytes.push_back(adapter::Mem(segment, static_cast<std::uint16_t>(offset)));
    }
  }
  return bytes;
}

class Stress {
 public:
  Stress(const pc::MachineConfig& config, std::uint32_t seed) : m_(config), random_(seed) {
    m_.host().CatchExit(true);
    Refresh();
  }

  void Run(int steps) {
    const auto ram = RamOutsideVideo();
    for (int i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) Step();
    EXPECT_EQ(RamOutsideVideo(), ram) << "the library wrote outside video memory";
  }

 private:
  // --- random arguments -------------------------------------------------------
  unsigned Below(unsigned n) { return std::uniform_int_distribution<unsigned>(0, n - 1)(random_); }
  bool OneIn(unsigned n) { return Below(n) == 0; }
  BYTE Byte() { return static_cast<BYTE>(Below(256)); }
  // Half the time on the screen, else any byte.
  BYTE Row() { return OneIn(2) ? static_cast<BYTE>(1 + Below(rows_)) : Byte(); }
  BYTE Col() { return OneIn(2) ? static_cast<BYTE>(1 + Below(80)) : Byte(); }
  BYTE Size(unsigned max) { return OneIn(8) ? Byte() : static_cast<BYTE>(Below(max + 1)); }
  INTEGER Attr() {
    if (OneIn(6)) return SameAttr;
    return static_cast<INTEGER>(std::uniform_int_distribution<int>(-32768, 32767)(random_));
  }
  std::string Text() {
    const unsigned length = OneIn(8) ? 256 + Below(300) : Below(OneIn(4) ? 256 : 20);
    std::string s(length, '\0');
    for (char& c : s) c = static_cast<char>(Byte());
    return s;
  }
  REAL Milliseconds() {
    switch (Below(6)) {
      case 0: return std::numeric_limits<REAL>::quiet_NaN();
      case 1: return (OneIn(2) ? 1 : -1) * std::numeric_limits<REAL>::infinity();
      case 2: return std::uniform_real_distribution<REAL>(-1e12, 1e12)(random_);
      case 3: return std::uniform_real_distribution<REAL>(2147483.0, 2147484.0)(random_);
      default: return std::uniform_real_distribution<REAL>(-5, 5000)(random_);
    }
  }

  // --- what is known of the adapter ---------------------------------------------
  // The adapter shows the library's mode: only then do writes read back.
  void Refresh() {
    const pc::Display d = m_.Display();
    inMode_ = d.text && d.mode == VideoMode;
    rows_ = d.text ? d.rows : 25;
  }
  bool Visible(WORD offset) const { return inMode_ && offset < rows_ * 160u; }
  static BYTE Cut(unsigned v) { return static_cast<BYTE>(v); }

  // A writer's stores from `offset` read back, and the marker is behind them.
  void CheckWrite(WORD offset, INTEGER attr, const std::string& s) {
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    for (std::size_t j = 0; j < n; ++j) {
      const auto at = static_cast<WORD>(offset + 2 * j);
      if (!Visible(at)) continue;
      ASSERT_EQ(adapter::Mem(detail::VideoSeg, at), static_cast<BYTE>(s[j])) << "offset " << at;
      if (attr != SameAttr) {
        ASSERT_EQ(adapter::Mem(detail::VideoSeg, static_cast<WORD>(at + 1)), static_cast<BYTE>(attr));
      }
    }
    ASSERT_EQ(detail::EosOfs, static_cast<WORD>(offset + 2 * n) / 2);
  }

  // The cells inside a rectangle's 8-bit bounds: none when a bound wraps
  // below its start. VuStoreToMem and VuStoreToScr count so; a zero size at
  // row or column 0 wraps its bound to 255 and spans 256 rows or columns.
  static unsigned BoundedCells(BYTE row, BYTE col, BYTE rows, BYTE cols) {
    const BYTE lastRow = Cut(row + rows - 1u), lastCol = Cut(col + cols - 1u);
    if (row > lastRow || col > lastCol) return 0;
    return (lastRow - row + 1u) * (lastCol - col + 1u);
  }
  // The cells VuFill and VuAttr visit: a zero size is always nothing.
  static unsigned RectCells(BYTE row, BYTE col, BYTE rows, BYTE cols) {
    return rows == 0 || cols == 0 ? 0 : BoundedCells(row, col, rows, cols);
  }

  void Step() {
    switch (Below(22)) {
      case 0: {
        const BYTE r = Row(), c = Col();
        const INTEGER a = Attr();
        const std::string s = Text();
        VuWrite(r, c, a, s);
        CheckWrite(detail::CellOfs(r, c), a, s);
        break;
      }
      case 1: {
        const WORD from = static_cast<WORD>(detail::EosOfs * 2u);
        const INTEGER a = Attr();
        const std::string s = Text();
        VuWriteEos(a, s);
        CheckWrite(from, a, s);
        break;
      }
      case 2: {
        const BYTE r = Row(), c = Col();
        const INTEGER a = Attr();
        const std::string s = Text();
        VuWriteC(r, c, a, s);
        const auto half = static_cast<unsigned>(std::min<std::size_t>(s.size(), 255) / 2);
        CheckWrite(detail::CellOfs(r, Cut(c - half)), a, s);
        break;
      }
      case 3: {
        const BYTE r = Row(), c = Col();
        const WORD at = detail::CellOfs(r, c);
        ASSERT_EQ(static_cast<BYTE>(VuReadChar(r, c)), adapter::Mem(detail::VideoSeg, at));
        ASSERT_EQ(VuReadAttr(r, c), adapter::Mem(detail::VideoSeg, static_cast<WORD>(at + 1)));
        break;
      }
      case 4:
      case 5: {
        const BYTE r = Row(), c = Col(), rows = Size(rows_), cols = Size(80), attr = Byte();
        const char ch = static_cast<char>(Byte());
        const WORD eos = detail::EosOfs;
        const pc::Display before = m_.Display();
        if (OneIn(2)) {
          VuFill(r, c, rows, cols, attr, ch);
        } else {
          VuAttr(r, c, rows, cols, attr);
        }
        ASSERT_EQ(detail::EosOfs, eos);
        if (RectCells(r, c, rows, cols) == 0) {
          ASSERT_EQ(m_.Display(), before) << "an empty rectangle changed the screen";
        } else if (Visible(detail::CellOfs(r, c))) {
          ASSERT_EQ(VuReadAttr(r, c), attr);
        }
        break;
      }
      case 6: {
        const std::uint16_t cursor = adapter::MemW(adapter::kBiosDataSegment, 0x50);
        const BYTE r = Row(), c = Col(), rows = Size(rows_), cols = Size(80), attr = Byte();
        if (OneIn(2)) {
          VuScrollUp(r, c, rows, cols, attr);
        } else {
          VuScrollDown(r, c, rows, cols, attr);
        }
        ASSERT_EQ(adapter::MemW(adapter::kBiosDataSegment, 0x50), cursor) << "scrolling moved the cursor";
        break;
      }
      case 7:
      case 8: {
        const BYTE r = Row(), c = Col(), rows = Size(rows_), cols = Size(80);
        const unsigned cells = BoundedCells(r, c, rows, cols);
        const std::size_t size = OneIn(3) ? Below(2 * cells + 3) : 2 * cells + Below(4);
        std::vector<std::byte> block(size, kUntouched);
        VuStoreToMem(r, c, rows, cols, std::span(block));
        const std::size_t copied = std::min<std::size_t>(cells, size / 2) * 2;
        for (std::size_t i = copied; i < size; ++i) ASSERT_EQ(block[i], kUntouched) << "byte " << i;
        const pc::Display before = m_.Display();
        VuStoreToScr(r, c, rows, cols, std::span<const std::byte>(block));
        ASSERT_EQ(m_.Display(), before) << "saving and restoring changed the screen";
        if (OneIn(2)) {
          for (std::byte& b : block) b = static_cast<std::byte>(Byte());
          VuStoreToScr(r, c, rows, cols, std::span<const std::byte>(block));
        }
        break;
      }
      case 9: {
        const BYTE r = Byte(), c = Byte();
        GoToRC(r, c);
        ASSERT_EQ(vutest::CursorRow(), Cut(r - 1u));
        ASSERT_EQ(vutest::CursorCol(), Cut(c - 1u));
        break;
      }
      case 10: {
        const WORD shape = OneIn(4) ? CursorOff : static_cast<WORD>(Below(65536));
        SetCursor(shape);
        ASSERT_EQ(vutest::ShapeStart(), shape % 16);
        ASSERT_EQ(vutest::ShapeEnd(), Cut(shape / 16u));
        if (shape == CursorOff) {
          ASSERT_FALSE(m_.Display().cursor.visible);
        }
        break;
      }
      case 11: {
        const BYTE r = Byte(), c = Byte();
        EosToRC(r, c);
        ASSERT_EQ(detail::EosOfs, detail::CellOfs(r, c) / 2);
        GoToEos();
        ASSERT_EQ(vutest::CursorRow(), Cut(EosRow() + 1u - 1u));
        ASSERT_EQ(vutest::CursorCol(), Cut(EosCol() + 1u - 1u));
        break;
      }
      case 12: {
        static constexpr std::uint16_t kKeys[] = {0x1E61, 0x011B, 0x3B00, 0x4400, 0x48E0, 0x4BE0, 0x1C0D,
                                                  0x3920, 0x0E08, 0x4700, 0x1E01, 0x0231, 0x5300};
        const std::uint16_t key = kKeys[Below(std::size(kKeys))];
        m_.host().Key(key);
        BOOLEAN flag = OneIn(2);
        const char got = VuReadKey(flag);
        const bool extended = (key & 0xFF) == 0 || (key & 0xFF) == 0xE0;
        ASSERT_EQ(flag, extended) << key;
        ASSERT_EQ(static_cast<BYTE>(got), extended ? key >> 8 : key & 0xFF) << key;
        break;
      }
      case 13: {
        const REAL ms = Milliseconds();
        m_.host().ClearWaits();
        VuDelay(ms);
        ASSERT_EQ(m_.host().Waits().size(), 1u);
        const std::uint32_t us = m_.host().Waits()[0];
        ASSERT_LE(us, 2147483647u);
        const long double want = static_cast<long double>(ms) * 1000.0L;
        if (!(want >= 0)) {
          ASSERT_EQ(us, 0u) << ms;
        } else if (want < 2147483647.0L) {
          ASSERT_LE(std::fabs(static_cast<long double>(us) - want), 0.5L + 1e-6L) << ms;
        } else {
          ASSERT_EQ(us, 2147483647u) << ms;
        }
        break;
      }
      case 14:
      case 15: {
        const BYTE r = Row(), c = Col(), rows = Size(rows_), cols = Size(80), attr = Byte(), border = Byte();
        const char fill = OneIn(4) ? '\0' : static_cast<char>(Byte());
        const WORD eos = detail::EosOfs;
        Box(r, c, rows, cols, attr, OneIn(2) ? static_cast<BYTE>(border % 5) : border, fill);
        if (rows == 0) {
          ASSERT_EQ(detail::EosOfs, eos);
        }
        break;
      }
      case 16: {
        const BYTE r = Row(), c = Col(), rows = Size(rows_), cols = Size(80);
        const WORD eos = detail::EosOfs;
        AddShadow(r, c, rows, cols);
        const pc::Display once = m_.Display();
        AddShadow(r, c, rows, cols);
        ASSERT_EQ(m_.Display(), once) << "a second shadow darkened further";
        ASSERT_EQ(detail::EosOfs, eos);
        break;
      }
      case 17: {
        // Seven boxes a call: sizes up to the screen's keep the run short.
        const BYTE r = Row(), c = Col(), rows = Cut(Below(rows_ + 1)), cols = Cut(Below(81)), attr = Byte();
        const BYTE border = Byte();
        m_.host().ClearWaits();
        Explode(r, c, rows, cols, attr, border);
        ASSERT_EQ(m_.host().Waits(), std::vector<std::uint32_t>(5, 10000));
        break;
      }
      case 18: {
        if (!OneIn(4)) break;  // the font switches are slow next to everything else
        const BYTE font = OneIn(3) ? NormalFont : Byte();
        SetFont(font);
        Refresh();
        if (font == NormalFont) {
          ASSERT_EQ(CRTRows, 25);
          ASSERT_TRUE(inMode_);
          ASSERT_EQ(rows_, 25);
        } else if (inMode_) {
          ASSERT_EQ(CRTRows, rows_);
        }
        break;
      }
      case 19: {
        if (!OneIn(6)) break;
        static constexpr BYTE kModes[] = {2, 3, 7, 0x83, 0x13, 1, 4};
        const BYTE mode = OneIn(3) ? Byte() : kModes[Below(std::size(kModes))];
        SetVideoMode(mode);
        Refresh();
        const pc::Display d = m_.Display();
        if (d.text && (d.mode == 2 || d.mode == 3 || d.mode == 7)) {
          ASSERT_EQ(VideoMode, d.mode);  // the library follows the adapter
          ASSERT_EQ(CRTRows, d.rows);
        }
        break;
      }
      case 20: {
        if (!OneIn(4)) break;
        const BYTE before = VideoMode;
        const auto init = vutest::InitCatchingExit();
        if (init.status != -1) {
          ASSERT_EQ(init.status, 2);
          ASSERT_EQ(init.output, "Wrong video mode\r\n");
          SetVideoMode(before);  // back into a mode the library works in
          VuInit();
        } else {
          ASSERT_EQ(init.output, "");
        }
        Refresh();
        ASSERT_TRUE(inMode_);
        break;
      }
      default: {
        const BYTE a = Byte();
        ASSERT_LE(ShadowAttr(a), 8);
        break;
      }
    }
  }

  vutest::Machine m_;
  std::mt19937 random_;
  bool inMode_ = true;
  unsigned rows_ = 25;
};

struct Start {
  AdapterKind adapter;
  std::uint8_t mode;
  std::uint8_t rows;
};

std::vector<Start> StartStates() {
  std::vector<Start> states;
  for (const AdapterKind adapter : {AdapterKind::VGA, AdapterKind::EGA, AdapterKind::CGA, AdapterKind::MDA}) {
    for (const std::uint8_t mode : {std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{7}}) {
      for (const std::uint8_t rows : {std::uint8_t{25}, std::uint8_t{43}, std::uint8_t{50}}) {
        if (pc::Validate({.adapter = adapter, .mode = mode, .rows = rows}).empty())
          states.push_back({adapter, mode, rows});
      }
    }
  }
  return states;
}

class LibraryStress : public ::testing::TestWithParam<Start> {};

// Steps per start state: 1500 in the test command; VU_STRESS_STEPS=N runs
// longer (README), VU_STRESS_SEED=N with other arguments.
int Steps() {
  const char* steps = std::getenv("VU_STRESS_STEPS");
  return steps && std::atoi(steps) > 0 ? std::atoi(steps) : 1500;
}
std::uint32_t Seed() {
  const char* seed = std::getenv("VU_STRESS_SEED");
  return seed ? static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 0)) : 0x5EED0000u;
}

TEST_P(LibraryStress, RandomArgumentsStayInBounds) {
  const Start s = GetParam();
  Stress stress({.adapter = s.adapter, .mode = s.mode, .rows = s.rows},
                Seed() + static_cast<std::uint32_t>(s.adapter) * 1000u + s.mode * 100u + s.rows);
  stress.Run(Steps());
}

INSTANTIATE_TEST_SUITE_P(AllStartStates, LibraryStress, ::testing::ValuesIn(StartStates()),
                         [](const ::testing::TestParamInfo<Start>& param) {
                           return std::string(pc::Name(param.param.adapter)) + "_mode" +
                                  std::to_string(param.param.mode) + "_rows" + std::to_string(param.param.rows);
                         });

}  // namespace
