// SPDX-License-Identifier: MIT
// The window's mouse and modifier keys as a program sees them, on a private X
// server: clicks (XTest) on the menu example choose what a key script's
// clicks choose, through the window's scale and letterbox; the system's
// pointer hides over the picture while the driver's cursor shows; Shift,
// Ctrl, Alt and the locks reach INT 16h AH=02h/12h, and focus loss lets go.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "../support/RunCommand.h"
#include "OnXvfb.h"
#include "pictures/png/Png.h"

namespace window_test {
namespace {

using namespace std::chrono_literals;
using hosts::raster::Image;

const std::string kOut = VU_WINDOW_OUT_DIR;

// The middle of a cell (1-based) of a VGA's 9x16 cells, at `scale`, with the
// picture's top left at (x0, y0) of the window.
std::pair<int, int> CellCentre(int row, int col, int scale = 1, int x0 = 0, int y0 = 0) {
  return {x0 + ((col - 1) * 9 + 4) * scale, y0 + ((row - 1) * 16 + 8) * scale};
}

// The picture at `scale` at (x0, y0) of `shown`, black all around it.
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

class WindowInput : public OnXvfb {
 protected:
  void SetUp() override {
#if !defined(MENU_EXAMPLE)
    GTEST_SKIP() << "the examples are not built";
#endif
    OnXvfb::SetUp();
  }
  std::vector<std::string> Env() const { return WindowEnv(); }
};

#if defined(MENU_EXAMPLE)

TEST_F(WindowInput, ClicksChooseInTheMenuAsTheKeyScriptsClicksDo) {
  // The headless host's pictures of the same clicks: Options chosen, its box
  // closed by a click at the top left, then Quit.
  const std::string headless = kOut + "/menu-clicks-" + std::to_string(::getpid());
  std::filesystem::remove_all(headless);
  const vu_test::Outcome pictures = vu_test::RunCommand(
      "VUPC_HOST=headless VUPC_KEYS='click@10,35 click@1,1 click@12,35' "
      "VUPC_PNG='" +
      headless + "' '" + MENU_EXAMPLE + "'");
  ASSERT_EQ(pictures.status, 0) << pictures.output;
  Child menu(MENU_EXAMPLE, Env());
  const auto window = x_->FindWindow("example_menu", 30s);
  ASSERT_TRUE(window) << "no window appeared";
  // Letterboxed at scale 2, the picture at (80, 100).
  x_->Resize(*window, 1600, 1000);
  struct Step {
    int row, col;
    const char* picture;  // what the window shows after the click
  };
  for (const Step& s : {Step{10, 35, "/002.png"}, Step{1, 1, "/003.png"}}) {
    SCOPED_TRACE(s.picture);
    std::string error;
    const std::optional<Image> expected = hosts::ReadPng(headless + s.picture, error);
    ASSERT_TRUE(expected) << error;
    // Clicked once the window has its new size (a click before it would land
    // where the picture was).
    Image shown;
    const auto sized = Clock::now() + 20s;
    while (Clock::now() < sized && shown.width != 1600) {
      shown = x_->Capture(*window);
      ::usleep(20'000);
    }
    const auto [x, y] = CellCentre(s.row, s.col, 2, 80, 100);
    x_->Click(*window, x, y);
    bool matched = false;
    const auto end = Clock::now() + 20s;
    while (!matched && Clock::now() < end) {
      shown = x_->Capture(*window);
      matched = shown.width == 1600 && shown.height == 1000 && ShowsScaled(shown, *expected, 2, 80, 100);
      if (!matched) ::usleep(20'000);
    }
    if (!matched) {
      std::string ignored;
      hosts::WritePng(shown, kOut + "/menu-click-window" + std::string(s.picture).substr(1), ignored);
    }
    ASSERT_TRUE(matched) << "the window does not show " << headless << s.picture << "; see " << kOut;
    // Over the picture the driver's cursor is the pointer; over the black
    // around it, the system's own.
    EXPECT_FALSE(x_->PointerVisible());
    x_->MoveTo(*window, 20, 20);
    const auto shownAgain = Clock::now() + 10s;
    while (!x_->PointerVisible() && Clock::now() < shownAgain) ::usleep(20'000);
    EXPECT_TRUE(x_->PointerVisible());
  }
  const auto [x, y] = CellCentre(12, 35, 2, 80, 100);  // Quit
  x_->Click(*window, x, y);
  const auto status = menu.Wait(20s);
  ASSERT_TRUE(status) << "the menu did not end on a click on Quit";
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  if (!HasFailure()) std::filesystem::remove_all(headless);
}

// The example's log of what the BIOS and the driver tell it: a line at each change.
class StateLog {
 public:
  explicit StateLog(std::filesystem::path file) : file_(std::move(file)) {}
  // Waits until the last line has every one of `fields`; returns that line, or the last line seen.
  std::string WaitFor(const std::vector<std::string>& fields) {
    std::string last;
    const auto end = Clock::now() + 20s;
    while (Clock::now() < end) {
      std::ifstream in(file_);
      std::string line;
      while (std::getline(in, line)) last = line;
      bool all = !last.empty();
      for (const std::string& f : fields) all = all && last.find(f) != std::string::npos;
      if (all) return last;
      ::usleep(10'000);
    }
    return "(not seen) " + last;
  }

 private:
  std::filesystem::path file_;
};

TEST_F(WindowInput, ModifierKeysLocksButtonsAndCtrlBreakReachTheBios) {
  const std::filesystem::path out = kOut + "/input-state-" + std::to_string(::getpid()) + ".txt";
  std::filesystem::create_directories(out.parent_path());
  std::filesystem::remove(out);
  Child program(INPUT_STATE_EXAMPLE, Env(), out.string(), "--log");
  const auto window = x_->FindWindow("example_input", 30s);  // the name as the system keeps it: 15 bytes
  ASSERT_TRUE(window);
  StateLog log(out);
  ASSERT_EQ(log.WaitFor({"flags=00"}).rfind("flags=", 0), 0u);
  const auto [x, y] = CellCentre(5, 10);
  x_->MoveTo(*window, x, y);
  EXPECT_EQ(log.WaitFor({"at=5,10"}).rfind("flags=", 0), 0u);

  struct Held {
    KeySym key;
    const char* flags;  // AH=02h and AH=12h while it is held
  };
  for (const Held& h : {Held{XK_Shift_L, "flags=02 ext=0002"}, Held{XK_Shift_R, "flags=01 ext=0001"},
                        Held{XK_Control_L, "flags=04 ext=0104"}, Held{XK_Control_R, "flags=04 ext=0404"},
                        Held{XK_Alt_L, "flags=08 ext=0208"}}) {
    SCOPED_TRACE(h.flags);
    x_->Key(h.key, true);
    EXPECT_EQ(log.WaitFor({h.flags}).rfind(h.flags, 0), 0u);
    x_->Key(h.key, false);
    EXPECT_EQ(log.WaitFor({"flags=00 ext=0000"}).rfind("flags=00 ext=0000", 0), 0u);
  }
  // Caps Lock: on while its key is held and after; off with the next press.
  x_->Key(XK_Caps_Lock, true);
  EXPECT_EQ(log.WaitFor({"flags=40 ext=4040"}).rfind("flags=40 ext=4040", 0), 0u);
  x_->Key(XK_Caps_Lock, false);
  EXPECT_EQ(log.WaitFor({"flags=40 ext=0040"}).rfind("flags=40 ext=0040", 0), 0u);
  x_->Press(XK_Caps_Lock);
  EXPECT_EQ(log.WaitFor({"flags=00 ext=0000"}).rfind("flags=00 ext=0000", 0), 0u);

  // Shift held while the window loses the keyboard: let go, as far as the
  // program knows.
  x_->Key(XK_Shift_L, true);
  EXPECT_EQ(log.WaitFor({"flags=02"}).rfind("flags=02", 0), 0u);
  x_->FocusElsewhere();
  EXPECT_EQ(log.WaitFor({"flags=00 ext=0000"}).rfind("flags=00 ext=0000", 0), 0u);
  x_->Key(XK_Shift_L, false);
  x_->Focus(*window);

  // Ctrl+Pause is the PC's Ctrl+Break: the flag, and key 0000h.
  x_->Press(XK_Pause, {XK_Control_L});
  EXPECT_NE(log.WaitFor({"key=0000 break=1"}).find("key=0000 break=1"), std::string::npos);
  // A right click where the pointer is.
  x_->Button(3, true);
  const std::string pressed = log.WaitFor({"buttons=2"});
  EXPECT_NE(pressed.find("at=5,10 buttons=2"), std::string::npos) << pressed;
  x_->Button(3, false);
  EXPECT_NE(log.WaitFor({"buttons=0 presses=0,1,0"}).find("at=5,10"), std::string::npos);
  x_->Press(XK_Escape);
  const auto status = program.Wait(20s);
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << "status " << *status;
  if (!HasFailure()) std::filesystem::remove(out);
}

#endif

}  // namespace
}  // namespace window_test
