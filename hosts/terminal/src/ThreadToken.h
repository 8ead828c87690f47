// SPDX-License-Identifier: MIT
// Which thread is running, as a number: nonzero, the same for a thread's
// whole life, and safe to take in a signal handler (POSIX threads, so not
// only on Linux).
#pragma once

#include <pthread.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace hosts {

using ThreadToken = std::uintptr_t;

inline ThreadToken CurrentThreadToken() {
  const pthread_t self = ::pthread_self();  // a number or a pointer, by platform
  ThreadToken token = 0;
  std::memcpy(&token, &self, std::min(sizeof self, sizeof token));
  return token;
}

}  // namespace hosts
