/*
 * Formats printf-style arguments into a std::string by measuring the output with one vsnprintf
 * pass and writing it with a second.
 */
#include "Printf.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace vsthost {

std::string Printf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // A va_list may be used only once, so the second pass needs its own copy.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  // On a formatting error or empty output the one-byte buffer yields an empty string.
  std::vector<char> text(size > 0 ? size + 1 : 1, '\0');
  if (size > 0) std::vsnprintf(text.data(), text.size(), format, again);
  va_end(again);
  return text.data();
}

}  // namespace vsthost
