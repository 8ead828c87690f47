// SPDX-License-Identifier: MIT
// A terminal smaller than the screen, as a person sees it through libvterm:
// the part that fits, cell for cell, with the indicator in reverse video on
// the edge that hides rows; the whole screen again once the terminal is large
// enough; and the demonstration in the 80x24 window most terminals open with,
// run to its end with every prompt in view.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AdapterView.h"
#include "ChildProcess.h"
#include "VirtualTerminal.h"
#include "adapter/Cp437.h"
#include "adapter/Utf8.h"
#include "hosts/terminal/Renderer.h"
#include "hosts/terminal/Viewport.h"

namespace {

using hosts::term::ColorDepth;
using hosts::term::IndicatorOnTop;
using hosts::term::IndicatorRow;
using hosts::term::Renderer;
using hosts::term::RenderOptions;
using hosts::term::ViewRect;
using hosts::testing::ColourIs;
using hosts::testing::TermCell;
using hosts::testing::ViewDifferences;
using hosts::testing::VirtualTerminal;

// Cells no blink or colour rule hides, each row told from the others.
pc::Display Screen() {
  pc::Display d = hosts::testing::BlankScreen();
  for (std::size_t i = 0; i < d.cells.size(); ++i) d.cells[i] = hosts::testing::VisibleCell(static_cast<unsigned>(i));
  return d;
}

std::string Utf8(const std::string& cp437) {
  std::string s;
  for (const char c : cp437) adapter::AppendUtf8(s, adapter::Cp437Glyph(static_cast<std::uint8_t>(c)));
  return s;
}

// Where the part `view` stands on the terminal and where its indicator is,
// as the renderer places them: centred, the indicator on its top edge when
// the rows hidden are all above, else below it.
struct Placement {
  int top, left, bar;
};
Placement PlaceOf(const pc::Display& d, const ViewRect& view, int termRows, int termCols) {
  const int blockTop = (termRows - view.rows - 1) / 2;
  const bool onTop = IndicatorOnTop(d.rows, view);
  const int top = blockTop + (onTop ? 1 : 0);
  return {top, (termCols - view.cols) / 2, onTop ? top - 1 : top + view.rows};
}

// What the terminal shows besides the part and its indicator: nothing.
std::string Elsewhere(const VirtualTerminal& vt, const Placement& p, const ViewRect& view) {
  for (int r = 0; r < vt.rows(); ++r) {
    for (int c = 0; c < vt.cols(); ++c) {
      const bool inView = r >= p.top && r < p.top + view.rows && c >= p.left && c < p.left + view.cols;
      const bool inBar = r == p.bar && c >= p.left && c < p.left + view.cols;
      if (inView || inBar) continue;
      const TermCell cell = vt.Cell(r, c);
      if (cell.ch != U' ' || cell.bgKind != 'd' || cell.reverse) {
        return "row " + std::to_string(r) + " col " + std::to_string(c) + " is not blank";
      }
    }
  }
  return "";
}

std::string BarText(const VirtualTerminal& vt, const Placement& p, const ViewRect& view, bool& reverse) {
  std::string s;
  reverse = true;
  for (int c = p.left; c < p.left + view.cols; ++c) {
    const TermCell cell = vt.Cell(p.bar, c);
    adapter::AppendUtf8(s, cell.ch);
    reverse = reverse && cell.reverse && cell.fgKind == 'd' && cell.bgKind == 'd';
  }
  return s;
}

TEST(SmallWindow, APartShowsExactlyItsCellsAndTheIndicatorWhilePanningAndResizing) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  struct Step {
    int termRows, termCols;
    ViewRect view;
  } steps[] = {
      {24, 80, {0, 0, 23, 80}},  {24, 80, {1, 0, 23, 80}},   {24, 80, {2, 0, 23, 80}},  // panned down a row at a time
      {24, 80, {0, 0, 23, 80}},  {24, 80, {2, 0, 23, 80}},                              // and by two
      {12, 40, {7, 33, 11, 40}}, {12, 40, {14, 40, 11, 40}}, {12, 40, {0, 0, 11, 40}},  // the smallest
      {30, 60, {0, 20, 25, 60}}, {30, 60, {0, 0, 25, 60}},                              // only columns hidden
      {24, 67, {0, 0, 23, 67}},  {24, 67, {0, 13, 23, 67}},  // an indicator exactly as wide as the terminal
      {25, 79, {1, 1, 24, 79}},  {31, 101, {0, 0, 25, 80}},  // all of it again
  };
  pc::Display d = Screen();
  VirtualTerminal vt(24, 80);
  int rows = 24, cols = 80;
  renderer.SetTerminalSize(rows, cols);
  unsigned edit = 0;
  for (const Step& s : steps) {
    const ViewRect& v = s.view;
    SCOPED_TRACE(std::to_string(s.termCols) + "x" + std::to_string(s.termRows) + " part at " + std::to_string(v.top) +
                 "," + std::to_string(v.left));
    if (s.termRows != rows || s.termCols != cols) {
      rows = s.termRows;
      cols = s.termCols;
      vt.Resize(rows, cols);
      renderer.SetTerminalSize(rows, cols);
    }
    // Some cells change between frames, in view and out of it.
    for (int k = 0; k < 40; ++k, ++edit)
      d.cells[edit * 7919 % d.cells.size()] = static_cast<std::uint16_t>(0x1E41 + edit % 20);
    std::string out;
    renderer.Render(d, v, true, true, out);
    vt.Feed(out);
    ASSERT_FALSE(renderer.showingNotice());
    const bool whole = v.rows == d.rows && v.cols == d.cols;
    if (whole) {
      EXPECT_EQ(hosts::testing::Differences(vt, d, ColorDepth::Ansi16, true, (rows - 25) / 2, (cols - 80) / 2), "");
      continue;
    }
    const Placement p = PlaceOf(d, v, rows, cols);
    EXPECT_EQ(ViewDifferences(vt, d, ColorDepth::Ansi16, true, v, p.top, p.left), "");
    bool reverse = false;
    EXPECT_EQ(BarText(vt, p, v, reverse), Utf8(IndicatorRow(d.rows, d.cols, v)));
    EXPECT_TRUE(reverse) << "the indicator is in reverse video, in the terminal's own colours";
    EXPECT_EQ(Elsewhere(vt, p, v), "");
  }
}

TEST(SmallWindow, TheCursorIsOnItsCellInThePartShown) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  VirtualTerminal vt(24, 80);
  renderer.SetTerminalSize(24, 80);
  pc::Display d = Screen();
  d.cursor = pc::CursorView{true, 24, 10, 14, 15, false};
  std::string out;
  renderer.Render(d, ViewRect{2, 0, 23, 80}, true, true, out);
  vt.Feed(out);
  EXPECT_EQ(vt.cursorRow(), 23) << "below the indicator on the top row";
  EXPECT_EQ(vt.cursorCol(), 10);
}

TEST(SmallWindow, ATerminalBelowTheSmallestGetsTheNotice) {
  Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
  VirtualTerminal vt(11, 40);
  renderer.SetTerminalSize(11, 40);
  const pc::Display d = Screen();
  std::string out;
  renderer.Render(d, hosts::term::Viewport{}.Follow(d, {}, 11, 40, 0), true, true, out);
  vt.Feed(out);
  EXPECT_TRUE(renderer.showingNotice());
  EXPECT_NE((vt.Row(0) + vt.Row(1)).find("needs a terminal of 80x25"), std::string::npos) << vt.Row(0);
}

// However narrow the terminal, the notice breaks its lines between words.
TEST(SmallWindow, TheNoticeIsWrappedBetweenWords) {
  for (const auto& [rows, cols] : {std::pair{11, 39}, std::pair{10, 30}, std::pair{8, 20}, std::pair{11, 15}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    Renderer renderer(RenderOptions{ColorDepth::Ansi16, {}});
    VirtualTerminal vt(rows, cols);
    renderer.SetTerminalSize(rows, cols);
    std::string out;
    renderer.Render(Screen(), true, true, out);
    vt.Feed(out);
    ASSERT_TRUE(renderer.showingNotice());
    std::string shown;
    for (int r = 0; r < rows; ++r) {
      std::string row = vt.Row(r);
      row.erase(row.find_last_not_of(' ') + 1);
      if (row.empty()) continue;
      EXPECT_NE(row.front(), ' ') << "row " << r;
      shown += (shown.empty() ? "" : " ") + row;
    }
    EXPECT_EQ(shown, "This screen needs a terminal of 80x25; this one is " + std::to_string(cols) + "x" +
                         std::to_string(rows) + ". One of 40x12 shows part of it.");
  }
}

// --- the demonstration in an 80x24 pty ---------------------------------------

// A screen of tests/demo/golden: each cell's glyph and attribute, either
// unknown where the demo draws at random.
struct Golden {
  int rows = 0;
  std::vector<std::u32string> text;     // U'¤': drawn at random
  std::vector<std::vector<int>> attrs;  // -1: drawn at random
};

Golden LoadGolden(const std::string& name) {
  std::ifstream in(std::string(VUDEMO_GOLDEN_DIR) + "/" + name + ".txt", std::ios::binary);
  Golden g;
  std::string line;
  bool attrs = false;
  while (std::getline(in, line)) {
    if (line == "--") {
      attrs = true;
      continue;
    }
    if (!attrs) {
      std::u32string row;
      std::string_view rest = line;
      while (!rest.empty()) {
        const adapter::Utf8Step c = adapter::DecodeUtf8(rest, true);
        row += c.kind == adapter::Utf8Step::Kind::Char ? c.cp : U'?';
        rest.remove_prefix(std::max<std::size_t>(c.bytes, 1));
      }
      g.text.push_back(row);
    } else {
      std::vector<int> row;
      for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
        row.push_back(line[i] == '.' ? -1 : std::stoi(line.substr(i, 2), nullptr, 16));
      }
      g.attrs.push_back(row);
    }
  }
  g.rows = static_cast<int>(g.text.size());
  return g;
}

// Whether terminal rows from `top` on show golden rows `first`.. (`count`
// of them) as a VGA shows them with blinking characters lit.
bool ShowsRows(const VirtualTerminal& vt, const Golden& g, int first, int count, int top) {
  for (int i = 0; i < count; ++i) {
    const std::u32string& text = g.text[static_cast<std::size_t>(first + i)];
    const std::vector<int>& attrs = g.attrs[static_cast<std::size_t>(first + i)];
    if (text.size() != 80 || attrs.size() != 80) return false;
    for (int c = 0; c < 80; ++c) {
      const TermCell got = vt.Cell(top + i, c);
      const int a = attrs[static_cast<std::size_t>(c)];
      char32_t want = text[static_cast<std::size_t>(c)];
      if (a >= 0) {
        const int fg = a & 15, bg = a >> 4 & 7;
        if (!ColourIs(ColorDepth::Ansi16, got.bgKind, got.bg, bg)) return false;
        if (fg == bg) want = want == U'¤' ? want : U' ';
        if (want != U' ' && want != U'¤' && !ColourIs(ColorDepth::Ansi16, got.fgKind, got.fg, fg)) return false;
      }
      // A random attribute may hide the glyph.
      if (want != U'¤' && got.ch != want && (a >= 0 || got.ch != U' ')) return false;
    }
  }
  return true;
}

// Where golden screen `g` stands in the terminal's 24 rows with its
// indicator: the first row shown, or -1 when no part of it is shown.
int ShownFrom(const VirtualTerminal& vt, const Golden& g) {
  const int shown = vt.rows() - 1;
  for (int first = 0; first + shown <= g.rows; ++first) {
    const ViewRect view{first, 0, shown, 80};
    const int top = IndicatorOnTop(g.rows, view) ? 1 : 0;
    if (!ShowsRows(vt, g, first, shown, top)) continue;
    // A terminal that does not grow (this one) gets the wheel's hint soon.
    const std::string bar = vt.Row(top == 1 ? 0 : shown);
    if ((bar != Utf8(IndicatorRow(g.rows, 80, view)) && bar != Utf8(IndicatorRow(g.rows, 80, view, "wheel scrolls"))) ||
        !vt.Cell(top == 1 ? 0 : shown, 0).reverse)
      continue;
    return first;
  }
  return -1;
}

// The demo in a pty with a terminal on its far side; one that `grows` does
// as it is asked (CSI 8 ; rows ; cols t), as xterm does, others ignore it.
class DemoPty {
 public:
  explicit DemoPty(unsigned short rows, bool grows = false)
      : child_(VUDEMO_BINARY, {{"VUPC_HOST", "terminal"}, {"VUPC_COLORS", "16"}, {"VUPC_SPEED", "0"}},
               {.rows = rows, .cols = 80}),
        vt_(rows, 80),
        grows_(grows) {}
  // Feeds the terminal until `done` holds; false at the deadline.
  template <typename F>
  bool Until(F&& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(hosts::testing::kDeadlineMs);
    for (;;) {
      const std::string_view fresh = std::string_view(child_.output()).substr(fed_);
      // Up to the end of a size request, so that what follows it is drawn on
      // the terminal at its new size.
      const std::size_t ask = grows_ ? fresh.find("\x1b[8;") : std::string_view::npos;
      const std::size_t stop = ask == std::string_view::npos ? std::string_view::npos : fresh.find('t', ask);
      if (stop != std::string_view::npos) {
        vt_.Feed(fresh.substr(0, stop + 1));
        fed_ += stop + 1;
        unsigned short rows = 0, cols = 0;
        if (std::sscanf(std::string(fresh.substr(ask, stop + 1 - ask)).c_str(), "\x1b[8;%hu;%hut", &rows, &cols) == 2) {
          vt_.Resize(rows, cols);
          child_.Resize(rows, cols);
        }
        continue;
      }
      vt_.Feed(fresh);
      fed_ = child_.output().size();
      if (done(vt_)) return true;
      if (std::chrono::steady_clock::now() > end) return false;
      child_.ReadSome(20);
    }
  }
  void Resize(unsigned short rows) {
    Until([](const VirtualTerminal&) { return true; });
    vt_.Resize(rows, 80);
    child_.Resize(rows, 80);
  }
  hosts::testing::PtyChild& child() { return child_; }
  VirtualTerminal& vt() { return vt_; }

 private:
  hosts::testing::PtyChild child_;
  VirtualTerminal vt_;
  bool grows_;
  std::size_t fed_ = 0;
};

// The demo's prompts in order (as tests/demo names their golden screens) and
// the row of each prompt, 1-based.
constexpr std::pair<const char*, int> kPrompts[] = {
    {"01-title", 25},         {"02-rectangles", 25},    {"03-overview", 25},      {"04-write-words", 9},
    {"05-write-centred", 18}, {"06-write-eos", 20},     {"07-write-slowly", 23},  {"08-write-quickly", 23},
    {"09-same-attr", 25},     {"10-cursor-moves", 17},  {"11-cursor-shapes", 25}, {"12-fill", 15},
    {"13-attr-bar", 15},      {"14-read", 15},          {"15-box", 15},           {"16-shadow", 15},
    {"17-explode", 15},       {"18-border-styles", 25}, {"19-scroll", 18},        {"20-restored", 25},
    {"21-font", 50},          {"22-constants", 25},     {"23-procedures", 25},    {"24-functions", 25},
};

TEST(SmallWindow, TheDemoRunsToItsEndInAn80x24PtyWithEveryPromptInView) {
  DemoPty pty(24);
  int prompt = 0;
  for (const auto& entry : kPrompts) {
    const char* name = entry.first;
    const int promptRow = entry.second;  // a local, not a binding: clang 14 captures no bindings
    SCOPED_TRACE(name);
    const Golden g = LoadGolden(name);
    ASSERT_GE(g.rows, 25);
    int first = -1;
    // The screen at the prompt, and the prompt on the row it stands on (lit:
    // it blinks).
    const bool shown = pty.Until([&](const VirtualTerminal& vt) {
      first = ShownFrom(vt, g);
      if (first < 0 || promptRow - 1 < first || promptRow - 1 >= first + 23) return false;
      const int top = IndicatorOnTop(g.rows, ViewRect{first, 0, 23, 80}) ? 1 : 0;
      return vt.Row(promptRow - 1 - first + top).find(" Press any key... ") != std::string::npos;
    });
    ASSERT_TRUE(shown) << "the terminal shows instead:\n"
                       << [&] {
                            std::string s;
                            for (int r = 0; r < pty.vt().rows(); ++r) s += pty.vt().Row(r) + "\n";
                            return s;
                          }();
    if (++prompt == 3) {
      // Large enough again: all of the screen, and no indicator.
      pty.Resize(25);
      EXPECT_TRUE(pty.Until([&](const VirtualTerminal& vt) { return ShowsRows(vt, g, 0, 25, 0); }));
      pty.Resize(24);
      EXPECT_TRUE(pty.Until([&](const VirtualTerminal& vt) { return ShownFrom(vt, g) >= 0; }));
    }
    pty.child().Send("\r");
  }
  const int status = pty.child().Wait();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 1);
}

// --- a screen taller than the terminal: grown, or moved with the wheel -------

// Whether the terminal shows golden screen `g` at its prompt (on row
// `promptRow`, 1-based, lit): all of it, centred, where the terminal holds
// it, else a part with the prompt in it.
bool AtPrompt(const VirtualTerminal& vt, const Golden& g, int promptRow) {
  int top = 0, first = 0;
  if (vt.rows() >= g.rows) {
    top = (vt.rows() - g.rows) / 2;
    if (!ShowsRows(vt, g, 0, g.rows, top)) return false;
  } else {
    first = ShownFrom(vt, g);
    if (first < 0 || promptRow - 1 < first || promptRow - 1 >= first + vt.rows() - 1) return false;
    top = IndicatorOnTop(g.rows, ViewRect{first, 0, vt.rows() - 1, 80}) ? 1 : 0;
  }
  return vt.Row(promptRow - 1 - first + top).find(" Press any key... ") != std::string::npos;
}

// Takes the demo from its start to the prompt of screen `name`.
::testing::AssertionResult ToPrompt(DemoPty& pty, std::string_view name) {
  for (const auto& [screen, row] : kPrompts) {
    const Golden g = LoadGolden(screen);
    const int promptRow = row;
    if (!pty.Until([&](const VirtualTerminal& vt) { return AtPrompt(vt, g, promptRow); }))
      return ::testing::AssertionFailure() << "never at the prompt of " << screen;
    if (screen == name) return ::testing::AssertionSuccess();
    pty.child().Send("\r");
  }
  return ::testing::AssertionFailure() << "no screen " << name;
}

int ExitStatus(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

TEST(TallScreen, ATerminalThatGrowsShowsTheFontPageWholeAndIsGivenItsSizeBack) {
  DemoPty pty(24, true);
  ASSERT_TRUE(ToPrompt(pty, "21-font"));
  EXPECT_EQ(pty.vt().rows(), 50);
  pty.child().Send("\x1b");  // Esc at a prompt ends the demo
  EXPECT_EQ(ExitStatus(pty.child().Wait()), 1);
  EXPECT_TRUE(pty.Until([](const VirtualTerminal& vt) { return vt.rows() == 24 && vt.cols() == 80; }))
      << "the terminal is left at " << pty.vt().cols() << "x" << pty.vt().rows();
}

TEST(TallScreen, OneThatDoesNotGrowSaysTheWheelMovesTheViewAndTheWheelDoes) {
  DemoPty pty(24);
  ASSERT_TRUE(ToPrompt(pty, "21-font"));
  const Golden g = LoadGolden("21-font");
  int first = -1;
  const auto hinted = [](const VirtualTerminal& vt) {
    return vt.Row(0).find("wheel scrolls") != std::string::npos ||
           vt.Row(vt.rows() - 1).find("wheel scrolls") != std::string::npos;
  };
  ASSERT_TRUE(pty.Until([&](const VirtualTerminal& vt) {
    first = ShownFrom(vt, g);
    return first > 0 && hinted(vt) && vt.mouse() != VTERM_PROP_MOUSE_NONE;
  })) << "no wheel in the indicator: "
      << pty.vt().Row(0) << " / " << pty.vt().Row(23);
  // Two notches up, one down, as the terminal reports them (SGR).
  const int prompt = first;
  pty.child().Send("\x1b[<64;40;10M\x1b[<64;40;10M");
  EXPECT_TRUE(pty.Until([&](const VirtualTerminal& vt) { return ShownFrom(vt, g) == prompt - 6 && hinted(vt); }));
  pty.child().Send("\x1b[<65;40;10M");
  EXPECT_TRUE(pty.Until([&](const VirtualTerminal& vt) { return ShownFrom(vt, g) == prompt - 3; }));
  pty.child().Send("\x1b");
  EXPECT_EQ(ExitStatus(pty.child().Wait()), 1);
  EXPECT_TRUE(pty.Until([](const VirtualTerminal& vt) { return vt.mouse() == VTERM_PROP_MOUSE_NONE; }))
      << "the mouse reporting is left on";
}

}  // namespace
