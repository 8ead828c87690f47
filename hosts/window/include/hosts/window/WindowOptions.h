// SPDX-License-Identifier: MIT
// The window host's settings, read without SDL: the program's machine checks
// them whatever host runs, so a malformed one is refused everywhere.
//
//   VUPC_SCALE   the window's first scale, 1-8 (default 2)
//   VUPC_ASPECT  "4:3" stretches the picture to the monitor's shape
//   VUPC_SPEED   waits pass this many times faster, 0: at once
#pragma once

#include <string>

namespace hosts {

struct WindowOptions {
  unsigned scale = 2;
  bool aspect43 = false;
  double speed = 1;
  std::string error;  // a malformed setting: the program cannot start
};
WindowOptions WindowOptionsFromEnvironment();

}  // namespace hosts
