// Paths are UTF-8: opened through their UTF-16 form, falling back to the bytes
// as given when they do not convert or do not open that way.
#include <windows.h>

#include "PixDecodeTarget.h"

PixFile PixOpenFileForReading(const char* path) {
  constexpr int kMaxPath = 2048;
  wchar_t wide[kMaxPath];
  if (MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide, kMaxPath) > 0) {
    if (std::FILE* file = _wfopen(wide, L"rb")) return PixFile(file);
  }
  return PixFile(std::fopen(path, "rb"));
}
