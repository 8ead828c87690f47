// SPDX-License-Identifier: MIT
// Renders the six benchmark workloads as the terminal host would (an 80x25
// terminal) and, beside it, with the plain diff renderer of PlainDiff.h, and
// prints for frames 2..N the bytes per frame and the CPU time per frame of
// both and the ratios (renderer / plain diff): a table for 16 colours and one
// for truecolour unless --depth picks one. The CPU time is the median of
// --runs runs (5), each repeating the sequence for at least 50 ms.
//
//   terminal_frames_bench [--depth 16|256|truecolor|none] [--runs N] [--workload NAME] [--out DIR] [--check DIR]
//   [--trace WORKLOAD]
//
// --out writes DIR/<workload>.ans, every frame's bytes after the set-up, for
// replaying in any terminal (cat file; the screen must be 80x25 or larger).
// --check compares the generated frames with the .vufr files of the reference
// generator in DIR. --trace prints each frame's bytes of one workload.
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "PlainDiff.h"
#include "Workloads.h"
#include "hosts/terminal/Renderer.h"

namespace {

using bench::frames::Workload;
using hosts::term::ColorDepth;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

bool Check(const Workload& w, const std::string& dir) {
  std::ifstream in(dir + "/" + w.name + ".vufr", std::ios::binary);
  const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t frameBytes = 80 * 25 * 2;
  if (data.size() != 12 + w.frames.size() * frameBytes || !data.starts_with("VUFR")) return false;
  for (std::size_t f = 0; f < w.frames.size(); ++f) {
    for (std::size_t i = 0; i < 2000; ++i) {
      const auto ch = static_cast<unsigned char>(data[12 + f * frameBytes + i * 2]);
      const auto attr = static_cast<unsigned char>(data[12 + f * frameBytes + i * 2 + 1]);
      if (w.frames[f][i] != (attr << 8 | ch)) return false;
    }
  }
  return true;
}

// CPU microseconds per frame of `render` over frames 2..N (the first frame
// drawn by `start` first, untimed): the median of `runs` runs.
double CpuPerFrame(const Workload& w, int runs, const std::function<void()>& start,
                   const std::function<void(std::size_t)>& render) {
  std::vector<double> perFrame;
  const double frames = static_cast<double>(w.frames.size() - 1);
  for (int run = 0; run < runs; ++run) {
    double cpu = 0;
    int passes = 0;
    while (cpu < 0.05) {
      start();
      const double begin = CpuSeconds();
      for (std::size_t f = 1; f < w.frames.size(); ++f) render(f);
      cpu += CpuSeconds() - begin;
      ++passes;
    }
    perFrame.push_back(cpu / passes / frames * 1e6);
  }
  std::sort(perFrame.begin(), perFrame.end());
  return perFrame[perFrame.size() / 2];
}

void PrintTrace(const Workload& w, std::size_t f, const std::string& out) {
  std::printf("%s frame %zu: %zu bytes: ", w.name.c_str(), f + 1, out.size());
  for (char c : out) {
    if (c == '\x1b') std::printf("ESC");
    else if (static_cast<unsigned char>(c) < 0x20) std::printf("^%c", c + 64);
    else std::printf("%c", c);
  }
  std::printf("\n");
}

// One table: every workload through the renderer and the plain diff.
void Table(ColorDepth depth, int runs, const std::string& outDir, const std::string& trace, const std::string& only) {
  std::printf("\n%s colours, frames 2..N, CPU the median of %d runs\n", hosts::term::Name(depth), runs);
  std::printf("%-9s %6s | %14s %11s %6s | %14s %11s %6s\n", "workload", "frames", "renderer B/fr", "plain B/fr",
              "ratio", "renderer us/fr", "plain us/fr", "ratio");
  for (const Workload& w : bench::frames::AllWorkloads()) {
    if (!only.empty() && w.name != only) continue;
    // The renderer takes a display, the plain diff the cells: both made
    // before the clock runs.
    std::vector<pc::Display> displays(w.frames.size());
    for (std::size_t f = 0; f < w.frames.size(); ++f) {
      displays[f].cursor.visible = false;
      displays[f].cells = w.frames[f];
    }
    hosts::term::Renderer renderer;
    bench::PlainDiffRenderer plain(depth);
    std::string out, all;
    const auto startRenderer = [&] {
      renderer = hosts::term::Renderer(hosts::term::RenderOptions{depth, {}});
      renderer.SetTerminalSize(25, 80);
      out.clear();
      renderer.Render(displays[0], true, true, out);
    };
    const auto renderRenderer = [&](std::size_t f) {
      out.clear();
      renderer.Render(displays[f], true, true, out);
    };
    const auto startPlain = [&] {
      plain = bench::PlainDiffRenderer(depth);
      out.clear();
      plain.Render(w.frames[0], out);
    };
    const auto renderPlain = [&](std::size_t f) {
      out.clear();
      plain.Render(w.frames[f], out);
    };
    // Bytes (and the files and traces) from one pass of each.
    double bytes[2] = {0, 0};
    startRenderer();
    all = out;
    for (std::size_t f = 1; f < w.frames.size(); ++f) {
      renderRenderer(f);
      bytes[0] += static_cast<double>(out.size());
      if (w.name == trace) PrintTrace(w, f, out);
      all += out;
    }
    if (!outDir.empty()) {
      std::ofstream file(outDir + "/" + w.name + ".ans", std::ios::binary);
      file << "\x1b[?25l" << all << "\x1b[0m\x1b[26H\n";
    }
    startPlain();
    for (std::size_t f = 1; f < w.frames.size(); ++f) {
      renderPlain(f);
      bytes[1] += static_cast<double>(out.size());
    }
    const double frames = static_cast<double>(w.frames.size() - 1);
    const double cpu[2] = {CpuPerFrame(w, runs, startRenderer, renderRenderer),
                           CpuPerFrame(w, runs, startPlain, renderPlain)};
    std::printf("%-9s %6zu | %14.1f %11.1f %6.2f | %14.2f %11.2f %6.2f\n", w.name.c_str(), w.frames.size(),
                bytes[0] / frames, bytes[1] / frames, bytes[0] / bytes[1], cpu[0], cpu[1], cpu[0] / cpu[1]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<ColorDepth> depths = {ColorDepth::Ansi16, ColorDepth::TrueColor};
  std::string outDir, checkDir, trace, only;
  int runs = 5;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--depth") {
      depths = {value == "256"         ? ColorDepth::Indexed256
                : value == "truecolor" ? ColorDepth::TrueColor
                : value == "none"      ? ColorDepth::None
                                       : ColorDepth::Ansi16};
      ++i;
    } else if (arg == "--workload") {
      only = value;
      ++i;
    } else if (arg == "--runs") {
      runs = std::max(1, std::atoi(value.c_str()));
      ++i;
    } else if (arg == "--out") {
      outDir = value;
      ++i;
    } else if (arg == "--trace") {
      trace = value;
      ++i;
    } else if (arg == "--check") {
      checkDir = value;
      ++i;
    } else {
      std::fprintf(stderr,
                   "usage: %s [--depth 16|256|truecolor|none] [--runs N] [--workload NAME] [--out DIR] [--check DIR] "
                   "[--trace WORKLOAD]\n",
                   argv[0]);
      return 2;
    }
  }
  int status = 0;
  if (!checkDir.empty()) {
    for (const Workload& w : bench::frames::AllWorkloads()) {
      if (!Check(w, checkDir)) {
        std::printf("%s: differs from %s/%s.vufr\n", w.name.c_str(), checkDir.c_str(), w.name.c_str());
        status = 1;
      }
    }
  }
  // --out and --trace take the first table's depth.
  for (std::size_t i = 0; i < depths.size(); ++i)
    Table(depths[i], runs, i == 0 ? outDir : "", i == 0 ? trace : "", only);
  return status;
}
