// Sends everything this process writes to its standard output and error into
// a file while it lives, including what a loaded library prints.
#pragma once

#include <string>

class OutputCapture {
 public:
  explicit OutputCapture(const std::string& path);
  ~OutputCapture() { Restore(); }
  OutputCapture(const OutputCapture&) = delete;
  OutputCapture& operator=(const OutputCapture&) = delete;

  // Ends the capture and answers what was written during it.
  std::string Finish();

 private:
  void Restore();  // once; platform code

  std::string mPath;
  int mSavedOut = -1;
  int mSavedErr = -1;
  void* mSavedHandles[2] = {nullptr, nullptr};  // Windows' own standard handles
};
