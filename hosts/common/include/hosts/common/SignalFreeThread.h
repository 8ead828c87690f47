// SPDX-License-Identifier: MIT
// A thread of a host's own (a presenter) that takes no process signal: they
// all reach the program's thread, which ends or stops the program as the
// signal asks. A fault is still delivered to the thread that caused it.
#pragma once

#include <pthread.h>
#include <signal.h>

#include <thread>
#include <utility>

namespace hosts {

template <typename F>
std::thread SignalFreeThread(F&& f) {
  sigset_t all, previous;
  sigfillset(&all);
  for (int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigdelset(&all, fault);
  pthread_sigmask(SIG_BLOCK, &all, &previous);  // the new thread starts with this mask
  std::thread thread(std::forward<F>(f));
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  return thread;
}

}  // namespace hosts
