// SPDX-License-Identifier: MIT
// The window host, loaded from its module only when a program asks for it, so
// that nothing else a program does maps SDL2.
#pragma once

#include <memory>

#include "pc/Host.h"

namespace hosts {

// The window host made by its module; a module that cannot be loaded (not
// installed, SDL2 missing, a build without SDL2) ends the program with one
// line on standard error and status 69, as a missing display does.
std::unique_ptr<pc::Host> LoadWindowHost();

}  // namespace hosts
