// Pictures of the editor as PNG files.
#pragma once

#include <string>

#include "HostWindow.h"

namespace vsthost {

// An opaque RGB PNG; false with a reason in *error.
bool WritePictureFile(const std::string& path, const Picture& picture, std::string* error);

}  // namespace vsthost
