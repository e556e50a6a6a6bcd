/*
 * Backs IPlugLock with a recursive pthread mutex built by placement new inside the object's raw
 * storage, so a thread that already holds the lock may Acquire it again; each Acquire needs a
 * matching Release before another thread gets in.
 */
#include "IPlugLock.h"

#include <pthread.h>

#include <new>

static_assert(sizeof(pthread_mutex_t) <= 64, "lock storage too small");

static pthread_mutex_t* Mutex(unsigned char* storage) {
  return reinterpret_cast<pthread_mutex_t*>(storage);
}

IPlugLock::IPlugLock() {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(new (mStorage) pthread_mutex_t, &attr);
  pthread_mutexattr_destroy(&attr);
}

IPlugLock::~IPlugLock() { pthread_mutex_destroy(Mutex(mStorage)); }

void IPlugLock::Acquire() { pthread_mutex_lock(Mutex(mStorage)); }

void IPlugLock::Release() { pthread_mutex_unlock(Mutex(mStorage)); }

std::uintptr_t IPlugLock::CallerThread() { return static_cast<std::uintptr_t>(pthread_self()); }
