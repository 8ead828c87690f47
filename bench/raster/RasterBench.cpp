// SPDX-License-Identifier: MIT
// A whole frame of the adapter's picture: 720x400 dots on a VGA (every cell a
// glyph in its own colours, a cursor), 720x350 on an MDA, and the window's
// scaled copies. The renderer must keep well under a millisecond a frame.
#include <benchmark/benchmark.h>

#include "pictures/raster/Font.h"
#include "pictures/raster/Renderer.h"

namespace {

namespace raster = hosts::raster;

pc::Display Busy(pc::AdapterKind adapter, std::uint8_t rows, std::uint8_t cellHeight, std::uint16_t lines) {
  pc::Display d;
  d.adapter = adapter;
  d.mode = adapter == pc::AdapterKind::MDA ? 7 : 3;
  d.mono = d.mode == 7;
  d.rows = rows;
  d.cellHeight = cellHeight;
  d.scanLines = lines;
  d.cells.resize(std::size_t{rows} * 80);
  for (std::size_t i = 0; i < d.cells.size(); ++i) {
    d.cells[i] = static_cast<std::uint16_t>((i * 7 % 256) << 8 | (i * 13 % 256));
  }
  d.cursor = {.visible = true, .row = 12, .col = 40, .first = 14, .last = 15};
  return d;
}

void Frame(benchmark::State& state, const pc::Display& d, raster::RenderOptions options) {
  raster::Image image;
  bool on = true;
  for (auto _ : state) {
    raster::RenderFrame(d, raster::Cp437Fonts(), options, {on, on}, image);
    benchmark::DoNotOptimize(image.rgb.data());
    on = !on;
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(image.width) * image.height);
  state.counters["dots"] = static_cast<double>(image.width) * image.height;
}

void BM_Vga720x400(benchmark::State& state) { Frame(state, Busy(pc::AdapterKind::VGA, 25, 16, 400), {}); }
BENCHMARK(BM_Vga720x400)->Unit(benchmark::kMicrosecond);

void BM_Vga50Rows(benchmark::State& state) { Frame(state, Busy(pc::AdapterKind::VGA, 50, 8, 400), {}); }
BENCHMARK(BM_Vga50Rows)->Unit(benchmark::kMicrosecond);

void BM_Mda720x350(benchmark::State& state) { Frame(state, Busy(pc::AdapterKind::MDA, 25, 14, 350), {}); }
BENCHMARK(BM_Mda720x350)->Unit(benchmark::kMicrosecond);

void BM_VgaScale2(benchmark::State& state) { Frame(state, Busy(pc::AdapterKind::VGA, 25, 16, 400), {.scale = 2}); }
BENCHMARK(BM_VgaScale2)->Unit(benchmark::kMicrosecond);

void BM_VgaAspect43(benchmark::State& state) {
  Frame(state, Busy(pc::AdapterKind::VGA, 25, 16, 400), {.aspect43 = true});
}
BENCHMARK(BM_VgaAspect43)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
