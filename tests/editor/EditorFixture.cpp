/*
 * Backs the editor fixture's host callback. Only begin-edit, end-edit and automate calls are
 * recorded, in one process-wide list, and each record can be printed in failure messages.
 */
#include "EditorFixture.h"

#include <ostream>

std::ostream& operator<<(std::ostream& out, const HostEdit& e) {
  // Any other opcode prints as automate, though only the three recorded ones are ever stored.
  const char* name = e.opcode == audioMasterBeginEdit ? "begin"
                     : e.opcode == audioMasterEndEdit ? "end"
                                                      : "automate";
  return out << name << "(" << e.index << ", " << e.value << ")";
}

std::vector<HostEdit>& HostEdits() {
  // A function-local static, shared by every instance built with RecordingHost. EditorInstance
  // clears it once construction is done.
  static std::vector<HostEdit> edits;
  return edits;
}

VstIntPtr RecordingHost(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void*, float opt) {
  if (opcode == audioMasterBeginEdit || opcode == audioMasterEndEdit || opcode == audioMasterAutomate) {
    HostEdits().push_back({opcode, index, opt});
  }
  return 0;
}
