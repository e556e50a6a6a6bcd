// The plug-in of this program (FERN_PLUGIN_NAME) from both sides a host can
// meet it: its class held in-process behind the entry point, with the
// headless editor, and its built library. Behaviours that both must share
// are written once and run on each side.
#pragma once

#include <memory>
#include <string>

#include "IPlugVSTEntry.h"
#include "PluginLibraries.h"

enum class Side { kInProcess, kLibrary };

inline const PluginLibrary& ThisPlugin() { return LibraryNamed(FERN_PLUGIN_NAME); }

// An opened instance; null (with the reason recorded as a test failure) when
// it could not be made.
inline std::unique_ptr<vsthost::VstInstance> OpenOn(Side side) {
  if (side == Side::kLibrary) return OpenPlugin(ThisPlugin());
  std::string error;
  std::unique_ptr<vsthost::VstInstance> plugin = vsthost::VstInstance::Create(VSTPluginMain, {}, &error);
  EXPECT_TRUE(plugin) << error;
  if (plugin) plugin->Open();
  return plugin;
}

// Opened and resumed at 48 kHz with blocks of 512.
inline std::unique_ptr<vsthost::VstInstance> OpenResumedOn(Side side) {
  std::unique_ptr<vsthost::VstInstance> plugin = OpenOn(side);
  if (plugin) Resume(*plugin);
  return plugin;
}

inline Side OtherSide(Side side) { return side == Side::kLibrary ? Side::kInProcess : Side::kLibrary; }

inline std::string SideName(const ::testing::TestParamInfo<Side>& info) {
  return info.param == Side::kLibrary ? "BuiltLibrary" : "InProcess";
}

inline std::ostream& operator<<(std::ostream& out, Side side) {
  return out << (side == Side::kLibrary ? "built library" : "in-process");
}

inline auto BothSides() { return ::testing::Values(Side::kInProcess, Side::kLibrary); }
