// VUPC_RECORD: a run on the terminal host recorded as asciicast v2, and the
// recording played through libvterm ends on the program's last screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ChildProcess.h"
#include "VirtualTerminal.h"
#include "hosts/terminal/Recording.h"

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
  // Quitting before this text arrives could end the run without the painted screen.
  ASSERT_TRUE(child.ReadUntil("PAINTED"));
  child.Send("q");
  ASSERT_EQ(ExitStatus(child.Wait()), 3);

  // What the terminal itself showed last before it was given back.
  const std::string& output = child.output();
  // This sequence leaves the alternate screen, so the output is cut just before the last one.
  const auto leave = output.rfind("\x1b[?1049l");
  ASSERT_NE(leave, std::string::npos);
  VirtualTerminal live(30, 100);
  live.Feed(std::string_view(output).substr(0, leave));

  const Cast cast = ReadCast(path);
  std::filesystem::remove(path);
  ASSERT_EQ(cast.header["version"], 2);
  ASSERT_EQ(cast.header["width"], 100);
  ASSERT_EQ(cast.header["height"], 30);
  const auto started = std::chrono::system_clock::time_point(std::chrono::seconds(cast.header["timestamp"]));
  // Whole seconds can fall before the moment taken above: 10 against 10.4 is -0.4 s, hence the
  // absolute difference.
  EXPECT_LE(std::chrono::abs(started - before), std::chrono::seconds(5));
  ASSERT_FALSE(cast.events.empty());

  VirtualTerminal played(30, 100);
  double last = 0;
  for (const json& e : cast.events) {
    ASSERT_TRUE(e.is_array() && e.size() == 3) << e;
    const double t = e[0];
    // Equal times are allowed, and starting from 0 also rejects a negative first time.
    EXPECT_GE(t, last) << "timestamps go forward";
    last = t;
    if (e[1] == "o") played.Feed(e[2].get<std::string>());
  }
  // Two blank screens would match as well, so the painted text must be found too.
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

TEST(Recording, AFileThatCannotBeWrittenIsABadSetting) {
  // No key is sent, so the child has to end by itself.
  PtyChild child(TERMINAL_RESTORE_CHILD, {{"VUPC_RECORD", "/nonexistent/dir/run.cast"}});
  EXPECT_EQ(ExitStatus(child.Wait()), 78);
  EXPECT_NE(child.output().find("VUPC_RECORD: cannot write \"/nonexistent/dir/run.cast\""), std::string::npos)
      << child.output();
}

}  // namespace
