// SPDX-License-Identifier: MIT
#include "hosts/console/ConsoleMouse.h"

#include <algorithm>

namespace hosts::console {

void MouseMapper::Map(const MouseRecord& r, const View& view, std::vector<pc::InputEvent>& out) {
  if (view.rows <= 0 || view.cols <= 0) return;
  // Beyond the part shown (a window wider than the screen) the pointer stays
  // on the nearest cell, as a real mouse stops at the screen's edge.
  const int row = view.top + std::clamp(r.row, 0, view.rows - 1);
  const int col = view.left + std::clamp(r.col, 0, view.cols - 1);
  if (row != row_ || col != col_) {
    out.push_back(pc::InputEvent::PointerAtCell(static_cast<std::uint16_t>(row), static_cast<std::uint16_t>(col)));
    row_ = row;
    col_ = col;
  }
  constexpr struct {
    std::uint32_t bit;
    pc::MouseButton button;
  } kButtons[] = {{buttons::kLeft, pc::MouseButton::Left},
                  {buttons::kRight, pc::MouseButton::Right},
                  {buttons::kMiddle, pc::MouseButton::Middle}};
  for (const auto& b : kButtons) {
    const bool was = (buttons_ & b.bit) != 0, now = (r.buttons & b.bit) != 0;
    if (now && !was) out.push_back(pc::InputEvent::ButtonDown(b.button));
    if (was && !now) out.push_back(pc::InputEvent::ButtonUp(b.button));
  }
  buttons_ = r.buttons & (buttons::kLeft | buttons::kRight | buttons::kMiddle);
}

}  // namespace hosts::console
