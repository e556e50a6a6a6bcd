/*
 * Reports the current process's working set size as resident bytes; 0 when the query fails.
 */
#include "ResidentMemory.h"

#include <windows.h>
#include <psapi.h>

std::int64_t ResidentBytes() {
  PROCESS_MEMORY_COUNTERS counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
  return static_cast<std::int64_t>(counters.WorkingSetSize);
}
