/*
 * Loads plug-in libraries on Windows with LoadLibraryA, finds exports with GetProcAddress and
 * frees the module when the last VstLibrary owner goes away. Load failures are reported as the
 * path followed by the system's error code and message text.
 */
#include <windows.h>

#include "VstLoader.h"

namespace vsthost {

namespace {

// Must run right after the failing call, before anything else can change the thread's last-error
// value.
std::string LastErrorText() {
  const DWORD code = GetLastError();
  char text[512] = {0};
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                 sizeof text, nullptr);
  std::string message(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  // When the system has no text for the code, only "error <code>" is given.
  return "error " + std::to_string(code) + (message.empty() ? "" : ": " + message);
}

}  // namespace

std::shared_ptr<VstLibrary> VstLibrary::Load(const std::string& path, std::string* error) {
  // A bare name would be searched in the system folders before the current one.
  const bool bare = path.find_first_of("/\\:") == std::string::npos;
  const std::string file = bare ? ".\\" + path : path;
  HMODULE module = LoadLibraryA(file.c_str());
  if (!module) {
    *error = path + ": " + LastErrorText();
    return nullptr;
  }
  // The path as given is kept, without the ".\\" prefix, so errors and Path() show what the caller
  // wrote.
  return std::shared_ptr<VstLibrary>(new VstLibrary(path, module));
}

VstLibrary::~VstLibrary() { FreeLibrary(static_cast<HMODULE>(mHandle)); }

void* VstLibrary::Symbol(const char* name) const {
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(mHandle), name));
}

}  // namespace vsthost
