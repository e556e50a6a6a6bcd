/*
 * Writes trace lines only when FERN_TRACE is defined; otherwise DebugTrace is an empty function
 * that discards its arguments. Each trace call opens the file named by FERN_TRACE_FILE in append
 * mode and closes it again, or writes to stderr when the variable is unset or empty. A line whose
 * file cannot be opened is dropped. TraceTimestamp formats the local time into one static buffer.
 */
#include "DebugTrace.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#ifdef FERN_TRACE

void DebugTrace(const char* function, int line, const char* format, ...) {
  const char* path = std::getenv("FERN_TRACE_FILE");
  FILE* out = path && *path ? std::fopen(path, "a") : stderr;
  if (!out) return;
  std::fprintf(out, "[%s:%d] ", function, line);
  va_list args;
  va_start(args, format);
  std::vfprintf(out, format, args);
  va_end(args);
  std::fputc('\n', out);
  if (out != stderr) std::fclose(out);
}

#else

void DebugTrace(const char*, int, const char*, ...) {}

#endif

const char* TraceTimestamp() {
  static char text[80];
  std::time_t now = std::time(nullptr);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &now);
#else
  localtime_r(&now, &local);
#endif
  size_t n = std::strftime(text, sizeof text, "%Y%m%d %H:%M ", &local);
  char zone[64] = "";
  std::strftime(zone, sizeof zone, "%Z", &local);
  // Keeps only the capital letters of the zone name, as far as the buffer allows, so "Pacific
  // Standard Time" becomes "PST"; an empty zone leaves the date and time with its trailing space.
  for (const char* c = zone; *c && n + 1 < sizeof text; ++c) {
    if (std::isupper(static_cast<unsigned char>(*c))) text[n++] = *c;
  }
  text[n] = '\0';
  return text;
}
