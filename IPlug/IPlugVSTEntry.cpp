#include "IPlugVSTEntry.h"

#include "IPlugGuard.h"
#include "IPlugLock.h"

namespace {

// Serializes instance creation across the host's threads. Created on first
// use, destroyed at process exit.
IPlugLock& CreationLock() {
  static IPlugLock lock;
  return lock;
}

}  // namespace

AEffect* VSTPluginMain(audioMasterCallback hostCallback) {
  return GuardedCall(static_cast<AEffect*>(nullptr), [&]() -> AEffect* {
    IPlugLockGuard lock(CreationLock());
    IPlugVST* plug = MakePlug(hostCallback);
    if (!plug) return nullptr;
    plug->AddFallbackPreset();
    AEffect* effect = plug->Effect();
    if (effect->numPrograms < 1) effect->numPrograms = 1;
    return effect;
  });
}
