// SPDX-License-Identifier: MIT
// The 16 colours an attribute's foreground and background nibbles show, as
// the BIOS loads the palette on a CGA, EGA or VGA: the 6-bit levels 00, 15,
// 2A, 3F as 00, 55, AA, FF, and colour 6 brown (AA5500), not dark yellow.
#pragma once

#include <cstdint>

namespace pc {

// 0xRRGGBB, attribute colour 0-15.
inline constexpr std::uint32_t kColorRgb[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF,
};

}  // namespace pc
