// SPDX-License-Identifier: MIT
// Framed boxes and their shadows, drawn with the library's own primitives.
#include <array>
#include <string_view>

#include "Private.h"

namespace vuscreen {

namespace {

// Six CP437 characters each: top-left, horizontal, top-right, vertical,
// bottom-right, bottom-left.
constexpr std::string_view EmptyBorder = "      ";
constexpr std::string_view SBorder = "\xDA\xC4\xBF\xB3\xD9\xC0";   // ┌─┐│┘└
constexpr std::string_view DBorder = "\xC9\xCD\xBB\xBA\xBC\xC8";   // ╔═╗║╝╚
constexpr std::string_view DSBorder = "\xD5\xCD\xB8\xB3\xBE\xD4";  // ╒═╕│╛╘
constexpr std::string_view SDBorder = "\xD6\xC4\xB7\xBA\xBD\xD3";  // ╓─╖║╜╙

std::string_view BorderString(BYTE Border) {
  switch (Border) {
    case NoBorder: return EmptyBorder;
    case DoubleBorder: return DBorder;
    case DTopSSide: return DSBorder;
    case STopDSide: return SDBorder;
    default: return SBorder;  // SingleBorder, and any style that does not exist
  }
}

void Shade(unsigned Row, unsigned Col) {
  const auto r = static_cast<BYTE>(Row);
  const auto k = static_cast<BYTE>(Col);
  VuAttr(r, k, 1, 1, ShadowAttr(VuReadAttr(r, k)));
}

}  // namespace

void Box(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE Attr, BYTE Border, CHAR Fill) {
  if (Fill != '\0') VuFill(Row, Col, Rows, Cols, Attr, Fill);
  const std::string_view border = BorderString(Border);
  // Each frame character is a write of its own, so the marker ends behind the
  // last one drawn.
  const auto put = [Attr, border](unsigned r, unsigned k, std::size_t which) {
    VuWrite(static_cast<BYTE>(r), static_cast<BYTE>(k), INTEGER{Attr}, border.substr(which, 1));
  };
  if (Rows == 0) return;
  for (unsigned i = 0; i < Rows; ++i) {
    put(Row + i, Col - 1u, 3);
    put(Row + i, Col + Cols, 3);
  }
  if (Cols == 0) return;
  for (unsigned i = 0; i < Cols; ++i) {
    put(Row - 1u, Col + i, 1);
    put(Row + Rows, Col + i, 1);
  }
  put(Row - 1u, Col - 1u, 0);
  put(Row - 1u, Col + Cols, 2);
  put(Row + Rows, Col - 1u, 5);
  put(Row + Rows, Col + Cols, 4);
}

void AddShadow(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols) {
  const auto lastRow = static_cast<BYTE>(Row + Rows + 1u);
  for (unsigned r = Row; r <= lastRow; ++r) {
    Shade(r, Col + Cols + 1u);
    Shade(r, Col + Cols + 2u);
  }
  const auto firstCol = static_cast<BYTE>(Col + 1u);
  const auto lastCol = static_cast<BYTE>(Col + Cols);
  for (unsigned k = firstCol; k <= lastCol; ++k) Shade(Row + Rows + 1u, k);
}

BYTE ShadowAttr(BYTE Attr) {
  const auto fore = static_cast<BYTE>(Attr & 0x0Fu);
  return fore > 8 ? static_cast<BYTE>(fore - 8u) : fore;
}

}  // namespace vuscreen
