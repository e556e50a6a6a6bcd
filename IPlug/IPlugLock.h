// A recursive mutual-exclusion lock: the thread that holds it may take it again.
// Each platform implements it in its own file (a critical section on Windows).
#pragma once

class IPlugLock {
 public:
  IPlugLock();
  ~IPlugLock();
  IPlugLock(const IPlugLock&) = delete;
  IPlugLock& operator=(const IPlugLock&) = delete;

  void Enter();
  void Leave();

 private:
  // Holds the platform's lock object; sized for the largest of them.
  alignas(16) unsigned char mStorage[64];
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
