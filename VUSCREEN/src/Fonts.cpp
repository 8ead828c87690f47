// SPDX-License-Identifier: MIT
// The 25-row and the 8x8 character sets, and the video mode.
#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::Regs;

void SetFont(BYTE Font) {
  if (Font == NormalFont) {
    // Setting the mode again brings back the normal font (and clears the screen).
    ClearRegs().AH() = 0x00;
    Regs.AL() = VideoMode;
    adapter::Intr(detail::kVideoBios, Regs);
    CRTRows = 25;
    return;
  }
  ClearRegs().AX = 0x1112;  // load the ROM 8x8 font into block 0 (BL)
  adapter::Intr(detail::kVideoBios, Regs);
  GetFont(CRTRows);
}

void SetVideoMode(BYTE Mode) {
  ClearRegs().AH() = 0x00;
  Regs.AL() = Mode;
  adapter::Intr(detail::kVideoBios, Regs);
  // Follow the adapter into the text mode it ended up in (a CGA has no mode 7,
  // a monochrome card knows nothing else); bit 7 only asks to keep the screen.
  const auto now = static_cast<BYTE>(GetVideoMode() & 0x7Fu);
  if (now != 2 && now != 3 && now != 7) return;
  VideoMode = now;
  detail::SetModeState(now);
  GetFont(CRTRows);
}

}  // namespace vuscreen
