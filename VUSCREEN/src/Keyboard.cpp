// SPDX-License-Identifier: MIT
// Keyboard read and delay, through the BIOS.
#include <cmath>
#include <cstdint>

#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::Regs;

CHAR VuReadKey(BOOLEAN& Flag) {
  Flag = false;
  ClearRegs().AH() = 0x00;
  adapter::Intr(detail::kKeyboardBios, Regs);
  if (Regs.AL() != 0) return static_cast<CHAR>(Regs.AL());
  Flag = true;  // extended key: its scan code stands for it
  return static_cast<CHAR>(Regs.AH());
}

void VuDelay(REAL MS) {
  constexpr double kLongest = 2147483647.0;  // the wait must fit a signed 32-bit count
  const double us = std::nearbyint(MS * 1000.0);
  // Negative and NaN wait nothing (a zero wait, still asked of the BIOS);
  // the comparison comes first so no out-of-range double is ever converted.
  std::uint32_t n = 0;
  if (us >= kLongest) {
    n = 2147483647u;
  } else if (us > 0.0) {
    n = static_cast<std::uint32_t>(us);
  }
  ClearRegs().AH() = 0x86;
  Regs.CX = static_cast<WORD>(n >> 16);
  Regs.DX = static_cast<WORD>(n & 0xFFFFu);
  adapter::Intr(detail::kSystemServices, Regs);
}

}  // namespace vuscreen
