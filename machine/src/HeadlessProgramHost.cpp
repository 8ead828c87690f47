// SPDX-License-Identifier: MIT
// Test programs: the program's own PC runs headless, with an empty key script.
#include "hosts/headless/HeadlessHost.h"
#include "machine/ProgramMachine.h"

std::unique_ptr<pc::Host> hosts::CreateProgramHost() { return std::make_unique<hosts::HeadlessHost>(); }
