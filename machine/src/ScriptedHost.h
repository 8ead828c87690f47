// SPDX-License-Identifier: MIT
// The headless host of a program started with VUPC_HOST=headless: screen
// tests of any program, driven from the environment.
//   VUPC_KEYS       the key script (hosts/headless/KeyScript.h), or @file
//   VUPC_SNAPSHOTS  a directory: at every key the program reads, the screen
//                   goes into NNN.txt there (NNN: the prompt, from 001)
//   VUPC_EXPECT     a directory of such screens: each prompt's screen must
//                   match the .txt file whose name starts with its number
//   VUPC_PNG        a directory: at every key the program reads, a picture of
//                   the screen as the monitor shows it goes into NNN.png there
//   VUPC_GIF        a file: the whole run as an animated GIF on the virtual clock
// Waits pass in virtual time, at once.
#pragma once

#include <memory>

#include "pc/Host.h"

namespace hosts {

// Reads the settings; a malformed one ends the process with a message on
// standard error and adapter::kExitBadSetting. The other statuses of a
// scripted run are in adapter/ExitStatus.h.
std::unique_ptr<pc::Host> MakeScriptedHost();

}  // namespace hosts
