// Worker threads never take a signal: the handlers (terminal restore,
// Ctrl-Break, resize) run in the program's own thread, where the flags they
// set are read. A thread starts with the mask of the thread that makes it, so
// every signal is blocked while workers are started, then the mask is put back.
// Windows has no signals sent to threads (a console control handler runs in a
// thread of its own), so there the guard does nothing.
#pragma once

#ifndef _WIN32
#include <pthread.h>
#include <signal.h>
#endif

namespace dos {

#ifdef _WIN32
class SignalsBlockedForNewThreads {
 public:
  // Not trivial, so that a guard held for its scope alone counts as used.
  SignalsBlockedForNewThreads() {}   // NOLINT(modernize-use-equals-default)
  ~SignalsBlockedForNewThreads() {}  // NOLINT(modernize-use-equals-default)
  SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
  SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;
};
#else

class SignalsBlockedForNewThreads {
 public:
  SignalsBlockedForNewThreads() {
    sigset_t all;
    sigfillset(&all);
    blocked_ = pthread_sigmask(SIG_BLOCK, &all, &saved_) == 0;
  }
  ~SignalsBlockedForNewThreads() {
    if (blocked_) pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  SignalsBlockedForNewThreads(const SignalsBlockedForNewThreads&) = delete;
  SignalsBlockedForNewThreads& operator=(const SignalsBlockedForNewThreads&) = delete;

 private:
  sigset_t saved_{};
  bool blocked_ = false;
};
#endif

}  // namespace dos
