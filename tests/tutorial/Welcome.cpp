// SPDX-License-Identifier: MIT
#include "Welcome.h"

#include <string>

using namespace vuscreen;

// Draws a box of text and reuses its bottom row, 13, for each key reported, so the box has to be
// drawn first.
void DrawWelcome() {
  VuFill(1, 1, CRTRows, 80, LightGray + BlackBG, ' ');
  Box(9, 21, 5, 40, White + BlueBG, DoubleBorder, ' ');  // interior rows 9-13, columns 21-60
  AddShadow(9, 21, 5, 40);
  VuWriteC(10, 41, Yellow + BlueBG, "Welcome to VUSCREEN");
  VuWriteC(12, 41, SameAttr, "Press a key (Esc ends)");
  SetCursor(CursorOff);
}

void ShowKey(CHAR key, BOOLEAN extended) {
  std::string text = "You pressed ";
  if (!extended) {
    text += std::string("'") + key + "'";
  } else if (key == F1Key) {
    text += "F1";
  } else if (key == UpKey) {
    text += "Up";
  } else {
    text += "an extended key";
  }
  // Clears the old text first: a centred "You pressed F1" would leave both ends of "You pressed an
  // extended key" showing.
  VuFill(13, 21, 1, 40, White + BlueBG, ' ');
  VuWriteC(13, 41, SameAttr, text);
}
