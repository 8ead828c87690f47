// SPDX-License-Identifier: MIT
#include "ScrollFinder.h"

#include <algorithm>
#include <cstring>

#include "PackedLook.h"

namespace hosts::term {

namespace {

// A row's fingerprint: the wrapping sum and the exclusive or of its cells,
// both vectorised by the compiler (a few nanoseconds a row). Equal rows have
// equal fingerprints; a collision only costs a comparison of the rows.
std::uint64_t HashRow(const std::uint32_t* cells, int count) {
  std::uint32_t sums[8] = {}, xors[8] = {};  // eight lanes of fixed width: vector code
  int i = 0;
  for (; i + 8 <= count; i += 8) {
    for (int k = 0; k < 8; ++k) {
      sums[k] += cells[i + k];
      xors[k] ^= cells[i + k];
    }
  }
  for (; i < count; ++i) {
    sums[0] += cells[i];
    xors[0] ^= cells[i];
  }
  std::uint32_t sum = 0, bits = 0;
  for (int k = 0; k < 8; ++k) {
    sum += sums[k];
    bits ^= xors[k];
  }
  return static_cast<std::uint64_t>(sum) << 32 | bits;
}

}  // namespace

bool ScrollFinder::Find(const std::vector<std::uint32_t>& looks, const std::vector<std::uint32_t>& sent, int rows,
                        int cols, const RowSpan* rowChanged, Scroll& found) {
  rowHash_.resize(static_cast<std::size_t>(rows));
  sentHash_.resize(static_cast<std::size_t>(rows));
  changed_.resize(static_cast<std::size_t>(rows));
  std::vector<int>& changed = changed_;
  int totalChanged = 0;
  for (int r = 0; r < rows; ++r) {
    changed[static_cast<std::size_t>(r)] = 0;
    if (rowChanged && rowChanged[r].empty()) continue;
    const int lo = rowChanged ? rowChanged[r].lo : 0, hi = rowChanged ? rowChanged[r].hi : cols;
    const std::uint32_t* l = &looks[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent[static_cast<std::size_t>(r * cols)];
    int n = 0;
    int c = lo;
    for (; c + 8 <= hi; c += 8) {
      for (int k = 0; k < 8; ++k) n += l[c + k] != s[c + k];
    }
    for (; c < hi; ++c) n += l[c] != s[c];
    changed[static_cast<std::size_t>(r)] = n;
    totalChanged += n;
  }
  if (totalChanged < cols / 4) return false;
  // Before any hashing, the distances that can pay: a changed row counts
  // for distance k only when it shows exactly what the row k away showed
  // (its first changed cell tells cheaply), and a scroll by k frees k rows,
  // which cost at least k * cols less all the changed cells. A distance whose
  // best case does not beat the threshold is not tried.
  const int threshold = cols / 4;
  // A distance saves at most all the changed cells: a scroll by more than
  // kMax rows frees more than that, so rows that far apart are not compared.
  const int kMax = (2 * totalChanged - threshold - 1) / cols;
  upper_.assign(static_cast<std::size_t>(2 * rows), 0);
  for (int r = 0; r < rows; ++r) {
    if (!changed[static_cast<std::size_t>(r)]) continue;
    const std::uint32_t* l = &looks[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent[static_cast<std::size_t>(r * cols)];
    int c0 = rowChanged ? rowChanged[r].lo : 0;  // the row is the same before its span
    while (l[c0] == s[c0]) ++c0;
    for (int o = std::max(0, r - kMax), end = std::min(rows - 1, r + kMax); o <= end; ++o) {
      const std::uint32_t* other = &sent[static_cast<std::size_t>(o * cols)];
      if (o != r && other[c0] == l[c0] &&
          std::memcmp(other, l, static_cast<std::size_t>(cols) * sizeof(std::uint32_t)) == 0) {
        upper_[static_cast<std::size_t>(o - r + rows)] += changed[static_cast<std::size_t>(r)];
      }
    }
  }
  candidate_.assign(static_cast<std::size_t>(2 * rows), 0);
  bool any = false;
  for (int k = -(rows - 1); k <= rows - 1; ++k) {
    const auto i = static_cast<std::size_t>(k + rows);
    const int best = upper_[i] - std::max(0, std::abs(k) * cols - totalChanged);
    if (k != 0 && upper_[i] > 0 && best > threshold) candidate_[i] = any = true;
  }
  if (!any) return false;
  // A row that did not change hashes as it was; the others once each.
  sentHashValid_.resize(static_cast<std::size_t>(rows), false);
  for (int r = 0; r < rows; ++r) {
    const auto i = static_cast<std::size_t>(r);
    if (!sentHashValid_[i]) {
      sentHash_[i] = HashRow(&sent[i * static_cast<std::size_t>(cols)], cols);
      sentHashValid_[i] = true;
    }
    rowHash_[i] = changed[i] ? HashRow(&looks[i * static_cast<std::size_t>(cols)], cols) : sentHash_[i];
  }
  auto same = [&](int newRow, int oldRow) {
    return rowHash_[static_cast<std::size_t>(newRow)] == sentHash_[static_cast<std::size_t>(oldRow)] &&
           std::memcmp(&looks[static_cast<std::size_t>(newRow * cols)], &sent[static_cast<std::size_t>(oldRow * cols)],
                       static_cast<std::size_t>(cols) * sizeof(std::uint32_t)) == 0;
  };
  int bestGain = threshold, bestK = 0, bestA = 0, bestB = 0;
  for (int k = -(rows - 1); k <= rows - 1; ++k) {
    if (k == 0 || !candidate_[static_cast<std::size_t>(k + rows)]) continue;
    // New row r shows what old row r + k showed (k > 0: the content moved up).
    const int lo = std::max(0, -k), hi = std::min(rows - 1, rows - 1 - k);
    for (int r = lo; r <= hi;) {
      if (!same(r, r + k)) {
        ++r;
        continue;
      }
      const int a = r;
      int gain = 0;
      while (r <= hi && same(r, r + k)) gain += changed[static_cast<std::size_t>(r++)];
      const int b = r - 1;
      // The rows the scroll frees must be drawn again.
      const int freedFrom = k > 0 ? b + 1 : a + k, freedTo = k > 0 ? b + k : a - 1;
      for (int f = freedFrom; f <= freedTo; ++f) gain -= cols - changed[static_cast<std::size_t>(f)];
      if (gain > bestGain) {
        bestGain = gain;
        bestK = k;
        bestA = a;
        bestB = b;
      }
    }
  }
  if (bestK == 0) return false;
  found.k = bestK;
  found.top = bestK > 0 ? bestA : bestA + bestK;
  found.bottom = bestK > 0 ? bestB + bestK : bestB;
  return true;
}

void ScrollFinder::Shift(const Scroll& scroll) {
  const int k = scroll.k, rows = static_cast<int>(sentHashValid_.size());
  if (scroll.top < 0 || scroll.bottom >= rows || scroll.top > scroll.bottom) return ForgetAll();
  sentHash_.resize(sentHashValid_.size());
  const auto move = [&](int to, int from) {
    sentHash_[static_cast<std::size_t>(to)] = sentHash_[static_cast<std::size_t>(from)];
    sentHashValid_[static_cast<std::size_t>(to)] = sentHashValid_[static_cast<std::size_t>(from)];
  };
  if (k > 0) {
    for (int r = scroll.top; r <= scroll.bottom - k; ++r) move(r, r + k);
    for (int r = std::max(scroll.top, scroll.bottom - k + 1); r <= scroll.bottom; ++r) ForgetRow(r);
  } else {
    for (int r = scroll.bottom; r >= scroll.top - k; --r) move(r, r + k);
    for (int r = scroll.top; r <= std::min(scroll.bottom, scroll.top - k - 1); ++r) ForgetRow(r);
  }
}

void ShiftRows(std::vector<std::uint32_t>& sent, int cols, const Scroll& scroll) {
  const int k = scroll.k, top = scroll.top, bottom = scroll.bottom;
  const std::size_t rowBytes = static_cast<std::size_t>(cols) * sizeof(std::uint32_t);
  if (k > 0) {
    std::memmove(&sent[static_cast<std::size_t>(top * cols)], &sent[static_cast<std::size_t>((top + k) * cols)],
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 - k));
    std::fill(sent.begin() + (bottom - k + 1) * cols, sent.begin() + (bottom + 1) * cols, kUnknownLook);
  } else {
    std::memmove(&sent[static_cast<std::size_t>((top - k) * cols)], &sent[static_cast<std::size_t>(top * cols)],
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 + k));
    std::fill(sent.begin() + top * cols, sent.begin() + (top - k) * cols, kUnknownLook);
  }
}

}  // namespace hosts::term
