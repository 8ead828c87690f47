// SPDX-License-Identifier: MIT
// Fills, attribute changes and scrolling of a rectangle of cells.
#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::Regs;

namespace {

void Scroll(BYTE Function, BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE BlankAttr) {
  ClearRegs().AH() = Function;
  Regs.AL() = 1;
  Regs.BH() = BlankAttr;
  Regs.CH() = static_cast<BYTE>(Row - 1u);
  Regs.CL() = static_cast<BYTE>(Col - 1u);
  Regs.DH() = static_cast<BYTE>(Row + Rows - 2u);
  Regs.DL() = static_cast<BYTE>(Col + Cols - 2u);
  adapter::Intr(detail::kVideoBios, Regs);
}

}  // namespace

void VuAttr(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE Attr) {
  if (auto rows = detail::CellRows(Row, Col, Rows, Cols, true)) {
    rows->offset = static_cast<WORD>(rows->offset + 1u);  // the attribute bytes
    adapter::FillMemB2(*rows, Attr);
  }
}

void VuFill(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE Attr, CHAR C) {
  if (const auto rows = detail::CellRows(Row, Col, Rows, Cols, true)) {
    adapter::FillMemW(*rows, static_cast<WORD>(Attr << 8 | static_cast<BYTE>(C)));
  }
}

void VuScrollUp(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE BlankAttr) {
  Scroll(0x06, Row, Col, Rows, Cols, BlankAttr);
}

void VuScrollDown(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE BlankAttr) {
  Scroll(0x07, Row, Col, Rows, Cols, BlankAttr);
}

}  // namespace vuscreen
