// Builds without a window layer for the host tool: the editor command
// explains itself instead of opening anything.
#include "HostWindow.h"

namespace vsthost {

std::unique_ptr<HostWindow> HostWindow::Create(int, int, std::string* error) {
  *error = "this build of vsthost has no window system";
  return nullptr;
}

}  // namespace vsthost
