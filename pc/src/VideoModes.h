// SPDX-License-Identifier: MIT
// The video modes each adapter has, and their geometry.
#pragma once

#include <cstdint>

#include "pc/Machine.h"

namespace pc {
// clang-format off

inline bool IsTextMode(std::uint8_t mode) { return mode <= 3 || mode == 7; }

inline bool AdapterHasMode(AdapterKind kind, std::uint8_t mode) {
  switch (kind) {
    case AdapterKind::MDA: return mode == 7;
    case AdapterKind::CGA: return mode <= 6;
    case AdapterKind::EGA: return mode <= 7 || (mode >= 0x0D && mode <= 0x10);
    case AdapterKind::VGA: return mode <= 7 || (mode >= 0x0D && mode <= 0x13);
  }
  return false;
}

inline std::uint8_t ModeColumns(std::uint8_t mode) {
  switch (mode) {
    case 0: case 1: case 4: case 5: case 0x0D: case 0x13: return 40;
    default: return 80;
  }
}

// The character height of a graphics mode on an EGA or VGA (BIOS data area
// 0085h): the 8x8 font in the 200-line modes, 8x14 at 350 lines, 8x16 at 480.
inline std::uint8_t GraphicsCharHeight(std::uint8_t mode) {
  switch (mode) {
    case 0x0F: case 0x10: return 14;
    case 0x11: case 0x12: return 16;
    default: return 8;  // 4, 5, 6, 0Dh, 0Eh, 13h
  }
}

// Bytes of one display page (BIOS data area 004Ch) after a mode set.
inline std::uint16_t ModePageSize(std::uint8_t mode) {
  switch (mode) {
    case 0: case 1: return 0x0800;
    case 2: case 3: case 7: return 0x1000;
    case 0x0D: return 0x2000;
    case 0x0E: return 0x4000;
    case 0x0F: case 0x10: return 0x8000;
    case 0x11: case 0x12: case 0x13: return 0x0000;  // the BIOS keeps no page size here
    default: return 0x4000;  // CGA graphics
  }
}

// The value of the CGA/MDA mode control register the BIOS keeps at 0065h
// (bit 5: attribute bit 7 blinks).
inline std::uint8_t ModeControlRegister(std::uint8_t mode) {
  switch (mode) {
    case 0: return 0x2C;
    case 1: return 0x28;
    case 2: return 0x2D;
    case 3: return 0x29;
    case 4: return 0x2A;
    case 5: return 0x2E;
    case 6: return 0x1E;
    case 7: return 0x29;
    default: return 0x29;
  }
}

// clang-format on
}  // namespace pc
