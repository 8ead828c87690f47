// SPDX-License-Identifier: MIT
// The Windows console's mouse records (ReadConsoleInputW's MOUSE_EVENT_RECORD)
// as the PC's mouse: the pointer at the screen's cell under it, taken back
// through the part of the screen the window shows, and each of the three
// buttons that went down or up. Pure, and built everywhere: the console host
// copies the record's fields in.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/console/ConsoleView.h"
#include "pc/Input.h"

namespace hosts::console {

// The button bits of a mouse record, as the console reports them.
namespace buttons {
inline constexpr std::uint32_t kLeft = 0x0001;    // FROM_LEFT_1ST_BUTTON_PRESSED
inline constexpr std::uint32_t kRight = 0x0002;   // RIGHTMOST_BUTTON_PRESSED
inline constexpr std::uint32_t kMiddle = 0x0004;  // FROM_LEFT_2ND_BUTTON_PRESSED
}  // namespace buttons

struct MouseRecord {
  // The cell under the pointer, in the window: 0-based from its top left.
  int row = 0, col = 0;
  // The buttons down now (a wheel's record has its turn in the high word).
  std::uint32_t buttons = 0;
};

// Keeps the buttons down and where the pointer was, so a record gives only
// what changed.
class MouseMapper {
 public:
  void Map(const MouseRecord& record, const View& view, std::vector<pc::InputEvent>& out);

 private:
  std::uint32_t buttons_ = 0;
  int row_ = -1, col_ = -1;
};

}  // namespace hosts::console
