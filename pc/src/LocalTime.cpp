// SPDX-License-Identifier: MIT
#include "pc/LocalTime.h"

#include <chrono>
#include <ctime>

namespace pc {

std::uint64_t LocalMicrosSinceMidnight() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  // The remainder takes the sign of the count, so a clock set before the epoch gives a negative
  // value, which the return statement moves up into 0 to 999999.
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1'000'000;
  std::tm local{};
#ifdef _WIN32
  ::localtime_s(&local, &seconds);
#else
  ::localtime_r(&seconds, &local);
#endif
  // Built from wall-clock fields, so it jumps when daylight saving time changes.
  const auto inDay = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return inDay * 1'000'000u + static_cast<std::uint64_t>(micros < 0 ? micros + 1'000'000 : micros);
}

}  // namespace pc
