// SPDX-License-Identifier: MIT
#include "Workloads.h"

#include <bit>

namespace bench::frames {

namespace {

constexpr int kCols = 80, kRows = 25;
constexpr std::uint8_t kBaseAttr = 0x1F;

struct Screen {
  Frame cells = Frame(kCols * kRows, 0);
  void Put(int r, int c, int ch, int attr) {
    if (r >= 0 && r < kRows && c >= 0 && c < kCols)
      cells[static_cast<std::size_t>(r * kCols + c)] = static_cast<std::uint16_t>((attr & 0xFF) << 8 | (ch & 0xFF));
  }
  std::uint16_t Get(int r, int c) const { return cells[static_cast<std::size_t>(r * kCols + c)]; }
  void SetAttr(int r, int c, int attr) {
    auto& v = cells[static_cast<std::size_t>(r * kCols + c)];
    v = static_cast<std::uint16_t>((attr & 0xFF) << 8 | (v & 0xFF));
  }
  void Fill(int top, int left, int h, int w, int ch, int attr) {
    for (int r = top; r < top + h; ++r)
      for (int c = left; c < left + w; ++c) Put(r, c, ch, attr);
  }
};

Screen BaseScreen() {
  Screen s;
  s.Fill(0, 0, kRows, kCols, 0x20, kBaseAttr);
  for (int c = 1; c < kCols - 1; ++c) {
    s.Put(0, c, 0xC4, kBaseAttr);
    s.Put(kRows - 1, c, 0xC4, kBaseAttr);
  }
  for (int r = 1; r < kRows - 1; ++r) {
    s.Put(r, 0, 0xB3, kBaseAttr);
    s.Put(r, kCols - 1, 0xB3, kBaseAttr);
  }
  s.Put(0, 0, 0xDA, kBaseAttr);
  s.Put(0, kCols - 1, 0xBF, kBaseAttr);
  s.Put(kRows - 1, 0, 0xC0, kBaseAttr);
  s.Put(kRows - 1, kCols - 1, 0xD9, kBaseAttr);
  return s;
}

Workload Rects() {
  Workload w{"rects", {}};
  PythonRandom rng(1001);
  Screen s = BaseScreen();
  for (int i = 0; i < 1000; ++i) {
    const int top = rng.RandInt(2, 11), left = rng.RandInt(2, 51), h = rng.RandInt(1, 14), wd = rng.RandInt(1, 29);
    const int attr = rng.RandInt(0, 126), ch = rng.RandInt(30, 79);
    s.Fill(top, left, h, wd, ch, attr);
    w.frames.push_back(s.cells);
  }
  return w;
}

Workload Words() {
  Workload w{"words", {}};
  PythonRandom rng(1002);
  Screen s = BaseScreen();
  for (int i = 0; i < 1000; ++i) {
    const int r = rng.RandInt(10, 24), c = rng.RandInt(10, 69), attr = rng.RandInt(0, 126);
    const char* text = "Testing";
    for (int k = 0; text[k]; ++k) s.Put(r, c + k, static_cast<unsigned char>(text[k]), attr);
    w.frames.push_back(s.cells);
  }
  return w;
}

Workload Bar() {
  Workload w{"bar", {}};
  Screen s = BaseScreen();
  constexpr int BT = 6, BL = 10, BH = 13, BW = 60, bh = 6, bw = 31;
  for (int r = 0; r < BH; ++r)
    for (int c = 0; c < BW; ++c) s.Put(BT + r, BL + c, 0x30 + (r + c) % 10, kBaseAttr);
  int x = 0, y = 0, dx = 1, dy = 1;
  for (int i = 0; i < 100; ++i) {
    for (int attr : {0x4E, int{kBaseAttr}}) {
      for (int r = 0; r < bh; ++r)
        for (int c = 0; c < bw; ++c) s.SetAttr(BT + y + r, BL + x + c, attr);
      w.frames.push_back(s.cells);
    }
    if (!(0 <= x + dx && x + dx <= BW - bw)) dx = -dx;
    if (!(0 <= y + dy && y + dy <= BH - bh)) dy = -dy;
    x += dx;
    y += dy;
  }
  return w;
}

Workload Scroll() {
  Workload w{"scroll", {}};
  PythonRandom rng(1004);
  Screen s = BaseScreen();
  constexpr int WT = 7, WL = 7, WH = 11, WW = 65, WA = 0x2F;
  s.Fill(WT, WL, WH, WW, 0x20, WA);
  for (int i = 0; i < 255; ++i) {
    const int r = rng.RandInt(0, WH - 1), c = rng.RandInt(0, WW - 1);
    s.Put(WT + r, WL + c, rng.RandInt(1, 255), WA);
  }
  w.frames.push_back(s.cells);
  for (int i = 0; i < 11; ++i) {
    for (int r = 0; r < WH - 1; ++r)
      for (int c = 0; c < WW; ++c) {
        const std::uint16_t v = s.Get(WT + r + 1, WL + c);
        s.Put(WT + r, WL + c, v & 0xFF, v >> 8);
      }
    for (int c = 0; c < WW; ++c) s.Put(WT + WH - 1, WL + c, 0x20, WA);
    w.frames.push_back(s.cells);
  }
  return w;
}

Workload Dissolve() {
  Workload w{"dissolve", {}};
  PythonRandom rng(1005);
  Screen s = BaseScreen();
  for (int i = 0; i < 5000; ++i) {
    const int r = rng.RandInt(0, kRows - 1);
    const int c = rng.RandInt(0, kCols - 1);
    s.Put(r, c, 0x20, 0x00);
    if (i % 10 == 9) w.frames.push_back(s.cells);
  }
  return w;
}

Workload Noise() {
  Workload w{"noise", {}};
  PythonRandom rng(1006);
  for (int i = 0; i < 100; ++i) {
    Frame f(kRows * kCols);
    for (auto& cell : f) {
      const std::uint32_t ch = rng.GetRandBits(8);
      const std::uint32_t attr = rng.GetRandBits(8);
      cell = static_cast<std::uint16_t>(attr << 8 | ch);
    }
    w.frames.push_back(std::move(f));
  }
  return w;
}

}  // namespace

PythonRandom::PythonRandom(std::uint32_t seed) {
  // init_genrand(19650218), then init_by_array({seed}), as random.seed(int) does.
  mt_[0] = 19650218u;
  for (int i = 1; i < 624; ++i)
    mt_[i] = 1812433253u * (mt_[i - 1] ^ (mt_[i - 1] >> 30)) + static_cast<std::uint32_t>(i);
  int i = 1;
  for (int k = 624; k > 0; --k) {
    mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1664525u)) + seed;  // key[0], j = 0
    if (++i >= 624) {
      mt_[0] = mt_[623];
      i = 1;
    }
  }
  for (int k = 623; k > 0; --k) {
    mt_[i] = (mt_[i] ^ ((mt_[i - 1] ^ (mt_[i - 1] >> 30)) * 1566083941u)) - static_cast<std::uint32_t>(i);
    if (++i >= 624) {
      mt_[0] = mt_[623];
      i = 1;
    }
  }
  mt_[0] = 0x80000000u;
}

std::uint32_t PythonRandom::Next32() {
  if (index_ >= 624) {
    for (int k = 0; k < 624; ++k) {
      const std::uint32_t y = (mt_[k] & 0x80000000u) | (mt_[(k + 1) % 624] & 0x7FFFFFFFu);
      mt_[k] = mt_[(k + 397) % 624] ^ (y >> 1) ^ ((y & 1u) ? 0x9908B0DFu : 0u);
    }
    index_ = 0;
  }
  std::uint32_t y = mt_[index_++];
  y ^= y >> 11;
  y ^= (y << 7) & 0x9D2C5680u;
  y ^= (y << 15) & 0xEFC60000u;
  y ^= y >> 18;
  return y;
}

std::uint32_t PythonRandom::GetRandBits(int k) { return Next32() >> (32 - k); }

int PythonRandom::RandInt(int a, int b) {
  const auto n = static_cast<std::uint32_t>(b - a + 1);
  const int k = static_cast<int>(std::bit_width(n));  // Python's n.bit_length()
  std::uint32_t r = GetRandBits(k);
  while (r >= n) r = GetRandBits(k);
  return a + static_cast<int>(r);
}

std::vector<Workload> AllWorkloads() { return {Rects(), Words(), Bar(), Scroll(), Dissolve(), Noise()}; }

}  // namespace bench::frames
