// SPDX-License-Identifier: MIT
// The mouse and the keyboard's state through a terminal: mouse reports
// written into the pty reach the program's INT 33h (and click the menu
// example), however they are cut and whatever garbage is around them; the
// kitty keyboard protocol, with a terminal that answers its query, gives the
// shift flags of a held Shift.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "TerminalPty.h"
#include "VirtualTerminal.h"
#include "hosts/terminal/Session.h"
#include "hosts/terminal/TerminalHost.h"
#include "hosts/terminal/Viewport.h"
#include "pc/PC.h"

namespace {

using hosts::testing::PtyChild;
using hosts::testing::VirtualTerminal;

const hosts::term::Session::Reporting kMouse{.mouse = 1003};

int MouseMode(const std::string& output) {
  VirtualTerminal vt(30, 100);
  vt.Feed(output);
  return vt.mouse();
}

// Waits (with a deadline) until the program's answer line (its row 3) reads `line`.
bool Answered(PtyChild& child, const std::string& line) {
  for (int tries = 0; tries < 500; ++tries) {
    VirtualTerminal vt(30, 100);
    vt.Feed(child.output());
    if (vt.Row(2 + 3).substr(10, line.size()) == line) return true;
    child.ReadSome(20);
  }
  VirtualTerminal vt(30, 100);
  vt.Feed(child.output());
  ADD_FAILURE() << "the program's line: " << vt.Row(5);
  return false;
}

// The 80x25 screen centred in the pty's 100x30: two rows above, ten columns beside.
TEST(TerminalInput, ReportsCutAnywhereReachInt33hAndNeverBecomeKeys) {
  PtyChild child(TERMINAL_RESTORE_CHILD);
  ASSERT_TRUE(child.ReadUntil("READY"));
  child.Send("g");
  ASSERT_TRUE(Answered(child, "g 0 0 0 0 0 0 00 0."));
  EXPECT_EQ(MouseMode(child.output()), VTERM_PROP_MOUSE_NONE) << "a program that never reset the driver";

  child.Send("M");
  ASSERT_TRUE(child.ReadUntil("MOUSE"));
  // A press at screen cell (5, 10), cut inside its numbers, a wheel turn and
  // garbage that no terminal sends, the release, then the program asks.
  for (const char* piece : {"\x1b[<0;2", "1;8M\x1b[<6", "4;45;12M\x1b", "[<99;1;1x\x1b[<0;21;8", "m", "g"}) {
    child.Send(piece);
  }
  EXPECT_TRUE(Answered(child, "g 80 40 0 1 80 40 00 0.")) << "x y buttons presses at, flags, other keys";

  // A Ctrl+click sets the shift flags as its report says, each key those
  // it came with (here Ctrl, then Shift).
  child.Send("\x1b[<16;31;10M\x07");
  EXPECT_TRUE(Answered(child, "g 160 56 1 1 160 56 04 0."));
  child.Send("\x1b[<0;31;10mAG");
  EXPECT_TRUE(Answered(child, "g 160 56 0 0 160 56 02 1."));

  child.Send("q");
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status));
  EXPECT_TRUE(child.output().ends_with(hosts::term::Session::RestoreBytes(-1, kMouse)));
  EXPECT_EQ(MouseMode(child.output()), VTERM_PROP_MOUSE_NONE);
}

TEST(TerminalInput, AClickInThePtyChoosesAnItemOfTheMenu) {
  PtyChild child(EXAMPLE_MENU);
  ASSERT_TRUE(child.ReadUntil("Main menu"));
  ASSERT_TRUE(child.ReadUntil("\x1b[?1003h")) << "reports asked for once the menu resets the driver";
  // Row 10, column 35 of the screen (an item, as the example's key script clicks it).
  child.Send("\x1b[<0;45;12M\x1b[<0;45;12m");
  ASSERT_TRUE(child.ReadUntil("You chose:"));
  child.Send("\x1b[<0;11;3M\x1b[<0;11;3m");  // a click closes it
  const std::size_t closed = child.output().size();
  child.Send("\x1b");  // and Esc leaves
  const int status = child.Wait();
  ASSERT_TRUE(status != -1 && WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_GT(child.output().size(), closed);
  EXPECT_EQ(MouseMode(child.output()), VTERM_PROP_MOUSE_NONE);
}

// A report points at the cell shown there: through the centring, the part
// a small terminal shows and its indicator (which is no cell).
TEST(TerminalInput, TerminalCellsMapToTheCellsTheyShow) {
  using hosts::term::CellShownAt;
  using hosts::term::ViewRect;
  using Cell = std::optional<std::pair<int, int>>;
  const struct {
    ViewRect view;
    int termRows, termCols, row, col;
    Cell want;
  } cases[] = {
      {{0, 0, 25, 80}, 25, 80, 0, 0, Cell{{0, 0}}},
      {{0, 0, 25, 80}, 25, 80, 24, 79, Cell{{24, 79}}},
      {{0, 0, 25, 80}, 30, 100, 2, 10, Cell{{0, 0}}},
      {{0, 0, 25, 80}, 30, 100, 1, 10, std::nullopt},  // the margin
      {{0, 0, 25, 80}, 30, 100, 7, 90, std::nullopt},
      {{0, 0, 23, 80}, 24, 80, 22, 5, Cell{{22, 5}}},  // rows hidden below
      {{0, 0, 23, 80}, 24, 80, 23, 5, std::nullopt},   // the indicator
      {{2, 0, 23, 80}, 24, 80, 0, 5, std::nullopt},    // rows hidden above: the indicator on top
      {{2, 0, 23, 80}, 24, 80, 1, 5, Cell{{2, 5}}},
      {{5, 30, 11, 40}, 12, 40, 3, 7, Cell{{8, 37}}},
      {{0, 0, 0, 0}, 10, 30, 3, 3, std::nullopt},  // the notice
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CellShownAt(25, 80, c.view, c.termRows, c.termCols, c.row, c.col), c.want)
        << c.view.top << "," << c.view.left << " " << c.view.rows << "x" << c.view.cols << " on " << c.termRows << "x"
        << c.termCols << " at " << c.row << "," << c.col;
  }
}

hosts::TerminalOptions OptionsFor(int fd) {
  hosts::TerminalOptions o;
  o.inFd = o.outFd = fd;
  o.settings = hosts::term::Settings{};
  o.handleSignals = false;
  o.probeWaitMs = 5000;  // the terminal answers: the probe ends with its last answer
  return o;
}

std::uint8_t ShiftFlags(pc::PC& pc) {
  adapter::Registers r;
  r.AH() = 0x02;
  pc.Interrupt(0x16, r);
  return static_cast<std::uint8_t>(r.AX & 0xFF);
}

std::uint16_t ReadKey(pc::PC& pc) {
  adapter::Registers r;
  r.AH() = 0x10;
  pc.Interrupt(0x16, r);
  return r.AX;
}

TEST(TerminalInput, KittyProtocolGivesAHeldShiftOnlyWhereTheTerminalAnswers) {
  for (const bool kitty : {true, false}) {
    SCOPED_TRACE(kitty ? "a terminal with the protocol" : "one without");
    hosts::testing::TerminalPty pty({.kittyKeyboard = kitty});
    hosts::TerminalHost host(OptionsFor(pty.slave()));
    {
      pc::PC pc(pc::MachineConfig{}, host);
      pc.WriteWord(0xB800, 0, 0x1E21);
      host.Flush();
      if (!kitty) {
        pty.Send("A");
        EXPECT_EQ(ReadKey(pc), 0x1E41);
        EXPECT_EQ(ShiftFlags(pc) & 0x03, 0x02) << "the Shift the capital came with";
        EXPECT_EQ(pty.output().find("\x1b[>"), std::string::npos) << "never asked for";
        continue;
      }
      ASSERT_TRUE(pty.WaitForOutput("\x1b[>31u"));
      // Left Shift down, Shift+A pressed and released: Shift still held.
      pty.Send("\x1b[57441;2u\x1b[97:65;2;65u\x1b[97:65;2:3u");
      EXPECT_EQ(ReadKey(pc), 0x1E41);
      EXPECT_EQ(ShiftFlags(pc) & 0x03, 0x02);
      // Right Ctrl too, then both up.
      pty.Send(
          "\x1b[57448;6u\x1b[57441;5:3u\x1b[57448;1:3u"
          "b");
      EXPECT_EQ(ReadKey(pc), 0x3062);
      EXPECT_EQ(ShiftFlags(pc) & 0x0F, 0x00);
    }
    host.Shutdown();
    if (kitty) {
      // The restore's last bytes, read by the pty's own thread.
      ASSERT_TRUE(pty.WaitForOutput("\x1b[?1049l"));
      const std::string out = pty.output();
      const std::size_t push = out.find("\x1b[>31u"), pop = out.rfind("\x1b[<u"), leave = out.rfind("\x1b[?1049l");
      ASSERT_NE(pop, std::string::npos) << "turned off";
      EXPECT_LT(push, pop);
      EXPECT_LT(pop, leave) << "on the alternate screen, where it was pushed";
    }
  }
}

// xterm by default sends Alt+letter as the letter with its high bit set,
// which no one can tell from a typed character: where the terminal says the
// mode is off, Meta is made to send ESC, so Alt+A is Alt+A, and the mode is
// off again once the terminal is given back.
TEST(TerminalInput, AltLetterArrivesAsAltWhereMetaWasOffAndTheModeIsPutBack) {
  hosts::testing::TerminalPty pty({.metaMode = true});
  hosts::TerminalHost host(OptionsFor(pty.slave()));
  {
    pc::PC pc(pc::MachineConfig{}, host);
    pc.WriteWord(0xB800, 0, 0x1E21);
    host.Flush();
    ASSERT_TRUE(pty.WaitForOutput("\x1b[?1036h"));
    pty.TypeAlt('a');
    pty.TypeAlt('x');
    EXPECT_EQ(ReadKey(pc), 0x1E00) << "Alt+A";
    EXPECT_EQ(ReadKey(pc), 0x2D00) << "Alt+X";
  }
  host.Shutdown();
  ASSERT_TRUE(pty.WaitForOutput("\x1b[?1049l"));  // the restore, read by the pty's own thread
  EXPECT_FALSE(pty.metaSendsEscape()) << "as the user had it";
}

}  // namespace
