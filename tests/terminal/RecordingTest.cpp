// SPDX-License-Identifier: MIT
// VUPC_RECORD: a run on the terminal host recorded as asciicast v2, and the
// recording played through libvterm ends on the program's last screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "VirtualTerminal.h"
#include "hosts/terminal/Recording.h"
#include "hosts/terminal/Session.h"

namespace {

using hosts::testing::PtyChild;
using hosts::testing::VirtualTerminal;
using nlohmann::json;

// Checks the recorder first on single lines, formatted and parsed back as JSON, and then on whole
// runs of a child program in a pseudo-terminal. The playback test feeds the child's raw output and
// the recorded events to two separate emulators of the same size and compares them. The child must
// have ended before its file is read.
TEST(Recording, EventsAreJsonWhateverTheBytes) {
  struct Case {
    std::string bytes, decoded;
  };
  // The last literal is split because a hex escape takes every hex digit after it, so "\xffb"
  // would be one escape. The cut-off sequence e2 95 gives a single U+FFFD, not one per byte.
  const std::vector<Case> cases = {
      {"plain", "plain"},
      {"\x1b[1;1H\"q\\\r\n\x7f", "\x1b[1;1H\"q\\\r\n\x7f"},
      {"╔═╗ é", "╔═╗ é"},
      {"a\xff"
       "b\xe2\x95",
       "a\xef\xbf\xbd"
       "b\xef\xbf\xbd"},  // malformed bytes become U+FFFD
  };
  for (const Case& c : cases) {
    const std::string line = hosts::term::AsciicastEvent(1.5, 'o', c.bytes);
    ASSERT_EQ(line.back(), '\n');
    const json event = json::parse(line);  // throws on anything that is not JSON
    EXPECT_EQ(event, json::array({1.5, "o", c.decoded})) << line;
  }
  const json header = json::parse(hosts::term::AsciicastHeader(100, 30, 1'700'000'000, "xterm-256color"));
  EXPECT_EQ(header["version"], 2);
  EXPECT_EQ(header["width"], 100);
  EXPECT_EQ(header["height"], 30);
  EXPECT_EQ(header["env"]["TERM"], "xterm-256color");
}

struct Cast {
  json header;
  std::vector<json> events;
};

// A file that cannot be opened leaves the header null and the events empty; a line that is not
// JSON throws.
Cast ReadCast(const std::filesystem::path& path) {
  std::ifstream in(path);
  Cast cast;
  std::string line;
  if (std::getline(in, line)) cast.header = json::parse(line);
  while (std::getline(in, line)) cast.events.push_back(json::parse(line));
  return cast;
}

// A failed wait or a death by signal gives -1, which no real exit status can equal.
int ExitStatus(int status) { return status != -1 && WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(Recording, PlayedBackItEndsOnTheProgramsLastScreen) {
  const auto path = std::filesystem::temp_directory_path() / ("vupc-record-" + std::to_string(getpid()) + ".cast");
  std::filesystem::remove(path);
  const auto before = std::chrono::system_clock::now();
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"VUPC_RECORD", path.c_str()}, {"TERM", "xterm-256color"}});
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("p");  // every cell painted, "PAINTED" on the last row
  ASSERT_TRUE(child.ReadUntil("PAINTED"));
  child.Send("q");
  ASSERT_EQ(ExitStatus(child.Wait()), 3);

  // What the terminal itself showed last before it was given back (which
  // clears it, should it have no alternate screen).
  const std::string& output = child.output();
  const auto leave = output.rfind(hosts::term::Session::RestoreBytes());
  ASSERT_NE(leave, std::string::npos);
  VirtualTerminal live(30, 100);
  live.Feed(std::string_view(output).substr(0, leave));

  const Cast cast = ReadCast(path);
  std::filesystem::remove(path);
  ASSERT_EQ(cast.header["version"], 2);
  ASSERT_EQ(cast.header["width"], 100);
  ASSERT_EQ(cast.header["height"], 30);
  const auto started = std::chrono::system_clock::time_point(std::chrono::seconds(cast.header["timestamp"]));
  EXPECT_LE(std::chrono::abs(started - before), std::chrono::seconds(5));
  ASSERT_FALSE(cast.events.empty());

  VirtualTerminal played(30, 100);
  double last = 0;
  for (const json& e : cast.events) {
    ASSERT_TRUE(e.is_array() && e.size() == 3) << e;
    const double t = e[0];
    EXPECT_GE(t, last) << "timestamps go forward";
    last = t;
    if (e[1] == "o") played.Feed(e[2].get<std::string>());
  }
  bool painted = false;
  for (int r = 0; r < 30; ++r) {
    EXPECT_EQ(played.Row(r), live.Row(r)) << "row " << r;
    painted = painted || played.Row(r).find("PAINTED") != std::string::npos;
  }
  EXPECT_TRUE(painted);
  const auto cell = played.Cell(5, 20);
  const auto seen = live.Cell(5, 20);
  EXPECT_EQ(cell.fg, seen.fg);
  EXPECT_EQ(cell.bg, seen.bg);
}

// As the person finds the terminal after the program: its modes, the main
// screen, a cursor, no bracketed paste; and the one line said last.
void ExpectGivenBackSaying(const PtyChild& child, const std::string& says) {
  const termios now = child.modes();
  const termios& before = child.initialModes();
  EXPECT_TRUE(now.c_iflag == before.c_iflag && now.c_oflag == before.c_oflag && now.c_lflag == before.c_lflag);
  VirtualTerminal vt(30, 200);
  vt.Feed(child.output());
  EXPECT_FALSE(vt.altScreen());
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_FALSE(vt.bracketedPaste());
  const std::size_t line = child.output().rfind("VUPC: ");
  ASSERT_NE(line, std::string::npos) << child.output();
  EXPECT_EQ(child.output().substr(line), "VUPC: " + says + "\r\n");
}

TEST(Recording, AFileThatCannotBeOpenedIsABadSettingAndTheTerminalStaysAsItWas) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"VUPC_RECORD", "/nonexistent/dir/run.cast"}});
  EXPECT_EQ(ExitStatus(child.Wait()), 78);
  ExpectGivenBackSaying(child, "VUPC_RECORD: cannot write \"/nonexistent/dir/run.cast\": No such file or directory");
}

TEST(Recording, AFileThatCannotBeWrittenEndsWith73) {
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"VUPC_RECORD", "/dev/full"}});
  EXPECT_EQ(ExitStatus(child.Wait()), 73);
  ExpectGivenBackSaying(child, "VUPC_RECORD: cannot write \"/dev/full\": No space left on device");
}

// The disk fills in the middle of a run (here: the largest file the program
// may write): status 73, the terminal given back, and the recording ends with
// its last whole event, so that it still plays.
TEST(Recording, ADiskThatFillsEndsWith73AndLeavesWholeEvents) {
  const auto path = std::filesystem::temp_directory_path() / ("vupc-full-" + std::to_string(getpid()) + ".cast");
  std::filesystem::remove(path);
  hosts::testing::PtyOptions options;
  options.fileSizeLimit = 3000;
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"VUPC_RECORD", path.c_str()}}, options);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("p");  // every cell painted: more than the file may take
  EXPECT_EQ(ExitStatus(child.Wait()), 73);
  ExpectGivenBackSaying(child, "VUPC_RECORD: cannot write \"" + path.string() + "\": File too large");

  std::ifstream in(path, std::ios::binary);
  const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back(), '\n') << "no cut line at the end";
  EXPECT_LE(recorded.size(), 3000u);
  std::istringstream lines(recorded);
  std::string line;
  int events = -1;
  while (std::getline(lines, line)) {
    EXPECT_TRUE(json::accept(line)) << line;
    ++events;
  }
  EXPECT_GE(events, 1) << "the first frame is in it";
}

}  // namespace
