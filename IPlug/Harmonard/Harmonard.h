// Declared with its parameters; its filter bank comes later.
#pragma once

#include "IPlugVST.h"

class Harmonard : public IPlugVST {
 public:
  static constexpr int kNumParams = 34;
  explicit Harmonard(audioMasterCallback hostCallback);
};
