// SPDX-License-Identifier: MIT
// Exploding boxes: the step formulas against the single-precision definition,
// the steps themselves, and the end state.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "LibraryTest.h"
#include "Private.h"

using namespace vuscreen;
using vuscreen::detail::ExplodeStep;

namespace {

// The definition: DR = Rows / 11 and MR = Row + Rows / 2 worked out in
// extended precision and stored as single-precision values; each step's
// product and difference in extended precision from those, truncated to a
// 32-bit integer whose low 8 bits are the BYTE.
detail::ExplodeSpan Reference(BYTE start, BYTE size, unsigned i) {
  const auto step = static_cast<float>(static_cast<long double>(size) / 11.0L);
  const auto middle = static_cast<float>(static_cast<long double>(start) + static_cast<long double>(size) / 2.0L);
  const long double first = static_cast<long double>(middle) - static_cast<long double>(i) * step;
  const long double count = static_cast<long double>(2 * i) * static_cast<long double>(step);
  return {static_cast<BYTE>(static_cast<std::int32_t>(first)), static_cast<BYTE>(static_cast<std::int32_t>(count))};
}

TEST(ExplodeStep, AgreesWithTheSinglePrecisionDefinitionForEveryByte) {
  unsigned mismatches = 0;
  for (unsigned start = 0; start < 256; ++start) {
    for (unsigned size = 0; size < 256; ++size) {
      for (unsigned i = 1; i <= 5; ++i) {
        const auto s = static_cast<BYTE>(start), n = static_cast<BYTE>(size);
        const detail::ExplodeSpan got = ExplodeStep(s, n, i), want = Reference(s, n, i);
        if (got.first != want.first || got.size != want.size) {
          if (++mismatches <= 10) {
            ADD_FAILURE() << "start " << start << " size " << size << " step " << i << ": " << int{got.first} << "+"
                          << int{got.size} << ", defined " << int{want.first} << "+" << int{want.size};
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0u);
}

TEST(ExplodeStep, Examples) {
  struct Case {
    BYTE row, col, rows, cols;
    std::vector<std::array<int, 4>> steps;  // R1, C1, R2, C2
  };
  const Case cases[] = {
      {2, 2, 23, 78, {{11, 33, 4, 14}, {9, 26, 8, 28}, {7, 19, 12, 42}, {5, 12, 16, 56}, {3, 5, 20, 70}}},
      {4, 5, 5, 50, {{6, 25, 0, 9}, {5, 20, 1, 18}, {5, 16, 2, 27}, {4, 11, 3, 36}, {4, 7, 4, 45}}},
      {17, 10, 4, 60, {{18, 34, 0, 10}, {18, 29, 1, 21}, {17, 23, 2, 32}, {17, 18, 2, 43}, {17, 12, 3, 54}}},
      {3, 3, 11, 11, {{7, 7, 2, 2}, {6, 6, 4, 4}, {5, 5, 6, 6}, {4, 4, 8, 8}, {3, 3, 10, 10}}},
  };
  for (const Case& c : cases) {
    for (unsigned i = 1; i <= 5; ++i) {
      const auto rows = ExplodeStep(c.row, c.rows, i), cols = ExplodeStep(c.col, c.cols, i);
      EXPECT_EQ((std::array<int, 4>{rows.first, cols.first, rows.size, cols.size}), c.steps[i - 1])
          << int{c.row} << "," << int{c.col} << "," << int{c.rows} << "," << int{c.cols} << " step " << i;
    }
  }
}

TEST(Explode, EndsAsTheBoxAloneAfterFivePauses) {
  struct Case {
    BYTE row, col, rows, cols, border;
  };
  for (const Case c :
       {Case{2, 2, 23, 78, DoubleBorder}, Case{4, 5, 5, 50, SingleBorder}, Case{17, 10, 4, 60, STopDSide},
        Case{10, 10, 0, 20, SingleBorder}, Case{10, 10, 3, 0, NoBorder}, Case{12, 40, 1, 1, DTopSSide}}) {
    SCOPED_TRACE(testing::Message() << int{c.row} << "," << int{c.col} << "," << int{c.rows} << "," << int{c.cols});
    vutest::Machine boxed;
    VuFill(1, 1, 25, 80, 0x2A, '%');
    VuWrite(1, 1, 0x07, "start");
    Box(c.row, c.col, c.rows, c.cols, 0x4E, c.border, ' ');
    const pc::Display want = boxed.Display();
    const BYTE eosRow = EosRow(), eosCol = EosCol();

    vutest::Machine exploded;
    VuFill(1, 1, 25, 80, 0x2A, '%');
    VuWrite(1, 1, 0x07, "start");
    Explode(c.row, c.col, c.rows, c.cols, 0x4E, c.border);
    EXPECT_EQ(exploded.Display(), want);
    EXPECT_EQ(EosRow(), eosRow);
    EXPECT_EQ(EosCol(), eosCol);
    EXPECT_EQ(exploded.host().Waits(), (std::vector<std::uint32_t>(5, 10000)));
  }
}

}  // namespace
