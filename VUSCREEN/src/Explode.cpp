// SPDX-License-Identifier: MIT
// A box that grows out of its centre.
#include "Private.h"

namespace vuscreen {

// Step I's box has 2I/11 of the final interior's height and width, placed
// about its centre. ExplodeStep's integer formulas give, for every byte
// argument, the values of the single-precision definition (steps of
// Rows / 11 and Cols / 11 about Row + Rows / 2 and Col + Cols / 2, products
// truncated).
void Explode(BYTE Row, BYTE Col, BYTE Rows, BYTE Cols, BYTE Attr, BYTE Border) {
  for (unsigned i = 1; i <= 5; ++i) {
    const detail::ExplodeSpan rows = detail::ExplodeStep(Row, Rows, i);
    const detail::ExplodeSpan cols = detail::ExplodeStep(Col, Cols, i);
    Box(rows.first, cols.first, rows.size, cols.size, Attr, Border, ' ');
    VuDelay(10);
  }
  Box(Row, Col, Rows, Cols, Attr, Border, ' ');
}

}  // namespace vuscreen
