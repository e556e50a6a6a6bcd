/*
 * Reads or writes a whole file in binary mode through stdio. On failure it answers false and sets
 * an error text made of the path, the step that failed and, when errno was set, the system's
 * message. Success leaves the error text untouched.
 */
#include "FileBytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace vsthost {

namespace {

std::string Reason(const std::string& path, const char* what) {
  return path + ": " + what + (errno ? std::string(": ") + std::strerror(errno) : std::string());
}

}  // namespace

bool ReadFileBytes(const std::string& path, std::vector<uint8_t>* bytes, std::string* error) {
  // errno is cleared first, so Reason adds a system message only when this call's stdio functions
  // set one.
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    *error = Reason(path, "cannot open");
    return false;
  }
  // The vector is cleared only once the file is open, so a file that cannot be opened leaves the
  // earlier contents in place.
  bytes->clear();
  uint8_t block[65536];
  size_t n;
  while ((n = std::fread(block, 1, sizeof block, file)) > 0) bytes->insert(bytes->end(), block, block + n);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) *error = Reason(path, "cannot read");
  return !failed;
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string* error) {
  errno = 0;
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = Reason(path, "cannot create");
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose flushes: a full disk may only show here.
  const bool closed = std::fclose(file) == 0;
  if (!written || !closed) *error = Reason(path, "cannot write");
  return written && closed;
}

}  // namespace vsthost
