// SPDX-License-Identifier: MIT
#include "HostSettings.h"

#include <cstdlib>

#include "hosts/terminal/Settings.h"
#include "hosts/window/WindowOptions.h"

namespace hosts {

// Checks the terminal's settings and then the window's, and returns the first error; when the
// terminal's fail, the window's are not read.
std::string HostSettingsError() {
  const auto env = [](const char* name) -> const char* { return std::getenv(name); };
  if (std::string error = term::DetectSettings(env).error; !error.empty()) return error;
  return WindowOptionsFromEnvironment().error;
}

}  // namespace hosts
