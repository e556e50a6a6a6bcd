/*
 * Reads resident pages, the second field of /proc/self/statm, times the page size; 0 when
 * unreadable.
 */
#include "ResidentMemory.h"

#include <unistd.h>

#include <cstdio>

std::int64_t ResidentBytes() {
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (!statm) return 0;
  long long pages = 0, resident = 0;
  const bool read = std::fscanf(statm, "%lld %lld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}
