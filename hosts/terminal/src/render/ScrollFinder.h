// SPDX-License-Identifier: MIT
// Scroll finding: rows whose content moved up or down since the last frame,
// which the terminal can move (DECSTBM with SU/SD) instead of being sent
// again.
#pragma once

#include <cstdint>
#include <vector>

#include "RunOrder.h"

namespace hosts::term {

struct Scroll {
  int k = 0;  // > 0: content moves up k rows; < 0: down
  int top = 0, bottom = 0;
};

class ScrollFinder {
 public:
  // Forgets the hashes of what the terminal shows, all or of one row.
  void Reset(int rows) { sentHashValid_.assign(static_cast<std::size_t>(rows), false); }
  void ForgetAll() { sentHashValid_.assign(sentHashValid_.size(), false); }
  // The hashes moved as the terminal moves its rows (ShiftRows).
  void Shift(const Scroll& scroll);
  void ForgetRow(int row) {
    if (static_cast<std::size_t>(row) < sentHashValid_.size()) sentHashValid_[static_cast<std::size_t>(row)] = false;
  }

  // The scroll that saves the most cells from `sent` (the terminal) to `looks`
  // (the new frame), both rows x cols; false when none pays. Outside the
  // spans of `changed` (when given, one per row) both are the same.
  bool Find(const std::vector<std::uint32_t>& looks, const std::vector<std::uint32_t>& sent, int rows, int cols,
            const RowSpan* changed, Scroll& found);

 private:
  std::vector<std::uint64_t> rowHash_, sentHash_;
  std::vector<int> changed_;
  std::vector<std::uint8_t> candidate_;  // distances worth trying, k + rows
  std::vector<int> upper_;               // the changed cells a distance can save at most
  std::vector<bool> sentHashValid_;
};

// Moves the rows of `sent` (rows of `cols` looks) as the terminal moves them;
// the rows the scroll frees become unknown.
void ShiftRows(std::vector<std::uint32_t>& sent, int cols, const Scroll& scroll);

}  // namespace hosts::term
