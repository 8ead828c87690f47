// SPDX-License-Identifier: MIT
#include <cstdio>
#include <cstdlib>
#include <string>

#include "adapter/ExitStatus.h"
#include "machine/ProgramMachine.h"

namespace hosts {

namespace {

pc::PC* installed = nullptr;

// The program's own machine, made on first use. The host is declared first so
// that it outlives the PC that refers to it.
struct ProgramMachine {
  std::unique_ptr<pc::Host> host;
  std::unique_ptr<pc::PC> pc;

  ProgramMachine() {
    std::string error;
    const pc::MachineConfig config = pc::ConfigFromEnvironment(error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(adapter::kExitBadSetting);
    }
    host = CreateProgramHost();
    pc = std::make_unique<pc::PC>(config, *host);
  }
};

}  // namespace

pc::PC& CurrentPC() {
  if (installed != nullptr) return *installed;
  static ProgramMachine program;
  return *program.pc;
}

ScopedPC::ScopedPC(pc::PC& pc) : previous_(installed) { installed = &pc; }
ScopedPC::~ScopedPC() { installed = previous_; }

}  // namespace hosts
