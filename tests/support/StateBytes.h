// State chunks as bytes: the header the plug-ins put in front of their
// parameter block, and blocks of values to load.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "IPlugStateHeader.h"

inline std::vector<uint8_t> StateHeaderBytes() {
  const int32_t header[2] = {kStateMagic, kStateVersion};
  std::vector<uint8_t> bytes(kStateHeaderBytes);
  std::memcpy(bytes.data(), header, sizeof header);
  return bytes;
}

// Each value as the 8 bytes of a double, after the header if asked for.
inline std::vector<uint8_t> StateBlock(const std::vector<double>& values, bool header) {
  std::vector<uint8_t> bytes = header ? StateHeaderBytes() : std::vector<uint8_t>();
  for (double v : values) {
    uint8_t raw[sizeof v];
    std::memcpy(raw, &v, sizeof v);
    bytes.insert(bytes.end(), raw, raw + sizeof v);
  }
  return bytes;
}
