// SPDX-License-Identifier: MIT
// The six frame sequences of the terminal benchmark (rects, words, bar, scroll,
// dissolve, noise), made here exactly as the reference generator makes them:
// the same Mersenne Twister, seeded and drawn from as Python's random.Random.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench::frames {

// One frame: 80 x 25 cell words (character low byte, attribute high byte).
using Frame = std::vector<std::uint16_t>;

struct Workload {
  std::string name;
  std::vector<Frame> frames;
};

std::vector<Workload> AllWorkloads();

// Python's random.Random(seed): randint and getrandbits as it does them.
class PythonRandom {
 public:
  explicit PythonRandom(std::uint32_t seed);
  std::uint32_t Next32();
  std::uint32_t GetRandBits(int k);  // 1 <= k <= 32
  int RandInt(int a, int b);

 private:
  std::uint32_t mt_[624];
  int index_ = 624;
};

}  // namespace bench::frames
