// SPDX-License-Identifier: MIT
// The host in this process over a pty: the presenter thread against a program
// thread writing the PC (run under ThreadSanitizer in CI), keys from the pty.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <thread>

#include "AdapterView.h"
#include "TerminalPty.h"
#include "VirtualTerminal.h"
#include "adapter/Cp437.h"
#include "hosts/terminal/TerminalHost.h"
#include "pc/PC.h"

namespace {

using hosts::testing::VirtualTerminal;
using hosts::testing::VisibleCell;

// The host's questions go unanswered: it must get on without them.
constexpr hosts::testing::TerminalPty::Kind kSilent{.answers = false};

hosts::TerminalOptions OptionsFor(int fd, hosts::term::ColorDepth depth = hosts::term::ColorDepth::Ansi16) {
  hosts::TerminalOptions o;
  o.inFd = o.outFd = fd;
  o.settings = hosts::term::Settings{};
  o.settings.depth = depth;
  o.handleSignals = false;  // the test process keeps its own signal handling
  o.probeWaitMs = 20;       // nobody answers the host's questions here
  return o;
}

// Where the terminal, after `bytes`, differs from `d`; "" when it shows all
// of it. The host blinks the cursor by the real clock: either phase will do.
std::string FirstDifference(std::string_view bytes, const pc::Display& d,
                            hosts::term::ColorDepth depth = hosts::term::ColorDepth::Ansi16) {
  VirtualTerminal vt(25, 80);
  vt.Feed(bytes);
  return hosts::testing::Differences(vt, d, depth, true, 0, 0, hosts::testing::CursorPhase::Either);
}

// Waits (with a deadline) until the terminal shows `d`; "" then, else where it
// still differs.
std::string WaitUntilShown(hosts::testing::TerminalPty& pty, const pc::Display& d) {
  const auto differences = [&](VirtualTerminal& vt) {
    return hosts::testing::Differences(vt, d, hosts::term::ColorDepth::Ansi16, true, 0, 0,
                                       hosts::testing::CursorPhase::Either);
  };
  pty.WaitUntil([&](VirtualTerminal& vt) { return differences(vt).empty(); });
  return pty.With(differences);
}

TEST(TerminalHost, PresenterAndProgramThreadShareThePcSafelyAndTheLastFrameArrives) {
  hosts::testing::TerminalPty pty(kSilent);
  hosts::TerminalHost host(OptionsFor(pty.slave()));
  std::string shown;
  pc::Display last;
  {
    pc::PC pc(pc::MachineConfig{}, host);
    EXPECT_TRUE(pty.InitialModes()) << "nothing is set up before the display changes";
    EXPECT_EQ(pty.output(), "");
    // The program computes and writes, never calling the host; the presenter
    // alone must show it.
    std::thread program([&pc] {
      for (unsigned i = 0; i < 40'000; ++i) {
        const auto cell = static_cast<std::uint16_t>((i * 2654435761u >> 8) & 0x7FFF);
        pc.WriteWord(0xB800, static_cast<std::uint16_t>(i % 2000 * 2), cell);
      }
      pc.WriteWord(0xB800, 0, 0x1E21);
    });
    program.join();
    ASSERT_TRUE(pty.WaitForOutput(hosts::term::Session::SetupBytes()));
    EXPECT_FALSE(pty.InitialModes());
    last = pc.Snapshot();
    // The program now computes without calling the host: the presenter alone
    // must bring the last write to the screen.
    EXPECT_EQ(WaitUntilShown(pty, last), "") << "the last frame never arrived";
    host.Shutdown();
  }
  const std::string restore = hosts::term::Session::RestoreBytes();
  ASSERT_TRUE(pty.WaitForOutput(restore));
  EXPECT_TRUE(pty.InitialModes());
  shown = pty.output();
  shown.resize(shown.rfind(restore));  // the screen as it was before it was given back

  EXPECT_EQ(FirstDifference(shown, last), "");
}

TEST(TerminalHost, ReadKeySetsUpTheTerminalAndDecodesWhatIsTyped) {
  hosts::testing::TerminalPty pty(kSilent);
  hosts::TerminalHost host(OptionsFor(pty.slave()));
  pc::PC pc(pc::MachineConfig{}, host);
  host.Flush();  // what ReadKey does first: the terminal is set up
  EXPECT_FALSE(pty.InitialModes());
  EXPECT_TRUE(pty.WaitForOutput(hosts::term::Session::SetupBytes()));
  pty.Send("\x1b[A\xc3\xa9q");
  EXPECT_EQ(host.ReadKey(), 0x48E0);
  EXPECT_EQ(host.PeekKey(), std::optional<std::uint16_t>(0x0082));
  EXPECT_EQ(host.ReadKey(), 0x0082);
  EXPECT_EQ(host.ReadKey(), 0x1071);
  host.Shutdown();
  EXPECT_TRUE(pty.InitialModes());
}

// At a prompt with nothing blinking the presenter rests until something
// happens; the program's return to work with the key is such a thing: what
// it then writes without calling the host reaches the terminal. (Whether the
// presenter had come to rest before the key came depends on the timing, so
// this guards the path more than it proves the wake-up.)
TEST(TerminalHost, WhatTheProgramWritesAfterAKeyIsShownThoughNothingBlinks) {
  hosts::testing::TerminalPty pty(kSilent);
  hosts::TerminalHost host(OptionsFor(pty.slave()));
  pc::PC pc(pc::MachineConfig{}, host);
  adapter::Registers hide;
  hide.AH() = 0x01;
  hide.CX = 0x2000;  // no cursor: the frame depends on no blink phase
  pc.Interrupt(0x10, hide);
  auto fill = [&pc](std::uint16_t cell) {
    for (unsigned i = 0; i < 2000; ++i) pc.WriteWord(0xB800, static_cast<std::uint16_t>(i * 2), cell);
  };
  fill(0x1F2E);
  std::atomic<int> checked{-1};  // the last round the test has looked at
  std::thread program([&] {
    for (int round = 0; round < 6; ++round) {
      (void)host.ReadKey();
      fill(static_cast<std::uint16_t>(0x1E41 + round));
      checked.wait(round - 1);  // computing on, never calling the host, until the test has looked
    }
  });
  for (int round = 0; round < 6; ++round) {
    pty.Send("k");
    pc::Display want = pc.Snapshot();
    for (std::uint16_t& cell : want.cells) cell = static_cast<std::uint16_t>(0x1E41 + round);
    EXPECT_EQ(WaitUntilShown(pty, want), "") << "round " << round << ": the screen after the key never arrived";
    checked.store(round);
    checked.notify_all();
  }
  program.join();
  host.Shutdown();
}

TEST(TerminalHost, AFrameLargerThanTheTerminalTakesAtOnceArrivesWholeThroughANonBlockingOutput) {
  // Nobody reads for a while, the output is non-blocking: writes fail with
  // EAGAIN until the reader drains them, and the frame must still arrive whole.
  hosts::testing::TerminalPty pty(kSilent);
  ::fcntl(pty.slave(), F_SETFL, ::fcntl(pty.slave(), F_GETFL) | O_NONBLOCK);
  hosts::TerminalHost host(OptionsFor(pty.slave(), hosts::term::ColorDepth::TrueColor));
  pc::PC pc(pc::MachineConfig{}, host);
  for (unsigned round = 0; round < 3; ++round) {
    for (unsigned i = 0; i < 2000; ++i) pc.WriteWord(0xB800, static_cast<std::uint16_t>(i * 2), VisibleCell(i + round));
    host.Flush();
  }
  const pc::Display last = pc.Snapshot();
  host.Shutdown();
  const std::string restore = hosts::term::Session::RestoreBytes();
  ASSERT_TRUE(pty.WaitForOutput(restore));
  std::string shown = pty.output();
  shown.resize(shown.rfind(restore));
  EXPECT_GT(shown.size(), 60'000u) << "frames large enough to fill the pty";
  EXPECT_EQ(FirstDifference(shown, last, hosts::term::ColorDepth::TrueColor), "");
}

TEST(TerminalHost, AHungUpTerminalNeverHangsTheProgram) {
  // After a hang-up every write fails (EIO): frames and waits go on without
  // it, and asking for a key ends the program as a hang-up does.
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // the presenter thread runs
  int master = -1, slave = -1;
  winsize ws{25, 80, 0, 0};
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, &ws), 0);
  hosts::TerminalHost host(OptionsFor(slave));
  pc::PC pc(pc::MachineConfig{}, host);
  pc.WriteWord(0xB800, 0, 0x1E41);
  host.Flush();
  ::close(master);
  for (unsigned i = 0; i < 2000; ++i) pc.WriteWord(0xB800, static_cast<std::uint16_t>(i * 2), VisibleCell(i));
  host.Flush();
  host.Wait(20'000);
  // 129: what a shell shows for a program ended by a hang-up.
  EXPECT_EXIT(host.PeekKey(), ::testing::ExitedWithCode(129), "");
  EXPECT_EXIT(host.ReadKey(), ::testing::ExitedWithCode(129), "");
  host.Shutdown();
  ::close(slave);
}

TEST(TerminalHost, NowIsLocalTimeOfDay) {
  hosts::TerminalHost host(OptionsFor(-1));
  const std::uint64_t now = host.Now();
  EXPECT_LT(now, 86'400'000'000ull);
  const std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  const auto seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  EXPECT_NEAR(static_cast<double>(now / 1'000'000), static_cast<double>(seconds), 2.0);
}

}  // namespace

namespace {

// GNU screen ignores the alternate screen by default: the end is left
// cleared in the terminal's default colours, with the cursor shown, so the
// shell writes on a clean screen, not in patches over the program's last
// one. The last screen is still drawn first, however soon after its last
// write the program ends (a recording ends on it).
TEST(TerminalHost, WithoutAnAlternateScreenTheEndIsClearedInDefaultColours) {
  for (const bool exit : {false, true}) {
    SCOPED_TRACE(exit ? "exit" : "normal end");
    hosts::testing::TerminalPty pty({.answers = true, .repeat = true, .altScreen = false});
    hosts::TerminalHost host(OptionsFor(pty.slave()));
    pc::Display last;
    {
      pc::PC pc(pc::MachineConfig{}, host);
      for (unsigned i = 0; i < 2000; ++i) pc.WriteWord(0xB800, static_cast<std::uint16_t>(i * 2), VisibleCell(i));
      host.Flush();
      // The last page: black, one word left, at once followed by the end.
      for (unsigned i = 0; i < 2000; ++i) pc.WriteWord(0xB800, static_cast<std::uint16_t>(i * 2), 0x0F20);
      pc.WriteWord(0xB800, 0, 0x0F42);
      last = pc.Snapshot();
      if (exit) host.Shutdown();  // what the program's exit (Esc in the demo) does
    }                             // the normal end: the PC goes away
    const std::string restore = hosts::term::Session::RestoreBytes();
    ASSERT_TRUE(pty.WaitForOutput(restore));
    std::string before = pty.output();
    before.resize(before.rfind(restore));
    EXPECT_EQ(FirstDifference(before, last), "");
    const std::string left = pty.With([](VirtualTerminal& vt) -> std::string {
      for (int r = 0; r < vt.rows(); ++r) {
        for (int c = 0; c < vt.cols(); ++c) {
          const hosts::testing::TermCell cell = vt.Cell(r, c);
          if (cell.ch != U' ' || cell.fgKind != 'd' || cell.bgKind != 'd' || cell.reverse)
            return "row " + std::to_string(r) + " col " + std::to_string(c) + " is not a default blank";
        }
      }
      return vt.cursorVisible() ? "" : "no cursor";
    });
    EXPECT_EQ(left, "");
  }
}

}  // namespace
