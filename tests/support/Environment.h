// SPDX-License-Identifier: MIT
// Setting and clearing environment variables in tests, on POSIX and Windows.
#pragma once

#include <cstdlib>

namespace test_support {

inline void SetEnv(const char* name, const char* value) {
#ifdef _WIN32
  ::_putenv_s(name, value);
#else
  ::setenv(name, value, 1);
#endif
}

inline void UnsetEnv(const char* name) {
#ifdef _WIN32
  ::_putenv_s(name, "");  // an empty value removes it
#else
  ::unsetenv(name);
#endif
}

}  // namespace test_support
