// The plug-in library's own module: the handle through which its embedded
// resources are found. Recorded when the library is loaded.
#pragma once

// HINSTANCE of the DLL on Windows; the shared object's dlopen handle on Linux.
// Null in a program that is not a plug-in library.
void* IPlugModuleHandle();
