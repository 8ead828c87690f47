// SPDX-License-Identifier: MIT
// What a person expects of a window besides the program, on a private X
// server: Alt+Enter fills the screen and gives it back, Ctrl+F5 writes the
// picture (at scale 1, and with Shift as shown) without overwriting a file, a
// drag copies the cells' text to the X clipboard, Ctrl+Shift+V types it, and
// a window smaller than the picture shows all of it, scaled down.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "../support/RunCommand.h"
#include "hosts/window/Picture.h"
#include "machine/HeadlessMachine.h"
#include "pictures/png/Png.h"
#include "pictures/raster/Font.h"
// Last: Xlib's macros (None, Bool, ...) would clash with names above.
#include "OnXvfb.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using hosts::raster::Image;
namespace fs = std::filesystem;

// The key echo's still screen as the headless PC draws it: "keys" in white
// on blue at the top left, no cursor.
Image KeyEchoPicture() {
  hosts::HeadlessMachine m;
  for (unsigned i = 0; const char c : {'k', 'e', 'y', 's'}) {
    m.pc().WriteWord(0xB800, static_cast<std::uint16_t>(i++ * 2), static_cast<std::uint16_t>(0x1F00 | c));
  }
  pc::Display d = m.Display();
  d.cursor.visible = false;
  return hosts::raster::RenderFrame(d, hosts::raster::Cp437Fonts());
}

// `picture` at `width` x `height` (nearest dots) at (x0, y0), black around it.
bool ShowsAt(const Image& shown, const Image& picture, unsigned width, unsigned height, unsigned x0, unsigned y0) {
  std::vector<std::uint8_t> scaled;
  hosts::window::ScaleTo(picture, width, height, scaled);
  for (unsigned y = 0; y < shown.height; ++y) {
    for (unsigned x = 0; x < shown.width; ++x) {
      const bool inside = x >= x0 && y >= y0 && x < x0 + width && y < y0 + height;
      const std::uint8_t* want = inside ? &scaled[((y - y0) * std::size_t{width} + (x - x0)) * 3] : nullptr;
      const auto got = shown.At(x, y);
      if (want ? !(got == hosts::raster::Rgb{want[0], want[1], want[2]}) : !(got == hosts::raster::Rgb{0, 0, 0}))
        return false;
    }
  }
  return true;
}

std::string Slurp(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WindowComforts : public OnXvfb {
 protected:
  void SetUp() override {
    OnXvfb::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    dir_ = fs::path(VU_WINDOW_OUT_DIR) / ("comforts-" + std::to_string(::getpid()) + "-" +
                                          testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(dir_);
  }
  std::vector<std::string> Env() const { return WindowEnv({"VUPC_SCREENSHOTS=" + dir_.string()}); }
  // The key echo's window once it shows its screen; its keys go to keys.txt.
  Window StartEcho(std::unique_ptr<Child>& echo) {
    echo = std::make_unique<Child>(KEY_ECHO_CHILD, Env(), (dir_ / "keys.txt").string());
    const auto window = x_->FindWindow("window_key_echo", 30s);
    EXPECT_TRUE(window) << "no window appeared";
    if (!window) return 0;
    WaitFor(*window, [&](const Image& shown) { return ShowsAt(shown, picture_, 720, 400, 0, 0); });
    return *window;
  }
  // Waits up to 20 s for the window to show what `ok` wants; the last
  // capture. With VU_WINDOW_SHOTS=dir, what it showed is kept there as `name`.
  Image WaitFor(Window w, const std::function<bool(const Image&)>& ok, const char* name = nullptr) {
    Image shown;
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
      shown = x_->Capture(w);
      if (shown.width > 0 && ok(shown)) {
        std::string ignored;
        if (const char* dir = std::getenv("VU_WINDOW_SHOTS"); dir && name) {
          hosts::WritePng(shown, (fs::path(dir) / name).string(), ignored);
        }
        return shown;
      }
      ::usleep(20'000);
    }
    std::string ignored;
    hosts::WritePng(shown, (dir_ / "last-capture.png").string(), ignored);
    ADD_FAILURE() << "the window does not show what it should; see " << dir_;
    return shown;
  }
  // Esc ends the echo: every key it read, and it ended well.
  std::string EndEcho(Child& echo) {
    x_->Press(XK_Escape);
    const auto status = echo.Wait(20s);
    EXPECT_TRUE(status && WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    return Slurp(dir_ / "keys.txt");
  }
  bool Eventually(const std::function<bool()>& ok) {
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end && !ok()) ::usleep(20'000);
    return ok();
  }
  std::string Clipboard() {
    return vu_test::RunCommand("DISPLAY=" + x_->name() + " timeout 10 xclip -o -selection clipboard").output;
  }

  fs::path dir_;
  const Image picture_ = KeyEchoPicture();
};

TEST_F(WindowComforts, AltEnterFillsTheScreenAndGivesItBackWithoutTheProgramSeeingIt) {
  std::unique_ptr<Child> echo;
  const Window w = StartEcho(echo);
  ASSERT_TRUE(w);
  x_->Press(XK_Return, {XK_Alt_L});
  // The screen is 1920x1200: scale 2 (the height allows 3), centred on black.
  WaitFor(
      w,
      [&](const Image& shown) {
        return shown.width == 1920 && shown.height == 1200 && ShowsAt(shown, picture_, 1440, 800, 240, 200);
      },
      "window-fullscreen.png");
  x_->Press(XK_Return, {XK_Alt_L});
  WaitFor(w, [&](const Image& shown) { return shown.width == 720 && ShowsAt(shown, picture_, 720, 400, 0, 0); });
  EXPECT_EQ(EndEcho(*echo), "011B\n");
}

TEST_F(WindowComforts, CtrlF5WritesThePictureAndWithShiftAsShownNeverOverwriting) {
  std::ofstream(dir_ / "window_key_echo-0001.png") << "someone's file";
  std::unique_ptr<Child> echo;
  const Window w = StartEcho(echo);
  ASSERT_TRUE(w);
  x_->Resize(w, 1600, 1000);  // shown at scale 2
  WaitFor(
      w, [&](const Image& shown) { return shown.width == 1600 && ShowsAt(shown, picture_, 1440, 800, 80, 100); },
      "window-before-screenshot.png");
  x_->Press(XK_F5, {XK_Control_L});
  const fs::path plain = dir_ / "window_key_echo-0002.png";
  ASSERT_TRUE(Eventually([&] { return fs::exists(plain); })) << "no " << plain;
  EXPECT_TRUE(Eventually([&] { return x_->Title(w) == "Screenshot saved: " + plain.string(); })) << x_->Title(w);
  x_->Press(XK_F5, {XK_Control_L, XK_Shift_L});
  const fs::path shownFile = dir_ / "window_key_echo-0001-shown.png";
  ASSERT_TRUE(Eventually([&] { return fs::exists(shownFile) && fs::file_size(shownFile) > 0; }));
  // The title goes back to the machine's after two seconds.
  EXPECT_TRUE(Eventually([&] { return x_->Title(w).rfind("window_key_echo - VGA", 0) == 0; })) << x_->Title(w);
  EXPECT_EQ(EndEcho(*echo), "011B\n");

  EXPECT_EQ(Slurp(dir_ / "window_key_echo-0001.png"), "someone's file");
  std::string error;
  const auto one = hosts::ReadPng(plain.string(), error);
  ASSERT_TRUE(one) << error;
  EXPECT_TRUE(*one == picture_);
  const auto two = hosts::ReadPng(shownFile.string(), error);
  ASSERT_TRUE(two) << error;
  EXPECT_TRUE(two->width == 1440 && two->height == 800 && ShowsAt(*two, picture_, 1440, 800, 0, 0));
}

// The middle of a cell (1-based) of the picture at scale 1.
std::pair<int, int> Centre(int row, int col) { return {(col - 1) * 9 + 4, (row - 1) * 16 + 8}; }

TEST_F(WindowComforts, ADragCopiesTheCellsTextAndEscClearsItUnseenByTheProgram) {
  if (!OnPath("xclip")) GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
  std::unique_ptr<Child> echo;
  const Window w = StartEcho(echo);
  ASSERT_TRUE(w);
  // From "e" of "keys" to the cell below "s": two rows, three columns.
  const auto [x0, y0] = Centre(1, 2);
  const auto [x1, y1] = Centre(2, 4);
  x_->MoveTo(w, x0, y0);
  x_->Button(1, true);
  x_->MoveTo(w, x1 - 4, y1);
  x_->MoveTo(w, x1, y1);
  x_->Button(1, false);
  // Drawn inverted over the picture.
  Image selected = picture_;
  for (unsigned y = 0; y < 32; ++y) {
    for (unsigned x = 9; x < 36; ++x) {
      for (int i = 0; i < 3; ++i) {
        auto& dot = selected.rgb[(y * selected.width + x) * 3 + static_cast<unsigned>(i)];
        dot = static_cast<std::uint8_t>(255 - dot);
      }
    }
  }
  WaitFor(
      w, [&](const Image& shown) { return shown == selected; }, "window-selection.png");
  EXPECT_TRUE(Eventually([&] { return Clipboard() == "eys\n"; })) << Clipboard();
  x_->Press(XK_Escape);  // clears the selection; the program goes on
  WaitFor(w, [&](const Image& shown) { return shown == picture_; });
  EXPECT_FALSE(echo->Wait(200ms));
  EXPECT_EQ(EndEcho(*echo), "011B\n");
}

TEST_F(WindowComforts, CtrlShiftVTypesTheClipboard) {
  if (!OnPath("xclip")) GTEST_SKIP() << "xclip is not installed (Debian package xclip)";
  std::unique_ptr<Child> echo;
  const Window w = StartEcho(echo);
  ASSERT_TRUE(w);
  // xclip stays to serve the clipboard until another takes it.
  ASSERT_EQ(vu_test::RunCommand("printf 'aB\\n' | DISPLAY=" + x_->name() +
                                " timeout 30 xclip -selection clipboard -i -quiet >/dev/null 2>&1 & sleep 0.5")
                .status,
            0);
  x_->Press(XK_v, {XK_Control_L, XK_Shift_L});
  EXPECT_TRUE(Eventually([&] { return Slurp(dir_ / "keys.txt") == "1E61\n3042\n1C0D\n"; })) << Slurp(dir_ / "keys.txt");
  EXPECT_EQ(EndEcho(*echo), "1E61\n3042\n1C0D\n011B\n");
}

TEST_F(WindowComforts, AWindowSmallerThanThePictureShowsAllOfIt) {
  std::unique_ptr<Child> echo;
  const Window w = StartEcho(echo);
  ASSERT_TRUE(w);
  x_->Resize(w, 600, 300);  // 3/4 of the picture's height: 540x300, centred
  WaitFor(
      w, [&](const Image& shown) { return shown.width == 600 && ShowsAt(shown, picture_, 540, 300, 30, 0); },
      "window-600x300.png");
  EndEcho(*echo);
}

}  // namespace
}  // namespace window_test
