// SPDX-License-Identifier: MIT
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

namespace {

// A shape every adapter hides by its own rule: control bits 01 stop the
// 6845's cursor (CGA, MDA) and make an EGA or VGA BIOS write a start line
// below the cell; an EGA, which ignores those bits, never reaches start line
// 30. The plain CursorOff shape (start 1 after end 0) hides only on a VGA: a
// 6845 and an EGA wrap it into a block.
constexpr BYTE kHiddenStart = 0x3E;

}  // namespace

void SetCursor(WORD Cursor) {
  const auto start = static_cast<BYTE>(Cursor % 16u);
  const auto end = static_cast<BYTE>(Cursor / 16u);
  const bool off = Cursor == CursorOff;
  ClearRegs().AH() = 0x01;
  Regs.CH() = off ? kHiddenStart : start;
  Regs.CL() = off ? BYTE{0} : end;
  adapter::Intr(detail::kVideoBios, Regs);
  // The BIOS keeps what it was given; GetCursor reads CursorOff back.
  if (off) {
    adapter::SetMem(adapter::kBiosDataSegment, adapter::bda::kCursorEnd, end);
    adapter::SetMem(adapter::kBiosDataSegment, adapter::bda::kCursorStart, start);
  }
  // A monochrome screen also parks the cursor one column past the last (BIOS
  // row 0, column 80), where it stays until the next GoToRC or GoToEos.
  if (off && VideoMode == 7) GoToRC(1, 81);
}

}  // namespace vuscreen
