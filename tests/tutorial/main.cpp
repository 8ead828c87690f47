// SPDX-License-Identifier: MIT
// The first program: the welcome box, then keys until Esc.
#include "Welcome.h"

using namespace vuscreen;

int main() {
  DrawWelcome();
  for (;;) {
    const CHAR key = VuReadKey(Fk);
    if (key == 27 && !Fk) return 0;  // Esc
    ShowKey(key, Fk);
  }
}
