// SPDX-License-Identifier: MIT
// The machine a program runs on: the PC that adapter::Intr and adapter::Mem
// reach. That is the PC installed with ScopedPC, else the program's own, made
// on first use from the environment (pc::ConfigFromEnvironment) with the host
// CreateProgramHost gives.
#pragma once

#include <memory>

#include "pc/Host.h"
#include "pc/PC.h"

namespace hosts {

pc::PC& CurrentPC();

// Makes `pc` the current PC while it lives (tests, tools); nests.
class ScopedPC {
 public:
  explicit ScopedPC(pc::PC& pc);
  ~ScopedPC();
  ScopedPC(const ScopedPC&) = delete;
  ScopedPC& operator=(const ScopedPC&) = delete;

 private:
  pc::PC* previous_;
};

// The host of the program's own PC. Every program links exactly one
// definition (machine_program or machine_testing), which decides how the
// PC is shown.
std::unique_ptr<pc::Host> CreateProgramHost();

}  // namespace hosts
