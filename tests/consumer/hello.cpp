// SPDX-License-Identifier: MIT
// The smallest program: a box, a greeting, a key.
#include <VUSCREEN>

#include "vuscreen/Version.h"

using namespace vuscreen;

void Greet() {
  VuFill(1, 1, 25, 80, LightGray + CyanBG, '\xB1');
  Box(10, 20, 3, 40, Yellow + BlueBG, DoubleBorder, ' ');
  AddShadow(10, 20, 3, 40);
  VuWriteC(11, 40, White + BlueBG, "Hello from VUSCREEN");
  SetCursor(CursorOff);
}

#ifndef HELLO_NO_MAIN
int main() {
  static_assert(VUSCREEN_VERSION_MAJOR == 1, "the package's version header");
  Greet();
  VuReadKey(Fk);
}
#endif
