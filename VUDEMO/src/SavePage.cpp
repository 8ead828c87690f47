// SPDX-License-Identifier: MIT
// PageNine: the opening screen put back, then a window that saves and
// restores what lies under it.
#include "Demo.h"

namespace vudemo {

void PageNine() {
  VuStoreToScr(1, 1, CRTRows, CRTCols, Screen);
  Explode(4, 5, 5, 50, 0x1F, SingleBorder);
  AddShadow(4, 5, 5, 50);
  VuWrite(5, 10, SameAttr, "Remember this page ? It was saved using");
  VuWrite(6, 10, 0x1B, "VuStoreToMem ");
  VuWriteEos(SameAttr, "and re-displayed using");
  VuWrite(7, 10, 0x1B, "VuStoreToScr.");
  PressAnyKey(25);

  Box(2, 2, 23, 78, 0x1F, SingleBorder, '\xB1');  // ▒
  PageTitles(9);

  // A 6 x 30 rectangle holds the window, its frame and its shadow exactly.
  std::array<WORD, 6 * 30> Scr{};
  VuStoreToMem(10, 20, 6, 30, Scr);
  Box(11, 21, 3, 26, 0x4F, SingleBorder, ' ');
  VuWrite(12, 22, 0x4F, "Here's another example !");
  AddShadow(11, 21, 3, 26);
  VuDelay(1000);
  VuStoreToScr(10, 20, 6, 30, Scr);

  for (int I = 1; I <= 20; ++I) {
    const int R = 6 + RandomBelow(10);
    const int C = 10 + RandomBelow(30);
    VuStoreToMem(Byte(R), Byte(C), 6, 30, Scr);
    Box(Byte(R + 1), Byte(C + 1), 3, 26, 0x4F, SingleBorder, ' ');
    AddShadow(Byte(R + 1), Byte(C + 1), 3, 26);
    VuWrite(Byte(R + 2), Byte(C + 2), 0x4F, "Here's another example !");
    VuDelay(200);
    VuStoreToScr(Byte(R), Byte(C), 6, 30, Scr);
  }
  // No prompt: PageTen follows at once.
}

}  // namespace vudemo
