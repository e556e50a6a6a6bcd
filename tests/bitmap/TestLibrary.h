// Loads a shared library for resource tests (one file per platform).
#pragma once

// The module handle PixFindResource takes, or null.
void* LoadTestLibrary(const char* path);
