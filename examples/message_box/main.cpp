// SPDX-License-Identifier: MIT
// A message box with a shadow that gives back what lay under it; a key or a
// click closes it.
//
//   VUPC_HOST=headless VUPC_KEYS="enter enter" VUPC_SNAPSHOTS=out ./example_message_box
//   VUPC_HOST=headless VUPC_KEYS="click@12,40 enter" VUPC_SNAPSHOTS=out ./example_message_box
#include <VUSCREEN>
#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

using namespace vuscreen;

// Waits for a key or a click of the left button, looking for either every
// 10 ms. Returns the key, or 0 for a click.
CHAR KeyOrClick() {
  for (;;) {
    if (VuKeyPressed()) return VuReadKey(Fk);
    BYTE row = 0, col = 0;
    if (MousePresses(LeftButton, row, col) > 0) return 0;
    VuDelay(10);
  }
}

// Shows `lines` centred in a box with a shadow, waits for a key or a click,
// and puts back the screen it covered. Returns the key (0 for a click). The
// mouse's cursor goes while the screen changes under it: the driver would
// put back the cell it saved.
CHAR MessageBox(std::initializer_list<std::string_view> lines, BYTE attr) {
  std::size_t width = 0;
  for (std::string_view line : lines) width = std::max(width, line.size());
  const auto rows = static_cast<BYTE>(lines.size() + 2);  // a blank row above and below
  const auto cols = static_cast<BYTE>(width + 4);
  const auto row = static_cast<BYTE>((CRTRows - rows) / 2 + 1);
  const auto col = static_cast<BYTE>((CRTCols - cols) / 2 + 1);

  // The box's interior, its frame one cell outside and the shadow: one more
  // row below and two more columns right.
  const BYTE top = row - 1, left = col - 1;
  const BYTE height = rows + 3, widthCells = cols + 4;
  std::vector<std::byte> under(std::size_t{height} * widthCells * 2);
  MouseHide();
  VuStoreToMem(top, left, height, widthCells, std::span(under));

  Box(row, col, rows, cols, attr, DoubleBorder, ' ');
  AddShadow(row, col, rows, cols);
  BYTE r = row + 1;
  for (std::string_view line : lines) VuWriteC(r++, static_cast<BYTE>(col + cols / 2), attr, line);
  MouseShow();

  const CHAR key = KeyOrClick();
  MouseHide();
  VuStoreToScr(top, left, height, widthCells, std::span<const std::byte>(under));
  MouseShow();
  return key;
}

int main() {
  SetCursor(CursorOff);
  VuFill(1, 1, CRTRows, CRTCols, LightGray + BlueBG, '\xB0');
  VuWriteC(2, 40, Yellow + BlueBG, " The screen under the box ");
  if (MouseReset() != 0) MouseShow();  // no mouse: keys only
  MessageBox({"Saved: every cell the box and its shadow cover.", "", "Press a key or click to put them back."},
             Black + LightGrayBG);
  MouseHide();
  VuWriteC(CRTRows, 40, White + BlueBG, " Restored. Press a key. ");
  MouseShow();
  VuReadKey(Fk);
  MouseHide();
  SetCursor(CursorInitial);
}
