#include <dlfcn.h>

#include "VstLoader.h"

namespace vsthost {

std::shared_ptr<VstLibrary> VstLibrary::Load(const std::string& path, std::string* error) {
  // dlopen searches the library path for a name without a slash.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* reason = dlerror();
    *error = reason ? reason : path + ": cannot be loaded";
    return nullptr;
  }
  return std::shared_ptr<VstLibrary>(new VstLibrary(path, handle));
}

VstLibrary::~VstLibrary() { dlclose(mHandle); }

void* VstLibrary::Symbol(const char* name) const { return dlsym(mHandle, name); }

}  // namespace vsthost
