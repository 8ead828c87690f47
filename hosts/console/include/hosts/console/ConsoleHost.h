// SPDX-License-Identifier: MIT
// The emulated PC in a Windows console: the screen on a screen buffer of its
// own, keys and the mouse from ReadConsoleInputW, time from the wall clock.
// The default host of a program on Windows (see
// machine/src/WindowsProgramHost.cpp).
//
// The screen is written as VT frames in UTF-8 (code page 65001) where the
// console keeps virtual terminal processing on once set and read back, and
// VUPC_CONSOLE_OUTPUT does not say `cells` (hosts/console/ConsoleOutput.h);
// otherwise as console cells (WriteConsoleOutputW) whose attribute is the
// PC's, with the cursor as the console's own.
//
// Nothing happens when the host is made: the console is set up on the first
// change of the display, the first key read or the first wait, so a program
// that fails before it shows anything still writes to a normal standard
// output. Its modes and code pages go back on every way out: a normal end,
// Ctrl+C and Ctrl+Break (status 130), the console closed (status 129).
#pragma once

#include <memory>

#include "hosts/common/VtFrames.h"
#include "pc/Host.h"

namespace hosts {

// `vtFrames` makes the VT frames (none: always cells). Ends the program with
// one line and status 78 for a bad VUPC_SPEED, VUPC_CONSOLE_OUTPUT or
// VUPC_COLORS.
std::unique_ptr<pc::Host> MakeConsoleHost(VtFramesMaker vtFrames = {});

}  // namespace hosts
