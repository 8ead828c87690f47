// SPDX-License-Identifier: MIT
// The welcome screen on a headless PC: its text, its colours, its picture.
#include <gtest/gtest.h>

#include <VUSCREEN>
#include <string>

#include "Welcome.h"
#include "machine/HeadlessMachine.h"

using namespace vuscreen;

TEST(Welcome, DrawsTheBox) {
  hosts::HeadlessMachine m;  // a VGA in mode 3, the PC until m goes
  VuInit();                  // the library reads the new machine
  DrawWelcome();
  EXPECT_EQ(m.Text(8, 20, 3), "╔══");
  EXPECT_EQ(m.Text(10, 32, 19), "Welcome to VUSCREEN");
  EXPECT_EQ(m.Attr(10, 32), Yellow + BlueBG);
  EXPECT_EQ(m.Attr(15, 22), ShadowAttr(LightGray + BlackBG));  // the shadow under the box
  // The monitor's picture: 720 x 400 dots, the box's blue at its middle.
  const hosts::raster::Image picture = m.Pixels();
  EXPECT_EQ(picture.width, 720u);
  EXPECT_EQ(picture.height, 400u);
  EXPECT_EQ(picture.At(360, 10 * 16 + 8), (hosts::raster::Rgb{0x00, 0x00, 0xAA}));
}

TEST(Welcome, NamesTheKeysPressed) {
  hosts::HeadlessMachine m;
  m.host().Script("f1 x");  // the keys the program will read, in VUPC_KEYS words
  VuInit();
  DrawWelcome();
  CHAR key = VuReadKey(Fk);  // first the key, then Fk: it is set by the read
  ShowKey(key, Fk);
  EXPECT_NE(m.Text(13).find("You pressed F1"), std::string::npos) << m.Text();
  key = VuReadKey(Fk);
  ShowKey(key, Fk);
  EXPECT_NE(m.Text(13).find("You pressed 'x'"), std::string::npos);
}
