// The BIOS data area at segment 0040h: where the BIOS keeps the video state,
// so that a program reading this memory and one calling the BIOS agree. The
// emulated PC's BIOS writes these bytes; programs may read them.
#pragma once

#include <cstdint>

namespace adapter {

inline constexpr std::uint16_t kBiosDataSegment = 0x0040;

// Offsets in the BIOS data area.
namespace bda {
inline constexpr std::uint16_t kEquipment = 0x10;      // word; bits 4-5 initial video
inline constexpr std::uint16_t kMode = 0x49;           // byte
inline constexpr std::uint16_t kColumns = 0x4A;        // word
inline constexpr std::uint16_t kPageSize = 0x4C;       // word, bytes
inline constexpr std::uint16_t kPageStart = 0x4E;      // word, byte offset of the active page
inline constexpr std::uint16_t kCursorPos = 0x50;      // 8 words: low column, high row
inline constexpr std::uint16_t kCursorEnd = 0x60;      // byte (CL of AH=01h)
inline constexpr std::uint16_t kCursorStart = 0x61;    // byte (CH of AH=01h)
inline constexpr std::uint16_t kActivePage = 0x62;     // byte
inline constexpr std::uint16_t kCrtcPort = 0x63;       // word
inline constexpr std::uint16_t kModeControl = 0x65;    // byte; bit 5 blink
inline constexpr std::uint16_t kPalette = 0x66;        // byte
inline constexpr std::uint16_t kRowsMinusOne = 0x84;   // byte (EGA and later)
inline constexpr std::uint16_t kCharHeight = 0x85;     // word (EGA and later)
inline constexpr std::uint16_t kVideoControl = 0x87;   // byte; bit 7 no-clear, bit 0 emulation off
inline constexpr std::uint16_t kVideoSwitches = 0x88;  // byte
inline constexpr std::uint16_t kVgaFlags = 0x89;       // byte
}  // namespace bda

}  // namespace adapter
