// SPDX-License-Identifier: MIT
// Key scripts in words (VUPC_KEYS): each word as the key the BIOS reports.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hosts/headless/HeadlessHost.h"
#include "hosts/headless/KeyScript.h"
#include "pc/Keys.h"

namespace {

using Keys = std::vector<std::uint16_t>;

TEST(KeyScript, WordsBecomeTheKeysTheBiosReports) {
  struct Case {
    const char* script;
    Keys keys;
  };
  namespace k = pc::keys;
  const std::vector<Case> cases = {
      {"", {}},
      {"  # nothing but a comment\n", {}},
      {"Enter ESC space tab backspace", {k::Enter, k::Esc, k::Space, k::Tab, k::Backspace}},
      {"up down left right home end pgup pgdn ins del",
       {k::Up, k::Down, k::Left, k::Right, k::Home, k::End, k::PgUp, k::PgDn, k::Ins, k::Del}},
      {"f1 f10 f11 f12", {k::F(1), k::F(10), k::F(11), k::F(12)}},
      {"shift+f1 ctrl+f2 alt+f10 alt+f12 shift+tab", {0x5400, 0x5F00, 0x7100, 0x8C00, 0x0F00}},
      {"alt+x ALT+A alt+1 alt+0 alt+- alt+= alt+[", {0x2D00, 0x1E00, 0x7800, 0x8100, 0x8200, 0x8300, 0x1A00}},
      {"ctrl+c ctrl+left alt+up", {0x2E03, 0x73E0, 0x9800}},
      {"alt+! alt+_ alt++", {0x7800, 0x8200, 0x8300}},  // Alt with the key under a shifted character, as typed
      {"a A 1 ! * #", {0x1E61, 0x1E41, 0x0231, 0x0221, 0x092A}},  // "#" begins a comment, not a key
      {"\"Hi!\"", {0x2348, 0x1769, 0x0221}},
      {"\"a \\\"b\\\\\"", {0x1E61, k::Space, 0x2822, 0x3062, 0x2B5C}},
      {"\"é\"", {0x0082}},  // beyond ASCII: scan code 0, the CP437 code
      {"enter*3 \"ab\"*2 0x1c0d", {k::Enter, k::Enter, k::Enter, 0x1E61, 0x3062, 0x1E61, 0x3062, 0x1C0D}},
  };
  for (const Case& c : cases) {
    const auto script = hosts::ParseKeyScript(c.script);
    EXPECT_EQ(script.error, "") << c.script;
    EXPECT_EQ(script.keys, c.keys) << c.script;
  }
}

TEST(KeyScript, BadWordsAreRefusedWithTheirLine) {
  struct Case {
    const char* script;
    const char* error;
  };
  const std::vector<Case> cases = {
      {"enter\nentr", "unknown key \"entr\" (line 2)"},
      {"f13", "unknown key \"f13\" (line 1)"},
      {"ctrl+1", "unknown key \"ctrl+1\" (line 1)"},
      {"\"open", "a text without its closing \" (line 1)"},
      {"\"€\"", "no key types a character code page 437 does not have in \"\\xE2\\x82\\xAC\" (line 1)"},
      {"enter*", "\"*\" is not a repeat count (1 to 100000) (line 1)"},
      {"enter*0x2", "\"*0x2\" is not a repeat count (1 to 100000) (line 1)"},
      {"x*1000000", "\"*1000000\" is not a repeat count (1 to 100000) (line 1)"},
      {"enter*0", "\"*0\" is not a repeat count (1 to 100000) (line 1)"},
      {"\"ab\"*0", "\"*0\" is not a repeat count (1 to 100000) (line 1)"},
      {"meta+f1", "unknown key \"meta+f1\" (line 1)"},  // not F1 without its modifier
      {"alt+shift+f1", "unknown key \"alt+shift+f1\" (line 1)"},
      {"0x1g00", "unknown key \"0x1g00\" (line 1)"},
      {"0x0000", "unknown key \"0x0000\" (line 1)"},
      // Limits on the whole script, checked before its keys are stored.
      {"enter*100000\nesc*100000 \"abcdefghi\"*100000", "more keys than the limit of 1000000 (line 2)"},
  };
  for (const Case& c : cases) {
    const auto script = hosts::ParseKeyScript(c.script);
    EXPECT_EQ(script.error, c.error) << c.script;
    EXPECT_TRUE(script.keys.empty()) << c.script;
  }
}

TEST(KeyScript, TheLimitsHoldToTheirLastKeyAndByte) {
  std::string full;
  for (int i = 0; i < 10; ++i) full += "a*100000 ";
  EXPECT_EQ(hosts::ParseKeyScript(full).keys.size(), hosts::kMaxScriptKeys);
  EXPECT_EQ(hosts::ParseKeyScript(full + "b").error, "more keys than the limit of 1000000 (line 1)");
  const std::string blank(hosts::kMaxScriptBytes, ' ');
  EXPECT_EQ(hosts::ParseKeyScript(blank).error, "");
  EXPECT_EQ(hosts::ParseKeyScript(blank + " ").error, "the key script is longer than the limit of 1048576 bytes");
}

// The same words straight into a headless host's script, for C++ tests.
TEST(KeyScript, AHeadlessHostTakesTheWords) {
  hosts::HeadlessHost host;
  host.Script("down \"ok\" esc*2");
  EXPECT_EQ(host.KeysLeft(), 5u);
  EXPECT_EQ(host.ReadKey(), pc::keys::Down);
  EXPECT_EQ(host.ReadKey(), 0x186F);
  EXPECT_THROW(host.Script("enter entr"), std::invalid_argument);
  EXPECT_EQ(host.KeysLeft(), 3u);  // a bad script adds nothing
}

// Mouse words between the keys: each one the events it stands for, placed
// before the key that follows it.
TEST(KeyScript, MouseWordsGoBetweenTheKeys) {
  using E = pc::InputEvent;
  const auto script = hosts::ParseKeyScript("down click@10,35 RIGHT+press move@1,2*2 enter release");
  ASSERT_EQ(script.error, "");
  EXPECT_EQ(script.keys, (Keys{pc::keys::Down, pc::keys::Enter}));
  ASSERT_EQ(script.input.size(), 5u);
  const auto& click = script.input[0];
  EXPECT_EQ(click.beforeKey, 1u);
  ASSERT_EQ(click.events.size(), 3u);
  EXPECT_EQ(click.events[0].kind, E::Kind::Pointer);
  EXPECT_TRUE(click.events[0].cells);
  EXPECT_EQ(click.events[0].y, 9);  // rows and columns from 0 in the event
  EXPECT_EQ(click.events[0].x, 34);
  EXPECT_EQ(click.events[1].kind, E::Kind::Press);
  EXPECT_EQ(click.events[2].kind, E::Kind::Release);
  EXPECT_EQ(script.input[1].events.size(), 1u);  // press where the pointer is
  EXPECT_EQ(script.input[1].events[0].button, pc::MouseButton::Right);
  EXPECT_EQ(script.input[3].beforeKey, 1u);  // the repeat
  EXPECT_EQ(script.input[4].beforeKey, 2u);  // after the last key

  for (const char* bad : {"click@0,5", "click@3", "press@3,256", "move", "right+move@1,1", "left+click"}) {
    const auto refused = hosts::ParseKeyScript(bad);
    EXPECT_NE(refused.error, "") << bad;
    EXPECT_TRUE(refused.input.empty()) << bad;
  }
}

}  // namespace
