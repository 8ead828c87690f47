// SPDX-License-Identifier: MIT
// The window's keys are the terminal's: each press gives the key word the
// terminal host decodes from what xterm sends for the same press.
#include <gtest/gtest.h>

#include "hosts/terminal/KeyDecoder.h"
#include "hosts/window/KeyMap.h"
#include "pc/Keys.h"

namespace {

using hosts::window::KeyForPress;
using hosts::window::KeyMods;

std::uint16_t FromTerminal(const std::string& bytes) {
  hosts::term::KeyDecoder decoder;
  std::vector<std::uint16_t> keys;
  decoder.Feed(bytes, 0, keys);
  decoder.Expire(1'000'000, keys);
  EXPECT_EQ(keys.size(), 1u) << "for the bytes of " << bytes.substr(1);
  return keys.empty() ? 0 : keys[0];
}

struct PressCase {
  SDL_Keycode key;
  KeyMods mods;
  std::string xterm;  // what xterm sends for it
};

TEST(WindowKeys, PressesGiveTheTerminalsKeys) {
  const KeyMods none{}, shift{.shift = true}, ctrl{.ctrl = true}, alt{.alt = true};
  const PressCase cases[] = {
      {SDLK_F1, none, "\x1bOP"},
      {SDLK_F5, none, "\x1b[15~"},
      {SDLK_F12, none, "\x1b[24~"},
      {SDLK_F1, shift, "\x1b[1;2P"},
      {SDLK_F10, ctrl, "\x1b[21;5~"},
      {SDLK_F11, alt, "\x1b[23;3~"},
      {SDLK_F12, shift, "\x1b[24;2~"},
      {SDLK_UP, none, "\x1b[A"},
      {SDLK_LEFT, ctrl, "\x1b[1;5D"},
      {SDLK_HOME, alt, "\x1b[1;3H"},
      {SDLK_PAGEDOWN, none, "\x1b[6~"},
      {SDLK_DELETE, ctrl, "\x1b[3;5~"},
      {SDLK_INSERT, none, "\x1b[2~"},
      {SDLK_END, shift, "\x1b[1;2F"},
      {SDLK_RETURN, none, "\r"},
      {SDLK_ESCAPE, none, "\x1b"},
      {SDLK_BACKSPACE, none, "\x7f"},
      {SDLK_TAB, none, "\t"},
      {SDLK_TAB, shift, "\x1b[Z"},
      {SDLK_a, ctrl, "\x01"},
      {SDLK_z, ctrl, "\x1a"},
      {SDLK_x, alt, "\x1bx"},
      {SDLK_5, alt,
       "\x1b"
       "5"},
      {SDLK_MINUS, alt, "\x1b-"},
      {SDLK_RETURN, alt, "\x1b\r"},
      {SDLK_BACKSLASH, ctrl, "\x1c"},
      {SDLK_6, ctrl, "\x1e"},
      {SDLK_KP_8, none, "\x1b[A"},  // the keypad without Num Lock
      {SDLK_KP_PERIOD, ctrl, "\x1b[3;5~"},
      {SDLK_KP_ENTER, none, "\r"},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "SDL key " << c.key << " shift " << c.mods.shift << " ctrl " << c.mods.ctrl
                                    << " alt " << c.mods.alt);
    const auto key = KeyForPress(c.key, c.mods);
    ASSERT_TRUE(key);
    EXPECT_EQ(*key, FromTerminal(c.xterm));
  }
  // Keys that type text come as text input, not as presses.
  EXPECT_FALSE(KeyForPress(SDLK_a, none));
  EXPECT_FALSE(KeyForPress(SDLK_SPACE, shift));
  EXPECT_FALSE(KeyForPress(SDLK_LSHIFT, none));
  EXPECT_FALSE(KeyForPress(SDLK_KP_8, {.numLock = true}));
  // What a terminal cannot tell apart, the window can: the BIOS's own words.
  EXPECT_EQ(KeyForPress(SDLK_RETURN, ctrl), 0x1C0A);
  EXPECT_EQ(KeyForPress(SDLK_TAB, ctrl), 0x9400);
  EXPECT_EQ(KeyForPress(SDLK_LEFTBRACKET, ctrl), 0x1A1B);  // not Esc (011Bh), which a terminal gets
  EXPECT_EQ(KeyForPress(SDLK_SPACE, ctrl), pc::keys::Space);
  EXPECT_EQ(KeyForPress(SDLK_2, ctrl), 0x0300);
}

TEST(WindowKeys, TextIsTypedInCodePage437) {
  std::vector<std::uint16_t> keys;
  hosts::window::KeysForText("aZ é½€", keys);  // € is not in the code page
  EXPECT_EQ(keys, (std::vector<std::uint16_t>{pc::keys::Key(0x1E, 'a'), pc::keys::Key(0x2C, 'Z'), pc::keys::Space,
                                              pc::keys::Key(0, 0x82), pc::keys::Key(0, 0xAB)}));
  EXPECT_FALSE(hosts::window::TakesText({.ctrl = true}));
  EXPECT_TRUE(hosts::window::TakesText({.shift = true}));
}

}  // namespace
