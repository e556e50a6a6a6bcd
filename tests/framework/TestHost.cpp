/*
 * Implements the recording host. The static current pointer selects which TestHost the callback
 * serves, and each call is logged with its opcode, index and opt. Product string and vendor
 * version queries are answered from fields, and Count tallies the log by opcode. Dispatch forwards
 * a call to the effect's dispatcher with defaults filled in.
 */
#include "TestHost.h"

#include <cstring>

// Starts null. While it is null, callbacks answer 0 and record nothing.
TestHost* TestHost::current = nullptr;

VstIntPtr TestHost::Callback(AEffect*, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr,
                             float opt) {
  TestHost* host = current;
  if (!host) return 0;
  host->calls.push_back({opcode, index, opt});
  if (opcode == audioMasterGetProductString) {
    // Copies the product string with its terminator and answers 1.
    std::strcpy(static_cast<char*>(ptr), host->product.c_str());
    return 1;
  }
  if (opcode == audioMasterGetVendorVersion) return host->vendorVersion;
  return 0;
}

int TestHost::Count(VstInt32 opcode) const {
  int n = 0;
  // Each match adds the bool as 1.
  for (const TestHostCall& call : calls) n += call.opcode == opcode;
  return n;
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}
