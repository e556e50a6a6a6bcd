/*
 * Backs IPlugLock with a Windows critical section built inside the object's raw storage; a
 * critical section can be entered again by its owning thread, and CallerThread reports the Windows
 * thread id.
 */
#include "IPlugLock.h"

#include <windows.h>

#include <new>

static_assert(sizeof(CRITICAL_SECTION) <= 64, "lock storage too small");

static CRITICAL_SECTION* Section(unsigned char* storage) {
  return reinterpret_cast<CRITICAL_SECTION*>(storage);
}

IPlugLock::IPlugLock() { InitializeCriticalSection(new (mStorage) CRITICAL_SECTION); }

IPlugLock::~IPlugLock() { DeleteCriticalSection(Section(mStorage)); }

void IPlugLock::Acquire() { EnterCriticalSection(Section(mStorage)); }

void IPlugLock::Release() { LeaveCriticalSection(Section(mStorage)); }

std::uintptr_t IPlugLock::CallerThread() { return GetCurrentThreadId(); }
