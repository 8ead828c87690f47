// SPDX-License-Identifier: MIT
// The program's view of the PC, forwarded to the current one.
#include "adapter/Services.h"

#include "machine/ProgramMachine.h"

namespace adapter {

// Runs the interrupt on a copy, so the caller's record stays untouched until the service has
// returned. With Flags 0x0001 on entry, the PC still sees 0, and afterwards regs.Flags holds
// whatever the service left there.
void Intr(std::uint8_t interrupt, Registers& regs) {
  Registers in = regs;
  in.Flags = 0;  // Flags is not loaded from the record, only stored back
  hosts::CurrentPC().Interrupt(interrupt, in);
  regs = in;
}

std::uint8_t Mem(std::uint16_t segment, std::uint16_t offset) { return hosts::CurrentPC().Read(segment, offset); }
void SetMem(std::uint16_t segment, std::uint16_t offset, std::uint8_t value) {
  hosts::CurrentPC().Write(segment, offset, value);
}
// Forwarded as one word, not as two byte reads: the PC keeps a word at an even address whole,
// whereas two SetMem calls would let a host's thread snapshot a new character with its old
// attribute.
std::uint16_t MemW(std::uint16_t segment, std::uint16_t offset) { return hosts::CurrentPC().ReadWord(segment, offset); }
void SetMemW(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  hosts::CurrentPC().WriteWord(segment, offset, value);
}

void FillMemW(const MemRows& at, std::uint16_t value) { hosts::CurrentPC().FillWords(at, value); }
// Skipping alternate bytes lets a caller change the characters of cells and leave their
// attributes, or the reverse.
void FillMemB2(const MemRows& at, std::uint8_t value) { hosts::CurrentPC().FillEveryOther(at, value); }
void SetMemB2(const MemRows& at, std::span<const std::uint8_t> bytes) { hosts::CurrentPC().WriteEveryOther(at, bytes); }
void SetMemBytes(const MemRows& at, std::span<const std::uint8_t> bytes) { hosts::CurrentPC().WriteBytes(at, bytes); }
void SetMemText(const MemRows& at, std::span<const std::uint8_t> chars, std::uint8_t attr) {
  hosts::CurrentPC().WriteText(at, chars, attr);
}
void MemBytes(const MemRows& at, std::span<std::uint8_t> into) { hosts::CurrentPC().ReadBytes(at, into); }

}  // namespace adapter
