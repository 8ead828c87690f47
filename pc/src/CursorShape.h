// SPDX-License-Identifier: MIT
// How a cursor shape passed to INT 10h AH=01h reaches the CRTC, and what the
// CRTC then shows. Pure functions, so every adapter's rules can be tested alone.
#pragma once

#include <cstdint>

#include "pc/Display.h"
#include "pc/Machine.h"

namespace pc {

struct CrtcCursor {
  std::uint8_t start = 0;  // cursor start register (bits 0-4 line, 5-6 control)
  std::uint8_t end = 0;    // cursor end register
  friend bool operator==(const CrtcCursor&, const CrtcCursor&) = default;
};

// What the BIOS writes to the CRTC for CH/CL. EGA and VGA BIOSes scale shapes
// given for an 8-line cell to the cell height when cursor emulation is on.
CrtcCursor BiosCursorRegisters(AdapterKind kind, std::uint8_t ch, std::uint8_t cl, std::uint8_t cellHeight,
                               bool emulation);

// The scan lines the adapter lights for those registers (visible, first, last,
// split; the position is not set here).
CursorView ShownCursor(AdapterKind kind, CrtcCursor regs, std::uint8_t cellHeight);

}  // namespace pc
