/*
 * Names, parses and resolves the VST entry-point exports that a loaded library offers, going
 * through the platform's Symbol lookup.
 */
#include "VstLoader.h"

namespace vsthost {

const char* EntryPointName(EntryPoint entry) {
  switch (entry) {
    case EntryPoint::VSTPluginMain: return "VSTPluginMain";
    case EntryPoint::Main: return "main";
    case EntryPoint::Any: break;
  }
  return "any";
}

bool ParseEntryPoint(const std::string& text, EntryPoint* entry) {
  // Parsing is case-sensitive and compares against EntryPointName, so "any" is accepted but "Any"
  // is not.
  for (EntryPoint e : {EntryPoint::Any, EntryPoint::VSTPluginMain, EntryPoint::Main}) {
    if (text == EntryPointName(e)) {
      *entry = e;
      return true;
    }
  }
  return false;
}

VstEntryProc VstLibrary::Entry(EntryPoint entry, std::string* error) const {
  void* symbol = nullptr;
  if (entry != EntryPoint::Main) symbol = Symbol("VSTPluginMain");
  // Main asks only for main, VSTPluginMain asks only for VSTPluginMain, and Any tries main only
  // when VSTPluginMain is missing.
  if (!symbol && entry != EntryPoint::VSTPluginMain) symbol = Symbol("main");
  if (!symbol) {
    *error = mPath + ": no export " +
             (entry == EntryPoint::Any ? std::string("VSTPluginMain or main") : EntryPointName(entry));
    return nullptr;
  }
  return reinterpret_cast<VstEntryProc>(symbol);
}

}  // namespace vsthost
