// SPDX-License-Identifier: MIT
// PageSeven: Box, AddShadow, Explode and the five border styles.
#include "Demo.h"

namespace vudemo {

void PageSeven() {
  PageFrame(7);
  VuWrite(8, 8, 0x1E, "Box       ");
  VuWriteEos(0x1F, "- will draw a box of specified size");
  VuDelay(1000);
  VuWrite(13, 33, 0x1E, "Here's 100...");
  VuDelay(1000);
  for (int I = 1; I <= 100; ++I) {
    const int Row = 10 + RandomBelow(5);
    const int Col = 10 + RandomBelow(30);
    const int Rows = 2 + RandomBelow(9);
    const int Cols = 5 + RandomBelow(30);
    const int Attr = RandomBelow(127);
    Box(Byte(Row), Byte(Col), Byte(Rows), Byte(Cols), Byte(Attr), SingleBorder, ' ');
  }
  PressAnyKey(15);

  VuFill(9, 8, 16, 70, 0x1F, ' ');
  VuWrite(9, 8, 0x1E, "AddShadow ");
  VuWriteEos(0x1F, "- will add a shadow to the box");
  VuDelay(1000);
  VuWrite(13, 33, 0x1E, "Here's 100...");
  VuDelay(1000);
  for (int I = 1; I <= 100; ++I) {
    const BYTE R1 = Byte(11 + RandomBelow(5));
    const BYTE R2 = Byte(2 + RandomBelow(7));
    const BYTE C1 = Byte(10 + RandomBelow(30));
    const BYTE C2 = Byte(5 + RandomBelow(30));
    const int Attr = RandomBelow(127);
    Box(R1, C1, R2, C2, Byte(Attr), SingleBorder, ' ');
    AddShadow(R1, C1, R2, C2);
  }
  PressAnyKey(15);

  VuFill(10, 8, 15, 70, 0x1F, ' ');
  VuWrite(10, 8, 0x1E, "Explode   ");
  VuWriteEos(0x1F, "- will explode a box of specified size");
  VuDelay(1000);
  VuWrite(13, 33, 0x1E, "Here's 20...");
  VuDelay(1000);
  for (int I = 1; I <= 20; ++I) {
    const BYTE R1 = Byte(12 + RandomBelow(5));
    const BYTE R2 = Byte(2 + RandomBelow(6));
    const BYTE C1 = Byte(10 + RandomBelow(30));
    const BYTE C2 = Byte(5 + RandomBelow(30));
    const int Attr = RandomBelow(127);
    Explode(R1, C1, R2, C2, Byte(Attr), SingleBorder);
    AddShadow(R1, C1, R2, C2);
  }
  PressAnyKey(15);

  VuFill(11, 8, 14, 70, 0x1F, ' ');
  VuWrite(11, 8, 0x1F, "There are 5 pre-defined border-styles : ");
  const struct {
    BYTE labelRow, labelCol;
    const char* label;
    BYTE boxRow, boxCol;
    BYTE style;
  } samples[] = {{14, 8, "SingleBorder :", 14, 25, SingleBorder},
                 {18, 8, "DoubleBorder :", 18, 25, DoubleBorder},
                 {14, 38, "STopDSide :", 14, 52, STopDSide},
                 {18, 38, "DTopSSide :", 18, 52, DTopSSide},
                 {22, 8, "NoBorder     :", 22, 25, NoBorder}};
  for (const auto& sample : samples) {
    VuWrite(sample.labelRow, sample.labelCol, 0x1B, sample.label);
    Box(sample.boxRow, sample.boxCol, 1, 5, 0x3F, sample.style, ' ');
  }
  PressAnyKey(25);
}

}  // namespace vudemo
