// Images embedded in a library. On Windows these are the library's resources
// (from its .rc file); on Linux the build stores the same list in ELF notes of
// the library (cmake/Resources.cmake), so the lookup has the same meaning.
#pragma once

// The bytes of resource `id` (1..65535) of the given type ("PNG", "JPG"; case
// is ignored) in `module`, a loaded library's handle (HMODULE, or the dlopen
// handle on Linux; null means the main program), with their count in *size.
// Null, and *size 0, when absent. The bytes stay valid while the module is
// loaded and must not be written.
const void* PixFindResource(void* module, int id, const char* type, int* size);
