// SPDX-License-Identifier: MIT
// PageOne, the title page with its thousand rectangles and the saved screen,
// and PageTwo, the overview.
#include "Demo.h"

namespace vudemo {

void PageOne() {
  Explode(2, 2, 23, 78, 0x1F, SingleBorder);
  VuWriteC(Byte(MidRow - 1), MidCol, 0x1E, "Cellvane Toolbox");
  VuWriteC(Byte(MidRow + 1), MidCol, SameAttr, "for Turbo Pascal 5.5");
  PressAnyKey(CRTRows);

  // Rows 2..CRTRows-1, columns 2..79: clear of the prompt on the bottom row.
  for (int I = 1; I <= 1000; ++I) {
    const int Row = 2 + RandomBelow(10);
    const int Col = 2 + RandomBelow(CRTCols - 30);
    const int Rows = 1 + RandomBelow(CRTRows - 11);
    const int Cols = 1 + RandomBelow(29);
    const int Attr = RandomBelow(127);
    const int C = 30 + RandomBelow(50);
    VuFill(Byte(Row), Byte(Col), Byte(Rows), Byte(Cols), Byte(Attr), static_cast<CHAR>(C));
  }

  Explode(Byte(MidRow - 3), 20, 8, 40, 0x4F, DTopSSide);
  VuWrite(Byte(MidRow - 2), 32, 0x4E, "Cellvane Toolbox");
  VuWrite(Byte(MidRow - 1), 30, 0x4E, "for Turbo Pascal 5.5");
  VuWrite(Byte(MidRow + 1), 22, 0x4F, "The program just showed you a 1000(!)");
  VuWrite(Byte(MidRow + 2), 22, 0x4F, "randomly attributed rectangular boxes");
  VuWrite(Byte(MidRow + 3), 22, 0x4F, "filled with random characters.");

  // The prompt on the bottom row goes into the picture too; PageNine shows it.
  VuStoreToMem(1, 1, CRTRows, CRTCols, Screen);
  PressAnyKey(CRTRows);

  // Dissolve: blank random cells anywhere, black on black.
  for (int I = 1; I <= 5000; ++I) {
    const int Row = 1 + RandomBelow(CRTRows);
    const int Col = 1 + RandomBelow(CRTCols);
    VuWrite(Byte(Row), Byte(Col), 0, " ");
  }
}

void PageTwo() {
  Box(2, 2, 23, 78, 0x1F, SingleBorder, ' ');
  VuWriteC(5, MidCol, 0x1F, "Cellvane Toolbox");
  VuWriteC(6, MidCol, 0x1F, "for Turbo Pascal 5.5");
  VuWrite(8, 8, 0x1F, "The Cellvane Toolbox contains some 25 functions and procedures to");
  VuWrite(9, 8, 0x1F, "simplify the use of text screens in Turbo Pascal 5.5.");
  VuWrite(11, 8, 0x1F, "There are procedures to");
  VuWrite(12, 8, 0x1F, "  - control the cursor size and position");
  VuWrite(13, 8, 0x1F, "  - read the character and attributes at a specified location");
  VuWrite(14, 8, 0x1F, "  - write a string at specified position with specified attributes");
  VuWrite(15, 8, 0x1F, "  - change the attributes of an area of the screen");
  VuWrite(16, 8, 0x1F, "  - fill an area of the screen with a specifies character");
  VuWrite(17, 8, 0x1F, "  - scroll an area of the screen up or down");
  VuWrite(18, 8, 0x1F, "  - store to memory an area of the screen");
  VuWrite(19, 8, 0x1F, "  - add shadow to a box");
  VuWrite(20, 8, 0x1F, "  - get and set the video mode");
  VuWrite(21, 8, 0x1F, "  - get and set the number of rows (25 or 43/50)");
  PressAnyKey(CRTRows);
}

}  // namespace vudemo
