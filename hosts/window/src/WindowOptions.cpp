// SPDX-License-Identifier: MIT
#include "hosts/window/WindowOptions.h"

#include <cctype>
#include <cstdlib>

#include "pc/SettingValue.h"

namespace hosts {

// Turns VUPC_SCALE, VUPC_ASPECT and VUPC_SPEED into window options; an unset or empty variable
// leaves its default. A bad value doesn't stop the later checks, so a bad aspect's message
// replaces a bad scale's.
WindowOptions WindowOptionsFromEnvironment() {
  WindowOptions o;
  if (const char* s = std::getenv("VUPC_SCALE"); s && *s) {
    char* end = nullptr;
    // "3x" fails because end stops at the x; an overflowing number comes back as LONG_MAX and
    // fails the range check.
    const long v = std::strtol(s, &end, 10);
    // Digits only: strtol would also take " 2" and "+2".
    if (!std::isdigit(static_cast<unsigned char>(*s)) || *end != 0 || v < 1 || v > 8)
      o.error = "VUPC_SCALE: " + pc::QuotedSetting(s) + " is not a scale from 1 to 8";
    else o.scale = static_cast<unsigned>(v);
  }
  if (const char* s = std::getenv("VUPC_ASPECT"); s && *s) {
    const std::string v = s;
    if (v == "4:3") o.aspect43 = true;
    else if (v != "none") o.error = "VUPC_ASPECT: " + pc::QuotedSetting(s) + " is not 4:3 or none";
  }
  if (const char* s = std::getenv("VUPC_SPEED"); s && *s) {
    if (const auto value = pc::SpeedSetting(s, &o.error)) o.speed = *value;
  }
  return o;
}

}  // namespace hosts
