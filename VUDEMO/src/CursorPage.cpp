// SPDX-License-Identifier: MIT
// PageFour: cursor position, end-of-string marker and cursor shapes.
#include "Demo.h"

namespace vudemo {

void PageFour() {
  PageFrame(4);
  VuWrite(8, 8, 0x1E, "GoToRC ");
  VuWriteEos(0x1F, " - will move the cursor to any location on the screen");
  SetCursor(CursorUnderline);
  for (int I = 1; I <= 50; ++I) {
    const int Row = 8 + RandomBelow(8);
    const int Col = 20 + RandomBelow(40);
    GoToRC(Byte(Row), Byte(Col));
    VuDelay(20);
  }
  SetCursor(CursorOff);

  VuWrite(9, 8, 0x1E, "GoToEos ");
  VuWriteEos(0x1F, "- will move the cursor to the End-Of-String marker");
  VuWrite(10, 8, 0x1E, "EosRow ");
  VuWriteEos(0x1F, " - will return the current End-Of-String row");
  VuWrite(11, 8, 0x1E, "EosCol ");
  VuWriteEos(0x1F, " - will return the current End-Of-String column");
  VuWrite(12, 8, 0x1E, "EosToRC ");
  VuWriteEos(0x1F, "- will move the End-Of-String marker to any position");
  VuWrite(14, 8, 0x1E, "GetCursor ");
  VuWriteEos(0x1F, "- will return the current cursor size");
  VuWrite(15, 8, 0x1E, "SetCursor ");
  VuWriteEos(0x1F, "- will set the cursor size");
  PressAnyKey(17);

  // The trailing blanks erase the prompt.
  VuWrite(17, 8, 0x1F, "There are 4 pre-defined cursor-sizes :                       ");
  VuDelay(2000);
  // Each shape stands for a second just behind its name.
  const struct {
    BYTE row;
    const char* name;
    WORD shape;
  } shapes[] = {{18, "CursorUnderline", CursorUnderline},
                {19, "CursorHalfBlock", CursorHalfBlock},
                {20, "CursorBlock", CursorBlock},
                {21, "CursorOff", CursorOff}};
  for (const auto& shape : shapes) {
    VuWrite(shape.row, 10, 0x1E, shape.name);
    GoToEos();
    SetCursor(shape.shape);
    VuDelay(1000);
  }
  VuWrite(23, 8, 0x1F, "The initial cursor size is saved in the variable ");
  VuWriteEos(0x1E, "CursorInitial.");
  PressAnyKey(CRTRows);
}

}  // namespace vudemo
