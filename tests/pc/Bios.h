// SPDX-License-Identifier: MIT
// Small helpers for calling the emulated BIOS in tests.
#pragma once

#include "adapter/Services.h"

namespace testing_bios {

inline adapter::Registers Call(std::uint8_t interrupt, std::uint16_t ax, std::uint16_t bx = 0, std::uint16_t cx = 0,
                               std::uint16_t dx = 0) {
  adapter::Registers r;
  r.AX = ax;
  r.BX = bx;
  r.CX = cx;
  r.DX = dx;
  adapter::Intr(interrupt, r);
  return r;
}

inline std::uint8_t Bda(std::uint16_t offset) { return adapter::Mem(adapter::kBiosDataSegment, offset); }
inline std::uint16_t BdaW(std::uint16_t offset) { return adapter::MemW(adapter::kBiosDataSegment, offset); }

}  // namespace testing_bios
