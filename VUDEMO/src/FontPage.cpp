// SPDX-License-Identifier: MIT
// PageTen: the 8x8 font, SetFont and GetFont.
#include "Demo.h"

namespace vudemo {

namespace {

// The rows the page may draw on. An adapter that cannot load the 8x8 font
// stays at 25 rows whatever it reports, so the page is drawn for 25 rows
// there and nothing lands outside the screen.
BYTE PageRows() { return CRTRows >= 25 && CRTRows <= 50 ? CRTRows : BYTE{25}; }

}  // namespace

void PageTen() {
  VuFill(1, 1, 25, 80, 0x0F, ' ');
  SetFont(EGA43Font);
  SetCursor(CursorOff);  // the switch may show the cursor again
  Box(2, 2, Byte(PageRows() - 2), 78, 0x1F, SingleBorder, ' ');
  PageTitles(10);
  VuWrite(10, 10, SameAttr, "There are two procedures to control the number of rows on the");
  VuWrite(11, 10, SameAttr, "screen :");
  VuWrite(13, 10, 0x1B, "SetFont ");
  VuWriteEos(SameAttr, "- will set the number of rows to 25 or 43/50");
  VuWrite(14, 10, 0x1B, "GetFont ");
  VuWriteEos(SameAttr, "- will return the current number of rows to the variable");
  VuWrite(15, 20, 0x1E, "CRTRows");
  VuWrite(17, 10, SameAttr, "There are two pre-defined constants to use in SetFont :");
  VuWrite(19, 10, 0x1E, "NormalFont ");
  VuWriteEos(SameAttr, "- will give 25 rows");
  VuWrite(20, 10, 0x1E, "EGA43Font  ");
  VuWriteEos(SameAttr, "- will give 43/50 rows");
  GetFont(CRTRows);
  PressAnyKey(PageRows());
  SetFont(NormalFont);
}

}  // namespace vudemo
