// Fixed-size NUL-terminated text copies.
#pragma once

#include <cstddef>

// Copies at most size - 1 characters of src (null reads as empty) and terminates.
void CopyText(char* dst, const char* src, size_t size);

template <size_t N>
void CopyText(char (&dst)[N], const char* src) {
  CopyText(dst, src, N);
}
