// SPDX-License-Identifier: MIT
#include "pc/SettingValue.h"

#include <cstdlib>

namespace pc {

std::string QuotedSetting(std::string_view value, std::size_t maxShown) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string shown;
  std::size_t used = 0;
  for (; used < value.size(); ++used) {
    const char c = value[used];
    const auto byte = static_cast<unsigned char>(c);
    std::string one;
    if (c == '\\' || c == '"') {
      one = {'\\', c};
    } else if (byte >= 0x20 && byte < 0x7F) {
      one = {c};
    } else {
      one = {'\\', 'x', kHex[byte >> 4], kHex[byte & 0x0F]};
    }
    if (shown.size() + one.size() > maxShown) break;
    shown += one;
  }
  return "\"" + shown + (used < value.size() ? "\"..." : "\"");
}

std::optional<double> SpeedSetting(std::string_view value, std::string* error) {
  const std::string text(value);
  char* end = nullptr;
  const double speed = std::strtod(text.c_str(), &end);
  const bool plain = !text.empty() && text.find_first_not_of("0123456789.") == std::string::npos;
  if (plain && *end == '\0' && speed >= 0 && speed <= 1e6) return speed;
  if (error) *error = "VUPC_SPEED: not a speed " + QuotedSetting(value) + " (a number such as 2 or 0.5; 0: no waiting)";
  return std::nullopt;
}

}  // namespace pc
