// SPDX-License-Identifier: MIT
// Runs a shell command as a user would from a shell with no terminal: its
// standard output and standard error together, and its exit status.
#pragma once

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace vu_test {

struct Outcome {
  int status = -1;     // the exit status; -1 when it did not exit (a signal) or could not start
  std::string output;  // standard output and standard error, in the order written
};

inline Outcome RunCommand(const std::string& command) {
  FILE* pipe = popen((command + " 2>&1 </dev/null").c_str(), "r");
  if (pipe == nullptr) return {};
  Outcome out;
  std::array<char, 512> buf{};
  while (std::fgets(buf.data(), static_cast<int>(buf.size()), pipe) != nullptr) out.output += buf.data();
  const int status = pclose(pipe);
  out.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

}  // namespace vu_test
