// SPDX-License-Identifier: MIT
// The state of the mouse driver (INT 33h), as the PC keeps it. The driver's
// services and its text cursor are PC::Impl's (MouseDriver.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "CursorShape.h"

namespace pc {

struct MouseState {
  bool present = true;  // VUPC_MOUSE: with no mouse, INT 33h is a driver that is not there
  bool reset = false;   // the program has reset the driver: it uses the mouse

  // The cursor is shown while the hide counter is 0: show raises it up to 0,
  // hide lowers it, and a reset leaves it at -1.
  int hideCounter = -1;
  // Where the driver puts the pointer, on its virtual screen, inside the ranges.
  std::uint16_t x = 0, y = 0;
  std::uint16_t minX = 0, maxX = 639, minY = 0, maxY = 199;
  std::uint8_t buttons = 0;  // bit 0 left, 1 right, 2 middle: down now

  struct Count {
    std::uint16_t times = 0;     // since the program last asked
    std::uint16_t x = 0, y = 0;  // where it happened last
  };
  std::array<Count, 3> presses{}, releases{};

  // The text cursor: software (the cell ANDed with the screen mask, then
  // XORed with the cursor mask) or the adapter's own cursor on the lines given.
  bool hardware = false;
  std::uint16_t screenMask = 0x77FF, cursorMask = 0x7700;
  std::uint8_t firstLine = 0, lastLine = 7;

  // Mickeys counted since the program last asked, in eighths; the mickeys to
  // 8 pixels; the sensitivity and double-speed threshold, kept for the program.
  std::int32_t mickeysX8 = 0, mickeysY8 = 0;
  std::uint16_t ratioX = 8, ratioY = 16;
  std::uint16_t sensitivityX = 50, sensitivityY = 50, doubleSpeed = 64;
  std::uint16_t page = 0;

  // The host's pointer last reported, for the motion counters.
  std::optional<std::pair<std::int32_t, std::int32_t>> hostAt;

  // The software cursor on screen: the video memory offset it was drawn at
  // and the cell that was there.
  std::optional<std::uint32_t> drawnAt;
  std::uint16_t under = 0;
};

// The text screen the driver draws on, from the BIOS data area.
struct MouseScreen {
  unsigned cols, rows, cellWidth;
  std::uint32_t pageSize;
};

// The adapter's cursor while the driver's hardware text cursor is shown: it
// takes the place of the BIOS's cursor on the monitor.
struct MouseCrtc {
  std::uint16_t address = 0;  // cell in video memory
  CrtcCursor lines{};
};

}  // namespace pc
