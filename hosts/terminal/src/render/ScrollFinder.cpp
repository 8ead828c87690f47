#include "ScrollFinder.h"

#include <algorithm>
#include <cstring>

#include "PackedLook.h"

namespace hosts::term {

namespace {

// Four independent lanes, so the multiplies overlap: a row costs a few dozen
// cycles. Equal rows hash equal; a collision only costs a comparison.
std::uint64_t HashRow(const std::uint32_t* cells, int count) {
  std::uint64_t h[4] = {1469598103934665603ull, 0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    for (int k = 0; k < 4; ++k) h[k] = (h[k] ^ cells[i + k]) * 1099511628211ull;
  }
  for (; i < count; ++i) h[0] = (h[0] ^ cells[i]) * 1099511628211ull;
  return (h[0] * 31 + h[1]) * 31 + h[2] + (h[3] << 1 | h[3] >> 63);
}

}  // namespace

bool ScrollFinder::Find(const std::vector<std::uint32_t>& looks, const std::vector<std::uint32_t>& sent, int rows,
                        int cols, const std::uint8_t* rowChanged, Scroll& found) {
  rowHash_.resize(static_cast<std::size_t>(rows));
  sentHash_.resize(static_cast<std::size_t>(rows));
  changed_.resize(static_cast<std::size_t>(rows));
  std::vector<int>& changed = changed_;
  int totalChanged = 0;
  for (int r = 0; r < rows; ++r) {
    changed[static_cast<std::size_t>(r)] = 0;
    if (rowChanged && !rowChanged[r]) continue;
    const std::uint32_t* l = &looks[static_cast<std::size_t>(r * cols)];
    const std::uint32_t* s = &sent[static_cast<std::size_t>(r * cols)];
    int n = 0;
    for (int c = 0; c < cols; ++c) n += l[c] != s[c];
    changed[static_cast<std::size_t>(r)] = n;
    totalChanged += n;
  }
  if (totalChanged < cols / 4) return false;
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
  // A scroll saves something only when a changed row now shows what another
  // row showed: look for one before trying every distance.
  bool moved = false;
  for (int r = 0; r < rows && !moved; ++r) {
    if (!changed[static_cast<std::size_t>(r)]) continue;
    for (int o = 0; o < rows && !moved; ++o)
      moved = o != r && rowHash_[static_cast<std::size_t>(r)] == sentHash_[static_cast<std::size_t>(o)];
  }
  if (!moved) return false;
  auto same = [&](int newRow, int oldRow) {
    return rowHash_[static_cast<std::size_t>(newRow)] == sentHash_[static_cast<std::size_t>(oldRow)] &&
           std::memcmp(&looks[static_cast<std::size_t>(newRow * cols)], &sent[static_cast<std::size_t>(oldRow * cols)],
                       static_cast<std::size_t>(cols) * sizeof(std::uint32_t)) == 0;
  };
  int bestGain = cols / 4, bestK = 0, bestA = 0, bestB = 0;
  for (int k = -(rows - 1); k <= rows - 1; ++k) {
    if (k == 0) continue;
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
