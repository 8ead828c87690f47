// SPDX-License-Identifier: MIT
// A program on the terminal host in a pty, ended every way there is: the
// terminal must come back in its modes, with the restore sequence last.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "VirtualTerminal.h"
#include "hosts/terminal/Session.h"
#include "hosts/terminal/TerminalHost.h"

namespace {

using hosts::testing::PtyChild;

// Under the thread sanitizer an asynchronous signal's handler is deferred by
// its runtime, and under load now and then never runs, so the program waits
// on. Those paths are tested in the other builds.
#if defined(__SANITIZE_THREAD__)
constexpr bool kAsyncSignalsDelivered = false;
#else
constexpr bool kAsyncSignalsDelivered = true;
#endif
#define SKIP_WITHOUT_ASYNC_SIGNALS() \
  if (!kAsyncSignalsDelivered) GTEST_SKIP() << "asynchronous signals are not reliable under the thread sanitizer"

const std::string kSetup = hosts::term::Session::SetupBytes();
const std::string kRestore = hosts::term::Session::RestoreBytes();

bool SameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag && a.c_cflag == b.c_cflag;
}

std::string Tail(const std::string& s) { return s.substr(s.size() > 80 ? s.size() - 80 : 0); }

struct Ending {
  const char* name;
  const char* keys;  // typed, or
  int signal;        // sent
  int exitStatus;    // -1: ends by the signal below
  int bySignal;
};

class Restore : public ::testing::TestWithParam<Ending> {};

// With the mouse in use (reset, its cursor shown: every motion reported) or
// not: the terminal reports no mouse afterwards either way.
const hosts::term::Session::Reporting kMouse{.mouse = 1003};

TEST_P(Restore, TerminalComesBackAsItWas) {
  const Ending& e = GetParam();
  const bool async = e.signal != 0 || (e.keys && (e.keys[0] == '\x03' || e.keys[0] == '\x1c'));
  if (async) SKIP_WITHOUT_ASYNC_SIGNALS();
  for (const bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "with the mouse" : "without the mouse");
    PtyChild child(TERMINAL_RESTORE_CHILD);
    ASSERT_TRUE(child.ReadUntil("READY")) << child.output();
    const std::size_t setup = child.output().find(kSetup);
    ASSERT_NE(setup, std::string::npos);
    EXPECT_LT(setup, child.output().find("READY"));
    EXPECT_FALSE(SameModes(child.modes(), child.initialModes())) << "raw input while running";
    if (mouse) {
      child.Send("M");
      ASSERT_TRUE(child.ReadUntil("MOUSE"));
      hosts::testing::VirtualTerminal vt(30, 100);
      vt.Feed(child.output());
      EXPECT_EQ(vt.mouse(), VTERM_PROP_MOUSE_MOVE) << "every motion while the driver's cursor shows";
    }

    if (e.keys) child.Send(e.keys);
    if (e.signal) ::kill(child.pid(), e.signal);
    const int status = child.Wait();
    ASSERT_NE(status, -1) << "the program did not end";
    if (e.exitStatus >= 0) {
      ASSERT_TRUE(WIFEXITED(status)) << status;
      EXPECT_EQ(WEXITSTATUS(status), e.exitStatus);
    } else {
      ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
      EXPECT_EQ(WTERMSIG(status), e.bySignal);
    }
    EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
    const std::string restore =
        hosts::term::Session::RestoreBytes(-1, mouse ? kMouse : hosts::term::Session::Reporting{});
    EXPECT_TRUE(child.output().ends_with(restore)) << ::testing::PrintToString(Tail(child.output()));
    // As the person finds the terminal: the main screen, a cursor, no
    // bracketed paste, no mouse reports.
    hosts::testing::VirtualTerminal vt(30, 100);
    vt.Feed(child.output());
    EXPECT_FALSE(vt.altScreen());
    EXPECT_TRUE(vt.cursorVisible());
    EXPECT_FALSE(vt.bracketedPaste());
    EXPECT_EQ(vt.mouse(), VTERM_PROP_MOUSE_NONE);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Endings, Restore,
    ::testing::Values(Ending{"DosExit", "q", 0, 3, 0}, Ending{"ReturnFromMain", "r", 0, 0, 0},
                      Ending{"CtrlC", "\x03", 0, -1, SIGINT}, Ending{"CtrlBackslash", "\x1c", 0, -1, SIGQUIT},
                      Ending{"Sigterm", nullptr, SIGTERM, -1, SIGTERM}, Ending{"Sighup", nullptr, SIGHUP, -1, SIGHUP},
                      Ending{"Sigquit", nullptr, SIGQUIT, -1, SIGQUIT}, Ending{"Sigint", nullptr, SIGINT, -1, SIGINT},
                      Ending{"Segv", "s", 0, -1, SIGSEGV}, Ending{"Abort", "a", 0, -1, SIGABRT},
                      Ending{"Bus", "b", 0, -1, SIGBUS}, Ending{"Fpe", "f", 0, -1, SIGFPE},
                      Ending{"Ill", "i", 0, -1, SIGILL}),
    [](const ::testing::TestParamInfo<Ending>& param) { return std::string(param.param.name); });

TEST(Restore, CtrlZGivesTheTerminalBackWhileStoppedAndRepaintsAfter) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("M");  // the mouse in use: its reports go while stopped and come back after
  ASSERT_TRUE(child.ReadUntil("MOUSE"));
  child.Send("\x1a");
  const int stopped = child.Wait(WUNTRACED);
  ASSERT_TRUE(stopped != -1 && WIFSTOPPED(stopped)) << stopped;
  EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
  EXPECT_TRUE(child.output().ends_with(hosts::term::Session::RestoreBytes(-1, kMouse)))
      << ::testing::PrintToString(Tail(child.output()));
  {
    hosts::testing::VirtualTerminal vt(30, 100);
    vt.Feed(child.output());
    EXPECT_EQ(vt.mouse(), VTERM_PROP_MOUSE_NONE) << "the shell gets the terminal's own selection back";
  }

  const std::size_t before = child.output().size();
  ::kill(child.pid(), SIGCONT);
  ASSERT_TRUE(child.ReadUntil(hosts::term::Session::SetupBytes(kMouse), before));
  ASSERT_TRUE(child.ReadUntil("READY", before)) << "repainted after fg";
  EXPECT_FALSE(SameModes(child.modes(), child.initialModes()));

  hosts::testing::VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  EXPECT_EQ(vt.mouse(), VTERM_PROP_MOUSE_MOVE) << "reports on again after fg";

  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_TRUE(SameModes(child.modes(), child.initialModes()));
}

TEST(Restore, ResizeShowsTheNoticeOrAPartWhileTooSmallAndRepaintsWhenLargeAgain) {
  SKIP_WITHOUT_ASYNC_SIGNALS();
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  struct Step {
    unsigned short rows, cols;
    const char* shows;
  } steps[] = {
      {10, 40, "this one is 40x10."},
      {1, 1, "1x1."},
      {25, 79, "hidden; the screen needs 80x25"},
      {25, 80, "READY"},
      {40, 120, "READY"},
  };
  for (const Step& s : steps) {
    const std::size_t before = child.output().size();
    child.Resize(s.rows, s.cols);
    EXPECT_TRUE(child.ReadUntil(s.shows, before))
        << s.cols << "x" << s.rows << ": " << ::testing::PrintToString(Tail(child.output()));
  }
  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  EXPECT_TRUE(child.output().ends_with(kRestore));
}

TEST(Restore, KeysReachTheProgram) {
  // Up, Ctrl+Right and F12 reach INT 16h; q then ends it (only q does).
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("\x1b[A\x1b[1;5C\x1b[24~xq");
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
}

TEST(Restore, NotATerminalSaysSoOnceAndEnds) {
  for (bool stdinTerminal : {false, true}) {
    const auto r = hosts::testing::RunWithPipes(TERMINAL_RESTORE_CHILD, {}, stdinTerminal);
    ASSERT_NE(r.status, -1) << "hung";
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 69);
    EXPECT_NE(r.err.find("not a terminal"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_EQ(r.out, "") << "no control sequences into a file or pipe";
  }
}

TEST(Restore, WrongVideoModeReachesStandardOutput) {
  const auto piped = hosts::testing::RunWithPipes(TERMINAL_LIBRARY_CHILD, {{"VUPC_MODE", "4"}});
  ASSERT_NE(piped.status, -1) << "hung";
  ASSERT_TRUE(WIFEXITED(piped.status));
  EXPECT_EQ(WEXITSTATUS(piped.status), 2);
  EXPECT_EQ(piped.out, "Wrong video mode\r\n");

  PtyChild child(TERMINAL_LIBRARY_CHILD, {{"VUPC_MODE", "4"}});
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 2);
  EXPECT_NE(child.output().find("Wrong video mode"), std::string::npos);
  EXPECT_EQ(child.output().find(kSetup), std::string::npos) << "the terminal was never taken";
}

TEST(Restore, MalformedColourSettingIsReported) {
  const auto r = hosts::testing::RunWithPipes(TERMINAL_RESTORE_CHILD, {{"VUPC_COLORS", "lots"}}, true);
  ASSERT_TRUE(r.status != -1 && WIFEXITED(r.status));
  EXPECT_EQ(WEXITSTATUS(r.status), 78);
  EXPECT_NE(r.err.find("VUPC_COLORS"), std::string::npos) << r.err;
}

// A bad setting is refused with status 78 and one line on the terminal that
// shows the value's control bytes escaped and cuts a long value: the
// terminal's title and screen stay as they were.
TEST(Restore, BadSettingsAreShownEscapedAndEndWithStatus78) {
  const std::string hostile = "\x1b]0;x\x07\x1b[H\x1b[2J" + std::string(200, 'A');
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, const char*>> env;
    const char* says;
  };
  const Case cases[] = {
      {"VUPC_COLORS", {{"VUPC_COLORS", hostile.c_str()}}, "VUPC_COLORS: unknown colour depth \"\\x1B]0;x\\x07\\x1B[H"},
      {"VUPC_ADAPTER", {{"VUPC_ADAPTER", hostile.c_str()}}, "VUPC_ADAPTER: \"\\x1B]0;x\\x07"},
      {"VUPC_MODE", {{"VUPC_MODE", hostile.c_str()}}, "VUPC_MODE: \"\\x1B]0;x"},
      {"VUPC_ROWS", {{"VUPC_ROWS", hostile.c_str()}}, "VUPC_ROWS: \"\\x1B]0;x"},
      {"VUPC_CURSOR", {{"VUPC_CURSOR", hostile.c_str()}}, "VUPC_CURSOR: \"\\x1B]0;x"},
      {"VUPC_HOST", {{"VUPC_HOST", hostile.c_str()}}, "VUPC_HOST: unknown host \"\\x1B]0;x"},
      {"impossible machine", {{"VUPC_ADAPTER", "ega"}, {"VUPC_ROWS", "50"}}, "50 rows need a VGA"},
      {"unknown host", {{"VUPC_HOST", "gui"}}, "VUPC_HOST: unknown host \"gui\""},
      // Codesets whose characters are not single bytes would show every cell as '?'.
      {"UTF-16", {{"VUPC_CHARSET", "UTF-16"}}, "VUPC_CHARSET: \"UTF-16\" does not send ASCII as one byte"},
      {"UTF-32", {{"VUPC_CHARSET", "utf-32le"}}, "VUPC_CHARSET: \"utf-32le\" does not send ASCII as one byte"},
      {"UTF-7", {{"VUPC_CHARSET", "UTF-7"}}, "VUPC_CHARSET: \"UTF-7\" does not send ASCII as one byte"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyChild child(TERMINAL_RESTORE_CHILD, c.env);
    const int status = child.Wait();
    ASSERT_TRUE(status != -1 && WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 78);
    hosts::testing::VirtualTerminal vt(30, 200);
    vt.Feed(child.output());
    EXPECT_EQ(vt.title(), "");
    EXPECT_EQ(vt.Row(0).find("VUPC"), 0u) << vt.Row(0);
    EXPECT_NE(vt.Row(0).find(c.says), std::string::npos) << vt.Row(0);
    EXPECT_EQ(vt.Row(0).find("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"), std::string::npos) << "cut";
    EXPECT_EQ(vt.cursorRow(), 1) << "one line: " << vt.Row(0) << "|" << vt.Row(1);
    EXPECT_FALSE(vt.altScreen());
  }
}

}  // namespace
