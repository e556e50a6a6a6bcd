// Opens web addresses in the user's browser with xdg-open: started directly
// (no shell, so the address is one argument and never a command), detached
// from the host's session, signal state and files, and never waited for.
// Children that have ended are reaped without blocking on later calls.
//
// Editor thread only; changes no process-wide setting of the host.
#pragma once

#include <sys/types.h>

#include <vector>

class BrowserLauncher {
 public:
  BrowserLauncher() = default;
  ~BrowserLauncher() { Reap(); }
  BrowserLauncher(const BrowserLauncher&) = delete;
  BrowserLauncher& operator=(const BrowserLauncher&) = delete;

  // False when the address is empty or looks like an option, or xdg-open
  // could not be started; what the browser then does is not known here.
  bool Open(const char* address);
  // Collects children that have ended, without waiting for the others.
  void Reap();
  int Running() const { return static_cast<int>(mChildren.size()); }

 private:
  std::vector<pid_t> mChildren;
};
