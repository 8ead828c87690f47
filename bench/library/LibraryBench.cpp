// How fast the library's routines run on the emulated PC (every cell goes
// through the PC's memory decoder under its lock, as a host may be reading).
#include <benchmark/benchmark.h>

#include <VUSCREEN>
#include <array>
#include <string>

#include "hosts/HeadlessMachine.h"

using namespace vuscreen;

namespace {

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

void BM_VuFillScreen(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  for (auto _ : state) VuFill(1, 1, 25, 80, 0x1F, ' ');
  state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_VuFillScreen);

void BM_BoxWithShadow(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  for (auto _ : state) {
    Box(5, 10, 10, 40, 0x4F, DoubleBorder, ' ');
    AddShadow(5, 10, 10, 40);
  }
}
BENCHMARK(BM_BoxWithShadow);

void BM_SaveAndRestoreScreen(benchmark::State& state) {
  hosts::HeadlessMachine m;
  VuInit();
  std::array<WORD, 25 * 80> block{};
  for (auto _ : state) {
    VuStoreToMem(1, 1, 25, 80, block);
    VuStoreToScr(1, 1, 25, 80, block);
  }
  state.SetItemsProcessed(state.iterations() * 4000);
}
BENCHMARK(BM_SaveAndRestoreScreen);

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

}  // namespace

BENCHMARK_MAIN();
