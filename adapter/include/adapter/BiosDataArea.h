// SPDX-License-Identifier: MIT
// The BIOS data area at segment 0040h: where the BIOS keeps the video state,
// so that a program reading this memory and one calling the BIOS agree. The
// emulated PC's BIOS writes these bytes; programs may read them.
#pragma once

#include <cstdint>

namespace adapter {

inline constexpr std::uint16_t kBiosDataSegment = 0x0040;

// Offsets in the BIOS data area.
namespace bda {
inline constexpr std::uint16_t kEquipment = 0x10;    // word; bits 4-5 initial video
inline constexpr std::uint16_t kShiftFlags = 0x17;   // byte; shifts, locks on, Insert on
inline constexpr std::uint16_t kShiftFlags2 = 0x18;  // byte; left Ctrl/Alt and the lock keys held
inline constexpr std::uint16_t kKeyHead = 0x1A;      // word; offset of the next key to take
inline constexpr std::uint16_t kKeyTail = 0x1C;      // word; offset where the next key goes
inline constexpr std::uint16_t kKeyBuffer = 0x1E;    // 16 words; the buffer ends at 3Eh
inline constexpr std::uint16_t kKeyBufferEnd = 0x3E;
inline constexpr std::uint16_t kMode = 0x49;            // byte
inline constexpr std::uint16_t kColumns = 0x4A;         // word
inline constexpr std::uint16_t kPageSize = 0x4C;        // word, bytes
inline constexpr std::uint16_t kPageStart = 0x4E;       // word, byte offset of the active page
inline constexpr std::uint16_t kCursorPos = 0x50;       // 8 words: low column, high row
inline constexpr std::uint16_t kCursorEnd = 0x60;       // byte (CL of AH=01h)
inline constexpr std::uint16_t kCursorStart = 0x61;     // byte (CH of AH=01h)
inline constexpr std::uint16_t kActivePage = 0x62;      // byte
inline constexpr std::uint16_t kCrtcPort = 0x63;        // word
inline constexpr std::uint16_t kModeControl = 0x65;     // byte; bit 5 blink
inline constexpr std::uint16_t kPalette = 0x66;         // byte
inline constexpr std::uint16_t kBreakFlag = 0x71;       // byte; bit 7 set by Ctrl+Break
inline constexpr std::uint16_t kKeyBufferStart = 0x80;  // word; where the buffer starts (1Eh)
inline constexpr std::uint16_t kKeyBufferLimit = 0x82;  // word; where it ends (3Eh)
inline constexpr std::uint16_t kRowsMinusOne = 0x84;    // byte (EGA and later)
inline constexpr std::uint16_t kCharHeight = 0x85;      // word (EGA and later)
inline constexpr std::uint16_t kVideoControl = 0x87;    // byte; bit 7 no-clear, bit 0 emulation off
inline constexpr std::uint16_t kVideoSwitches = 0x88;   // byte
inline constexpr std::uint16_t kVgaFlags = 0x89;        // byte
inline constexpr std::uint16_t kKeyboardFlags = 0x96;   // byte; bit 4 enhanced keyboard, 2/3 right Ctrl/Alt held
}  // namespace bda

}  // namespace adapter
