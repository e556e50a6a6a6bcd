/*
 * Opens the path for binary reading with fopen, its bytes passed unconverted.
 */
#include "PixDecodeTarget.h"

PixFile PixOpenFileForReading(const char* path) { return PixFile(std::fopen(path, "rb")); }
