// SPDX-License-Identifier: MIT
// PageEight: a green window scrolled empty, up and then down.
#include "Demo.h"

namespace vudemo {

namespace {

// The window: interior rows 12-22, columns 9-73, framed and shadowed.
constexpr BYTE kRow = 12, kCol = 9, kRows = 11, kCols = 65;
constexpr BYTE kGreen = 0x2F;

void FillWindow() {
  VuDelay(1000);
  Box(kRow, kCol, kRows, kCols, kGreen, SingleBorder, ' ');
  for (int I = 1; I <= 255; ++I) {
    const int Row = kRow + RandomBelow(kRows);
    const int Col = kCol + RandomBelow(kCols);
    const char C = static_cast<char>(30 + RandomBelow(30));
    VuWrite(Byte(Row), Byte(Col), kGreen, std::string_view(&C, 1));
  }
  AddShadow(kRow, kCol, kRows, kCols);
  VuDelay(1000);
}

}  // namespace

void PageEight() {
  PageFrame(8);
  VuWrite(8, 8, 0x1E, "VuScrollUp   ");
  VuWriteEos(0x1F, "- will scroll up the contents of a window");
  FillWindow();
  // One step per row of the window leaves it empty.
  for (int I = 1; I <= 11; ++I) {
    VuScrollUp(kRow, kCol, kRows, kCols, kGreen);
    VuDelay(100);
  }
  VuWrite(9, 8, 0x1E, "VuScrollDown ");
  VuWriteEos(0x1F, "- will scroll down the contents of a window");
  FillWindow();
  for (int I = 1; I <= 11; ++I) {
    VuScrollDown(kRow, kCol, kRows, kCols, kGreen);
    VuDelay(100);
  }
  PressAnyKey(18);
}

}  // namespace vudemo
