// SPDX-License-Identifier: MIT
// The host asks the terminal at start whether REP works (and, when it will
// change the cursor, the user's cursor style): seen from the terminal's side.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "AdapterView.h"
#include "TerminalPty.h"
#include "hosts/terminal/Probe.h"
#include "hosts/terminal/TerminalHost.h"
#include "pc/PC.h"

namespace {

using hosts::testing::TerminalPty;
using hosts::testing::VirtualTerminal;

hosts::TerminalOptions OptionsFor(int fd) {
  hosts::TerminalOptions o;
  o.inFd = o.outFd = fd;
  o.settings = hosts::term::Settings{};
  o.handleSignals = false;
  return o;
}

// A screen of long runs of one ASCII character, which REP would draw.
void DrawRuns(pc::PC& pc) {
  for (unsigned r = 0; r < 25; ++r) {
    for (unsigned c = 0; c < 80; ++c) {
      const auto cell = static_cast<std::uint16_t>(c < 20 + r ? 0x1E00u | 'x' : 0x1700u + 'a' + r);
      pc.WriteWord(0xB800, static_cast<std::uint16_t>((r * 80 + c) * 2), cell);
    }
  }
}

bool Shows(TerminalPty& pty, const pc::Display& d) {
  return pty.WaitUntil(
      [&](VirtualTerminal& vt) { return hosts::testing::Differences(vt, d, hosts::term::ColorDepth::Ansi16) == ""; });
}

bool UsedRep(const std::string& wire) {
  const std::string probe = hosts::term::TerminalProbe::Query(false);
  const std::size_t after = wire.find(probe);
  if (after == std::string::npos) return false;
  for (std::size_t i = wire.find("\x1b[", after + probe.size()); i != std::string::npos;
       i = wire.find("\x1b[", i + 2)) {
    std::size_t j = i + 2;
    while (j < wire.size() && wire[j] >= '0' && wire[j] <= '9') ++j;
    if (j > i + 2 && j < wire.size() && wire[j] == 'b') return true;
  }
  return false;
}

struct Case {
  const char* name;
  TerminalPty::Kind kind;
  bool rep;  // REP is to be used
};

TEST(TerminalProbe, RepIsUsedWhereTheTerminalShowsItWorksAndTheScreenIsRightEveryWay) {
  const Case cases[] = {
      {"a terminal with REP", {true, true}, true},
      {"a terminal without REP", {true, false}, false},
      {"a terminal that answers nothing", {false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalPty pty(c.kind);
    hosts::TerminalOptions options = OptionsFor(pty.slave());
    options.probeWaitMs = c.kind.answers ? 5'000 : 50;
    hosts::TerminalHost host(options);
    pc::PC pc(pc::MachineConfig{}, host);
    DrawRuns(pc);
    host.Flush();
    EXPECT_TRUE(Shows(pty, pc.Snapshot())) << "the probe left nothing, REP or not every cell is right";
    EXPECT_EQ(UsedRep(pty.output()), c.rep);
    host.Shutdown();
  }
}

TEST(TerminalProbe, AnswersNeverReachTheProgramAsKeysNotEvenLateOnes) {
  TerminalPty pty({false, true});
  hosts::TerminalOptions options = OptionsFor(pty.slave());
  options.probeWaitMs = 20;
  hosts::TerminalHost host(options);
  pc::PC pc(pc::MachineConfig{}, host);
  host.Flush();
  // Answers after the host stopped waiting, between keys typed.
  pty.Send("a\x1b[2;4R\x1bP1$r2 q\x1b\\b\x1b[2;2R\x1bP0$r\x1b\\\x1b[?1036;2$yc");
  EXPECT_EQ(host.ReadKey(), 0x1E61);
  EXPECT_EQ(host.ReadKey(), 0x3062);
  EXPECT_EQ(host.ReadKey(), 0x2E63);
  host.Shutdown();
}

// The answers as the host reads them: in any two pieces, with keys typed
// around them, numbers of any length. Each is the answer, and only the keys
// are input.
TEST(TerminalProbe, AnswersInTwoReadsAreTakenWholeAndNeverInput) {
  struct Answer {
    std::string bytes;
    bool repeat;                             // the cursor moved on past the repeated cells
    std::optional<int> meta = std::nullopt;  // what DECRQM said of mode 1036
  };
  const Answer answers[] = {
      {"\x1b[2;4R", true},
      {"\x1b[2;2R", false},
      {"\x1b[2;14R", false},
      {"\x1b[12;4R", false},
      {"\x1b[24;80R", false},
      {"\x1bP1$r2 q\x1b\\\x1b[2;4R", true},
      {"\x1bP0$r\x1b\\\x1b[2;2R", false},
      {"\x1b[?1036;2$y\x1b[2;4R", true, 2},
      {"\x1b[?0u\x1b[?1036;0$y\x1b[2;2R", false, 0},
      {"\x1b[?1000;2$y\x1b[2;2R", false},  // another mode's: taken, said nothing of Meta
  };
  for (const Answer& a : answers) {
    const std::string bytes = "ab" + a.bytes + "c";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
      SCOPED_TRACE(::testing::Message() << "answer " << a.bytes.substr(1) << " cut after byte " << cut);
      hosts::term::TerminalProbe probe;
      probe.Feed(std::string_view(bytes).substr(0, cut));
      probe.Feed(std::string_view(bytes).substr(cut));
      probe.Finish();
      EXPECT_TRUE(probe.answered());
      EXPECT_EQ(probe.repeat(), a.repeat);
      EXPECT_EQ(probe.metaEscape(), a.meta);
      EXPECT_EQ(probe.TakeInput(), "abc");
    }
  }
}

TEST(TerminalProbe, KeysTypedWhileTheHostAsksAreKept) {
  TerminalPty pty({false, true});
  pty.Send("q\x1b[A");  // typed before the host started
  hosts::TerminalOptions options = OptionsFor(pty.slave());
  options.probeWaitMs = 50;
  hosts::TerminalHost host(options);
  pc::PC pc(pc::MachineConfig{}, host);
  host.Flush();
  EXPECT_EQ(host.ReadKey(), 0x1071);
  EXPECT_EQ(host.ReadKey(), 0x48E0);
  host.Shutdown();
}

}  // namespace

namespace {

// Whatever the cursor looked like before the program (a steady underline, a
// blinking bar, ...), it looks so after: the drawn cursor never touches the
// terminal's style; with the terminal's own cursor the host asks for the
// user's style at start (DECRQSS) and puts it back.
TEST(TerminalProbe, TheUsersCursorStyleIsBackAfterTheProgram) {
  for (const bool drawn : {true, false}) {
    for (const int style : {1, 4, 5, 6}) {
      SCOPED_TRACE(::testing::Message() << (drawn ? "drawn cursor" : "terminal's cursor") << ", user's style "
                                        << style);
      TerminalPty pty({true, true});
      const auto before = pty.With([&](VirtualTerminal& vt) {
        vt.Feed("\x1b[" + std::to_string(style) + " q");
        return std::pair{vt.cursorShape(), vt.cursorBlink()};
      });
      hosts::TerminalOptions options = OptionsFor(pty.slave());
      options.settings.drawCursor = drawn;
      hosts::TerminalHost host(options);
      {
        pc::PC pc(pc::MachineConfig{}, host);
        pc.WriteWord(0xB800, 0, 0x1E41);
        host.Flush();
        if (!drawn) {
          EXPECT_TRUE(pty.WaitUntil([](VirtualTerminal& vt) { return vt.cursorShape() == 2 && !vt.cursorBlink(); }))
              << "the host's own steady underline while running";
        }
      }
      ASSERT_TRUE(pty.WaitForOutput("\x1b[?1049l"));
      // libvterm keeps the style with the cursor it saves for the alternate
      // screen; xterm, rxvt-unicode and mlterm do not: seen as they see it,
      // the style just before the main screen comes back.
      const std::string out = pty.output();
      VirtualTerminal xterm(25, 80);
      xterm.Feed("\x1b[" + std::to_string(style) + " q");
      xterm.Feed(std::string_view(out).substr(0, out.rfind("\x1b[?1049l")));
      EXPECT_EQ(xterm.cursorShape(), before.first);
      EXPECT_EQ(xterm.cursorBlink(), before.second);
      pty.With([&](VirtualTerminal& vt) {
        EXPECT_EQ(vt.cursorShape(), before.first);
        EXPECT_EQ(vt.cursorBlink(), before.second);
        EXPECT_TRUE(vt.cursorVisible());
        return 0;
      });
      if (drawn) {
        EXPECT_EQ(pty.output().find(" q"), std::string::npos) << "no cursor style sent at all";
      }
    }
  }
}

}  // namespace
