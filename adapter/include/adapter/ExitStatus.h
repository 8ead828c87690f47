// The exit statuses a program on the PC ends with, as its shell sees them.
// The library, the hosts and the program's machine all end programs; the
// numbers are here once so that the README, the code and the tests agree.
#pragma once

#include <csignal>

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
// The terminal went away (end of input or hang-up): nobody can press a key.
inline constexpr int kExitHangUp = 128 + SIGHUP;
// Ctrl+C: the program ends by SIGINT itself, which a shell reports as this.
inline constexpr int kExitInterrupted = 128 + SIGINT;

static_assert(kExitHangUp == 129 && kExitInterrupted == 130);

}  // namespace adapter
