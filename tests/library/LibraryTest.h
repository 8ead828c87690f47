// SPDX-License-Identifier: MIT
// What the library's tests share: a headless PC with the library started on it.
#pragma once

#include <gtest/gtest.h>

#include <VUSCREEN>
#include <cstdint>
#include <string>
#include <vector>

#include "adapter/Services.h"
#include "machine/HeadlessMachine.h"

namespace vutest {

// A headless PC in the state `config` gives, installed as the current PC, with
// VuInit run against it.
class Machine : public hosts::HeadlessMachine {
 public:
  explicit Machine(const pc::MachineConfig& config = {}) : hosts::HeadlessMachine(config) { vuscreen::VuInit(); }
};

// VuInit on a PC whose host catches exits: the exit status (-1 when the
// library started) and what it printed on standard output.
struct InitResult {
  int status = -1;
  std::string output;
};
inline InitResult InitCatchingExit() {
  InitResult r;
  testing::internal::CaptureStdout();
  try {
    vuscreen::VuInit();
  } catch (const hosts::ProgramExit& exit) {
    r.status = exit.status();
  }
  r.output = testing::internal::GetCapturedStdout();
  return r;
}

// `count` bytes of the current PC's memory from segment:offset.
inline std::vector<std::uint8_t> Bytes(std::uint16_t segment, std::uint16_t offset, std::size_t count) {
  std::vector<std::uint8_t> bytes(count);
  for (std::size_t i = 0; i < count; ++i) {
    bytes[i] = adapter::Mem(segment, static_cast<std::uint16_t>(offset + i));
  }
  return bytes;
}

// The 32 KB colour text window, where every test screen of modes 2 and 3 lives.
inline std::vector<std::uint8_t> ColourWindow() { return Bytes(adapter::kColorTextSegment, 0, 0x8000); }

// BIOS data area: the cursor of page 0 and the cursor shape as last set.
inline std::uint8_t CursorRow() { return adapter::Mem(adapter::kBiosDataSegment, 0x51); }
inline std::uint8_t CursorCol() { return adapter::Mem(adapter::kBiosDataSegment, 0x50); }
inline std::uint8_t ShapeStart() { return adapter::Mem(adapter::kBiosDataSegment, 0x61); }
inline std::uint8_t ShapeEnd() { return adapter::Mem(adapter::kBiosDataSegment, 0x60); }

}  // namespace vutest
