// SPDX-License-Identifier: MIT
// Writes each key it reads (INT 16h AH=10h) to standard output as four hex
// digits, one a line, until Esc; a title on the screen shows it is ready,
// with no cursor, so the screen stays still.
#include <cstdio>
#include <initializer_list>

#include "adapter/Services.h"

int main() {
  adapter::Registers r;
  r.AX = 0x0100;
  r.CX = 0x2000;
  adapter::Intr(0x10, r);
  for (int i = 0; const char c : {'k', 'e', 'y', 's'}) {
    adapter::SetMemW(adapter::kColorTextSegment, static_cast<std::uint16_t>(i++ * 2),
                     static_cast<std::uint16_t>(0x1F00 | c));
  }
  for (;;) {
    r.AX = 0x1000;
    adapter::Intr(0x16, r);
    std::printf("%04X\n", r.AX);
    std::fflush(stdout);
    if (r.AX == 0x011B) return 0;
  }
}
