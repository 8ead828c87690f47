// SPDX-License-Identifier: MIT
// A window test on an X display of its own (Xvfb), skipped with a line where
// Xvfb is not installed, and the settings its window programs start with.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "XvfbDisplay.h"

namespace window_test {

// A sanitizer's finding in a window program is its exit status 86.
inline const std::vector<std::string> kSanitizers = {"ASAN_OPTIONS=detect_leaks=0:exitcode=86",
                                                     "UBSAN_OPTIONS=exitcode=86", "TSAN_OPTIONS=exitcode=86"};

class OnXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb)";
    x_ = std::make_unique<Xvfb>();
    ASSERT_TRUE(x_->ok()) << "Xvfb did not start";
  }
  // The window host at scale 1 on this display, with no waiting (a program goes
  // from prompt to prompt as fast as it can draw), and `more`.
  std::vector<std::string> WindowEnv(const std::vector<std::string>& more = {}) const {
    std::vector<std::string> env = {"VUPC_HOST=window", "VUPC_SCALE=1", "VUPC_SPEED=0", "DISPLAY=" + x_->name()};
    env.insert(env.end(), more.begin(), more.end());
    env.insert(env.end(), kSanitizers.begin(), kSanitizers.end());
    return env;
  }
  std::unique_ptr<Xvfb> x_;
};

}  // namespace window_test
