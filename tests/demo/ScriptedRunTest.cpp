// SPDX-License-Identifier: MIT
// VUDEMO as any program is screen-tested without C++: run headless with a key
// script (VUPC_KEYS), its screens written (VUPC_SNAPSHOTS) or compared
// (VUPC_EXPECT), as a process of its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../support/RunCommand.h"
#include "DemoRun.h"
#include "vuscreen/Version.h"

namespace vudemo_test {
namespace {

namespace fs = std::filesystem;

using vu_test::Outcome;
using vu_test::RunCommand;

// Runs VUDEMO headless with `settings` ("NAME=value ...", shell-quoted by the
// caller). A run that hangs is ended (status 124) rather than the test.
Outcome RunHeadless(const std::string& settings) {
  return RunCommand("timeout 120 env VUPC_HOST=headless " + settings + " '" + VUDEMO_BINARY + "'");
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> Lines(const std::string& s) {
  std::vector<std::string> out;
  std::istringstream in(s);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// Whether a screen file matches a golden one, whose "¤" (a character) and
// ".." (an attribute) stand for the parts drawn at random.
bool MatchesGolden(const std::string& screen, const std::string& golden) {
  const auto s = Lines(screen), g = Lines(golden);
  if (s.size() != g.size()) return false;
  const std::string any = "¤";
  bool attrs = false;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (g[i] == "--") attrs = true;
    if (attrs) {
      if (s[i].size() != g[i].size()) return false;
      for (std::size_t c = 0; c + 1 < g[i].size(); c += 2) {
        if (g[i].compare(c, 2, "..") != 0 && g[i].compare(c, 2, s[i], c, 2) != 0) return false;
      }
      continue;
    }
    // Text: walk both lines glyph by glyph (a glyph is a UTF-8 sequence).
    std::size_t a = 0, b = 0;
    auto next = [](const std::string& l, std::size_t p) {
      std::size_t q = p + 1;
      while (q < l.size() && (static_cast<unsigned char>(l[q]) & 0xC0) == 0x80) ++q;
      return q;
    };
    while (a < s[i].size() && b < g[i].size()) {
      const std::size_t na = next(s[i], a), nb = next(g[i], b);
      if (g[i].compare(b, nb - b, any) != 0 && g[i].compare(b, nb - b, s[i], a, na - a) != 0) return false;
      a = na;
      b = nb;
    }
    if (a != s[i].size() || b != g[i].size()) return false;
  }
  return true;
}

class ScriptedDemo : public ::testing::Test {
 protected:
  // The whole demonstration, Enter at every prompt, its screens written once.
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("vudemo-scripted-" + std::to_string(getpid())));
    fs::remove_all(*dir_);
    run_ = new Outcome(RunHeadless("VUPC_KEYS='enter*24' VUPC_SNAPSHOTS='" + Snapshots().string() + "'"));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*dir_);
    delete dir_;
    delete run_;
  }
  static fs::path Snapshots() { return *dir_ / "screens"; }
  static fs::path Scratch(const std::string& name) {
    const fs::path p = *dir_ / name;
    fs::remove_all(p);
    return p;
  }
  static const Outcome& Run() { return *run_; }

 private:
  static fs::path* dir_;
  static Outcome* run_;
};
fs::path* ScriptedDemo::dir_ = nullptr;
Outcome* ScriptedDemo::run_ = nullptr;

TEST_F(ScriptedDemo, WritesTheTwentyFourGoldenScreens) {
  EXPECT_EQ(Run().status, 1);  // the demonstration's own end
  EXPECT_EQ(Run().output, "");
  std::vector<fs::path> golden;
  for (const auto& e : fs::directory_iterator(VUDEMO_GOLDEN_DIR)) golden.push_back(e.path());
  std::sort(golden.begin(), golden.end());
  ASSERT_EQ(golden.size(), kPrompts);
  for (std::size_t i = 0; i < kPrompts; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%03zu.txt", i + 1);
    SCOPED_TRACE(golden[i].filename().string());
    EXPECT_TRUE(MatchesGolden(Read(Snapshots() / name), Read(golden[i])));
  }
  EXPECT_FALSE(fs::exists(Snapshots() / "025.txt"));
}

TEST_F(ScriptedDemo, ExpectPassesOnTheGoldenScreensAndOnItsOwn) {
  for (const std::string& dir : {std::string(VUDEMO_GOLDEN_DIR), Snapshots().string()}) {
    const Outcome o = RunHeadless("VUPC_KEYS='enter*24' VUPC_EXPECT='" + dir + "'");
    EXPECT_EQ(o.status, 1) << dir;
    EXPECT_EQ(o.output, "") << dir;
  }
}

// One changed cell, character or attribute, fails the run where it lies.
TEST_F(ScriptedDemo, OneChangedCellFailsNamingPromptRowAndColumn) {
  struct Change {
    std::size_t line;  // 0-based line of the screen file
    std::size_t at;    // byte offset in it
    std::string with;
    std::string where;
  };
  // Prompt 12's screen: "Fill Procedures" on row 6, then the attributes.
  const std::string original = Read(Snapshots() / "012.txt");
  const auto lines = Lines(original);
  ASSERT_EQ(lines.size(), 51u);
  const std::size_t fill = lines[5].find("Fill");
  ASSERT_NE(fill, std::string::npos);
  // The column of that byte: one per UTF-8 sequence before it.
  const auto column = 1 + std::count_if(lines[5].begin(), lines[5].begin() + static_cast<std::ptrdiff_t>(fill),
                                        [](char ch) { return (static_cast<unsigned char>(ch) & 0xC0) != 0x80; });
  const std::vector<Change> changes = {
      {5, fill, "f", "at row 6, column " + std::to_string(column) + ": character \"f\" expected, \"F\" on screen"},
      {26 + 4, 2 * 6, "4F", "at row 5, column 7: attribute 4F expected, 1F on screen"},
  };
  for (const Change& c : changes) {
    const fs::path dir = Scratch("changed");
    fs::copy(Snapshots(), dir);
    auto edited = lines;
    edited[c.line].replace(c.at, c.with.size(), c.with);
    std::ofstream out(dir / "012.txt", std::ios::binary);
    for (const auto& l : edited) out << l << '\n';
    out.close();
    const Outcome o = RunHeadless("VUPC_KEYS='enter*24' VUPC_EXPECT='" + dir.string() + "'");
    EXPECT_EQ(o.status, 65);
    EXPECT_EQ(o.output.rfind("VUPC_EXPECT: prompt 12 differs from ", 0), 0u) << o.output;
    EXPECT_NE(o.output.find(c.where), std::string::npos) << o.output;
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
  }
}

// What an expected screen holds where it differs is named in the message,
// but a control byte from it (ESC, an OSC, the C1 CSI raw or in UTF-8, NUL)
// is shown as \xNN, never sent to the terminal the message goes to.
TEST_F(ScriptedDemo, AnExpectedScreensControlBytesNeverReachTheTerminal) {
  struct Case {
    std::string cell;  // what the file has at row 1, column 1 (of characters, or of attributes)
    bool attribute;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {"\x1B[2J", false, "character \"\\x1B\" expected"},
      {"\x1B]0;owned\x07", false, "character \"\\x1B\" expected"},
      {"\x9B"
       "2J",
       false, "character \"\\x9B\" expected"},
      {"\xC2\x9B"
       "2J",
       false, "character \"\\xC2\\x9B\" expected"},
      {std::string("\0", 1), false, "character \"\\x00\" expected"},
      {"\x1B[", true, "attribute \"\\x1B[\" expected"},
  };
  const auto lines = Lines(Read(Snapshots() / "001.txt"));
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.cell));
    const fs::path dir = Scratch("controls");
    fs::create_directories(dir);
    std::ofstream out(dir / "001.txt", std::ios::binary);
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i == (c.attribute ? 26u : 0u)) out << c.cell;
      out << lines[i] << '\n';
    }
    out.close();
    const Outcome o = RunHeadless("VUPC_KEYS=esc VUPC_EXPECT='" + dir.string() + "'");
    EXPECT_EQ(o.status, 65);
    EXPECT_NE(o.output.find("at row 1, column 1: " + c.shown), std::string::npos) << ::testing::PrintToString(o.output);
    const auto controls = std::count_if(o.output.begin(), o.output.end() - 1, [](char ch) {
      const auto b = static_cast<unsigned char>(ch);
      return b < 0x20 || b == 0x7F || b == 0x9B;
    });
    EXPECT_EQ(controls, 0) << ::testing::PrintToString(o.output);
  }
}

// A screen file that lost its last text row fails there, saying the row is missing.
TEST_F(ScriptedDemo, AScreenFileWithTooFewRowsFailsNamingTheMissingRow) {
  const fs::path dir = Scratch("short-file");
  fs::copy(Snapshots(), dir);
  auto lines = Lines(Read(Snapshots() / "012.txt"));
  ASSERT_EQ(lines[25], "--");
  lines.erase(lines.begin() + 24);
  std::ofstream out(dir / "012.txt", std::ios::binary);
  for (const auto& l : lines) out << l << '\n';
  out.close();
  const Outcome o = RunHeadless("VUPC_KEYS='enter*24' VUPC_EXPECT='" + dir.string() + "'");
  EXPECT_EQ(o.status, 65);
  EXPECT_NE(o.output.find("at row 25, column 1: character no such row expected, a row of the screen on screen\n"),
            std::string::npos)
      << o.output;
}

TEST_F(ScriptedDemo, ProgramEndingBeforeTheLastExpectedScreenFails) {
  const Outcome o = RunHeadless("VUPC_KEYS='enter*3 esc' VUPC_EXPECT='" + Snapshots().string() + "'");
  EXPECT_EQ(o.status, 65);
  EXPECT_NE(o.output.find("the program ended after prompt 4"), std::string::npos) << o.output;
}

TEST_F(ScriptedDemo, ScriptRunningOutEndsWithOneLineAndItsOwnStatus) {
  const fs::path dir = Scratch("short");
  const Outcome o = RunHeadless("VUPC_KEYS='enter enter \"x\"' VUPC_SNAPSHOTS='" + dir.string() + "'");
  EXPECT_EQ(o.status, 66);
  EXPECT_EQ(o.output, "VUPC_KEYS: the key script ran out: the program asks for key 4 and the script has 3 keys\n");
  // The screen the program was left waiting on is written too.
  EXPECT_TRUE(MatchesGolden(Read(dir / "004.txt"), Read(fs::path(VUDEMO_GOLDEN_DIR) / "04-write-words.txt")));
}

TEST_F(ScriptedDemo, KeyScriptFromAFile) {
  const fs::path dir = Scratch("file");
  fs::create_directories(dir);
  // As an editor may save it: with a byte-order mark, or without.
  for (const std::string bom : {"", "\xEF\xBB\xBF"}) {
    std::ofstream(dir / "keys") << bom << "# every page\nenter*23\n\nesc  # and out\n";
    const Outcome o = RunHeadless("VUPC_KEYS='@" + (dir / "keys").string() + "' VUPC_EXPECT='" VUDEMO_GOLDEN_DIR "'");
    EXPECT_EQ(o.status, 1) << bom.size();
    EXPECT_EQ(o.output, "") << bom.size();
  }
}

// A bad setting is refused before the program starts: no screen is written.
TEST_F(ScriptedDemo, BadSettingsAreRefusedBeforeTheProgramStarts) {
  struct Case {
    std::string settings, message;
  };
  const fs::path dir = Scratch("refused");
  // Scripts that would fill the memory or never end, and a file name that
  // would drive the terminal were it shown as it is.
  const fs::path files = Scratch("scripts");
  fs::create_directories(files / "a-directory");
  std::ofstream(files / "huge") << "\"" << std::string(100000, 'a') << "\"*100000\n";
  const std::string escapes = "keys\x1B]0;title\x07\x9B";
  std::ofstream(files / escapes) << "entr\n";
  const std::string f = files.string();
  const std::vector<Case> cases = {
      {"VUPC_KEYS='@" + f + "/huge'", "VUPC_KEYS: \"" + f + "/huge\": more keys than the limit of 1000000 (line 1)\n"},
      {"VUPC_KEYS=@/dev/zero",
       "VUPC_KEYS: the key script file \"/dev/zero\" is longer than the limit of 1048576 bytes\n"},
      {"VUPC_KEYS='@" + f + "/a-directory'",
       "VUPC_KEYS: the key script file \"" + f + "/a-directory\" is a directory\n"},
      {"VUPC_KEYS='@" + f + "/" + escapes + "'",
       "VUPC_KEYS: \"" + f + "/keys\\x1B]0;title\\x07\\x9B\": unknown key \"entr\" (line 1)\n"},
      {"VUPC_KEYS='enter 0x0000'", "VUPC_KEYS: unknown key \"0x0000\" (line 1)\n"},
      {"VUPC_KEYS='enter entr f1'", "VUPC_KEYS: unknown key \"entr\" (line 1)\n"},
      {"VUPC_KEYS='\"abc'", "VUPC_KEYS: a text without its closing \" (line 1)\n"},
      {"VUPC_KEYS='enter*0x'", "VUPC_KEYS: \"*0x\" is not a repeat count (1 to 100000)"},
      {"VUPC_KEYS='enter*0'", "VUPC_KEYS: \"*0\" is not a repeat count (1 to 100000)"},
      {"VUPC_KEYS='@/nonexistent/keys'", "VUPC_KEYS: cannot read the key script file \"/nonexistent/keys\"\n"},
      {"VUPC_KEYS=enter VUPC_EXPECT=/nonexistent", "VUPC_EXPECT: \"/nonexistent\" is not a directory\n"},
  };
  for (const Case& c : cases) {
    fs::remove_all(dir);
    const Outcome o = RunHeadless(c.settings + " VUPC_SNAPSHOTS='" + dir.string() + "'");
    EXPECT_EQ(o.status, 78) << c.settings;
    EXPECT_NE(o.output.find(c.message), std::string::npos) << ::testing::PrintToString(o.output);
    EXPECT_FALSE(fs::exists(dir / "001.txt")) << c.settings;
  }
}

// Every setting is checked before a file is removed: a refused run leaves
// the screens a user kept where they were, even when the screens to write and
// the screens expected are one directory.
TEST_F(ScriptedDemo, ARefusedRunRemovesNoScreen) {
  const fs::path kept = Scratch("kept");
  const fs::path file = Scratch("a-file");
  std::ofstream(file) << "not a directory\n";
  const std::string k = "'" + kept.string() + "'";
  for (const std::string& settings :
       {"VUPC_SNAPSHOTS=" + k + " VUPC_EXPECT=" + k, "VUPC_SNAPSHOTS=" + k + " VUPC_EXPECT=/nonexistent",
        "VUPC_SNAPSHOTS=" + k + " VUPC_PNG='" + file.string() + "'"}) {
    SCOPED_TRACE(settings);
    fs::remove_all(kept);
    fs::copy(Snapshots(), kept);
    const Outcome o = RunHeadless("VUPC_KEYS='enter*24' " + settings);
    EXPECT_EQ(o.status, 78);
    EXPECT_EQ(std::count(o.output.begin(), o.output.end(), '\n'), 1) << o.output;
    for (const auto& e : fs::directory_iterator(Snapshots())) {
      EXPECT_TRUE(Read(kept / e.path().filename()) == Read(e.path())) << e.path().filename() << " lost";
    }
  }
}

// A name in a screen directory is never followed: a link an earlier run's
// screen name holds is removed as a link (what it names is not made), and a
// FIFO there is refused instead of blocking the run.
TEST_F(ScriptedDemo, ScreensAreWrittenOnlyInsideTheirDirectory) {
  for (const std::string setting : {"VUPC_SNAPSHOTS", "VUPC_PNG"}) {
    SCOPED_TRACE(setting);
    const std::string name = setting == "VUPC_PNG" ? "001.png" : "001.txt";
    const fs::path dir = Scratch("links"), outside = Scratch("outside");
    fs::create_directories(dir);
    fs::create_symlink(outside, dir / name);
    const Outcome o = RunHeadless("VUPC_KEYS='esc' " + setting + "='" + dir.string() + "'");
    EXPECT_EQ(o.status, 1) << o.output;
    EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    EXPECT_EQ(fs::symlink_status(dir / name).type(), fs::file_type::regular);

    fs::remove_all(dir);
    fs::create_directories(dir);
    ASSERT_EQ(mkfifo((dir / name).c_str(), 0600), 0);
    const Outcome fifo = RunCommand("timeout 20 env VUPC_HOST=headless VUPC_KEYS=esc " + setting + "='" + dir.string() +
                                    "' '" + VUDEMO_BINARY + "'");
    EXPECT_EQ(fifo.status, 78);
    EXPECT_EQ(fifo.output, setting + ": \"" + (dir / name).string() + "\" is not a file (a screen goes there)\n");
  }
}

// Only .txt files are screens: the pictures of a run kept beside its screens
// do not count as a second screen of the same prompt.
TEST_F(ScriptedDemo, ExpectedScreensMayHaveTheirPicturesBeside) {
  const fs::path dir = Scratch("with-pictures");
  const std::string d = "'" + dir.string() + "'";
  const Outcome made = RunHeadless("VUPC_KEYS='enter enter esc' VUPC_SNAPSHOTS=" + d + " VUPC_PNG=" + d);
  ASSERT_EQ(made.status, 1) << made.output;
  ASSERT_TRUE(fs::exists(dir / "003.png"));
  const Outcome o = RunHeadless("VUPC_KEYS='enter enter esc' VUPC_EXPECT=" + d);
  EXPECT_EQ(o.status, 1);
  EXPECT_EQ(o.output, "");
}

// The version, on the terminal host's default and with no terminal at all:
// answered before the library starts, so nothing asks for a screen.
TEST(DemoProcess, VersionAnswersWithoutAScreen) {
  const Outcome o = RunCommand("env -u VUPC_HOST '" + std::string(VUDEMO_BINARY) + "' --version");
  EXPECT_EQ(o.status, 0);
  EXPECT_EQ(o.output, "VUDEMO " VUSCREEN_VERSION " (VUSCREEN " VUSCREEN_VERSION ")\n");
}

}  // namespace
}  // namespace vudemo_test
