// SPDX-License-Identifier: MIT
// The adapter's blink clock: which half of each blink cycle the monitor shows,
// counted in the monitor's frames from the moment the adapter started. Every
// host that shows the PC asks here, so they all blink alike.
//
// Frames: VGA 70.09 Hz, EGA 59.7 Hz, CGA 59.92 Hz, MDA 50.08 Hz. The cursor
// changes state every 16 frames on an EGA or VGA and every 8 on a CGA or MDA.
// Characters with the blink bit change every 32 frames on an EGA or VGA and
// every 16 on an MDA; the CGA's one counter blinks them with the cursor, every
// 8. Both start on.
#pragma once

#include <cstdint>

#include "pc/Machine.h"

namespace pc {

struct BlinkPhase {
  bool cursorOn = true;  // the cursor is lit
  bool charsOn = true;   // blinking characters show their foreground
  friend bool operator==(const BlinkPhase&, const BlinkPhase&) = default;
};

// The phase `microseconds` after the adapter started.
BlinkPhase BlinkAt(AdapterKind adapter, std::uint64_t microseconds);
// Microseconds from `microseconds` to the next change of BlinkAt's answer (at
// least 1).
std::uint64_t NextBlinkChange(AdapterKind adapter, std::uint64_t microseconds);

}  // namespace pc
