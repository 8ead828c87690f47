// SPDX-License-Identifier: MIT
// The mouse's words of a key script, between its keys:
//   move@R,C             the pointer to row R, column C (1-based cells)
//   click@R,C            there, the left button pressed and released
//   press@R,C release@R,C  the left button down, or up, there
//   click press release  the same where the pointer is
// "right+" or "middle+" before click, press or release takes that button
// (right+click@3,70).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pc/Input.h"

namespace hosts {

// Whether `word` is a mouse word; if it is, its events go into `events`, or
// what is wrong with it into `error`.
bool ParseMouseWord(std::string_view word, std::vector<pc::InputEvent>& events, std::string& error);

}  // namespace hosts
