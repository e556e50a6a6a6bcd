// Keeps a write to a broken socket from raising SIGPIPE in the host process,
// without touching the process's signal handlers: while a shield lives, the
// calling thread blocks SIGPIPE, and a SIGPIPE raised meanwhile on this
// thread is taken off before the old mask comes back. The X connection's
// writes happen only inside such a scope, so a vanished X server shows up as
// a connection error instead of ending the host.
#pragma once

#include <signal.h>

class SigpipeShield {
 public:
  SigpipeShield();
  ~SigpipeShield();
  SigpipeShield(const SigpipeShield&) = delete;
  SigpipeShield& operator=(const SigpipeShield&) = delete;

 private:
  sigset_t mOldMask;
  bool mWasPending = false;  // someone else's SIGPIPE: left for them
};
