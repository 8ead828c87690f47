// A program on the program host that reads one key, then polls for another
// for ever (INT 16h AH=01h between waits), as "press any key to stop" loops do.
#include "adapter/Services.h"

int main() {
  adapter::Registers r;
  r.AH() = 0x00;
  adapter::Intr(0x16, r);
  for (;;) {
    adapter::Registers peek;
    peek.AH() = 0x01;
    adapter::Intr(0x16, peek);
    if ((peek.Flags & adapter::Registers::kZero) == 0) return 0;  // a key is waiting
    adapter::Registers wait;
    wait.AH() = 0x86;
    wait.DX = 1000;
    adapter::Intr(0x15, wait);
  }
}
