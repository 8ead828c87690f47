// The hardware cursor (through the BIOS) and the end-of-string marker.
#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::EosOfs;
using detail::Regs;

void GoToRC(BYTE Row, BYTE Col) {
  ClearRegs().AH() = 0x02;
  Regs.DH() = static_cast<BYTE>(Row - 1u);
  Regs.DL() = static_cast<BYTE>(Col - 1u);
  adapter::Intr(detail::kVideoBios, Regs);
}

BYTE EosRow() { return static_cast<BYTE>(EosOfs / 80u); }
BYTE EosCol() { return static_cast<BYTE>(EosOfs % 80u); }

void GoToEos() { GoToRC(static_cast<BYTE>(EosRow() + 1u), static_cast<BYTE>(EosCol() + 1u)); }

// The marker where a write at (Row, Col) would begin, so EosToRC(R, C) and
// VuWrite(R, C, A, "") agree for every byte R and C.
void EosToRC(BYTE Row, BYTE Col) { EosOfs = static_cast<WORD>(detail::CellOfs(Row, Col) / 2u); }

void SetCursor(WORD Cursor) {
  ClearRegs().AH() = 0x01;
  Regs.CH() = static_cast<BYTE>(Cursor % 16u);
  Regs.CL() = static_cast<BYTE>(Cursor / 16u);
  adapter::Intr(detail::kVideoBios, Regs);
  // In mode 7 a hidden cursor is also parked past the screen, in column 81.
  if (Cursor == CursorOff && VideoMode == 7) GoToRC(1, 81);
}

}  // namespace vuscreen
