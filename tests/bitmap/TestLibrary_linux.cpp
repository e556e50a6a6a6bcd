/*
 * Opens the library with dlopen, binding all symbols now, kept local.
 */
#include <dlfcn.h>

#include "TestLibrary.h"

void* LoadTestLibrary(const char* path) { return dlopen(path, RTLD_NOW | RTLD_LOCAL); }
