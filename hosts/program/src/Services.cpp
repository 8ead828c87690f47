// The program's view of the PC, forwarded to the current one.
#include "adapter/Services.h"

#include "hosts/ProgramMachine.h"

namespace adapter {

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
std::uint16_t MemW(std::uint16_t segment, std::uint16_t offset) { return hosts::CurrentPC().ReadWord(segment, offset); }
void SetMemW(std::uint16_t segment, std::uint16_t offset, std::uint16_t value) {
  hosts::CurrentPC().WriteWord(segment, offset, value);
}

}  // namespace adapter
