/*
 * Reports a call made without the instance lock, then aborts the process.
 */
#include "IPlugLock.h"

#include <cstdio>
#include <cstdlib>

void IPlugLockNotHeld(const char* function) {
  std::fprintf(stderr, "%s: called without the instance lock held\n", function);
  std::abort();
}
