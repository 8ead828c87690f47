// SPDX-License-Identifier: MIT
// What a program on the PC reaches below itself: software interrupts with a
// register record, and memory by segment and offset. Every call goes to the PC
// the program runs on.
//
// Memory is the PC's 1 MB real-mode address space: segment * 16 + offset,
// wrapped at 1 MB as with the A20 line off. Any segment and offset is safe: the
// address lands in conventional RAM, in the video adapter's window (which
// decodes it as the adapter does), in ROM (writes ignored) or in empty space
// (reads give $FF, writes are dropped). A word access at offset $FFFF takes its
// high byte from offset 0 of the same segment.
#pragma once

#include <cstdint>
#include <span>

#include "adapter/BiosDataArea.h"
#include "adapter/MemRows.h"
#include "adapter/Registers.h"

namespace adapter {

inline constexpr std::uint16_t kColorTextSegment = 0xB800;
inline constexpr std::uint16_t kMonoTextSegment = 0xB000;

// Loads every register but Flags from `regs`, runs the handler of `interrupt`
// and stores all ten registers back.
//   10h video BIOS, 15h AH=86h wait, 16h keyboard,
//   1Ah AH=02h real-time clock, 21h AH=2Ch time of day, AH=4Ch end the program.
void Intr(std::uint8_t interrupt, Registers& regs);

std::uint8_t Mem(std::uint16_t segment, std::uint16_t offset);
void SetMem(std::uint16_t segment, std::uint16_t offset, std::uint8_t value);
// Little-endian word: low byte at `offset`, high byte at `offset` + 1 (mod 64 KB).
std::uint16_t MemW(std::uint16_t segment, std::uint16_t offset);
void SetMemW(std::uint16_t segment, std::uint16_t offset, std::uint16_t value);

// Bulk accesses: each has exactly the effect of the single accesses it stands
// for, made row by row, left to right, but costs one call and counts as one
// change of the screen. Those that take bytes use them row after row and stop
// when the bytes or the rows run out (the last row may be partial).
void FillMemW(const MemRows& at, std::uint16_t value);                     // words, 2 bytes apart
void FillMemB2(const MemRows& at, std::uint8_t value);                     // bytes, 2 bytes apart
void SetMemB2(const MemRows& at, std::span<const std::uint8_t> bytes);     // bytes, 2 bytes apart
void SetMemBytes(const MemRows& at, std::span<const std::uint8_t> bytes);  // bytes, 1 byte apart
// Words, 2 bytes apart: item i is `attr` << 8 | chars[i] (text cells).
void SetMemText(const MemRows& at, std::span<const std::uint8_t> chars, std::uint8_t attr);
void MemBytes(const MemRows& at, std::span<std::uint8_t> into);  // bytes, 1 byte apart

}  // namespace adapter
