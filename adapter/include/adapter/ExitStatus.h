// SPDX-License-Identifier: MIT
// The exit statuses a program on the PC ends with, as its shell sees them.
// The library, the hosts and the program's machine all end programs; the
// numbers are here once so that the README, the code and the tests agree.
#pragma once

namespace adapter {

// The library found a video mode it cannot work in (not 2, 3 or 7).
inline constexpr int kExitWrongVideoMode = 2;
// No terminal to show the PC in: standard input or output is not one, or
// TERM=dumb (sysexits' EX_UNAVAILABLE).
inline constexpr int kExitNoTerminal = 69;
// A VUPC_* setting that names an impossible machine or is malformed
// (sysexits' EX_CONFIG).
inline constexpr int kExitBadSetting = 78;
// A scripted headless run (VUPC_HOST=headless): a screen differs from the one
// VUPC_EXPECT holds, or the program ends before an expected screen
// (EX_DATAERR); the program asks for a key after the script's last
// (EX_NOINPUT); a screen cannot be written into VUPC_SNAPSHOTS (EX_CANTCREAT),
// nor, on the terminal, the VUPC_RECORD recording.
inline constexpr int kExitScreenDiffers = 65;
inline constexpr int kExitScriptRanOut = 66;
inline constexpr int kExitCannotWriteScreen = 73;
// The terminal went away (end of input or hang-up, or the console closed):
// nobody can press a key. 128 + SIGHUP, as a shell reports a hang-up.
inline constexpr int kExitHangUp = 129;
// Ctrl+C: on a POSIX terminal the program ends by SIGINT itself, which a
// shell reports as this (128 + SIGINT); the Windows console's host ends with it.
inline constexpr int kExitInterrupted = 130;

}  // namespace adapter
