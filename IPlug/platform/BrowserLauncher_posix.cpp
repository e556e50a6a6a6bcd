/*
 * Starts xdg-open for an address through posix_spawnp and keeps the child's process id. Its
 * standard streams go to /dev/null and every other descriptor is closed. Its signal mask is empty,
 * all signals are at their defaults, and it runs in a new session. Each Open first reaps children
 * that have ended, and so does the destructor.
 */
#include "BrowserLauncher_posix.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>

// The host's environment is passed to the child unchanged.
extern char** environ;

bool BrowserLauncher::Open(const char* address) {
  // Children that have already finished are reaped before each launch.
  Reap();
  // A leading '-' would reach xdg-open as an option rather than as an address.
  if (!address || !*address || *address == '-') return false;

  posix_spawn_file_actions_t files;
  posix_spawnattr_t attributes;
  if (posix_spawn_file_actions_init(&files) != 0) return false;
  if (posix_spawnattr_init(&attributes) != 0) {
    posix_spawn_file_actions_destroy(&files);
    return false;
  }
  // Quiet, and without the host's sockets and devices.
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&files, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  // Closes every descriptor from 3 upward in the child.
  posix_spawn_file_actions_addclosefrom_np(&files, 3);
  // The host's blocked and ignored signals are not the browser's business.
  sigset_t none, all;
  sigemptyset(&none);
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);

  // A writable array, because argv holds char* rather than const char*.
  char program[] = "xdg-open";
  char* argv[] = {program, const_cast<char*>(address), nullptr};
  pid_t pid = -1;
  // posix_spawnp looks for xdg-open on PATH.
  const bool started = posix_spawnp(&pid, program, &files, &attributes, argv, environ) == 0;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&files);
  if (started) mChildren.push_back(pid);
  return started;
}

void BrowserLauncher::Reap() {
  mChildren.erase(std::remove_if(mChildren.begin(), mChildren.end(),
                                 [](pid_t pid) {
                                   // r == pid means the child ended and has been reaped. An error
                                   // other than EINTR also drops the entry. A result of 0 keeps a
                                   // child that is still running.
                                   const pid_t r = waitpid(pid, nullptr, WNOHANG);
                                   // ECHILD: the host reaps its children itself.
                                   return r == pid || (r < 0 && errno != EINTR);
                                 }),
                  mChildren.end());
}
