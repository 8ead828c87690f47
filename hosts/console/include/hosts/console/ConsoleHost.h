// SPDX-License-Identifier: MIT
// The emulated PC in a Windows console: the screen written as console cells
// (WriteConsoleOutputW) on a screen buffer of its own, keys and the mouse from
// ReadConsoleInputW, time from the wall clock. The default host of a program
// on Windows (see machine/src/WindowsProgramHost.cpp).
//
// Nothing happens when the host is made: the console is set up on the first
// change of the display, the first key read or the first wait, so a program
// that fails before it shows anything still writes to a normal standard
// output. Its modes and code pages go back on every way out: a normal end,
// Ctrl+C and Ctrl+Break (status 130), the console closed (status 129).
#pragma once

#include <memory>

#include "pc/Host.h"

namespace hosts {

// Ends the program with one line and status 78 for a bad VUPC_SPEED.
std::unique_ptr<pc::Host> MakeConsoleHost();

}  // namespace hosts
