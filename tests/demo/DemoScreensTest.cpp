// SPDX-License-Identifier: MIT
// The whole demonstration on a 25-row VGA, looked at every one of its 24 key
// prompts: what is fixed against golden screens (tests/demo/golden), what is
// drawn at random against the rules of its page, and the delays between
// prompts.
//
// Regenerate the goldens with VUDEMO_UPDATE_GOLDEN=1 and read them before
// committing: they are the pages as people see them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string_view>

#include "DemoRun.h"

namespace vudemo_test {
namespace {

bool IsRandom(const PromptCase& c, int row, int col, bool text) {
  return std::any_of(c.random.begin(), c.random.end(),
                     [&](const Area& a) { return a.Contains(row, col) && (a.text || !text); });
}

// Text dump (UTF-8) and attribute dump (hex), one line per row, random
// cells masked.
std::string Dump(const pc::Display& d, const PromptCase& c) {
  std::string out;
  for (int r = 1; r <= d.rows; ++r) {
    for (int col = 1; col <= d.cols; ++col) {
      if (IsRandom(c, r, col, true)) {
        out += "¤";
      } else {
        adapter::AppendUtf8(out, adapter::Cp437Glyph(Char(d, r, col)));
      }
    }
    out += '\n';
  }
  out += "--\n";
  for (int r = 1; r <= d.rows; ++r) {
    for (int col = 1; col <= d.cols; ++col) out += IsRandom(c, r, col, false) ? ".." : Hex(Attr(d, r, col));
    out += '\n';
  }
  return out;
}

std::string GoldenPath(const PromptCase& c) { return std::string(VUDEMO_GOLDEN_DIR) + "/" + c.name + ".txt"; }

bool IsPromptCell(const PromptCase& c, int row, int col) { return row == c.promptRow && col >= 31 && col <= 48; }

// Every cell of `area` outside the prompt satisfies `ok`.
void ExpectCells(const pc::Display& d, const PromptCase& c, const Area& area,
                 const std::function<bool(int row, int col, std::uint8_t ch, std::uint8_t attr)>& ok) {
  for (int r = area.row; r < area.row + area.rows; ++r) {
    for (int col = area.col; col < area.col + area.cols; ++col) {
      if (IsPromptCell(c, r, col)) continue;
      const auto ch = Char(d, r, col);
      const auto attr = Attr(d, r, col);
      if (!ok(r, col, ch, attr)) {
        ADD_FAILURE() << c.name << ": cell (" << r << ", " << col << ") holds char $" << Hex(ch) << " attr $"
                      << Hex(attr);
        return;
      }
    }
  }
}

// One whole run with Enter at every prompt, shared by the tests below.
class DemoScreens : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { run_ = new DemoRun(RunDemo(StartingAt({9, 41, 27, 53}), Enters(kPrompts))); }
  static void TearDownTestSuite() {
    delete run_;
    run_ = nullptr;
  }
  static const DemoRun& R() { return *run_; }
  static const pc::Display& At(std::size_t prompt) { return run_->prompts.at(prompt).display; }

 private:
  static DemoRun* run_;
};
DemoRun* DemoScreens::run_ = nullptr;

TEST_F(DemoScreens, RunsToTheEndThroughAllPrompts) {
  EXPECT_EQ(R().error, "");
  EXPECT_EQ(R().status, 1);
  ASSERT_EQ(R().prompts.size(), kPrompts);
}

TEST_F(DemoScreens, EveryPromptMatchesItsGoldenScreen) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  const bool update = std::getenv("VUDEMO_UPDATE_GOLDEN") != nullptr;
  for (std::size_t i = 0; i < kPrompts; ++i) {
    const PromptCase& c = PromptCases()[i];
    SCOPED_TRACE(c.name);
    const pc::Display& d = At(i);
    // The prompt itself, and the cursor hidden while it waits.
    EXPECT_EQ(Text(d, c.promptRow, 31, 18), " Press any key... ");
    for (int col = 31; col <= 48; ++col) EXPECT_EQ(Attr(d, c.promptRow, col), 0xCE) << "column " << col;
    EXPECT_FALSE(d.cursor.visible);

    const std::string actual = Dump(d, c);
    if (update) {
      std::ofstream(GoldenPath(c), std::ios::binary) << actual;
      continue;
    }
    std::ifstream in(GoldenPath(c), std::ios::binary);
    ASSERT_TRUE(in) << "missing " << GoldenPath(c) << " (VUDEMO_UPDATE_GOLDEN=1 writes it)";
    std::stringstream golden;
    golden << in.rdbuf();
    EXPECT_EQ(actual, golden.str());
  }
}

// Every rectangle of the title page lies within rows 2 to CRTRows - 1 and
// columns 2 to 79, and holds a character 30..79 in a non-blinking attribute.
TEST_F(DemoScreens, TitleRectanglesStayInsideTheFrame) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  const PromptCase& c = PromptCases()[1];
  const pc::Display& before = At(0);
  for (const Area& area : c.random) {
    ExpectCells(At(1), c, area, [&](int r, int col, std::uint8_t ch, std::uint8_t attr) {
      const bool untouched = ch == Char(before, r, col) && attr == Attr(before, r, col);
      return untouched || (ch >= 30 && ch <= 79 && attr <= 126);
    });
  }
}

TEST_F(DemoScreens, RandomWordsFillsAndBoxesKeepToTheirRules) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  // Cells a step writes before its random loop.
  auto fixedLine = [](int r, int col, std::uint8_t ch, std::uint8_t attr, std::string_view line, int lineCol) {
    return r == 13 && col >= lineCol && col < lineCol + static_cast<int>(line.size()) &&
           ch == static_cast<std::uint8_t>(line[static_cast<std::size_t>(col - lineCol)]) && attr == 0x1E;
  };
  auto blank = [](std::uint8_t ch, std::uint8_t attr) { return ch == ' ' && attr == 0x1F; };
  const std::string_view boxChars = " \xDA\xC4\xBF\xB3\xD9\xC0";

  // PageThree: a thousand "Testing" over "Here's 1000...".
  ExpectCells(
      At(3), PromptCases()[3], PromptCases()[3].random[0], [&](int r, int col, std::uint8_t ch, std::uint8_t attr) {
        return blank(ch, attr) || fixedLine(r, col, ch, attr, "Here's 1000...", 33) ||
               (std::string_view("Testing").find(static_cast<char>(ch)) != std::string_view::npos && attr <= 126);
      });
  // PageThree: the sample string in random attributes, twice.
  for (std::size_t i : {6u, 7u}) {
    ExpectCells(At(i), PromptCases()[i], PromptCases()[i].random[0],
                [](int, int, std::uint8_t, std::uint8_t attr) { return attr <= 126; });
  }
  // PageFive: a thousand fills with characters 30..59.
  ExpectCells(At(11), PromptCases()[11], PromptCases()[11].random[0],
              [&](int r, int col, std::uint8_t ch, std::uint8_t attr) {
                return blank(ch, attr) || fixedLine(r, col, ch, attr, "Here's 1000...", 33) ||
                       (ch >= 30 && ch <= 59 && attr <= 126);
              });
  // PageSeven: a hundred boxes.
  ExpectCells(At(14), PromptCases()[14], PromptCases()[14].random[0],
              [&](int r, int col, std::uint8_t ch, std::uint8_t attr) {
                return blank(ch, attr) || fixedLine(r, col, ch, attr, "Here's 100...", 33) ||
                       (boxChars.find(static_cast<char>(ch)) != std::string_view::npos && attr <= 126);
              });
  // PageSeven: boxes with shadows, then exploding boxes with shadows. A
  // shadow keeps the character and darkens the attribute.
  for (const auto& entry : {std::pair<std::size_t, std::string_view>{15, "Here's 100..."}, {16, "Here's 20..."}}) {
    const std::size_t i = entry.first;
    const std::string_view line = entry.second;
    ExpectCells(At(i), PromptCases()[i], PromptCases()[i].random[0],
                [&](int r, int col, std::uint8_t ch, std::uint8_t attr) {
                  const bool onLine = r == 13 && col >= 33 && col < 33 + static_cast<int>(line.size()) &&
                                      ch == static_cast<std::uint8_t>(line[static_cast<std::size_t>(col - 33)]);
                  return (onLine || boxChars.find(static_cast<char>(ch)) != std::string_view::npos) && attr <= 126;
                });
  }
}

// PageNine puts back the picture PageOne stored, prompt included, and draws
// its explanation box with a shadow over it.
TEST_F(DemoScreens, SavePageRestoresTheOpeningScreen) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  const pc::Display& stored = At(1);
  const pc::Display& shown = At(19);
  const Area shadowRight{4, 56, 6, 2};
  const Area shadowBelow{10, 6, 1, 52};
  for (int r = 1; r <= 25; ++r) {
    for (int col = 1; col <= 80; ++col) {
      if (r >= 3 && r <= 9 && col >= 4 && col <= 55) continue;  // the box: golden
      SCOPED_TRACE(testing::Message() << "cell (" << r << ", " << col << ")");
      EXPECT_EQ(Char(shown, r, col), Char(stored, r, col));
      const bool shaded = shadowRight.Contains(r, col) || shadowBelow.Contains(r, col);
      const auto attr = Attr(stored, r, col);
      EXPECT_EQ(Attr(shown, r, col), shaded ? vuscreen::ShadowAttr(attr) : attr);
    }
  }
}

TEST_F(DemoScreens, CursorPageLeavesTheCursorBehindCursorOff) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  const pc::CursorView& cursor = At(10).cursor;
  EXPECT_FALSE(cursor.visible);
  EXPECT_EQ(cursor.row, 20);  // row 21, column 19, 0-based
  EXPECT_EQ(cursor.col, 18);
}

// The value the constants page shows after "Name = ": $hex, or decimal.
std::optional<int> ShownValue(const pc::Display& d, std::string_view name) {
  for (int r = 1; r <= d.rows; ++r) {
    const std::string row = Text(d, r, 1, d.cols);
    for (std::size_t at = row.find(name); at != std::string::npos; at = row.find(name, at + 1)) {
      std::size_t i = at + name.size();
      while (i < row.size() && row[i] == ' ') ++i;
      const bool word = at == 0 || row[at - 1] == ' ';
      if (!word || i + 2 >= row.size() || row[i] != '=' || row[i + 1] != ' ') continue;  // part of another name
      const std::string value = row.substr(i + 2, row.find(' ', i + 2) - (i + 2));
      return value[0] == '$' ? std::stoi(value.substr(1), nullptr, 16) : std::stoi(value);
    }
  }
  return std::nullopt;
}

// The constants page tells users values that do what their names say: the
// adapter's colour numbers, and the borders and fonts the library draws and
// loads when given them.
TEST_F(DemoScreens, ConstantsPageValuesDoWhatTheirNamesSay) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  const pc::Display& page = At(21);
  auto shown = [&](std::string_view name) {
    const auto value = ShownValue(page, name);
    EXPECT_TRUE(value) << name << " is not on the page";
    return value.value_or(-999);
  };
  static constexpr std::string_view kColours[16] = {
      "Black",    "Blue",      "Green",      "Cyan",      "Red",      "Magenta",      "Brown",  "LightGray",
      "DarkGray", "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "White"};
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(shown(kColours[n]), n) << kColours[n];
    if (n < 8) {
      EXPECT_EQ(shown(std::string(kColours[n]) + "BG"), n << 4) << kColours[n] << "BG";
    }
  }
  EXPECT_EQ(shown("Blink"), 0x80);

  hosts::HeadlessMachine m({.adapter = pc::AdapterKind::VGA});
  vuscreen::VuInit();
  vuscreen::VuWrite(1, 1, 0x1E, "ab");
  vuscreen::VuWrite(1, 1, static_cast<vuscreen::INTEGER>(shown("SameAttr")), "cd");
  EXPECT_EQ(m.Attrs(1, 1, 2), "1E1E") << "SameAttr keeps the attributes";
  const struct {
    std::string_view name;
    std::string_view topLeft;
  } borders[] = {
      {"NoBorder", " "}, {"SingleBorder", "┌"}, {"DoubleBorder", "╔"}, {"DTopSSide", "╒"}, {"STopDSide", "╓"}};
  for (const auto& b : borders) {
    vuscreen::Box(5, 5, 2, 4, 0x1F, static_cast<vuscreen::BYTE>(shown(b.name)), ' ');
    EXPECT_EQ(m.Text(4, 4, 1), b.topLeft) << b.name;
  }
  vuscreen::SetFont(static_cast<vuscreen::BYTE>(shown("EGA43Font")));
  EXPECT_EQ(m.Display().rows, 50) << "EGA43Font: the 8x8 font, 50 rows on a VGA";
  vuscreen::SetFont(static_cast<vuscreen::BYTE>(shown("NormalFont")));
  EXPECT_EQ(m.Display().rows, 25);
}

// The delays between prompts, in microseconds, as the pages ask for them.
std::vector<std::uint32_t> Times(std::initializer_list<std::pair<int, std::uint32_t>> runs) {
  std::vector<std::uint32_t> out;
  for (auto [count, us] : runs) out.insert(out.end(), static_cast<std::size_t>(count), us);
  return out;
}

TEST_F(DemoScreens, DelaysBetweenPromptsAreThePagesOwn) {
  ASSERT_EQ(R().prompts.size(), kPrompts);
  constexpr std::uint32_t kSecond = 1'000'000;
  const std::vector<std::uint32_t> explode = Times({{5, 10'000}});
  std::vector<std::uint32_t> twentyExplosions = Times({{2, kSecond}});
  for (int i = 0; i < 20; ++i) twentyExplosions.insert(twentyExplosions.end(), explode.begin(), explode.end());
  // Each fill of the window waits a second before and after; eleven scroll steps follow.
  std::vector<std::uint32_t> scrolls;
  for (int pass = 0; pass < 2; ++pass) {
    for (std::uint32_t us : Times({{2, kSecond}, {11, 100'000}})) scrolls.push_back(us);
  }
  // Waits asked for before prompt k (after prompt k - 1); the last entry is
  // what follows the last prompt.
  const std::vector<std::vector<std::uint32_t>> expected = {
      explode,                                  // PageOne: the frame grows
      explode,                                  // the red box
      {},                                       // dissolve, PageTwo
      Times({{2, kSecond}}),                    // PageThree: VuWrite
      Times({{1, kSecond}}),                    // VuWriteC
      Times({{1, 2 * kSecond}, {1, kSecond}}),  // VuWriteEos
      Times({{55, 30'000}}),                    // slowly, a character every 30 ms
      Times({{1, kSecond}}),                    // quickly
      Times({{1, 2 * kSecond}}),                // SameAttr over the band
      Times({{50, 20'000}}),                    // PageFour: fifty hops
      Times({{1, 2 * kSecond}, {4, kSecond}}),  // four shapes
      Times({{2, kSecond}}),                    // PageFive: VuFill
      Times({{1, kSecond}, {100, 50'000}}),     // the bar
      {},                                       // PageSix
      Times({{2, kSecond}}),                    // PageSeven: Box
      Times({{2, kSecond}}),                    // AddShadow
      twentyExplosions,                         // Explode
      {},                                       // border styles
      scrolls,                                  // PageEight
      explode,                                  // PageNine: the restored screen
      Times({{1, kSecond}, {20, 200'000}}),     // the moving window; PageTen
      {},                                       // PageEleven
      {},                                       // PageTwelve
      explode,                                  // PageThirteen: the credit box
      {},                                       // QuitProgram
  };
  ASSERT_EQ(expected.size(), kPrompts + 1);
  const std::vector<std::uint32_t>& waits = R().waits;
  for (std::size_t k = 0; k <= kPrompts; ++k) {
    const std::size_t from = k == 0 ? 0 : R().prompts[k - 1].waitsBefore;
    const std::size_t to = k == kPrompts ? waits.size() : R().prompts[k].waitsBefore;
    ASSERT_LE(from, to);
    const std::vector<std::uint32_t> got(waits.begin() + static_cast<std::ptrdiff_t>(from),
                                         waits.begin() + static_cast<std::ptrdiff_t>(to));
    EXPECT_EQ(got, expected[k]) << "before prompt " << k + 1;
  }
}

}  // namespace
}  // namespace vudemo_test
