// A recording host callback for driving instances in tests.
#pragma once

#include <string>
#include <vector>

#include "vst/VstInterface.h"

// One recorded callback. The value and ptr arguments are not kept.
struct TestHostCall {
  VstInt32 opcode;
  VstInt32 index;
  float opt;
};

// product and vendorVersion are the answers the callback gives. calls grows by one for each
// callback made while this host is current.
struct TestHost {
  std::string product;
  VstIntPtr vendorVersion = 0;
  std::vector<TestHostCall> calls;

  // The host the static Callback serves. It is null outside tests.
  static TestHost* current;
  static VstIntPtr Callback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value,
                            void* ptr, float opt);
  int Count(VstInt32 opcode) const;
};

// Dispatcher shortcut.
VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f);
