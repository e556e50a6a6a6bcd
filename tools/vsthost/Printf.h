// printf-style formatting into a std::string.
#pragma once

#include <string>

namespace vsthost {

std::string Printf(const char* format, ...) __attribute__((format(gnu_printf, 1, 2)));

}  // namespace vsthost
