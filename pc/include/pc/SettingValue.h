// SPDX-License-Identifier: MIT
// A setting's value as an error message shows it. Messages go to standard
// error, which is usually the terminal, so a value must never reach it raw:
// an escape sequence in VUPC_COLORS would retitle the window or clear it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pc {

// The value in double quotes, printable ASCII kept, every other byte (control
// bytes, DEL, bytes of UTF-8 and C1 controls) as \xNN, and \ and " escaped;
// a value whose escaped form is longer than `maxShown` characters is cut
// before the byte that would pass it, and "..." follows the closing quote.
std::string QuotedSetting(std::string_view value, std::size_t maxShown = 40);

// VUPC_SPEED, as every host that waits takes it: how many times faster than
// asked waits pass, a decimal number from 0 (no waiting) to 1e6 written with
// digits and a point only (no sign, exponent, hex, inf or nan). nullopt for
// any other value, and `error` (when given) says why.
std::optional<double> SpeedSetting(std::string_view value, std::string* error = nullptr);

}  // namespace pc
