// SPDX-License-Identifier: MIT
#include "SelfPipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace hosts {

// Creates the pipe, then sets the flags on each end in turn; a failure at either end closes both.
bool MakeSelfPipe(int fds[2]) {
  if (::pipe(fds) != 0) return false;
  for (int i = 0; i < 2; ++i) {
    const int flags = ::fcntl(fds[i], F_GETFL);
    if (flags < 0 || ::fcntl(fds[i], F_SETFL, flags | O_NONBLOCK) != 0 || ::fcntl(fds[i], F_SETFD, FD_CLOEXEC) != 0) {
      // Saved first because close can overwrite errno, which Session::Start puts in its message.
      const int error = errno;
      ::close(fds[0]);
      ::close(fds[1]);
      fds[0] = fds[1] = -1;
      errno = error;
      return false;
    }
  }
  return true;
}

}  // namespace hosts
