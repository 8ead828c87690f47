// SPDX-License-Identifier: MIT
// Whether two drawings of one character look alike though drawn at different
// heights and by different hands: the 8- and 14-line fonts against the
// 16-line one. Each glyph is cut to the box its dots fill and laid on a 4x4
// grid of how much of each part is inked; the mean difference of the parts
// is its distance. A glyph drawn for another character (the 14-line file's
// ⁿ is a ©, the 8-line file's Greek letters are box pieces) lands far off,
// while a thinner stroke or a shorter descender moves it little.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace fontgen {

inline constexpr int kLikenessGrid = 4;
// Between the farthest drawing the fonts keep from Debian 12's files (the
// apostrophe, 0.29 off its 16-line form) and the 14-line ⁿ drawn as a ©
// (0.34); the 8-line glyphs beyond it are reduced from the 16-line ones.
inline constexpr double kLikenessBound = 0.31;

// The share of each grid part that is inked, over the glyph's dot box.
inline std::array<double, kLikenessGrid * kLikenessGrid> InkGrid(std::span<const std::uint8_t> lines) {
  std::array<double, kLikenessGrid * kLikenessGrid> grid{};
  int top = -1, bottom = -1, left = 8, right = -1;
  for (int y = 0; y < static_cast<int>(lines.size()); ++y) {
    for (int x = 0; x < 8; ++x) {
      if (!((lines[static_cast<std::size_t>(y)] >> (7 - x)) & 1)) continue;
      if (top < 0) top = y;
      bottom = y;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  if (top < 0) return grid;
  const double h = bottom - top + 1, w = right - left + 1;
  for (int gy = 0; gy < kLikenessGrid; ++gy) {
    for (int gx = 0; gx < kLikenessGrid; ++gx) {
      const double y0 = top + h * gy / kLikenessGrid, y1 = top + h * (gy + 1) / kLikenessGrid;
      const double x0 = left + w * gx / kLikenessGrid, x1 = left + w * (gx + 1) / kLikenessGrid;
      double area = 0, ink = 0;
      for (int y = top; y <= bottom; ++y) {
        const double oy = std::min<double>(y + 1, y1) - std::max<double>(y, y0);
        if (oy <= 0) continue;
        for (int x = left; x <= right; ++x) {
          const double ox = std::min<double>(x + 1, x1) - std::max<double>(x, x0);
          if (ox <= 0) continue;
          area += oy * ox;
          if ((lines[static_cast<std::size_t>(y)] >> (7 - x)) & 1) ink += oy * ox;
        }
      }
      grid[static_cast<std::size_t>(gy * kLikenessGrid + gx)] = area > 0 ? ink / area : 0;
    }
  }
  return grid;
}

inline double GlyphDistance(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  const auto ga = InkGrid(a), gb = InkGrid(b);
  double sum = 0;
  for (std::size_t i = 0; i < ga.size(); ++i) sum += std::fabs(ga[i] - gb[i]);
  return sum / static_cast<double>(ga.size());
}

inline bool LookAlike(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  return GlyphDistance(a, b) <= kLikenessBound;
}

}  // namespace fontgen
