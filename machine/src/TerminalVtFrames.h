// SPDX-License-Identifier: MIT
// The terminal host's renderer and view as the VT frames a console host
// writes (hosts/common/VtFrames.h): the machine joins the two hosts, which
// never know each other.
#pragma once

#include <memory>

#include "hosts/common/VtFrames.h"

namespace hosts {

std::unique_ptr<VtFrames> MakeTerminalVtFrames(VtColors colors);

}  // namespace hosts
