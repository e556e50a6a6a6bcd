// A write into a closed socket inside a shield fails with EPIPE instead of
// ending the process, and leaves the thread's signal state as it found it.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "SigpipeShield_posix.h"

namespace {

bool InSet(int how_pending) {
  sigset_t set;
  sigemptyset(&set);
  if (how_pending)
    sigpending(&set);
  else
    pthread_sigmask(SIG_SETMASK, nullptr, &set);
  return sigismember(&set, SIGPIPE) == 1;
}

TEST(SigpipeShield, BrokenPipeIsAnErrorNotADeath) {
  int fds[2];
  ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  close(fds[1]);
  ssize_t written = 0;
  int error = 0;
  {
    SigpipeShield shield;
    written = write(fds[0], "x", 1);  // default SIGPIPE action would end the test here
    error = errno;
  }
  close(fds[0]);
  EXPECT_EQ(written, -1);
  EXPECT_EQ(error, EPIPE);
  EXPECT_FALSE(InSet(1));  // taken off, not left to hit the host later
  EXPECT_FALSE(InSet(0));  // mask as before
}

TEST(SigpipeShield, LeavesAnEarlierBlockAndPendingSignalAlone) {
  sigset_t block;
  sigemptyset(&block);
  sigaddset(&block, SIGPIPE);
  sigset_t old;
  pthread_sigmask(SIG_BLOCK, &block, &old);
  pthread_kill(pthread_self(), SIGPIPE);  // the host's own, pending before
  { SigpipeShield shield; }
  EXPECT_TRUE(InSet(1));
  EXPECT_TRUE(InSet(0));
  const timespec now{0, 0};
  sigtimedwait(&block, nullptr, &now);
  pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

}  // namespace
