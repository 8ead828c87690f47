// SPDX-License-Identifier: MIT
// A pipe whose two ends are non-blocking and closed on exec: what a thread
// writes a byte into to wake another from poll(). pipe2 would do it in one
// call, but only some systems have it.
#pragma once

namespace hosts {

// False, with errno set and nothing left open, when it cannot be made.
bool MakeSelfPipe(int fds[2]);

}  // namespace hosts
