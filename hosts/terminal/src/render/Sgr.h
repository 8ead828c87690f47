// SPDX-License-Identifier: MIT
// SGR: the terminal's pen (colours and attributes) and the one writer of the
// sequence that changes it, used both to send it and to price it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Looks.h"
#include "Seq.h"

namespace hosts::term {

inline constexpr std::uint8_t kDefaultColor = 0xFE;  // the terminal's own colour (after SGR 0)

struct Pen {
  bool known = false;
  std::uint8_t fg = kDefaultColor, bg = kDefaultColor, flags = 0;
};

// The pen right after SGR 0.
inline constexpr Pen kResetPen{true, kDefaultColor, kDefaultColor, 0};

// True when `pen` draws `look` as it is: no SGR needed.
inline bool PenDrawsLook(const Pen& pen, const Look& look, ColorDepth depth) {
  return pen.known && pen.flags == (look.flags & Look::kAttributes) &&
         (depth == ColorDepth::None || (look.bg == pen.bg && (look.fg == Look::kAnyColor || look.fg == pen.fg)));
}

// Appends to `s` the parameters and final byte of the SGR that takes `pen` to
// `look`, ESC [ included, and updates `pen`; adds nothing when no change is
// needed.
void AddPenChange(Pen& pen, const Look& look, ColorDepth depth, Seq& s);

// The bytes AddPenChange would send from `pen` for `look`, and `pen` after it.
std::size_t PenChangeBytes(Pen& pen, const Look& look, ColorDepth depth);

// True when `pen` draws the packed look as it is (no SGR needed).
bool PenDraws(const Pen& pen, std::uint32_t packed, ColorDepth depth);

}  // namespace hosts::term
