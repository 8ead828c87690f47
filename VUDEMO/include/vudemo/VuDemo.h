// SPDX-License-Identifier: MIT
// VUDEMO: the thirteen-page demonstration of the VUSCREEN library.
#pragma once

namespace vudemo {

// The main program: seeds the generator from the PC's time of day, clears the
// screen, runs PageOne to PageThirteen and quits. Never returns: the program
// ends through DOS (INT 21h AH=4Ch) with status 1, after the last page or on
// Esc at any prompt.
[[noreturn]] void VuDemoMain();

}  // namespace vudemo
