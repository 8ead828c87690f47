// SPDX-License-Identifier: MIT
// The terminal as the person at it finds it, seen from the terminal's side
// (libvterm fed with everything the program wrote, and the pty's own modes):
// during the program, after every way out, and in the awkward cases (signals
// set aside, a second terminal, a terminal that stops reading, stops from
// outside, input left unread).
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <string>

#include "ChildProcess.h"
#include "VirtualTerminal.h"

namespace {

using hosts::testing::PtyChild;
using hosts::testing::PtyOptions;
using hosts::testing::VirtualTerminal;

#if defined(__SANITIZE_THREAD__)
constexpr bool kAsyncSignalsDelivered = false;  // see RestoreTest.cpp
#else
constexpr bool kAsyncSignalsDelivered = true;
#endif
#define SKIP_WITHOUT_ASYNC_SIGNALS() \
  if (!kAsyncSignalsDelivered) GTEST_SKIP() << "asynchronous signals are not reliable under the thread sanitizer"

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

bool Raw(const termios& t) { return (t.c_lflag & (ECHO | ICANON)) == 0 && (t.c_oflag & OPOST) == 0; }

// The terminal after the program: main screen, cursor visible, no bracketed
// paste, and its modes as before.
void ExpectGivenBack(PtyChild& child) {
  VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  EXPECT_FALSE(vt.altScreen());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_FALSE(vt.bracketedPaste());
  EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
  EXPECT_TRUE(SameModes(child.outputModes(), child.initialOutputModes()));
}

int ExitStatus(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// The program ended with its quit key: its own exit status, the terminal given back.
void QuitAndExpectGivenBack(PtyChild& child) {
  child.Send("q");
  EXPECT_EQ(ExitStatus(child.Wait()), 3);
  ExpectGivenBack(child);
}

TEST(TerminalState, RawWhileRunningAndGivenBackOnTheNormalEnd) {
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  EXPECT_TRUE(Raw(child.modes()));
  VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  EXPECT_TRUE(vt.altScreen());
  EXPECT_TRUE(vt.bracketedPaste());
  QuitAndExpectGivenBack(child);
}

// Started under nohup or with signals set aside: those stay ignored, so a
// SIGTERM or a fault the program ignores neither ends it nor gives the
// terminal back under its feet.
TEST(TerminalState, SignalsInheritedAsIgnoredStayIgnored) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {}, PtyOptions{.ignored = {SIGTERM, SIGHUP, SIGINT, SIGSEGV}});
  ASSERT_TRUE(child.ReadUntil("READY"));
  ::kill(child.pid(), SIGTERM);
  ::kill(child.pid(), SIGHUP);
  child.Send("\x03s");  // Ctrl+C, then a SIGSEGV the program raises
  child.Send("p");
  ASSERT_TRUE(child.ReadUntil("PAINTED")) << "the program went on";
  EXPECT_TRUE(Raw(child.modes())) << "the terminal is still the program's";
  QuitAndExpectGivenBack(child);
}

// Standard input on one terminal, standard output on another: the output's
// terminal draws the screen as it is (no LF turned into CR LF) and gets its
// modes back.
TEST(TerminalState, OutputOnAnotherTerminalIsSetUpAndGivenBack) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {}, PtyOptions{.outputOnOtherPty = true});
  ASSERT_TRUE(child.ReadUntil("READY"));
  EXPECT_EQ(child.outputModes().c_oflag & OPOST, 0u);
  child.Send("p");
  ASSERT_TRUE(child.ReadUntil("PAINTED"));
  VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  int top = -1, left = -1;
  for (int r = 0; r < vt.rows() && top < 0; ++r) {
    if (const auto at = vt.Row(r).find("PAINTED"); at != std::string::npos) {
      top = r - 24;
      left = static_cast<int>(at);
    }
  }
  ASSERT_GE(top, 0) << "no PAINTED on the screen";
  int wrong = 0;
  for (int r = 0; r < 25; ++r) {
    for (int c = r == 24 ? 7 : 0; c < 80; ++c) {
      if (vt.Cell(top + r, left + c).ch != static_cast<char32_t>('A' + (r + c) % 26)) ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0);
  QuitAndExpectGivenBack(child);
}

// What the program did not read (the rest of a paste) never reaches the
// shell, on the normal end and on a signal.
TEST(TerminalState, UnreadInputIsDiscardedOnTheWayOut) {
  {
    PtyChild child(TERMINAL_RESTORE_CHILD);
    ASSERT_TRUE(child.ReadUntil("READY"));
    child.Send("q" + std::string(2000, 'x'));
    EXPECT_EQ(ExitStatus(child.Wait()), 3);
    EXPECT_EQ(child.unreadInput(), 0);
    ExpectGivenBack(child);
  }
  SKIP_WITHOUT_ASYNC_SIGNALS();
  {
    PtyChild child(TERMINAL_RESTORE_CHILD);
    ASSERT_TRUE(child.ReadUntil("READY"));
    child.Send("w");  // the program waits and reads nothing
    child.Send("echo typed-while-busy\r");
    ::kill(child.pid(), SIGTERM);
    const int status = child.Wait();
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << status;
    EXPECT_EQ(child.unreadInput(), 0);
    ExpectGivenBack(child);
  }
}

// A terminal that takes no output (its reader stopped): SIGTERM still ends
// the program at once, writing only what the terminal takes.
TEST(TerminalState, SignalEndsTheProgramWhenTheTerminalStopsReading) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.HoldOutput(true);
  ::kill(child.pid(), SIGTERM);
  const int status = child.Wait();
  child.HoldOutput(false);
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
}

// A signal while a frame waits for a terminal that stopped reading with its
// buffer full: the frame is dropped and the restore is what the terminal
// reads when it reads again.
TEST(TerminalState, SignalWhileAFrameIsBlockedGivesTheTerminalBackWhenItReadsAgain) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
#ifndef SYS_poll
  GTEST_SKIP() << "tells a blocked output by its poll(2), which this system does not have";
#else
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("m");  // frame after frame, and nobody reads them
  // The host waits for the terminal to take more, a tenth of a second at a time.
  ASSERT_TRUE(child.WaitInSyscall(SYS_poll, 2, 100)) << "the program's output never blocked";
  ::kill(child.pid(), SIGTERM);
  const int status = child.WaitUnread();
  ASSERT_NE(status, -1) << "the program did not end";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  ExpectGivenBack(child);
#endif
}

// A second signal while a handler gives the terminal back (Ctrl+Z, then
// SIGQUIT while the terminal takes no output) waits for the restore: the
// program stops with the terminal given back, and ends by the SIGQUIT once
// continued, the terminal given back again.
TEST(TerminalState, ASecondSignalDuringARestoreWaitsForIt) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.HoldOutput(true);  // the restore now takes its quarter of a second
  ::kill(child.pid(), SIGTSTP);
  ASSERT_TRUE(child.WaitSignalBlocked(SIGTSTP)) << "the stop's handler never ran";
  ::kill(child.pid(), SIGQUIT);
  int status = child.Wait(WUNTRACED);
  child.HoldOutput(false);
  ASSERT_NE(status, -1) << "the program neither stopped nor ended";
  EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
  if (WIFSTOPPED(status)) {
    ::kill(child.pid(), SIGCONT);
    status = child.Wait();
  }
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGQUIT);
  ExpectGivenBack(child);
}

// Stopped and continued from outside (SIGSTOP cannot be caught): the program
// repaints, and after it the cursor is visible on the main screen, as before,
// though the program's own cursor was hidden.
TEST(TerminalState, StopAndContinueFromOutsideLeaveTheCursorVisibleAfterwards) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("h");
  ASSERT_TRUE(child.ReadUntil("HIDDEN"));
  ::kill(child.pid(), SIGSTOP);
  const int stopped = child.Wait(WUNTRACED);
  ASSERT_TRUE(stopped != -1 && WIFSTOPPED(stopped)) << stopped;
  const std::size_t before = child.output().size();
  ::kill(child.pid(), SIGCONT);
  ASSERT_TRUE(child.ReadUntil("READY", before)) << "repainted";
  EXPECT_TRUE(Raw(child.modes()));
  QuitAndExpectGivenBack(child);
}

// Keys typed into the terminal reach the program as the person meant them: a
// lone Esc after the Esc timeout, rxvt's Alt+Up and Alt+F4 (ESC before the
// key's sequence) as those keys, not as an Esc.
TEST(TerminalState, EscAloneAndAltWithASequenceReachTheProgram) {
  {
    PtyChild child(TERMINAL_RESTORE_CHILD);
    ASSERT_TRUE(child.ReadUntil("READY"));
    child.Send("\x1b");
    EXPECT_EQ(ExitStatus(child.Wait()), 27);
    ExpectGivenBack(child);
  }
  {
    PtyChild child(TERMINAL_RESTORE_CHILD);
    ASSERT_TRUE(child.ReadUntil("READY"));
    child.Send("\x1b\x1b[A\x1b\x1b[14~q");
    EXPECT_EQ(ExitStatus(child.Wait()), 3);
  }
}

// A terminal too small for any part of the screen shows only the notice, and
// keys still reach the program: the person can still end it.
TEST(TerminalState, KeysReachTheProgramWhileTheNoticeIsUp) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {}, PtyOptions{.rows = 10, .cols = 40});
  ASSERT_TRUE(child.ReadUntil("needs a terminal of 80x25"));
  QuitAndExpectGivenBack(child);
}

// In a terminal that is not UTF-8 a frame may end with the DEC special
// graphics in use: what the shell prints afterwards is still text.
TEST(TerminalState, TextIsTextAgainAfterAFrameOfLineDrawing) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"LANG", "C"}, {"LC_ALL", "C"}});
  ASSERT_TRUE(child.ReadUntil("READY"));
  const std::size_t before = child.output().size();
  child.Send("l");
  ASSERT_TRUE(child.ReadUntil("qqqq", before));
  child.Send("q");
  EXPECT_EQ(ExitStatus(child.Wait()), 3);
  VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  vt.Feed("\r\nqx$ ");  // the shell's prompt
  EXPECT_EQ(vt.Row(vt.cursorRow()).substr(0, 4), "qx$ ");
  ExpectGivenBack(child);
}

}  // namespace
