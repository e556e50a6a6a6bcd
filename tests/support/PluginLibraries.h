// The three plug-in libraries as a host finds them (FERN_<NAME>_LIBRARY), and
// a host that loads them through their exported entry points.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Resume.h"
#include "VstHost.h"

struct PluginLibrary {
  const char* name;
  const char* file;
  int params;
  uint8_t lastDefault[8];  // the last parameter's default, as the chunk stores it
};

// Kettleby's last parameter is never defined (value 0); the others end with a
// bandwidth of 1 octave.
inline const std::vector<PluginLibrary>& PluginLibraries() {
  static const std::vector<PluginLibrary> libraries = {
      {"Kettleby", FERN_KETTLEBY_LIBRARY, 35, {0, 0, 0, 0, 0, 0, 0x00, 0x00}},
      {"Tonarium", FERN_TONARIUM_LIBRARY, 217, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
      {"Harmonard", FERN_HARMONARD_LIBRARY, 34, {0, 0, 0, 0, 0, 0, 0xf0, 0x3f}},
  };
  return libraries;
}

// The library of the plug-in with this name; a test failure and Kettleby's
// when there is none.
inline const PluginLibrary& LibraryNamed(const char* name) {
  for (const PluginLibrary& library : PluginLibraries()) {
    if (std::strcmp(library.name, name) == 0) return library;
  }
  ADD_FAILURE() << "no plug-in library named " << name;
  return PluginLibraries().front();
}

inline std::ostream& operator<<(std::ostream& out, const PluginLibrary& library) {
  return out << library.name;
}

inline std::string LibraryName(const ::testing::TestParamInfo<PluginLibrary>& info) {
  return info.param.name;
}

// Loads and opens one instance; null (with the reason recorded as a test
// failure) when the library or its entry point is missing.
inline std::unique_ptr<vsthost::VstInstance> OpenPlugin(
    const PluginLibrary& library, vsthost::EntryPoint entry = vsthost::EntryPoint::VSTPluginMain,
    const vsthost::HostIdentity& host = {}) {
  std::string error;
  std::unique_ptr<vsthost::VstInstance> plugin = vsthost::VstInstance::Load(library.file, entry, host, &error);
  EXPECT_TRUE(plugin) << library.name << ": " << error;
  if (plugin) plugin->Open();
  return plugin;
}

// An opened instance, resumed at 48 kHz with blocks of 512; null as OpenPlugin.
inline std::unique_ptr<vsthost::VstInstance> OpenResumed(
    const PluginLibrary& library, vsthost::EntryPoint entry = vsthost::EntryPoint::VSTPluginMain) {
  std::unique_ptr<vsthost::VstInstance> plugin = OpenPlugin(library, entry);
  if (plugin) Resume(*plugin);
  return plugin;
}
