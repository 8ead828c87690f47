// SPDX-License-Identifier: MIT
// The gallery command's program: a picture of each prompt of the demo, the
// same as the demo's screens there (and as docs/pictures holds), and a
// recording (an APNG and a GIF).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../demo/DemoRun.h"
#include "GifFrames.h"
#include "pictures/png/Png.h"

namespace {

namespace fs = std::filesystem;

TEST(Gallery, APictureOfEveryPromptAndARecording) {
  const fs::path out = fs::path(VU_PICTURES_OUT_DIR) / "gallery";
  fs::remove_all(out);
  const std::string command = std::string("\"") + VUDEMO_GALLERY + "\" \"" + out.string() + "\" >/dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // One picture per golden screen of the demo's tests, named alike.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(VUDEMO_GOLDEN_DIR)) names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  ASSERT_EQ(names.size(), vudemo_test::kPrompts);
  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts);
  for (std::size_t i = 0; i < names.size(); ++i) {
    std::string error;
    const auto picture = hosts::ReadPng((out / (names[i] + ".png")).string(), error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(*picture, hosts::raster::RenderFrame(run.prompts[i].display, hosts::raster::Cp437Fonts()))
        << names[i] << " is not the screen at prompt " << i + 1;
    // The README's pictures are the demo as it is now.
    const auto shown = hosts::ReadPng((fs::path(VU_DOCS_PICTURES_DIR) / (names[i] + ".png")).string(), error);
    ASSERT_TRUE(shown) << error;
    EXPECT_EQ(*shown, *picture) << "docs/pictures/" << names[i] << ".png is out of date: run scripts/gallery";
  }

  std::ifstream in(out / "recording.png", std::ios::binary);
  const std::vector<std::uint8_t> apng((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(apng.size(), 41u);
  EXPECT_EQ(std::string(apng.begin() + 37, apng.begin() + 41), "acTL");  // right after IHDR
  const std::uint32_t frames =
      std::uint32_t{apng[41]} << 24 | std::uint32_t{apng[42]} << 16 | std::uint32_t{apng[43]} << 8 | apng[44];
  EXPECT_GT(frames, 2 * vudemo_test::kPrompts);  // the prompts, their blinking cursor, the pages being drawn

  // The same recording as a GIF: the same frames.
  std::ifstream gif_in(out / "recording.gif", std::ios::binary);
  const auto gif = vu_test::PlayGif({std::istreambuf_iterator<char>(gif_in), std::istreambuf_iterator<char>()});
  ASSERT_TRUE(gif.ok);
  EXPECT_EQ(gif.frames.size(), frames);
}

}  // namespace

namespace {

// A program run headless with VUPC_PNG: a picture at every key it reads, in
// the blink phase of the virtual clock at that moment.
TEST(ProgramPictures, VupcPngWritesEveryPrompt) {
  const fs::path out = fs::path(VU_PICTURES_OUT_DIR) / "vupc-png";
  fs::remove_all(out);
  fs::create_directories(out);
  std::ofstream(out / "099.png") << "a picture of an earlier run";
  const std::string command = std::string("env VUPC_HOST=headless VUPC_KEYS='enter*24' VUPC_PNG='") + out.string() +
                              "' '" + VUDEMO_BINARY + "' >/dev/null 2>&1 </dev/null";
  ASSERT_EQ(WEXITSTATUS(std::system(command.c_str())), 1);  // the demonstration's own end
  EXPECT_FALSE(fs::exists(out / "099.png"));

  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts);
  for (std::size_t i = 0; i < vudemo_test::kPrompts; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03zu.png", i + 1);
    std::string error;
    const auto picture = hosts::ReadPng((out / name).string(), error);
    ASSERT_TRUE(picture) << error;
    std::uint64_t elapsed = 0;
    for (std::size_t w = 0; w < run.prompts[i].waitsBefore; ++w) elapsed += run.waits[w];
    const auto phase = hosts::raster::BlinkAt(pc::AdapterKind::VGA, elapsed);
    EXPECT_EQ(*picture, hosts::raster::RenderFrame(run.prompts[i].display, hosts::raster::Cp437Fonts(), {}, phase))
        << name;
  }
  // A directory that cannot be made is refused before the program starts.
  const std::string refused = std::string("env VUPC_HOST=headless VUPC_KEYS='enter*24' VUPC_PNG='") + out.string() +
                              "/099.png/x' '" + VUDEMO_BINARY + "' >/dev/null 2>&1 </dev/null";
  std::ofstream(out / "099.png") << "a file in the way";
  EXPECT_EQ(WEXITSTATUS(std::system(refused.c_str())), 78);
}

}  // namespace
