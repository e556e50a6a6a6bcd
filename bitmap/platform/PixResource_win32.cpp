/*
 * Looks the id and type up among the module's resources with the Win32 resource calls and returns
 * the locked bytes, refusing sizes above INT_MAX.
 */
#include "PixResource.h"

#include <windows.h>

#include <climits>

const void* PixFindResource(void* module, int id, const char* type, int* size) {
  *size = 0;
  if (!type || id <= 0 || id > 0xFFFF) return nullptr;
  const auto instance = static_cast<HMODULE>(module);
  HRSRC resource = FindResourceA(instance, MAKEINTRESOURCEA(id), type);
  if (!resource) return nullptr;
  const DWORD bytes = SizeofResource(instance, resource);
  HGLOBAL loaded = LoadResource(instance, resource);
  const void* data = loaded ? LockResource(loaded) : nullptr;
  if (!data || bytes > INT_MAX) return nullptr;
  *size = static_cast<int>(bytes);
  return data;
}
