// The header in front of every state chunk the plug-ins hand to a host: a
// magic number, then the format version, each an int32 in the machine's
// (little-endian) byte order. Sessions store these bytes; a chunk without the
// magic is read as a bare parameter block.
#pragma once

#include <cstdint>

constexpr int32_t kStateMagic = 0x70666674;  // "tffp" in memory
constexpr int32_t kStateVersion = 0x00010000;
constexpr int kStateHeaderBytes = 8;
