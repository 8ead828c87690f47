// SPDX-License-Identifier: MIT
// A program on the program host that reads one key, then polls:
//   (no argument)  for another key for ever (INT 16h AH=01h between waits),
//                  as "press any key to stop" loops do;
//   clock          the clock, for a second by the timer ticks (INT 1Ah AH=00h)
//                  and to the next second by DOS's time (INT 21h AH=2Ch), as
//                  a program that waits without the BIOS's wait does; then it
//                  reads another key.
#include <cstdint>
#include <string_view>

#include "adapter/Services.h"

namespace {

std::uint32_t Ticks() {
  adapter::Registers r;
  r.AH() = 0x00;
  adapter::Intr(0x1A, r);
  return static_cast<std::uint32_t>(r.CX) << 16 | r.DX;
}

std::uint8_t Second() {
  adapter::Registers r;
  r.AH() = 0x2C;
  adapter::Intr(0x21, r);
  return r.DH();
}

void ReadKey() {
  adapter::Registers r;
  r.AH() = 0x00;
  adapter::Intr(0x16, r);
}

}  // namespace

int main(int argc, char** argv) {
  ReadKey();
  if (argc > 1 && std::string_view(argv[1]) == "clock") {
    const std::uint32_t start = Ticks();
    while (Ticks() - start < 18) {
    }
    const std::uint8_t second = Second();
    while (Second() == second) {
    }
    ReadKey();
    return 0;
  }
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
