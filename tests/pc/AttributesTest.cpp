// SPDX-License-Identifier: MIT
// The adapter's attribute rules every host draws by: the monochrome
// adapter's levels and underline, blinking, and the split cursor.
#include <gtest/gtest.h>

#include "pc/Attributes.h"

namespace {

struct MonoCase {
  std::uint8_t attr;
  std::uint8_t fg, bg;
  bool underline;
};

TEST(Attributes, MonochromeLevelsAndUnderline) {
  const MonoCase cases[] = {
      {0x00, 0, 0, false}, {0x08, 0, 0, false},  {0x80, 0, 0, false}, {0x88, 0, 0, false},  // nothing shown
      {0x07, 7, 0, false}, {0x0F, 15, 0, false}, {0x01, 7, 0, true},  {0x09, 15, 0, true},  // normal, bright
      {0x70, 0, 7, false}, {0x78, 0, 15, false}, {0x17, 7, 0, false},                       // reverse, others
      {0x71, 7, 0, true},  // foreground 1 underlines whatever the background
  };
  for (const MonoCase& c : cases) {
    const pc::AttributeLook look = pc::LookOf(c.attr, true, false, true);
    EXPECT_EQ(look, (pc::AttributeLook{.fg = c.fg, .bg = c.bg, .cursorFg = c.fg, .underline = c.underline}))
        << "attribute " << std::hex << int{c.attr};
  }
}

TEST(Attributes, BitSevenBlinksOrBrightensTheBackground) {
  // Blinking on: the background keeps three bits, and in the off phase the
  // foreground takes its colour (the cursor keeps the foreground's).
  EXPECT_EQ(pc::LookOf(0x9E, false, true, true), (pc::AttributeLook{.fg = 14, .bg = 1, .cursorFg = 14}));
  EXPECT_EQ(pc::LookOf(0x9E, false, true, false), (pc::AttributeLook{.fg = 1, .bg = 1, .cursorFg = 14}));
  // Blinking off: a bright background, whatever the phase.
  EXPECT_EQ(pc::LookOf(0x9E, false, false, false), (pc::AttributeLook{.fg = 14, .bg = 9, .cursorFg = 14}));
  // A blinking underline goes with the character.
  EXPECT_EQ(pc::LookOf(0x81, true, true, false), (pc::AttributeLook{.fg = 0, .bg = 0, .cursorFg = 7}));
}

TEST(Attributes, ASplitCursorLightsBothEndsOfTheCell) {
  const pc::CursorView plain{.visible = true, .first = 6, .last = 7};
  const pc::CursorView split{.visible = true, .first = 12, .last = 1, .split = true};
  std::string lit;
  for (unsigned line = 0; line < 16; ++line) lit += pc::CursorLights(plain, line) ? 'p' : '.';
  EXPECT_EQ(lit, "......pp........");
  lit.clear();
  for (unsigned line = 0; line < 16; ++line) lit += pc::CursorLights(split, line) ? 's' : '.';
  EXPECT_EQ(lit, "ss..........ssss");
}

}  // namespace
