#include "IPlugModule.h"

#include <dlfcn.h>

namespace {

// The handle of whichever object this code was linked into, found through the
// address of one of its own symbols. RTLD_NOLOAD only looks it up.
void* FindOwnHandle() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&FindOwnHandle), &info) || !info.dli_fname) return nullptr;
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle) dlclose(handle);  // the handle stays valid while the library is loaded
  return handle;
}

void* const gModule = FindOwnHandle();

}  // namespace

void* IPlugModuleHandle() { return gModule; }
