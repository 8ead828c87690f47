// SPDX-License-Identifier: MIT
// The window host as a person meets it, on a private X server: the whole demo
// driven by key presses, the window's pixels against the headless pictures,
// keys as the BIOS gives them, closing the window, no display at all.
#include <fcntl.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "../demo/DemoRun.h"
#include "../support/RunCommand.h"
#include "OnXvfb.h"
#include "pictures/png/Png.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using hosts::raster::Image;

// Display libraries keep allocations to the end of the process: no leak
// check. A sanitizer's finding ends a program with a status of its own, not
// the demo's 1.

// A program that cannot have its window ends on its first screen with one
// line on standard error: no display (69: none named, one named that is not
// there, or a video driver that shows nothing), or a window setting it cannot
// take (78), which is told even where a display would be missing too.
TEST(WindowHost, NoDisplayOrABadSettingOneLineAndItsStatus) {
  struct Case {
    const char* settings;
    int status;
  };
  for (const Case& c : {Case{"", 69}, Case{"DISPLAY=:97", 69}, Case{"SDL_VIDEODRIVER=offscreen", 69},
                        Case{"SDL_VIDEODRIVER=dummy", 69}, Case{"VUPC_SCALE=9", 78}, Case{"VUPC_SCALE=2x", 78},
                        Case{"VUPC_SCALE=' 2'", 78}, Case{"VUPC_SCALE=+2", 78}, Case{"VUPC_ASPECT=16:9", 78}}) {
    SCOPED_TRACE(c.settings);
    // A run that would go on for ever is ended (status 124) rather than the test.
    const vu_test::Outcome run = vu_test::RunCommand(
        std::string("timeout 30 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VUPC_HOST=window ") + c.settings +
        " " + kSanitizers[0] + " '" + VUDEMO_BINARY + "'");
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.output.rfind("VUPC: ", 0), 0u) << run.output;
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
  }
}

// Whether `shown` is `expected` in every cell outside `random` (the cells
// whose look the demo draws at random, text or attribute).
bool Matches(const Image& shown, const Image& expected, const pc::Display& d,
             const std::vector<vudemo_test::Area>& random) {
  if (shown.width != expected.width || shown.height != expected.height) return false;
  if (random.empty()) return shown == expected;
  const unsigned cw = expected.width / d.cols, ch = d.cellHeight;
  for (unsigned y = 0; y < expected.height; ++y) {
    const int row = static_cast<int>(y / ch) + 1;
    for (unsigned x = 0; x < expected.width; ++x) {
      const int col = static_cast<int>(x / cw) + 1;
      bool masked = false;
      for (const vudemo_test::Area& a : random) masked = masked || a.Contains(row, col);
      if (!masked && !(shown.At(x, y) == expected.At(x, y))) return false;
    }
  }
  return true;
}

void Keep(const Image& image, const std::string& name) {
  std::filesystem::create_directories(VU_WINDOW_OUT_DIR);
  std::string error;
  hosts::WritePng(image, std::string(VU_WINDOW_OUT_DIR) + "/" + name + ".png", error);
}

class WindowOnXvfb : public OnXvfb {
 protected:
  std::vector<std::string> Env() const { return WindowEnv(); }
};

TEST_F(WindowOnXvfb, RunsTheWholeDemoAndShowsWhatTheHeadlessHostShows) {
  // The pictures the headless host makes of the same run, and its screens.
  const std::string headless = std::string(VU_WINDOW_OUT_DIR) + "/headless-" + std::to_string(::getpid());
  std::filesystem::remove_all(headless);
  const vu_test::Outcome pictures = vu_test::RunCommand("VUPC_HOST=headless VUPC_KEYS='enter*24' VUPC_PNG='" +
                                                        headless + "' '" + VUDEMO_BINARY + "'");
  ASSERT_EQ(pictures.status, 1) << pictures.output;
  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts);
  Child demo(VUDEMO_BINARY, Env());
  const auto window = x_->FindWindow("VUDEMO", 30s);
  ASSERT_TRUE(window) << "no window appeared";
  EXPECT_EQ(x_->Title(*window), "VUDEMO - VGA, mode 3, 80x25");
  for (std::size_t k = 0; k < vudemo_test::kPrompts; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "/%03zu.png", k + 1);
    std::string error;
    const std::optional<Image> expected = hosts::ReadPng(headless + name, error);
    ASSERT_TRUE(expected) << error;
    // The window shows the PNG's blink phase within a blink period or two.
    const pc::Display& d = run.prompts[k].display;
    const auto end = Clock::now() + 30s;
    Image shown;
    bool matched = false;
    while (!matched && Clock::now() < end) {
      shown = x_->Capture(*window);
      matched = Matches(shown, *expected, d, vudemo_test::PromptCases()[k].random);
      if (!matched) ::usleep(10'000);
    }
    if (!matched) Keep(shown, "prompt-" + std::to_string(k + 1) + "-window");
    ASSERT_TRUE(matched) << "prompt " << k + 1 << ": the window does not show " << headless << name << "; see "
                         << VU_WINDOW_OUT_DIR;
    if (d.rows == 50) {
      EXPECT_EQ(x_->Title(*window), "VUDEMO - VGA, mode 3, 80x50");
    }
    x_->Press(XK_Return);
  }
  const auto status = demo.Wait(30s);
  ASSERT_TRUE(status) << "the demo did not end after its last prompt";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1) << "status " << *status;  // the demo's own end
  if (!HasFailure()) std::filesystem::remove_all(headless);
}

TEST_F(WindowOnXvfb, KeysArriveAsTheBiosGivesThem) {
  const std::filesystem::path out =
      std::filesystem::path(VU_WINDOW_OUT_DIR) / ("keys-" + std::to_string(::getpid()) + ".txt");
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  Child echo(KEY_ECHO_CHILD, Env(), out.string());
  const auto window = x_->FindWindow("window_key_echo", 30s);
  ASSERT_TRUE(window);
  // Typed as a person types: F1, Shift+F5, Ctrl+Left, the keypad's Up, Alt+X,
  // a, A, Enter, Esc.
  x_->Press(XK_F1);
  x_->Press(XK_F5, {XK_Shift_L});
  x_->Press(XK_Left, {XK_Control_L});
  x_->Press(XK_KP_Up);
  x_->Press(XK_x, {XK_Alt_L});
  x_->Press(XK_a);
  x_->Press(XK_a, {XK_Shift_L});
  x_->Press(XK_Return);
  x_->Press(XK_Escape);
  std::string keys;
  const auto end = Clock::now() + 20s;
  while (Clock::now() < end && keys.find("011B") == std::string::npos) {
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    keys = s.str();
    ::usleep(20'000);
  }
  EXPECT_EQ(keys, "3B00\n5800\n73E0\n48E0\n2D00\n1E61\n1E41\n1C0D\n011B\n");
  const auto status = echo.Wait(10s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

// The picture at scale `scale` at (x, y) of `shown`, black all around it.
bool ShowsScaled(const Image& shown, const Image& picture, unsigned scale, unsigned x0, unsigned y0) {
  for (unsigned y = 0; y < shown.height; ++y) {
    for (unsigned x = 0; x < shown.width; ++x) {
      const bool inside = x >= x0 && y >= y0 && x < x0 + picture.width * scale && y < y0 + picture.height * scale;
      const auto want = inside ? picture.At((x - x0) / scale, (y - y0) / scale) : hosts::raster::Rgb{0, 0, 0};
      if (!(shown.At(x, y) == want)) return false;
    }
  }
  return true;
}

TEST_F(WindowOnXvfb, AResizedWindowShowsTheLargestWholeScaleCentred) {
  Child echo(KEY_ECHO_CHILD, Env());  // a still screen: no cursor, nothing blinks
  const auto window = x_->FindWindow("window_key_echo", 30s);
  ASSERT_TRUE(window);
  Image first;
  const auto end = Clock::now() + 20s;
  while (Clock::now() < end &&
         !(first.width == 720 && first.height == 400 && first.At(0, 0) == hosts::raster::Rgb{0, 0, 0xAA})) {
    first = x_->Capture(*window);
    ::usleep(20'000);
  }
  ASSERT_EQ(first.width, 720u);
  ASSERT_EQ(first.height, 400u);
  struct Size {
    unsigned width, height, scale, x, y;
  };
  for (const Size& s : {Size{1600, 1000, 2, 80, 100}, Size{1000, 1000, 1, 140, 300}, Size{720, 400, 1, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << s.width << "x" << s.height);
    x_->Resize(*window, s.width, s.height);
    Image shown;
    bool matched = false;
    const auto until = Clock::now() + 20s;
    while (!matched && Clock::now() < until) {
      shown = x_->Capture(*window);
      matched = shown.width == s.width && shown.height == s.height && ShowsScaled(shown, first, s.scale, s.x, s.y);
      if (!matched) ::usleep(20'000);
    }
    if (!matched) Keep(shown, "resized-" + std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_TRUE(matched) << "see " << VU_WINDOW_OUT_DIR;
  }
  x_->Press(XK_Escape);
  ASSERT_TRUE(echo.Wait(10s));
}

TEST_F(WindowOnXvfb, ScaleAndAspectShapeTheFirstWindow) {
  // The key echo's still screen, as the headless PC draws it stretched to 4:3.
  hosts::HeadlessMachine m;
  for (unsigned i = 0; const char c : {'k', 'e', 'y', 's'}) {
    m.pc().WriteWord(0xB800, static_cast<std::uint16_t>(i++ * 2), static_cast<std::uint16_t>(0x1F00 | c));
  }
  pc::Display d = m.Display();
  d.cursor.visible = false;
  const Image picture = hosts::raster::RenderFrame(d, hosts::raster::Cp437Fonts(), {.aspect43 = true});
  ASSERT_EQ(picture.height, 540u);

  std::vector<std::string> env = Env();
  env.insert(env.end(), {"VUPC_SCALE=2", "VUPC_ASPECT=4:3"});
  Child echo(KEY_ECHO_CHILD, env);
  const auto window = x_->FindWindow("window_key_echo", 30s);
  ASSERT_TRUE(window);
  Image shown;
  bool matched = false;
  const auto end = Clock::now() + 20s;
  while (!matched && Clock::now() < end) {
    shown = x_->Capture(*window);
    matched = shown.width == 1440 && shown.height == 1080 && ShowsScaled(shown, picture, 2, 0, 0);
    if (!matched) ::usleep(20'000);
  }
  if (!matched) Keep(shown, "scale-2-aspect-4-3");
  EXPECT_TRUE(matched) << shown.width << "x" << shown.height << "; see " << VU_WINDOW_OUT_DIR;
  x_->Press(XK_Escape);
  ASSERT_TRUE(echo.Wait(10s));
}

TEST_F(WindowOnXvfb, ClosingTheWindowOrCtrlCEndsTheProgramBySigint) {
  for (const bool close : {true, false}) {
    SCOPED_TRACE(close ? "closed" : "Ctrl+C");
    Child demo(VUDEMO_BINARY, Env());
    const auto window = x_->FindWindow("VUDEMO", 30s);
    ASSERT_TRUE(window);
    if (close) {
      x_->Close(*window);
    } else {
      x_->Press(XK_c, {XK_Control_L});
    }
    const auto status = demo.Wait(20s);
    ASSERT_TRUE(status);
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << "status " << *status;
  }
}

TEST_F(WindowOnXvfb, ADisplayThatGoesAwayEndsTheProgramAsAHangUp) {
  Child echo(KEY_ECHO_CHILD, Env());
  ASSERT_TRUE(x_->FindWindow("window_key_echo", 30s));
  x_.reset();  // the X server stops
  const auto status = echo.Wait(20s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 129) << "status " << *status;
}

}  // namespace
}  // namespace window_test
