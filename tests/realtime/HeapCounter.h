// Counts the heap allocations the whole process makes while a HeapCounter
// lives. The executable that links HeapCounter.cpp replaces the global
// operator new and delete, and (GNU ld) wraps malloc, calloc and realloc of
// the code it links statically, so that allocations of the plug-in code are
// seen whichever way they are made.
#pragma once

class HeapCounter {
 public:
  HeapCounter();
  ~HeapCounter();
  HeapCounter(const HeapCounter&) = delete;
  HeapCounter& operator=(const HeapCounter&) = delete;

  // Allocations since construction.
  long Count() const;
};
