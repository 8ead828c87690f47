// SPDX-License-Identifier: MIT
// The emulated PC in a window of its own (SDL2): the adapter's picture dot for
// dot (pictures/raster), scaled by whole numbers and letterboxed when the window
// is resized, with the blink of the cursor and of characters; keys as the BIOS
// gives them (the terminal host's words for the same keys); time from the wall
// clock. Chosen with VUPC_HOST=window.
//
// The window's own keys and buttons, never the program's: Alt+Enter
// fullscreen and back; Ctrl+F5 a screenshot at scale 1, Ctrl+Shift+F5 one as
// shown, numbered PNGs in VUPC_SCREENSHOTS (default the current directory);
// Ctrl+Shift+V, and the middle button while the program does not use the
// mouse, type the clipboard; a drag with the left button (with Shift while
// the program uses the mouse) selects cells and copies their text, Esc or a
// click clears it. A window smaller than the picture shows all of it, scaled
// down.
//
//   VUPC_SCALE   the window's first scale, 1-8 (default 2)
//   VUPC_ASPECT  "4:3" stretches the picture to the monitor's shape
//   VUPC_SPEED   waits pass this many times faster, 0: at once (as in the
//                terminal host)
//
// The window opens on the program's first change of the screen, key read or
// wait. Without a display (no DISPLAY or WAYLAND_DISPLAY, and no
// SDL_VIDEODRIVER chosen) the program ends then with one line on standard
// error and status 69, as the terminal host does without a terminal. Closing
// the window, or Ctrl+C in it, ends the program as Ctrl+C does in a terminal
// (SIGINT).
#pragma once

#include <memory>
#include <string>

#include "hosts/window/WindowOptions.h"
#include "pc/Host.h"

namespace hosts {

std::unique_ptr<pc::Host> MakeWindowHost(WindowOptions options = WindowOptionsFromEnvironment());

}  // namespace hosts
