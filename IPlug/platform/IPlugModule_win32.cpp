/*
 * Keeps the instance handle the loader passes to DllMain, for IPlugModuleHandle.
 */
#include "IPlugModule.h"

#include <windows.h>

static HINSTANCE gModule = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gModule = instance;
  return TRUE;
}

void* IPlugModuleHandle() { return gModule; }
