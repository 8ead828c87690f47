// Fills, attribute changes and scrolling of a rectangle of cells.
#include "Private.h"

namespace vuscreen {

using detail::ClearRegs;
using detail::Regs;
using detail::VideoSeg;

namespace {

// Visits the cells of a rectangle row by row, left to right, with 8-bit
// bounds: a bound that wraps below its start visits nothing.
template <class Visit>
void ForEachCell(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, Visit visit) {
  if (Rows == 0 || Cols == 0) return;
  const auto lastRow = static_cast<BYTE>(Row + Rows - 1u);
  const auto lastCol = static_cast<BYTE>(Col + Cols - 1u);
  if (Row > lastRow || Col > lastCol) return;
  for (unsigned r = Row; r <= lastRow; ++r) {
    for (unsigned k = Col; k <= lastCol; ++k) visit(detail::CellOfs(r, k));
  }
}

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
  ForEachCell(Row, Col, Rows, Cols,
              [Attr](WORD offset) { adapter::SetMem(VideoSeg, static_cast<WORD>(offset + 1u), Attr); });
}

void VuFill(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE Attr, CHAR C) {
  const auto cell = static_cast<WORD>(Attr << 8 | static_cast<BYTE>(C));
  ForEachCell(Row, Col, Rows, Cols, [cell](WORD offset) { adapter::SetMemW(VideoSeg, offset, cell); });
}

void VuScrollUp(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE BlankAttr) {
  Scroll(0x06, Row, Col, Rows, Cols, BlankAttr);
}

void VuScrollDown(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE BlankAttr) {
  Scroll(0x07, Row, Col, Rows, Cols, BlankAttr);
}

}  // namespace vuscreen
