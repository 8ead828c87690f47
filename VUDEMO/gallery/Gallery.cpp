// SPDX-License-Identifier: MIT
// The demo's gallery: a PNG of the screen at each of its 24 key prompts and an
// animated recording of the whole run (recording.png, an APNG, and
// recording.gif), made on a headless VGA, so the pictures are the same on
// every machine.
//
//   vudemo_gallery OUT_DIR
//
// The recording's time is the virtual clock's (machine/RunRecorder.h): each
// wait of the demo shows the screen for as long as the wait, and each prompt
// for a while, with the cursor and blinking characters in their phases.
#include <VUSCREEN>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "machine/HeadlessMachine.h"
#include "machine/RunRecorder.h"
#include "pc/Keys.h"
#include "pictures/gif/Gif.h"
#include "pictures/png/Apng.h"
#include "pictures/png/Png.h"
#include "vudemo/VuDemo.h"

namespace {

// clang-format off
const char* const kPromptNames[] = {
    "01-title", "02-rectangles", "03-overview", "04-write-words", "05-write-centred", "06-write-eos",
    "07-write-slowly", "08-write-quickly", "09-same-attr", "10-cursor-moves", "11-cursor-shapes", "12-fill",
    "13-attr-bar", "14-read", "15-box", "16-shadow", "17-explode", "18-border-styles", "19-scroll",
    "20-restored", "21-font", "22-constants", "23-procedures", "24-functions",
};
// clang-format on
constexpr std::size_t kPrompts = sizeof kPromptNames / sizeof kPromptNames[0];
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vudemo_gallery OUT_DIR\n");
    return 64;
  }
  const std::filesystem::path out = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);

  hosts::HeadlessMachine m;
  m.host().CatchExit(true);
  for (std::size_t i = 0; i < kPrompts; ++i) m.host().Key(pc::keys::Enter);
  hosts::ApngWriter apng;
  hosts::GifWriter gif;
  hosts::RunRecorder recorder(
      m.host(), [&] { return m.Display(); },
      [&](const hosts::raster::Image& frame, std::uint32_t ms) {
        apng.Add(frame, ms);
        gif.Add(frame, ms);
      });
  std::string error;
  bool failed = false;
  m.host().OnWait([&](std::uint32_t us) { recorder.Wait(us); });
  m.host().OnKeyRead([&](std::size_t index) {
    if (index < kPrompts) {
      const std::string path = (out / (std::string(kPromptNames[index]) + ".png")).string();
      if (!hosts::WritePng(m.Pixels({}, {}), path, error)) {
        std::fprintf(stderr, "vudemo_gallery: %s\n", error.c_str());
        failed = true;
      }
    }
    recorder.Prompt();
  });
  vuscreen::VuInit();
  try {
    vudemo::VuDemoMain();
  } catch (const hosts::ProgramExit&) {
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vudemo_gallery: the demo stopped: %s\n", e.what());
    return 1;
  }
  recorder.End();
  if (!apng.Write((out / "recording.png").string(), error) || !gif.Write((out / "recording.gif").string(), error)) {
    std::fprintf(stderr, "vudemo_gallery: %s\n", error.c_str());
    return 1;
  }
  if (m.host().KeysRead() != kPrompts) {
    std::fprintf(stderr, "vudemo_gallery: the demo read %zu keys, not %zu\n", m.host().KeysRead(), kPrompts);
    return 1;
  }
  std::printf("%zu pictures and a recording of %zu frames (%.1f s of the demo's waits) in %s\n", kPrompts,
              apng.Frames(), static_cast<double>(m.host().Elapsed()) / 1e6, out.string().c_str());
  return failed ? 1 : 0;
}
