// SPDX-License-Identifier: MIT
// The window host's entry point as a loadable module: the one symbol it
// exports, found by the program's machine with dlsym when VUPC_HOST=window.
#include "hosts/window/WindowHost.h"

extern "C" [[gnu::visibility("default")]] pc::Host* vuscreen_make_window_host() {
  return hosts::MakeWindowHost().release();
}
