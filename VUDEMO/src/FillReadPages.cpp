// SPDX-License-Identifier: MIT
// PageFive: VuFill and VuAttr with the bouncing bar; PageSix: the read
// functions.
#include "Demo.h"

namespace vudemo {

void PageFive() {
  PageFrame(5);
  VuWrite(8, 8, 0x1E, "VuFill ");
  VuWriteEos(0x1F, "- will fill any rectangular area of the screen with the");
  VuWrite(9, 17, 0x1F, "specified character and attributes");
  VuDelay(1000);
  VuWrite(13, 33, 0x1E, "Here's 1000...");
  VuDelay(1000);
  // The width may be drawn as 0: that pass shows nothing.
  for (int I = 1; I <= 1000; ++I) {
    const int Row = 10 + RandomBelow(5);
    const int Col = 10 + RandomBelow(30);
    const int Rows = 1 + RandomBelow(10);
    const int Cols = RandomBelow(30);
    const int Attr = RandomBelow(127);
    const int C = 30 + RandomBelow(30);
    VuFill(Byte(Row), Byte(Col), Byte(Rows), Byte(Cols), Byte(Attr), static_cast<CHAR>(C));
  }
  PressAnyKey(15);

  VuWrite(10, 8, 0x1E, "VuAttr ");
  VuWriteEos(0x1F, "- will change the attributes on an area of the screen");
  for (int I = 1; I <= 13; ++I) {
    VuWrite(Byte(10 + I), 10, 0x1F, "012345678901234567890123456789012345678901234567890123456789");
  }
  VuDelay(1000);

  // A 6 x 31 bar that bounces inside the block of digits (rows 11-23,
  // columns 10-69) by recolouring it; the characters stay.
  INTEGER X = 20;
  INTEGER DX = 1;
  INTEGER Y = 14;
  INTEGER DY = 1;
  for (int I = 1; I <= 100; ++I) {
    VuAttr(Byte(Y), Byte(X), 6, 31, 0x4E);
    VuDelay(50);
    VuAttr(Byte(Y), Byte(X), 6, 31, 0x1F);
    X = static_cast<INTEGER>(X + DX);
    Y = static_cast<INTEGER>(Y + DY);
    if (Y < 12) DY = 1;
    if (Y > 17) DY = -1;
    if (X < 11) DX = 1;
    if (X > 38) DX = -1;
  }
  PressAnyKey(15);
}

void PageSix() {
  PageFrame(6);
  VuWrite(8, 8, 0x1E, "VuReadAttr ");
  VuWriteEos(0x1F, "- will read the attributes on a specified location");
  VuWrite(9, 8, 0x1E, "VuReadChar ");
  VuWriteEos(0x1F, "- will read the character on a specified location");
  PressAnyKey(15);
}

}  // namespace vudemo
