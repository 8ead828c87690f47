// SPDX-License-Identifier: MIT
// Saving a rectangle of the screen into a block and putting it back.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "LibraryTest.h"

using namespace vuscreen;

namespace {

constexpr std::byte kUntouched{0xA5};

class SaveRestore : public ::testing::Test {
 protected:
  void SetUp() override {
    for (unsigned r = 1; r <= 25; ++r) {
      for (unsigned k = 1; k <= 80; ++k) {
        const auto ch = static_cast<char>('A' + (r + k) % 26);
        VuWrite(static_cast<BYTE>(r), static_cast<BYTE>(k), static_cast<INTEGER>(r * 3 + k), std::string(1, ch));
      }
    }
  }
  static std::uint16_t Word(const std::vector<std::byte>& block, std::size_t at) {
    return static_cast<std::uint16_t>(std::to_integer<unsigned>(block[at]) | std::to_integer<unsigned>(block[at + 1])
                                                                                 << 8);
  }
  static std::uint16_t CellWord(unsigned row, unsigned col) {
    return adapter::MemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(((row - 1) * 80 + col - 1) * 2));
  }

  vutest::Machine m;
};

TEST_F(SaveRestore, TheWholeScreenIsItsFirst4000Bytes) {
  std::vector<std::byte> block(4100, kUntouched);
  VuStoreToMem(1, 1, 25, 80, std::span(block));
  const auto screen = vutest::Bytes(adapter::kColorTextSegment, 0, 4000);
  for (std::size_t i = 0; i < 4000; ++i) ASSERT_EQ(std::to_integer<std::uint8_t>(block[i]), screen[i]) << i;
  for (std::size_t i = 4000; i < block.size(); ++i) ASSERT_EQ(block[i], kUntouched) << i;
}

TEST_F(SaveRestore, TheBlockIsDenseRowByRow) {
  std::vector<std::byte> block(400, kUntouched);
  VuStoreToMem(10, 20, 6, 30, std::span(block));
  EXPECT_EQ(Word(block, 0), CellWord(10, 20));
  EXPECT_EQ(Word(block, 58), CellWord(10, 49));
  EXPECT_EQ(Word(block, 60), CellWord(11, 20));
  EXPECT_EQ(Word(block, 358), CellWord(15, 49));
  for (std::size_t i = 360; i < block.size(); ++i) ASSERT_EQ(block[i], kUntouched) << i;
}

TEST_F(SaveRestore, RestoringGivesTheScreenBackCellForCell) {
  const pc::Display before = m.Display();
  std::array<std::uint16_t, 6 * 30> under{};
  VuStoreToMem(10, 20, 6, 30, under);
  Box(11, 21, 3, 26, 0x4E, DoubleBorder, ' ');
  AddShadow(11, 21, 3, 26);
  VuWrite(12, 22, 0x4F, "a window");
  ASSERT_NE(m.Display(), before);
  VuStoreToScr(10, 20, 6, 30, under);
  EXPECT_EQ(m.Display(), before);
}

TEST_F(SaveRestore, ABlockRestoredElsewherePutsTheSameCellsThere) {
  std::uint16_t block[3 * 4];
  VuStoreToMem(2, 3, 3, 4, block);
  VuStoreToScr(20, 70, 3, 4, block);
  for (unsigned r = 0; r < 3; ++r) {
    for (unsigned k = 0; k < 4; ++k) EXPECT_EQ(CellWord(20 + r, 70 + k), CellWord(2 + r, 3 + k)) << r << "," << k;
  }
}

TEST_F(SaveRestore, AnyObjectServesThroughItsBytes) {
  struct Window {
    std::uint16_t cells[2][3];
  } saved{};
  VuStoreToMem(4, 7, 2, 3, std::as_writable_bytes(std::span(&saved, 1)));
  EXPECT_EQ(saved.cells[1][2], CellWord(5, 9));
  VuStoreToScr(1, 1, 2, 3, std::as_writable_bytes(std::span(&saved, 1)));
  EXPECT_EQ(CellWord(2, 3), CellWord(5, 9));
}

TEST_F(SaveRestore, EmptyAndWrappedRectanglesCopyNothing) {
  struct Case {
    BYTE row, col, rows, cols;
  };
  const auto screen = vutest::ColourWindow();
  for (const Case c : {Case{1, 1, 0, 5}, Case{1, 1, 5, 0}, Case{200, 1, 57, 5}, Case{1, 200, 5, 57}}) {
    SCOPED_TRACE(testing::Message() << int{c.row} << "," << int{c.col} << "," << int{c.rows} << "," << int{c.cols});
    std::vector<std::byte> block(64, kUntouched);
    VuStoreToMem(c.row, c.col, c.rows, c.cols, std::span(block));
    for (const std::byte b : block) ASSERT_EQ(b, kUntouched);
    VuStoreToScr(c.row, c.col, c.rows, c.cols, std::span<const std::byte>(block));
    EXPECT_EQ(vutest::ColourWindow(), screen);
  }
}

TEST_F(SaveRestore, ATooSmallBlockIsNeverOverrun) {
  // Seven bytes hold three whole cells of the 2 by 2 rectangle.
  std::vector<std::byte> block(7, kUntouched);
  VuStoreToMem(5, 5, 2, 2, std::span(block));
  EXPECT_EQ(Word(block, 0), CellWord(5, 5));
  EXPECT_EQ(Word(block, 2), CellWord(5, 6));
  EXPECT_EQ(Word(block, 4), CellWord(6, 5));
  EXPECT_EQ(block[6], kUntouched);

  const std::uint16_t untouched = CellWord(2, 2);
  VuStoreToScr(1, 1, 2, 2, std::span<const std::byte>(block));  // the fourth cell, (2, 2), stays
  EXPECT_EQ(CellWord(1, 1), CellWord(5, 5));
  EXPECT_EQ(CellWord(1, 2), CellWord(5, 6));
  EXPECT_EQ(CellWord(2, 1), CellWord(6, 5));
  EXPECT_EQ(CellWord(2, 2), untouched);

  VuStoreToMem(1, 1, 25, 80, std::span<std::byte>());  // an empty block takes nothing
  std::array<char, 1> one{'z'};
  VuStoreToMem(1, 1, 25, 80, one);
  EXPECT_EQ(one[0], 'z');
}

}  // namespace
