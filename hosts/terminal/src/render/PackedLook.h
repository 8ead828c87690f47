// SPDX-License-Identifier: MIT
// A Look packed into 32 bits: what the renderer keeps per cell, for the frame
// being drawn and for what the terminal shows.
#pragma once

#include <cstdint>

#include "Looks.h"

namespace hosts::term {

inline constexpr std::uint32_t kUnknownLook = 0xFFFFFFFFu;  // the terminal's cell is not known: redraw

// In the renderer's table of looks per attribute, beside a look: the
// attribute hides the character, so a cell with it looks blank. Above every
// Look flag, so never part of a look itself.
inline constexpr std::uint32_t kHidesCharacter = 0x80000000u;
static_assert(((Look::kAttributes | Look::kCursorGlyph) & kHidesCharacter >> 24) == 0);

inline std::uint32_t Pack(const Look& l) {
  return static_cast<std::uint32_t>(l.glyph) | static_cast<std::uint32_t>(l.fg) << 8 |
         static_cast<std::uint32_t>(l.bg) << 16 | static_cast<std::uint32_t>(l.flags) << 24;
}

inline Look Unpack(std::uint32_t v) {
  return Look{static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16),
              static_cast<std::uint8_t>(v >> 24)};
}

inline constexpr bool IsBlankCode(std::uint8_t code) { return code == 0x00 || code == 0x20 || code == 0xFF; }

}  // namespace hosts::term
