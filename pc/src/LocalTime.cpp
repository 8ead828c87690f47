#include "pc/LocalTime.h"

#include <ctime>

namespace pc {

std::uint64_t LocalMicrosSinceMidnight() {
  timespec ts{};
  ::clock_gettime(CLOCK_REALTIME, &ts);
  std::tm local{};
  ::localtime_r(&ts.tv_sec, &local);
  const auto seconds = static_cast<std::uint64_t>(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec);
  return seconds * 1'000'000u + static_cast<std::uint64_t>(ts.tv_nsec / 1000);
}

}  // namespace pc
