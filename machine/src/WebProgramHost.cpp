// SPDX-License-Identifier: MIT
// The WebAssembly build: the program's PC is shown on the web page.
#include "hosts/web/WebHost.h"
#include "machine/ProgramMachine.h"

std::unique_ptr<pc::Host> hosts::CreateProgramHost() { return std::make_unique<hosts::WebHost>(); }
