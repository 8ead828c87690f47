// SPDX-License-Identifier: MIT
// How the demonstration ends (Esc at any prompt, or after the last page), on
// which machines it runs to the end, and its seeding from the time of day.
#include <gtest/gtest.h>

#include <string>

#include "../support/RunCommand.h"
#include "DemoRun.h"

namespace vudemo_test {
namespace {

constexpr std::size_t kFontPrompt = 20;

// Rows 1 to 25 blank in white on black, the cursor home with the shape the
// PC started with.
void ExpectCleanEnd(const DemoRun& run) {
  EXPECT_EQ(run.error, "");
  EXPECT_EQ(run.status, 1);
  for (int r = 1; r <= 25; ++r) {
    for (int col = 1; col <= 80; ++col) {
      if (Char(run.end, r, col) != ' ' || Attr(run.end, r, col) != 0x0F) {
        ADD_FAILURE() << "cell (" << r << ", " << col << ") not cleared";
        return;
      }
    }
  }
  EXPECT_TRUE(run.end.cursor.visible);
  EXPECT_EQ(run.end.cursor.row, 0);
  EXPECT_EQ(run.end.cursor.col, 0);
  EXPECT_EQ(run.biosCursor, run.startCursor);
}

class EscAtPrompt : public ::testing::TestWithParam<std::size_t> {};

TEST_P(EscAtPrompt, EndsAtOnceWithACleanScreen) {
  const std::size_t prompt = GetParam();
  const pc::MachineConfig config{};
  std::vector<std::uint16_t> keys = Enters(prompt);
  keys.push_back(pc::keys::Esc);
  const DemoRun run = RunDemo(config, keys);
  ExpectCleanEnd(run);
  ASSERT_EQ(run.prompts.size(), prompt + 1);
  // Nothing of the page runs after the Esc.
  EXPECT_EQ(run.waits.size(), run.prompts.back().waitsBefore);
  // Esc on the font page leaves the 8x8 font in place.
  const std::uint8_t rows = prompt == kFontPrompt ? 50 : 25;
  EXPECT_EQ(run.end.rows, rows);
  EXPECT_EQ(run.crtRows, rows);
  if (prompt != kFontPrompt) {
    EXPECT_EQ(run.end.cursor, hosts::HeadlessMachine(config).Display().cursor);
  }
}

INSTANTIATE_TEST_SUITE_P(AllPrompts, EscAtPrompt, ::testing::Range<std::size_t>(0, kPrompts),
                         [](const ::testing::TestParamInfo<std::size_t>& p) {
                           return "Prompt" + std::to_string(p.param + 1);
                         });

TEST(DemoExit, EscAtTheFontPageOnAnEgaKeeps43Rows) {
  const pc::MachineConfig config = Machine(pc::AdapterKind::EGA);
  std::vector<std::uint16_t> keys = Enters(kFontPrompt);
  keys.push_back(pc::keys::Esc);
  const DemoRun run = RunDemo(config, keys);
  ExpectCleanEnd(run);
  EXPECT_EQ(run.end.rows, 43);
}

// Only the character counts: Esc quits, every other key goes on, function
// keys included. (No extended key comes back as 27 here: the one with scan
// code 1Bh, Alt+], is an enhanced key that the standard read drops.)
TEST(DemoExit, KeysAtAPrompt) {
  const struct {
    const char* name;
    std::uint16_t key;
    bool quits;
  } cases[] = {
      {"Esc", pc::keys::Esc, true},           {"Enter", pc::keys::Enter, false}, {"Space", pc::keys::Space, false},
      {"F1", pc::keys::F(1), false},          {"F10", pc::keys::F(10), false},   {"Up", pc::keys::Up, false},
      {"q", pc::keys::Key(0x10, 'q'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const DemoRun run = RunDemo(Machine(), {c.key, pc::keys::Esc});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.prompts.size(), c.quits ? 1u : 2u);
  }
}

TEST(DemoExit, LastPageEndsWithStatusOne) {
  const pc::MachineConfig config{};
  const DemoRun run = RunDemo(config, Enters(kPrompts));
  ExpectCleanEnd(run);
  EXPECT_EQ(run.prompts.size(), kPrompts);
  EXPECT_EQ(run.end.rows, 25);
}

struct MachineCase {
  const char* name;
  pc::MachineConfig config;
  int midRow;
  std::uint8_t fontRows;  // rows on the font page
  friend void PrintTo(const MachineCase& c, std::ostream* os) { *os << c.name; }
};

class DemoOn : public ::testing::TestWithParam<MachineCase> {};

TEST_P(DemoOn, RunsToTheEnd) {
  const MachineCase& machine = GetParam();
  const DemoRun run = RunDemo(machine.config, Enters(kPrompts));
  ExpectCleanEnd(run);
  ASSERT_EQ(run.prompts.size(), kPrompts);
  EXPECT_EQ(run.end.rows, 25);

  // The title about MidRow, the prompt on the bottom row.
  const pc::Display& title = run.prompts[0].display;
  const int rows = machine.config.rows;
  EXPECT_EQ(Text(title, machine.midRow - 1, 32, 16), "Cellvane Toolbox");
  EXPECT_EQ(Text(title, machine.midRow + 1, 30, 20), "for Turbo Pascal 5.5");
  EXPECT_EQ(Text(title, rows, 31, 18), " Press any key... ");

  // The rectangles never reach row 1, the bottom row or columns 1 and 80.
  const pc::Display& rectangles = run.prompts[1].display;
  EXPECT_EQ(Text(rectangles, machine.midRow - 2, 32, 16), "Cellvane Toolbox");
  for (int r = 1; r <= rows; ++r) {
    for (int col = 1; col <= 80; ++col) {
      if (r != 1 && r != rows && col != 1 && col != 80) continue;
      EXPECT_EQ(rectangles.Cell(static_cast<unsigned>(r - 1), static_cast<unsigned>(col - 1)),
                title.Cell(static_cast<unsigned>(r - 1), static_cast<unsigned>(col - 1)))
          << "cell (" << r << ", " << col << ")";
    }
  }

  // The save page puts back every row of the opening screen, below row 25 too.
  const pc::Display& restored = run.prompts[19].display;
  ASSERT_EQ(restored.rows, rows);
  for (int r = 11; r <= rows; ++r) {
    if (r == 25) continue;  // the page's own prompt
    EXPECT_EQ(Text(restored, r, 1, 80), Text(rectangles, r, 1, 80)) << "row " << r;
  }

  // The font page fills the screen it switched to, prompt on its last row.
  const pc::Display& font = run.prompts[kFontPrompt].display;
  ASSERT_EQ(font.rows, machine.fontRows);
  EXPECT_EQ(Text(font, machine.fontRows, 1, 1), "└");
  EXPECT_EQ(Text(font, machine.fontRows, 80, 1), "┘");
  EXPECT_EQ(Text(font, machine.fontRows, 31, 18), " Press any key... ");
  EXPECT_EQ(Text(font, 6, 33, 15), "Font Procedures");

  // The cursor shows at the same prompts as on a VGA: CursorOff hides it everywhere.
  static const DemoRun vga = RunDemo(Machine(), Enters(kPrompts));
  ASSERT_EQ(vga.prompts.size(), kPrompts);
  for (std::size_t i = 0; i < kPrompts; ++i) {
    EXPECT_EQ(run.prompts[i].display.cursor.visible, vga.prompts[i].display.cursor.visible) << "prompt " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Machines, DemoOn,
                         ::testing::Values(MachineCase{"Vga25", Machine(), 12, 50},
                                           MachineCase{"Vga50", Machine(pc::AdapterKind::VGA, 50), 25, 50},
                                           MachineCase{"VgaMode2", Machine(pc::AdapterKind::VGA, 25, 2), 12, 50},
                                           MachineCase{"Ega25", Machine(pc::AdapterKind::EGA), 12, 43},
                                           MachineCase{"Ega43", Machine(pc::AdapterKind::EGA, 43), 21, 43},
                                           // Neither can load the 8x8 font: the font page keeps 25 rows.
                                           MachineCase{"Cga", Machine(pc::AdapterKind::CGA), 12, 25},
                                           MachineCase{"MdaMode7", Machine(pc::AdapterKind::MDA, 25, 7), 12, 25}),
                         [](const ::testing::TestParamInfo<MachineCase>& p) { return std::string(p.param.name); });

// The random pictures follow the time of day the PC started at.
TEST(DemoRandom, SeededFromTheTimeOfDay) {
  auto rectangles = [](pc::TimeOfDay time) {
    const DemoRun run = RunDemo(StartingAt(time), {pc::keys::Enter, pc::keys::Esc});
    return run.prompts.size() == 2 ? run.prompts[1].display.cells : std::vector<std::uint16_t>{};
  };
  const auto first = rectangles({10, 20, 30, 40});
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(rectangles({10, 20, 30, 40}), first);
  EXPECT_NE(rectangles({10, 20, 30, 41}), first);  // a hundredth later
  EXPECT_NE(rectangles({11, 20, 30, 40}), first);
}

// The library refuses a 40-column mode before the demonstration's main runs.
TEST(DemoProcess, WrongVideoModeStopsBeforeThePages) {
  // Standard output alone: the message is the program's own output, as it was.
  const auto run =
      vu_test::RunCommand(std::string("{ VUPC_HOST=headless VUPC_MODE=1 '") + VUDEMO_BINARY + "' 2>/dev/null; }");
  EXPECT_EQ(run.output, "Wrong video mode\r\n");
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace vudemo_test
