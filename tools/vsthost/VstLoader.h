// A plug-in library loaded into the process and its VST 2.4 entry points.
#pragma once

#include <memory>
#include <string>

#include "VstInterface.h"

namespace vsthost {

typedef AEffect* (*VstEntryProc)(audioMasterCallback host);

// Which export the host calls. Any tries VSTPluginMain first, then main.
enum class EntryPoint { Any, VSTPluginMain, Main };

const char* EntryPointName(EntryPoint entry);
// Parses "VSTPluginMain", "main" or "any"; false for anything else.
bool ParseEntryPoint(const std::string& text, EntryPoint* entry);

class VstLibrary {
 public:
  // Null with a reason in *error when the file cannot be loaded. A bare file
  // name means the file in the current directory, never a search path.
  static std::shared_ptr<VstLibrary> Load(const std::string& path, std::string* error);
  ~VstLibrary();
  VstLibrary(const VstLibrary&) = delete;
  VstLibrary& operator=(const VstLibrary&) = delete;

  // Null when the library does not export the symbol.
  void* Symbol(const char* name) const;
  // The entry asked for; null with a reason in *error when it is not exported.
  VstEntryProc Entry(EntryPoint entry, std::string* error) const;
  const std::string& Path() const { return mPath; }

 private:
  VstLibrary(std::string path, void* handle) : mPath(std::move(path)), mHandle(handle) {}

  std::string mPath;
  void* mHandle;  // dlopen handle or HMODULE
};

}  // namespace vsthost
