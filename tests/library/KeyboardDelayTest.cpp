// Keys through INT 16h and delays through INT 15h.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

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
