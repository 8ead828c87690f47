// SPDX-License-Identifier: MIT
// VUPC_GIF: a headless run of the demo recorded as an animated GIF, played
// back with giflib's reader: at every prompt, and through its hold, the
// frame is the headless picture of that screen at that virtual time.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

#include "../demo/DemoRun.h"
#include "GifFrames.h"
#include "machine/RunRecorder.h"

namespace {

namespace fs = std::filesystem;
namespace raster = hosts::raster;

std::vector<std::uint8_t> Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int RunDemoWith(const std::string& settings) {
  const std::string command =
      "env VUPC_HOST=headless VUPC_KEYS='enter*24' " + settings + " '" + VUDEMO_BINARY + "' >/dev/null 2>&1 </dev/null";
  return WEXITSTATUS(std::system(command.c_str()));
}

TEST(RunGif, EveryPromptIsTheHeadlessPictureAtItsVirtualTime) {
  const fs::path out = fs::path(VU_PICTURES_OUT_DIR) / "vupc-gif";
  fs::remove_all(out);
  fs::create_directories(out);
  ASSERT_EQ(RunDemoWith("VUPC_GIF='" + (out / "run.gif").string() + "'"), 1);  // the demonstration's own end
  const auto played = vu_test::PlayGif(Bytes(out / "run.gif"));
  ASSERT_TRUE(played.ok);
  EXPECT_EQ(played.loops, 0);

  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts);
  const auto vga = pc::AdapterKind::VGA;
  for (std::size_t i = 0; i < vudemo_test::kPrompts; ++i) {
    const auto& waits = run.waits;
    const std::uint64_t elapsed =
        std::accumulate(waits.begin(), waits.begin() + std::ptrdiff_t(run.prompts[i].waitsBefore), std::uint64_t{0});
    const std::uint64_t recorded = elapsed + i * hosts::RunRecorder::kPromptHold;
    // Through the hold: the middle of each blink phase long enough to land in
    // whatever the delays' rounding does to its ends.
    const raster::Blinking blinking = raster::BlinkingOf(run.prompts[i].display);
    std::size_t looked = 0;
    for (std::uint64_t at = 0; at < hosts::RunRecorder::kPromptHold;) {
      const std::uint64_t next = raster::NextVisibleBlink(vga, blinking, elapsed + at);
      const std::uint64_t length = next == 0 ? hosts::RunRecorder::kPromptHold - at : next;
      if (length >= 60'000 && at + length <= hosts::RunRecorder::kPromptHold) {
        const std::uint64_t middle = at + length / 2;
        const raster::Image* frame = vu_test::GifFrameAt(played, (recorded + middle) / 10'000);
        ASSERT_NE(frame, nullptr) << "prompt " << i + 1;
        const auto expected = raster::RenderFrame(run.prompts[i].display, raster::Cp437Fonts(), {},
                                                  raster::BlinkAt(vga, elapsed + middle));
        EXPECT_TRUE(*frame == expected) << "prompt " << i + 1 << ", " << middle << " µs into its hold";
        ++looked;
      }
      at += length;
    }
    EXPECT_GT(looked, blinking.any() ? 2u : 0u) << "prompt " << i + 1;
  }
  // And the end: the last screen held, the whole time the run's and the holds'.
  const std::uint64_t end = std::accumulate(run.waits.begin(), run.waits.end(), std::uint64_t{0});
  const std::uint64_t total =
      end + vudemo_test::kPrompts * hosts::RunRecorder::kPromptHold + hosts::RunRecorder::kEndHold;
  const unsigned hundredths = std::accumulate(played.hundredths.begin(), played.hundredths.end(), 0u);
  EXPECT_NEAR(static_cast<double>(hundredths), static_cast<double>(total) / 1e4, 1.0);
  EXPECT_TRUE(played.frames.back() == raster::RenderFrame(run.end, raster::Cp437Fonts(), {},
                                                          raster::BlinkAt(vga, end + hosts::RunRecorder::kEndHold - 1)))
      << "the last frame is not the demo's last screen";
}

TEST(RunGif, AFileThatCannotTakeTheRecordingIsRefused) {
  const fs::path out = fs::path(VU_PICTURES_OUT_DIR) / "vupc-gif-refused";
  fs::remove_all(out);
  fs::create_directories(out / "a-directory.gif");
  EXPECT_EQ(RunDemoWith("VUPC_GIF='" + (out / "a-directory.gif").string() + "'"), 78);
  EXPECT_EQ(RunDemoWith("VUPC_GIF='" + (out / "missing" / "run.gif").string() + "'"), 78);
  // Refused for another setting: an earlier recording stays as it was.
  std::ofstream(out / "earlier.gif") << "an earlier recording";
  EXPECT_EQ(RunDemoWith("VUPC_GIF='" + (out / "earlier.gif").string() + "' VUPC_PNG=/proc/x"), 78);
  EXPECT_EQ(Bytes(out / "earlier.gif").size(), 20u);
}

}  // namespace
