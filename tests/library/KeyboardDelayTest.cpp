// SPDX-License-Identifier: MIT
// Keys through INT 16h and delays through INT 15h.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "LibraryTest.h"
#include "pc/Keys.h"

using namespace vuscreen;

namespace {

class KeyboardDelay : public ::testing::Test {
 protected:
  vutest::Machine m;
};

TEST_F(KeyboardDelay, ExtendedKeysGiveTheirScanCodeWithFkSet) {
  struct Case {
    std::uint16_t key;
    char result;
    bool extended;
  };
  const Case cases[] = {
      {0x1E61, 'a', false},         {pc::keys::Esc, 27, false},
      {pc::keys::F(1), ';', true},  {0x1E00, 0x1E, true},  // Alt+A
      {pc::keys::Up, 'H', true},                           // grey keys come as 00h by this call
      {pc::keys::Enter, 13, false},
  };
  for (const Case& c : cases) m.host().Key(c.key);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    BOOLEAN flag = !c.extended;  // the old value never survives
    EXPECT_EQ(VuReadKey(flag), c.result);
    EXPECT_EQ(flag, c.extended);
  }
  EXPECT_EQ(m.host().KeysLeft(), 0u);
}

// The named scan codes are what the keys give; the keys only the enhanced
// read reports (between them here) never arrive.
TEST_F(KeyboardDelay, NamedScanCodesAreWhatTheKeysGive) {
  struct Case {
    std::string word;
    CHAR code;
  };
  std::vector<Case> cases = {
      {"home", HomeKey},
      {"up", UpKey},
      {"pgup", PgUpKey},
      {"left", LeftKey},
      {"right", RightKey},
      {"end", EndKey},
      {"down", DownKey},
      {"pgdn", PgDnKey},
      {"ins", InsKey},
      {"del", DelKey},
      {"ctrl+home", CtrlHomeKey},
      {"ctrl+pgup", CtrlPgUpKey},
      {"ctrl+left", CtrlLeftKey},
      {"ctrl+right", CtrlRightKey},
      {"ctrl+end", CtrlEndKey},
      {"ctrl+pgdn", CtrlPgDnKey},
      {"shift+tab", ShiftTabKey},
  };
  const CHAR plain[] = {F1Key, F2Key, F3Key, F4Key, F5Key, F6Key, F7Key, F8Key, F9Key, F10Key};
  const CHAR shift[] = {ShiftF1Key, ShiftF2Key, ShiftF3Key, ShiftF4Key, ShiftF5Key,
                        ShiftF6Key, ShiftF7Key, ShiftF8Key, ShiftF9Key, ShiftF10Key};
  const CHAR ctrl[] = {CtrlF1Key, CtrlF2Key, CtrlF3Key, CtrlF4Key, CtrlF5Key,
                       CtrlF6Key, CtrlF7Key, CtrlF8Key, CtrlF9Key, CtrlF10Key};
  const CHAR alt[] = {AltF1Key, AltF2Key, AltF3Key, AltF4Key, AltF5Key,
                      AltF6Key, AltF7Key, AltF8Key, AltF9Key, AltF10Key};
  for (int n = 1; n <= 10; ++n) {
    const std::string f = "f" + std::to_string(n);
    const auto i = static_cast<std::size_t>(n - 1);
    cases.push_back({f, plain[i]});
    cases.push_back({"shift+" + f, shift[i]});
    cases.push_back({"ctrl+" + f, ctrl[i]});
    cases.push_back({"alt+" + f, alt[i]});
  }
  const char* const enhancedOnly[] = {"f11",       "f12",      "shift+f12", "ctrl+f11", "alt+f12", "ctrl+up",
                                      "ctrl+down", "ctrl+ins", "ctrl+del",  "alt+home", "alt+up",  "ctrl+tab"};
  std::string script;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    script += std::string(enhancedOnly[i % std::size(enhancedOnly)]) + " " + cases[i].word + " ";
  }
  m.host().Script(script);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    BOOLEAN flag = false;
    EXPECT_EQ(VuReadKey(flag), c.code);
    EXPECT_TRUE(flag);
  }
  EXPECT_EQ(m.host().KeysLeft(), 0u);
}

TEST_F(KeyboardDelay, VuReadKeySetsOnlyTheFlagItIsGiven) {
  m.host().Keys({pc::keys::F(2)});
  Fk = false;
  BOOLEAN mine = false;
  EXPECT_EQ(VuReadKey(mine), '<');
  EXPECT_TRUE(mine);
  EXPECT_FALSE(Fk);
}

TEST_F(KeyboardDelay, DelayAsksForWholeMicrosecondsRoundedHalfToEven) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  struct Case {
    REAL ms;
    std::uint32_t us;
  };
  for (const Case c : {Case{10, 10000}, Case{20, 20000}, Case{30, 30000}, Case{50, 50000}, Case{100, 100000},
                       Case{200, 200000}, Case{1000, 1000000}, Case{2000, 2000000}, Case{0, 0}, Case{0.0004999, 0},
                       Case{0.0625, 62}, Case{0.1875, 188}, Case{65.536, 65536}, Case{65.535, 65535},
                       // Negative and NaN wait nothing; too long waits the longest there is.
                       Case{-1, 0}, Case{-0.0004, 0}, Case{-1e300, 0}, Case{-kInf, 0}, Case{kNaN, 0},
                       Case{2147483.647, 2147483647}, Case{2147483.646, 2147483646}, Case{2147483.6475, 2147483647},
                       Case{1e12, 2147483647}, Case{kInf, 2147483647}}) {
    SCOPED_TRACE(testing::Message() << c.ms);
    m.host().ClearWaits();
    VuDelay(c.ms);
    ASSERT_EQ(m.host().Waits().size(), 1u);
    EXPECT_EQ(m.host().Waits()[0], c.us);
  }
}

}  // namespace
