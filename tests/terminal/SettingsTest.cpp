// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "hosts/terminal/Settings.h"

namespace {

using hosts::term::ColorDepth;

TEST(Settings, ColourDepthFromTheEnvironment) {
  struct Case {
    std::map<std::string, std::string> env;
    ColorDepth depth;
  } cases[] = {
      {{{"TERM", "xterm"}}, ColorDepth::Ansi16},
      {{{"TERM", "xterm-256color"}}, ColorDepth::Indexed256},
      {{{"TERM", "tmux-256color"}}, ColorDepth::Indexed256},
      {{{"TERM", "xterm-direct"}}, ColorDepth::TrueColor},
      {{{"TERM", "xterm"}, {"COLORTERM", "truecolor"}}, ColorDepth::TrueColor},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "24bit"}}, ColorDepth::TrueColor},
      {{{"TERM", "linux"}}, ColorDepth::Ansi16},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}, {"NO_COLOR", "1"}}, ColorDepth::None},
      {{{"TERM", "xterm"}, {"NO_COLOR", ""}}, ColorDepth::Ansi16},  // empty NO_COLOR does not count
      {{{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"VUPC_COLORS", "256"}}, ColorDepth::Indexed256},
      {{{"TERM", "xterm-256color"}, {"VUPC_COLORS", "16"}}, ColorDepth::Ansi16},
      {{{"TERM", "xterm"}, {"VUPC_COLORS", "truecolor"}}, ColorDepth::TrueColor},
      {{{"TERM", "xterm"}, {"VUPC_COLORS", "24bit"}}, ColorDepth::TrueColor},
      {{{"TERM", "xterm-direct"}, {"VUPC_COLORS", "none"}}, ColorDepth::None},
  };
  for (const Case& c : cases) {
    const auto s = hosts::term::DetectSettings([&](const char* name) -> const char* {
      auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    std::string env;
    for (const auto& [k, v] : c.env) env += k + "=" + v + " ";
    EXPECT_EQ(s.depth, c.depth) << env;
    EXPECT_EQ(s.error, "") << env;
  }
}

TEST(Settings, OptionalSequencesAndErrors) {
  auto with = [](std::map<std::string, std::string> env) {
    return hosts::term::DetectSettings([env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  };
  EXPECT_TRUE(with({{"TERM", "xterm-256color"}}).features.repeat);
  EXPECT_TRUE(with({{"TERM", "screen-256color"}, {"TMUX", "/tmp/x"}}).features.repeat);
  EXPECT_FALSE(with({{"TERM", "screen"}}).features.repeat);
  const auto linux = with({{"TERM", "linux"}});
  EXPECT_FALSE(linux.features.repeat);
  EXPECT_FALSE(linux.features.scroll);
  EXPECT_FALSE(linux.features.cursorShape);
  EXPECT_FALSE(with({{"TERM", "dumb"}}).usable);
  EXPECT_NE(with({{"TERM", "xterm"}, {"VUPC_COLORS", "lots"}}).error, "");
}

TEST(Settings, TheCursorIsDrawnUnlessTheTerminalsOwnIsAskedFor) {
  auto with = [](std::map<std::string, std::string> env) {
    return hosts::term::DetectSettings([env](const char* name) -> const char* {
      auto it = env.find(name);
      return it == env.end() ? nullptr : it->second.c_str();
    });
  };
  EXPECT_TRUE(with({{"TERM", "xterm"}}).drawCursor);
  EXPECT_FALSE(with({{"TERM", "xterm"}, {"VUPC_CURSOR_STYLE", "terminal"}}).drawCursor);
  EXPECT_FALSE(with({{"TERM", "linux"}}).drawCursor) << "the console's fonts lack the blocks";
  EXPECT_TRUE(with({{"TERM", "linux"}, {"VUPC_CURSOR_STYLE", "drawn"}}).drawCursor);
  const auto bad = with({{"TERM", "xterm"}, {"VUPC_CURSOR_STYLE", "blinky"}});
  EXPECT_NE(bad.error.find("VUPC_CURSOR_STYLE"), std::string::npos) << bad.error;
}

TEST(Settings, SpeedOfWaits) {
  auto speed = [](const char* value, std::string* error = nullptr) {
    const auto s = hosts::term::DetectSettings(
        [value](const char* name) -> const char* { return std::string_view(name) == "VUPC_SPEED" ? value : nullptr; });
    if (error) *error = s.error;
    return s.speed;
  };
  EXPECT_EQ(speed(nullptr), 1);
  EXPECT_EQ(speed(""), 1);
  EXPECT_EQ(speed("4"), 4);
  EXPECT_EQ(speed("0.5"), 0.5);
  EXPECT_EQ(speed("0"), 0) << "no waiting";
  for (const char* bad : {"-1", "fast", "1e3", "inf", "nan", "0x10", "2x", " 2", "1.2.3", "."}) {
    std::string error;
    speed(bad, &error);
    EXPECT_NE(error.find("VUPC_SPEED"), std::string::npos) << bad;
  }
}

}  // namespace
