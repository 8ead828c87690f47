#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/PC.h"

namespace pc {

namespace {

PC* installed = nullptr;

// The program's own machine, made on first use. The host is declared first so
// that it outlives the PC that refers to it.
struct ProgramMachine {
  std::unique_ptr<Host> host;
  std::unique_ptr<PC> pc;

  ProgramMachine() {
    std::string error;
    const MachineConfig config = ConfigFromEnvironment(error);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      std::exit(78);
    }
    host = CreateProgramHost();
    pc = std::make_unique<PC>(config, *host);
  }
};

}  // namespace

PC& CurrentPC() {
  if (installed != nullptr) return *installed;
  static ProgramMachine program;
  return *program.pc;
}

ScopedPC::ScopedPC(PC& pc) : previous_(installed) { installed = &pc; }
ScopedPC::~ScopedPC() { installed = previous_; }

}  // namespace pc
