// SPDX-License-Identifier: MIT
// The PC's clock on a host with a real one: the local time of day, which the
// BIOS counts in timer ticks since midnight (pc::Host::Now).
#pragma once

#include <cstdint>

namespace pc {

// Microseconds since the last local midnight, now.
std::uint64_t LocalMicrosSinceMidnight();

}  // namespace pc
