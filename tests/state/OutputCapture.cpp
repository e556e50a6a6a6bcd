/*
 * Restores the standard streams, then reads the whole capture file back as bytes.
 */
#include "OutputCapture.h"

#include <fstream>
#include <iterator>

std::string OutputCapture::Finish() {
  Restore();
  std::ifstream file(mPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
