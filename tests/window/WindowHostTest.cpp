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
#include "XvfbDisplay.h"
#include "hosts/Png.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using hosts::raster::Image;

// Display libraries keep allocations to the end of the process; the
// sanitizers' leak check would turn the demo's own status into its own.
const std::string kNoLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

std::string RunCommand(const std::string& command, int& status) {
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  if (!pipe) return out;
  std::array<char, 256> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe)) out += buf.data();
  const int raw = pclose(pipe);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

TEST(WindowHost, WithoutADisplayOneLineAndStatus69) {
  int status = 0;
  const std::string err =
      RunCommand(std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER VUPC_HOST=window ") + kNoLeakCheck +
                     " '" + VUDEMO_BINARY + "' 2>&1 >/dev/null </dev/null",
                 status);
  EXPECT_EQ(status, 69);
  EXPECT_EQ(err.rfind("VUPC: ", 0), 0u) << err;
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Cells whose look the demo draws at random: left out of the comparison (the
// same areas as tests/demo/DemoScreensTest.cpp masks). Row, column, rows,
// columns, 1-based.
struct Area {
  unsigned row, col, rows, cols;
};
const std::vector<std::vector<Area>>& RandomAreas() {
  static const std::vector<std::vector<Area>> areas = {
      {},
      {{2, 2, 6, 78}, {18, 2, 7, 78}, {8, 2, 10, 17}, {8, 61, 10, 19}},
      {},
      {{10, 10, 15, 66}},
      {},
      {},
      {{20, 11, 1, 55}},
      {{20, 11, 1, 55}},
      {},
      {},
      {},
      {{10, 10, 14, 58}},
      {},
      {},
      {{9, 9, 16, 65}},
      {{10, 9, 15, 67}},
      {{11, 9, 14, 67}},
      {},
      {},
      {{1, 1, 2, 80}, {10, 1, 16, 80}, {3, 1, 7, 3}, {3, 56, 7, 25}},
      {},
      {},
      {},
      {},
  };
  return areas;
}

// The screen at a prompt in each blink phase the window may be showing.
std::vector<Image> Looks(const pc::Display& d) {
  std::vector<Image> looks;
  for (const bool cursor : {true, false}) {
    for (const bool chars : {true, false}) {
      looks.push_back(hosts::raster::RenderFrame(d, hosts::raster::Cp437Fonts(), {}, {cursor, chars}));
    }
  }
  return looks;
}

// Whether `shown` is `expected` in every cell outside `random`.
bool Matches(const Image& shown, const Image& expected, const pc::Display& d, const std::vector<Area>& random) {
  if (shown.width != expected.width || shown.height != expected.height) return false;
  if (random.empty()) return shown == expected;
  const unsigned cw = expected.width / d.cols, ch = d.cellHeight;
  for (unsigned y = 0; y < expected.height; ++y) {
    const unsigned row = y / ch + 1;
    for (unsigned x = 0; x < expected.width; ++x) {
      const unsigned col = x / cw + 1;
      bool masked = false;
      for (const Area& a : random) {
        masked = masked || (row >= a.row && row < a.row + a.rows && col >= a.col && col < a.col + a.cols);
      }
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

class WindowOnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    x_ = std::make_unique<Xvfb>();
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
  }
  std::vector<std::string> Env() const {
    return {"VUPC_HOST=window", "VUPC_SCALE=1", "DISPLAY=" + x_->name(), kNoLeakCheck};
  }
  std::unique_ptr<Xvfb> x_;
};

TEST_F(WindowOnXvfb, RunsTheWholeDemoAndShowsWhatTheHeadlessHostShows) {
  const auto run = vudemo_test::RunDemo(vudemo_test::Machine(), vudemo_test::Enters(vudemo_test::kPrompts));
  ASSERT_EQ(run.prompts.size(), vudemo_test::kPrompts);
  Child demo(VUDEMO_BINARY, Env());
  const auto window = x_->FindWindow("VUDEMO", 30s);
  ASSERT_TRUE(window) << "no window appeared";
  EXPECT_EQ(x_->Title(*window), "VUDEMO - VGA, mode 3, 80x25");
  for (std::size_t k = 0; k < vudemo_test::kPrompts; ++k) {
    const pc::Display& d = run.prompts[k].display;
    const std::vector<Image> looks = Looks(d);
    const auto end = Clock::now() + 60s;  // the demo's own waits come before some prompts
    Image shown;
    bool matched = false;
    while (!matched && Clock::now() < end) {
      shown = x_->Capture(*window);
      for (const Image& look : looks) matched = matched || Matches(shown, look, d, RandomAreas()[k]);
      if (!matched) ::usleep(20'000);
    }
    if (!matched) {
      Keep(shown, "prompt-" + std::to_string(k + 1) + "-window");
      Keep(looks[0], "prompt-" + std::to_string(k + 1) + "-headless");
    }
    ASSERT_TRUE(matched) << "prompt " << k + 1 << ": the window does not show the headless screen; see "
                         << VU_WINDOW_OUT_DIR;
    if (d.rows == 50) {
      EXPECT_EQ(x_->Title(*window), "VUDEMO - VGA, mode 3, 80x50");
    }
    x_->Press(XK_Return);
  }
  const auto status = demo.Wait(30s);
  ASSERT_TRUE(status) << "the demo did not end after its last prompt";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 1);  // the demonstration's own end
}

TEST_F(WindowOnXvfb, KeysArriveAsTheBiosGivesThem) {
  const std::filesystem::path out = std::filesystem::path(VU_WINDOW_OUT_DIR) / "keys.txt";
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  Child echo(KEY_ECHO_CHILD, Env(), out.string());
  const auto window = x_->FindWindow("window_key_echo", 30s);
  ASSERT_TRUE(window);
  // Typed as a person types: F1, Shift+F5, Ctrl+Left, Alt+X, a, A, Enter, Esc.
  x_->Press(XK_F1);
  x_->Press(XK_F5, {XK_Shift_L});
  x_->Press(XK_Left, {XK_Control_L});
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
  EXPECT_EQ(keys, "3B00\n5800\n73E0\n2D00\n1E61\n1E41\n1C0D\n011B\n");
  const auto status = echo.Wait(10s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
}

TEST_F(WindowOnXvfb, ClosingTheWindowEndsTheProgramAsCtrlCDoes) {
  Child demo(VUDEMO_BINARY, Env());
  const auto window = x_->FindWindow("VUDEMO", 30s);
  ASSERT_TRUE(window);
  x_->Close(*window);
  const auto status = demo.Wait(20s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGINT) << "status " << *status;
}

}  // namespace
}  // namespace window_test
