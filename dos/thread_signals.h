// Worker threads never take a signal: the handlers (terminal restore,
// Ctrl-Break, resize) run in the program's own thread, where the flags they
// set are read. A thread starts with the mask of the thread that makes it, so
// every signal is blocked while workers are started, then the mask is put back.
#pragma once

#include <pthread.h>
#include <signal.h>

namespace dos {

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

}  // namespace dos
