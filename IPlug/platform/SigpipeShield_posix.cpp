/*
 * Implements the shield's two steps: the constructor notes whether SIGPIPE was already pending and
 * then blocks it for this thread, saving the old mask.
 */
#include "SigpipeShield_posix.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace {

sigset_t OnlySigpipe() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool SigpipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  return sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeShield::SigpipeShield() {
  mWasPending = SigpipePending();
  const sigset_t block = OnlySigpipe();
  pthread_sigmask(SIG_BLOCK, &block, &mOldMask);
}

SigpipeShield::~SigpipeShield() {
  if (!mWasPending && SigpipePending()) {
    const sigset_t set = OnlySigpipe();
    const timespec now{0, 0};
    // The zero timeout only takes a pending SIGPIPE off; the loop repeats just when the wait was
    // interrupted.
    while (sigtimedwait(&set, nullptr, &now) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &mOldMask, nullptr);
}
