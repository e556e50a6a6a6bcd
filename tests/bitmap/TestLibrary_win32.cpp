/*
 * Opens the library with LoadLibraryA; a failed load returns null.
 */
#include <windows.h>

#include "TestLibrary.h"

void* LoadTestLibrary(const char* path) { return LoadLibraryA(path); }
