// Renders the six benchmark workloads as the terminal host would (16 colours
// unless told otherwise, an 80x25 terminal) and prints, for frames 2..N, the
// bytes per frame and the CPU time per frame.
//
//   terminal_frames_bench [--depth 16|256|truecolor|none] [--out DIR] [--check DIR] [--trace WORKLOAD]
//
// --out writes DIR/<workload>.ans, every frame's bytes after the set-up, for
// replaying in any terminal (cat file; the screen must be 80x25 or larger).
// --check compares the generated frames with the .vufr files of the reference
// generator in DIR. --trace prints each frame's bytes of one workload.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace

int main(int argc, char** argv) {
  ColorDepth depth = ColorDepth::Ansi16;
  std::string outDir, checkDir, trace;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const std::string value = i + 1 < argc ? argv[i + 1] : "";
    if (arg == "--depth") {
      depth = value == "256"         ? ColorDepth::Indexed256
              : value == "truecolor" ? ColorDepth::TrueColor
              : value == "none"      ? ColorDepth::None
                                     : ColorDepth::Ansi16;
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
      std::fprintf(stderr, "usage: %s [--depth 16|256|truecolor|none] [--out DIR] [--check DIR] [--trace WORKLOAD]\n",
                   argv[0]);
      return 2;
    }
  }

  struct Target {
    const char* name;
    double bytes;
  } targets[] = {{"rects", 155}, {"words", 24}, {"bar", 200}, {"scroll", 79}, {"dissolve", 25}, {"noise", 25600}};

  std::printf("%-9s %6s %12s %8s %14s  (%s colours, frames 2..N)\n", "workload", "frames", "bytes/frame", "target",
              "CPU us/frame", hosts::term::Name(depth));
  int status = 0;
  for (const Workload& w : bench::frames::AllWorkloads()) {
    if (!checkDir.empty() && !Check(w, checkDir)) {
      std::printf("%s: differs from %s/%s.vufr\n", w.name.c_str(), checkDir.c_str(), w.name.c_str());
      status = 1;
    }
    pc::Display d;
    d.cursor.visible = false;
    d.cells = w.frames[0];
    std::string out, all;
    std::size_t bytes = 0;
    double cpu = 0;
    int runs = 0;
    // Repeat the whole sequence until the CPU time is large enough to measure.
    while (cpu < 0.3 || runs < 3) {
      hosts::term::Renderer renderer(hosts::term::RenderOptions{depth, {}});
      renderer.SetTerminalSize(25, 80);
      out.clear();
      d.cells = w.frames[0];
      renderer.Render(d, true, true, out);
      if (runs == 0) all = out;
      bytes = 0;
      const double start = CpuSeconds();
      for (std::size_t f = 1; f < w.frames.size(); ++f) {
        d.cells = w.frames[f];
        out.clear();
        renderer.Render(d, true, true, out);
        bytes += out.size();
        if (runs == 0 && w.name == trace) {
          std::printf("%s frame %zu: %zu bytes: ", w.name.c_str(), f + 1, out.size());
          for (char c : out) {
            if (c == '\x1b') std::printf("ESC");
            else if (static_cast<unsigned char>(c) < 0x20) std::printf("^%c", c + 64);
            else std::printf("%c", c);
          }
          std::printf("\n");
        }
        if (runs == 0 && !outDir.empty()) all += out;
      }
      cpu += CpuSeconds() - start;
      ++runs;
    }
    const double frames = static_cast<double>(w.frames.size() - 1);
    double target = 0;
    for (const Target& t : targets)
      if (w.name == t.name) target = t.bytes;
    std::printf("%-9s %6zu %12.1f %8.0f %14.2f\n", w.name.c_str(), w.frames.size(), static_cast<double>(bytes) / frames,
                target, cpu / runs / frames * 1e6);
    if (!outDir.empty()) {
      std::ofstream file(outDir + "/" + w.name + ".ans", std::ios::binary);
      file << "\x1b[?25l" << all << "\x1b[0m\x1b[26H\n";
    }
  }
  return status;
}
