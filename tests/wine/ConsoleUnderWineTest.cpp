// SPDX-License-Identifier: MIT
// The demo on the Windows console host, run by Wine in a pty whose far side
// is libvterm: Wine's console draws its screen buffer on the pty, so what the
// host writes with WriteConsoleOutputW is read back as a person would see it,
// and keys typed into the pty reach ReadConsoleInputW.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "TerminalPty.h"

namespace {

using hosts::testing::TerminalPty;
using hosts::testing::VirtualTerminal;

// Wine's start (its console, its server) takes a few seconds on a busy machine.
constexpr int kWineDeadlineMs = 60'000;

std::string Setting(const char* name, const char* fallback = "") {
  const char* value = std::getenv(name);
  return value && *value ? value : fallback;
}

// The demo cross-built for Windows, or why there is none to run.
struct Programs {
  std::string wine, demo, inputState, missing;
};
Programs Find() {
  Programs p{Setting("VU_WINE", "/usr/lib/wine/wine64"), "", "", ""};
  const std::string build = Setting("VU_WINDOWS_BUILD");
  if (build.empty()) p.missing = "no Windows build named (VU_WINDOWS_BUILD; scripts/test-portable runs this)";
  else if (p.demo = build + "/VUDEMO/VUDEMO.exe"; !std::filesystem::exists(p.demo)) p.missing = "no " + p.demo;
  else if (p.inputState = build + "/examples/input_state/example_input_state.exe";
           !std::filesystem::exists(p.inputState))
    p.missing = "no " + p.inputState;
  else if (::access(p.wine.c_str(), X_OK) != 0) p.missing = "no Wine at " + p.wine + " (Debian's wine64)";
  return p;
}

using Environment = std::vector<std::pair<std::string, std::string>>;

// The demo under Wine with the pty as its console, `env` added to its
// environment.
class WineChild {
 public:
  WineChild(const Programs& p, TerminalPty& pty, const Environment& env = {}) : WineChild(p.wine, p.demo, pty, env) {}
  WineChild(const std::string& wine, const std::string& program, TerminalPty& pty, const Environment& env = {}) {
    pid_ = ::fork();
    if (pid_ == 0) {
      ::setsid();
      ::ioctl(pty.slave(), TIOCSCTTY, 0);
      for (int fd : {0, 1, 2}) ::dup2(pty.slave(), fd);
      ::setenv("TERM", "xterm-256color", 1);
      ::setenv("WINEDEBUG", "-all", 1);
      ::setenv("VUPC_SPEED", "0", 1);
      ::unsetenv("VUPC_HOST");
      ::unsetenv("VUPC_CONSOLE_OUTPUT");
      for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
      ::execl(wine.c_str(), wine.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~WineChild() {
    if (pid_ > 0 && !reaped_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  WineChild(const WineChild&) = delete;
  WineChild& operator=(const WineChild&) = delete;

  // The exit status once it ends; -1 at the deadline.
  int Status(int ms = kWineDeadlineMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    int status = 0;
    while (::waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > end) return -1;
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 10);
    }
    reaped_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  pid_t pid_ = -1;
  bool reaped_ = false;
};

std::string Repeat(const std::string& s, int n) {
  std::string all;
  for (int i = 0; i < n; ++i) all += s;
  return all;
}

bool RowHas(VirtualTerminal& vt, int row, const std::string& text) {
  return vt.Row(row).find(text) != std::string::npos;
}

bool Anywhere(VirtualTerminal& vt, const std::string& text) {
  for (int r = 0; r < vt.rows(); ++r)
    if (RowHas(vt, r, text)) return true;
  return false;
}

// Every cell's character and colours, row by row: what a person sees.
std::string Screen(VirtualTerminal& vt) {
  std::string all;
  for (int r = 0; r < vt.rows(); ++r) {
    all += vt.Row(r) + "\n";
    for (int c = 0; c < vt.cols(); ++c) {
      const auto cell = vt.Cell(r, c);
      all += std::string{cell.fgKind} + std::to_string(cell.fg) + cell.bgKind + std::to_string(cell.bg) + " ";
    }
    all += "\n";
  }
  return all;
}

class ConsoleUnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    programs_ = Find();
    if (!programs_.missing.empty()) GTEST_SKIP() << programs_.missing;
  }
  Programs programs_;
};

TEST_F(ConsoleUnderWine, TheFirstPageInColourKeysTurnPagesAndEscEnds) {
  TerminalPty pty({}, 25, 80);
  WineChild demo(programs_, pty);
  ASSERT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return RowHas(vt, 24, "Press any key..."); }, kWineDeadlineMs))
      << pty.output();
  pty.With([](VirtualTerminal& vt) {
    EXPECT_TRUE(RowHas(vt, 10, "Cellvane Toolbox")) << vt.Row(10);
    EXPECT_TRUE(RowHas(vt, 12, "for Turbo Pascal 5.5")) << vt.Row(12);
    EXPECT_EQ(vt.Row(0), "┌" + Repeat("─", 78) + "┐");
    // The frame white on blue: the attribute byte as the console's colours.
    const auto frame = vt.Cell(0, 0);
    EXPECT_EQ(frame.bgKind, 'i');
    EXPECT_EQ(frame.bg % 8, 4u);
    const auto title = vt.Cell(10, 31);
    EXPECT_EQ(title.ch, U'C');
    EXPECT_EQ(title.fgKind, 'i');
    EXPECT_EQ(title.fg, 11u);  // yellow: bright brown
    return 0;
  });
  pty.Send("\r");  // the next page
  ASSERT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return Anywhere(vt, "randomly attributed rectangular"); },
                            kWineDeadlineMs))
      << pty.output();
  pty.Send("\x1b");
  EXPECT_EQ(demo.Status(), 1);  // the demo's own status for Esc
  // The demo's last screen (it clears it) is drawn before the console's own
  // buffer comes back, which Wine's console does not draw again.
  EXPECT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return !Anywhere(vt, "Press any key..."); }, 5'000))
      << pty.With([](VirtualTerminal& vt) { return vt.Row(24); });
}

TEST_F(ConsoleUnderWine, CtrlCEndsWithStatus130AndTheConsoleComesBack) {
  TerminalPty pty({}, 25, 80);
  WineChild demo(programs_, pty);
  ASSERT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return Anywhere(vt, "Press any key..."); }, kWineDeadlineMs));
  pty.Send("\x03");
  EXPECT_EQ(demo.Status(), 130);
  EXPECT_TRUE(pty.InitialModes());
}

TEST_F(ConsoleUnderWine, ASmallWindowShowsThePartThatFits) {
  TerminalPty pty({}, 20, 60);
  WineChild demo(programs_, pty);
  ASSERT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return Anywhere(vt, "Cellvane Toolbox"); }, kWineDeadlineMs))
      << pty.output();
  pty.With([](VirtualTerminal& vt) {
    EXPECT_TRUE(vt.Row(0).starts_with("┌───")) << vt.Row(0);  // the top left
    EXPECT_TRUE(RowHas(vt, 10, "Cellvane Toolbox")) << vt.Row(10);
    return 0;
  });
  pty.Send("\x1b");
  EXPECT_EQ(demo.Status(), 1);
}

// What the terminal sends for a key, through Wine's console, as the BIOS
// word the program reads (the example shows the last one). Wine marks no
// key of a terminal as a grey one: its cursor keys are the keypad's.
TEST_F(ConsoleUnderWine, KeysReachTheProgramAsTheBiosWords) {
  TerminalPty pty({}, 25, 80);
  WineChild example(programs_.wine, programs_.inputState, pty);
  ASSERT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return Anywhere(vt, "Last key"); }, kWineDeadlineMs))
      << pty.output();
  const struct {
    const char* typed;
    const char* word;
  } keys[] = {{"\x1bOP", "3B00"},    {"a", "1E61"},      {"\x1b[1;2Q", "5500"},
              {"\x1b[1;5C", "7400"}, {"\x1b[A", "4800"}, {"\x1bx", "2D00"}};
  for (const auto& key : keys) {
    pty.Send(key.typed);
    const std::string shown = std::string("Last key                ") + key.word;
    EXPECT_TRUE(pty.WaitUntil([&](VirtualTerminal& vt) { return Anywhere(vt, shown); }, 10'000)) << key.word;
  }
  pty.Send("\x1b");
  EXPECT_EQ(example.Status(), 0);
}

// The demo's first page as the console host writes it with `output`
// (VUPC_CONSOLE_OUTPUT), once the demo waits for a key, and its exit status
// after Esc.
struct FirstPage {
  std::string screen, wire;
  int status = -1;
};
FirstPage ShowFirstPage(const Programs& programs, const std::string& output) {
  TerminalPty pty({}, 25, 80);
  WineChild demo(programs, pty, {{"VUPC_CONSOLE_OUTPUT", output}});
  FirstPage page;
  // What arrives may not be a screen a terminal shows: wait for the bytes.
  if (!pty.WaitForOutput("Press any key...", kWineDeadlineMs)) return page;
  // The frame is written whole before the demo reads the key.
  pty.WaitUntil([](VirtualTerminal& vt) { return RowHas(vt, 24, "Press any key..."); }, 2'000);
  page.screen = pty.With([](VirtualTerminal& vt) { return Screen(vt); });
  page.wire = pty.output();
  pty.Send("\x1b");
  page.status = demo.Status();
  return page;
}

// Wine's console keeps virtual terminal processing on once set, yet does not
// interpret what is written: it keeps the bytes as characters of its buffer,
// wrapped at its width, and passes them on, so the sequences arrive cut up.
// The VT frames are not the page the cells show there, so auto writes cells
// under Wine; the day this fails, Wine interprets VT and auto may take it.
TEST_F(ConsoleUnderWine, AutoWritesCellsAsWineShowsVtFramesAsText) {
  const FirstPage cells = ShowFirstPage(programs_, "cells");
  ASSERT_FALSE(cells.screen.empty()) << cells.wire;
  EXPECT_EQ(cells.status, 1);
  const FirstPage automatic = ShowFirstPage(programs_, "auto");
  EXPECT_EQ(automatic.screen, cells.screen);
  EXPECT_EQ(automatic.status, 1);

  const FirstPage vt = ShowFirstPage(programs_, "vt");
  ASSERT_NE(vt.wire.find("\x1b[0m\x1b[2J"), std::string::npos) << "no VT frame arrived:\n" << vt.wire;
  EXPECT_NE(vt.screen, cells.screen) << "Wine's console interprets VT now: auto may write VT frames under Wine";
  EXPECT_EQ(vt.status, 1);
}

TEST_F(ConsoleUnderWine, AnUnknownConsoleOutputIsRefusedWith78) {
  TerminalPty pty({}, 25, 80);
  WineChild demo(programs_, pty, {{"VUPC_CONSOLE_OUTPUT", "bad"}});
  EXPECT_EQ(demo.Status(), 78);
  EXPECT_TRUE(pty.WaitUntil(
      [](VirtualTerminal& vt) {
        return Anywhere(vt, "VUPC: VUPC_CONSOLE_OUTPUT: unknown console output \"bad\" (vt, cells or auto)");
      },
      5'000))
      << pty.output();
}

}  // namespace
