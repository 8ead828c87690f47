// SPDX-License-Identifier: MIT
// Every host's settings, checked whatever host runs the program: a malformed
// VUPC_SPEED or VUPC_COLORS is a mistake in a headless test run too, and a
// script that passes there must not fail in the terminal.
#pragma once

#include <string>

namespace hosts {

// The first malformed host setting's line (as the host itself would refuse
// it), or empty when all are well formed.
std::string HostSettingsError();

}  // namespace hosts
