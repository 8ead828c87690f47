// SPDX-License-Identifier: MIT
// How fast the library's routines run on the emulated PC, each beside a plain
// loop that stores the same cells into a plain array of the screen's size,
// and the ratio of the two. After the usual Google Benchmark output a table
// gives the pairs (medians when run with --benchmark_repetitions).
#include <benchmark/benchmark.h>

#include <VUSCREEN>
#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "machine/HeadlessMachine.h"

using namespace vuscreen;

namespace {

constexpr unsigned kRows = 25, kCols = 80, kCells = kRows * kCols;

// What the plain loops store into: the screen's cells, nothing in between.
struct PlainScreen {
  alignas(64) std::array<std::uint16_t, kCells> cells{};
  alignas(64) std::array<std::uint16_t, kCells> block{};
};

// Hides a value from the optimiser, as an argument from a caller would be.
template <class T>
T Opaque(T v) {
  asm volatile("" : "+r"(v));  // (DoNotOptimize's "+r,m" on a local is miscompiled by GCC 12 here)
  return v;
}

const std::string kLine20(20, 'x');
alignas(4096) std::array<WORD, kCells> saveBlock{};

// The routines and their plain loops, in the order the table lists them.
std::vector<std::string> pairNames;

// Registers `name`/library (the routine on the emulated PC, VuInit done) and
// `name`/plain loop (the same stores into plain memory, inlined).
template <class Routine, class Plain>
void RegisterPair(const char* name, std::int64_t cells, Routine routine, Plain plain) {
  pairNames.emplace_back(name);
  benchmark::RegisterBenchmark((std::string(name) + "/library").c_str(), [=](benchmark::State& state) {
    hosts::HeadlessMachine m;
    VuInit();
    for (auto _ : state) {
      routine();
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cells);
  });
  benchmark::RegisterBenchmark((std::string(name) + "/plain loop").c_str(), [=](benchmark::State& state) {
    PlainScreen p;
    for (auto _ : state) {
      plain(p);
      benchmark::DoNotOptimize(p.cells.data());
      benchmark::DoNotOptimize(p.block.data());
      benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * cells);
  });
}

// The plain loops know the screen's size, as a loop over a plain array of
// it would; what is stored comes from outside.
void RegisterPairs() {
  RegisterPair(
      "VuFill 80x25", kCells, [] { VuFill(1, 1, 25, 80, 0x1F, ' '); },
      [](PlainScreen& p) {
        const auto cell = Opaque(std::uint16_t{0x1F20});
        for (unsigned r = 0; r < kRows; ++r) {
          for (unsigned c = 0; c < kCols; ++c) p.cells[r * kCols + c] = cell;
        }
      });
  RegisterPair(
      "VuAttr 80x25", kCells, [] { VuAttr(1, 1, 25, 80, 0x4E); },
      [](PlainScreen& p) {
        const auto attr = Opaque(std::uint8_t{0x4E});
        auto* bytes = reinterpret_cast<std::uint8_t*>(p.cells.data());
        for (unsigned r = 0; r < kRows; ++r) {
          for (unsigned c = 0; c < kCols; ++c) bytes[(r * kCols + c) * 2 + 1] = attr;
        }
      });
  RegisterPair(
      "VuWrite 20 chars", 20, [] { VuWrite(12, 30, 0x1F, kLine20); },
      [](PlainScreen& p) {
        const std::string& s = kLine20;
        const unsigned at = Opaque(11u * kCols + 29u);
        const auto attr = Opaque(0x1Fu);
        for (std::size_t i = 0; i < s.size(); ++i) {
          p.cells[at + i] = static_cast<std::uint16_t>(attr << 8 | static_cast<std::uint8_t>(s[i]));
        }
      });
  RegisterPair(
      "VuStoreToMem 80x25", kCells, [] { VuStoreToMem(1, 1, 25, 80, saveBlock); },
      [](PlainScreen& p) {
        for (unsigned r = 0; r < kRows; ++r) {
          for (unsigned c = 0; c < kCols; ++c) p.block[r * kCols + c] = p.cells[r * kCols + c];
        }
      });
  RegisterPair(
      "VuStoreToScr 80x25", kCells, [] { VuStoreToScr(1, 1, 25, 80, saveBlock); },
      [](PlainScreen& p) {
        for (unsigned r = 0; r < kRows; ++r) {
          for (unsigned c = 0; c < kCols; ++c) p.cells[r * kCols + c] = p.block[r * kCols + c];
        }
      });
}

void BM_VuWrite80(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  const std::string line(80, 'x');
  BYTE row = 1;
  for (auto _ : state) {
    VuWrite(row, 1, 0x1F, line);
    row = static_cast<BYTE>(row % 25 + 1);
  }
  state.SetItemsProcessed(state.iterations() * 80);
}
BENCHMARK(BM_VuWrite80);

void BM_BoxWithShadow(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  for (auto _ : state) {
    Box(5, 10, 10, 40, 0x4F, DoubleBorder, ' ');
    AddShadow(5, 10, 10, 40);
  }
}
BENCHMARK(BM_BoxWithShadow);

void BM_ScrollWindow(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  for (auto _ : state) VuScrollUp(2, 2, 23, 78, 0x1F);
}
BENCHMARK(BM_ScrollWindow);

void BM_Snapshot(benchmark::State& state) {
  hosts::HeadlessMachine m;
  pc::Display d;
  for (auto _ : state) {
    m.pc().Snapshot(d);
    benchmark::DoNotOptimize(d.cells.data());
  }
}
BENCHMARK(BM_Snapshot);

// The console output as usual, then the pairs side by side.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Aggregate && !median) continue;
      auto& slot = times_[run.run_name.function_name];
      if (median || !slot.median) slot = {run.GetAdjustedCPUTime(), median};
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\n%-22s %14s %14s %8s\n", "routine (CPU per call)", "library ns", "plain loop ns", "ratio");
    for (const std::string& name : pairNames) {
      const auto lib = times_.find(name + "/library");
      const auto plain = times_.find(name + "/plain loop");
      if (lib == times_.end() || plain == times_.end()) continue;
      std::printf("%-22s %14.1f %14.1f %8.2f\n", name.c_str(), lib->second.ns, plain->second.ns,
                  lib->second.ns / plain->second.ns);
    }
  }

 private:
  struct Time {
    double ns = 0;
    bool median = false;
  };
  std::map<std::string, Time> times_;
};

}  // namespace

int main(int argc, char** argv) {
  RegisterPairs();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
