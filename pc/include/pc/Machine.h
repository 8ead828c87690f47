// SPDX-License-Identifier: MIT
// The configuration of an emulated PC: the state it is in when it is switched
// on, like an emulator's machine settings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace pc {

enum class AdapterKind : std::uint8_t { MDA, CGA, EGA, VGA };

const char* Name(AdapterKind kind);  // "mda", "cga", "ega", "vga"

struct TimeOfDay {
  std::uint8_t hours = 12, minutes = 0, seconds = 0, hundredths = 0;
  friend bool operator==(const TimeOfDay&, const TimeOfDay&) = default;
};

struct MachineConfig {
  AdapterKind adapter = AdapterKind::VGA;
  // The video mode the BIOS was left in. Any mode the adapter has can be
  // chosen, graphics modes and 40-column text included.
  std::uint8_t mode = 3;
  // Text rows: 25, or 43/50 with the 8x8 font loaded (43 on an EGA or a VGA
  // in 350-line mode, 50 on a VGA). Text modes only.
  std::uint8_t rows = 25;
  // The cursor shape as last passed to INT 10h AH=01h (CH start line in the
  // high byte, CL end line in the low byte), stored in the BIOS data area.
  // Unset: what the mode set leaves (0607h; 0B0Ch on an MDA).
  std::optional<std::uint16_t> cursor;
  // A mouse on its driver (INT 33h); without one, INT 33h finds no driver.
  bool mouse = true;
  // The time of day when the PC starts (the headless host's clock starts here).
  TimeOfDay time{};
};

// Empty when the machine can exist; otherwise what is wrong with it.
std::string Validate(const MachineConfig& config);

// The program's machine, from the environment:
//   VUPC_ADAPTER  vga (default), ega, cga or mda
//   VUPC_MODE     video mode, decimal or 0x-hex; default 3 (7 on an MDA)
//   VUPC_ROWS     25 (default), 43 or 50
//   VUPC_CURSOR   cursor shape CH:CL in hex (e.g. 0607); default: the mode set's
//   VUPC_MOUSE    on (default) or off
// Sets `error` and returns the defaults when a setting is malformed or the
// machine cannot exist.
MachineConfig ConfigFromEnvironment(std::string& error);

}  // namespace pc
