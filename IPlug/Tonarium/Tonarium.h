// Declared with its parameters; its filter bank comes later.
#pragma once

#include "IPlugVST.h"

class Tonarium : public IPlugVST {
 public:
  static constexpr int kNumParams = 217;
  explicit Tonarium(audioMasterCallback hostCallback);
};
