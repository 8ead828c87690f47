// SPDX-License-Identifier: MIT
// The mouse, through its driver (INT 33h), and the key check (INT 16h).
#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::Regs;

namespace {

void MouseCall(WORD Function) {
  ClearRegs().AX = Function;
  adapter::Intr(detail::kMouseDriver, Regs);
}

// A position on the driver's virtual screen as a 1-based cell (8-bit).
BYTE CellOf(WORD Pixels) { return static_cast<BYTE>(Pixels / 8 + 1); }

}  // namespace

BYTE MouseReset() {
  MouseCall(0x0000);
  return Regs.AX == 0xFFFF ? static_cast<BYTE>(Regs.BX) : 0;
}

void MouseShow() { MouseCall(0x0001); }

void MouseHide() { MouseCall(0x0002); }

BYTE MouseWhere(BYTE& Row, BYTE& Col) {
  MouseCall(0x0003);
  Row = CellOf(Regs.DX);
  Col = CellOf(Regs.CX);
  return static_cast<BYTE>(Regs.BX);
}

WORD MousePresses(BYTE Button, BYTE& Row, BYTE& Col) {
  ClearRegs().AX = 0x0005;
  Regs.BX = Button;
  adapter::Intr(detail::kMouseDriver, Regs);
  Row = CellOf(Regs.DX);
  Col = CellOf(Regs.CX);
  return Regs.BX;
}

void MouseTo(BYTE Row, BYTE Col) {
  ClearRegs().AX = 0x0004;
  Regs.CX = static_cast<WORD>((Col - 1) * 8);
  Regs.DX = static_cast<WORD>((Row - 1) * 8);
  adapter::Intr(detail::kMouseDriver, Regs);
}

BOOLEAN VuKeyPressed() {
  ClearRegs().AH() = 0x01;
  adapter::Intr(detail::kKeyboardBios, Regs);
  return (Regs.Flags & adapter::Registers::kZero) == 0;
}

}  // namespace vuscreen
