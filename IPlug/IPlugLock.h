// A recursive mutual-exclusion lock: the thread that holds it may take it again.
// Each platform implements the lock itself in its own file (a critical section
// on Windows); the holder is recorded here, so that code can check that it
// runs under the lock.
#pragma once

#include <atomic>
#include <cstdint>

// Debug and sanitizer builds check the threading contracts in code.
#if !defined(NDEBUG) || defined(FERN_CONTRACT_CHECKS)
#define IPLUG_CONTRACT_CHECKS 1
#else
#define IPLUG_CONTRACT_CHECKS 0
#endif

class IPlugLock {
 public:
  IPlugLock();
  ~IPlugLock();
  IPlugLock(const IPlugLock&) = delete;
  IPlugLock& operator=(const IPlugLock&) = delete;

  void Enter() {
    Acquire();
    if (mDepth++ == 0) mOwner.store(CallerThread(), std::memory_order_relaxed);
  }
  void Leave() {
    if (--mDepth == 0) mOwner.store(0, std::memory_order_relaxed);
    Release();
  }
  // Whether the calling thread holds the lock; any thread may ask.
  bool HeldByCaller() const { return mOwner.load(std::memory_order_relaxed) == CallerThread(); }

 private:
  // Platform code.
  void Acquire();
  void Release();
  static std::uintptr_t CallerThread();  // never 0

  // Holds the platform's lock object; sized for the largest of them.
  alignas(16) unsigned char mStorage[64];
  std::atomic<std::uintptr_t> mOwner{0};
  int mDepth = 0;  // only the holder touches it
};

class IPlugLockGuard {
 public:
  explicit IPlugLockGuard(IPlugLock& lock) : mLock(lock) { mLock.Enter(); }
  ~IPlugLockGuard() { mLock.Leave(); }
  IPlugLockGuard(const IPlugLockGuard&) = delete;
  IPlugLockGuard& operator=(const IPlugLockGuard&) = delete;

 private:
  IPlugLock& mLock;
};

// Prints which function broke the contract and stops the process.
[[noreturn]] void IPlugLockNotHeld(const char* function);

// Checking builds stop in a function that must run under the lock but does not.
#if IPLUG_CONTRACT_CHECKS
#define IPLUG_ASSERT_LOCK_HELD(lock) ((lock).HeldByCaller() ? (void)0 : IPlugLockNotHeld(__func__))
#else
#define IPLUG_ASSERT_LOCK_HELD(lock) ((void)0)
#endif
