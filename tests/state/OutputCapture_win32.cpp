/*
 * Sends both the C runtime's descriptors 1 and 2 and the process's standard handles into the
 * capture file. Restore puts all four back from the saved copies.
 */
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cstdio>

#include "OutputCapture.h"

// The C runtime's descriptors 1 and 2 and the process's standard handles both
// go to the file: a library may write through either.
OutputCapture::OutputCapture(const std::string& path) : mPath(path) {
  std::fflush(stdout);
  std::fflush(stderr);
  const int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (file < 0) return;
  mSavedOut = _dup(1);
  mSavedErr = _dup(2);
  _dup2(file, 1);
  _dup2(file, 2);
  _close(file);
  mSavedHandles[0] = GetStdHandle(STD_OUTPUT_HANDLE);
  mSavedHandles[1] = GetStdHandle(STD_ERROR_HANDLE);
  // _get_osfhandle gives the system handle behind descriptor 1 after the redirect, so both layers
  // write to the one file.
  SetStdHandle(STD_OUTPUT_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(1)));
  SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
}

void OutputCapture::Restore() {
  if (mSavedOut < 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  // The handles are restored before the descriptors, the reverse of the constructor's order.
  SetStdHandle(STD_OUTPUT_HANDLE, mSavedHandles[0]);
  SetStdHandle(STD_ERROR_HANDLE, mSavedHandles[1]);
  _dup2(mSavedOut, 1);
  _dup2(mSavedErr, 2);
  _close(mSavedOut);
  _close(mSavedErr);
  mSavedOut = mSavedErr = -1;
}
