/*
 * Points descriptors 1 and 2 at the capture file, keeping duplicates of the originals that Restore
 * puts back and closes.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "OutputCapture.h"

OutputCapture::OutputCapture(const std::string& path) : mPath(path) {
  // Flushing first keeps earlier buffered text out of the file.
  std::fflush(stdout);
  std::fflush(stderr);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (file < 0) return;
  mSavedOut = dup(1);
  mSavedErr = dup(2);
  dup2(file, 1);
  dup2(file, 2);
  close(file);
}

void OutputCapture::Restore() {
  if (mSavedOut < 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  dup2(mSavedOut, 1);
  dup2(mSavedErr, 2);
  close(mSavedOut);
  close(mSavedErr);
  mSavedOut = mSavedErr = -1;
}
