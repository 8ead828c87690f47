// SPDX-License-Identifier: MIT
// What a run of VUDEMO asks of the system by the host it runs on: a terminal
// or headless run never maps SDL2 (the window host is a module loaded only
// for VUPC_HOST=window), and every host's settings are checked whichever
// host runs, so a typo in a headless test run is refused as in the terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include "../support/RunCommand.h"

namespace {

using vu_test::RunCommand;

const std::string kDemo = std::string("'") + VUDEMO_BINARY + "'";

bool MapsSdl(const std::string& text) { return text.find("libSDL2") != std::string::npos; }

TEST(HostChoice, ProgramLinksNoSdl) {
  const auto ldd = RunCommand("ldd " + kDemo);
  ASSERT_EQ(ldd.status, 0) << ldd.output;
  EXPECT_FALSE(MapsSdl(ldd.output)) << ldd.output;
}

// The loader's own log of every object a whole headless run maps, dlopen
// included.
TEST(HostChoice, HeadlessRunLoadsNoSdl) {
  const auto run = RunCommand("LD_DEBUG=files VUPC_HOST=headless VUPC_KEYS='enter*24' timeout 120 " + kDemo);
  EXPECT_EQ(run.status, 1) << run.output;  // the demo's own end
  EXPECT_NE(run.output.find("file="), std::string::npos) << "no loader log";
  EXPECT_FALSE(MapsSdl(run.output));
}

// A terminal run, looked at while it shows its first page.
TEST(HostChoice, TerminalRunMapsNoSdl) {
  int master = -1;
  winsize ws{25, 80, 0, 0};
  const pid_t pid = ::forkpty(&master, nullptr, nullptr, &ws);
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::setenv("TERM", "xterm", 1);
    ::unsetenv("VUPC_HOST");
    ::execl(VUDEMO_BINARY, VUDEMO_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  // The host is made before main: its first bytes on the pty say it runs.
  std::string shown;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (shown.size() < 200 && std::chrono::steady_clock::now() < end) {
    pollfd p{master, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buf[4096];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n <= 0) break;
    shown.append(buf, static_cast<std::size_t>(n));
  }
  std::ifstream in("/proc/" + std::to_string(pid) + "/maps");
  std::ostringstream maps;
  maps << in.rdbuf();
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(master);
  ASSERT_GE(shown.size(), 200u) << "the demo showed nothing in the terminal";
  EXPECT_NE(maps.str().find("libc.so"), std::string::npos) << maps.str();
  EXPECT_FALSE(MapsSdl(maps.str())) << maps.str();
}

#if VU_WINDOW_HOST
// The window host does load it: one line and status 69 without a display.
TEST(HostChoice, WindowRunLoadsSdlOnlyThen) {
  const auto run = RunCommand(
      "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER LD_DEBUG=files VUPC_HOST=window "
      "timeout 60 " +
      kDemo);
  EXPECT_EQ(run.status, 69);
  EXPECT_TRUE(MapsSdl(run.output));
}
#endif

// Settings of the terminal and the window, malformed: refused before the
// program starts, with the line and status the terminal host gives.
TEST(HostChoice, EveryHostsSettingsAreCheckedHeadlessToo) {
  struct Case {
    const char* setting;
    const char* line;
  };
  const Case cases[] = {
      {"VUPC_SPEED=fast", "VUPC: VUPC_SPEED: "},
      {"VUPC_SPEED=-1", "VUPC: VUPC_SPEED: "},
      {"VUPC_COLORS=17", "VUPC: VUPC_COLORS: unknown colour depth \"17\""},
      {"VUPC_CHARSET=no-such-set", "VUPC: VUPC_CHARSET: unknown character set"},
      {"VUPC_CURSOR_STYLE=blinking", "VUPC: VUPC_CURSOR_STYLE: unknown cursor style"},
      {"VUPC_SCALE=9", "VUPC: VUPC_SCALE: \"9\" is not a scale"},
      {"VUPC_ASPECT=16:9", "VUPC: VUPC_ASPECT: \"16:9\" is not 4:3 or none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.setting);
    for (const char* host : {"headless", "terminal"}) {
      SCOPED_TRACE(host);
      const auto run =
          RunCommand(std::string("env VUPC_HOST=") + host + " VUPC_KEYS=enter " + c.setting + " timeout 60 " + kDemo);
      EXPECT_EQ(run.status, 78) << run.output;
      EXPECT_EQ(run.output.rfind(c.line, 0), 0u) << run.output;
      EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1) << run.output;
    }
  }
  // Well formed, the headless run goes on.
  const auto run = RunCommand(
      "env VUPC_HOST=headless VUPC_KEYS='enter*24' VUPC_SPEED=0 VUPC_COLORS=256 VUPC_SCALE=3 "
      "timeout 120 " +
      kDemo);
  EXPECT_EQ(run.status, 1) << run.output;
}

}  // namespace
