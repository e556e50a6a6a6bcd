// The plug-in's hooks run only with the instance lock held. Debug and
// sanitizer builds check it: a hook called without the lock stops the
// process with a message naming the broken contract.
#include <gtest/gtest.h>

#include <vector>

#include "IPlugVSTEntry.h"

TEST(HookContract, HooksCalledWithoutTheInstanceLockStopTheProcess) {
#if !IPLUG_CONTRACT_CHECKS
  GTEST_SKIP() << "contract checks are compiled out of this build";
#else
  AEffect* effect = VSTPluginMain([](AEffect*, VstInt32, VstInt32, VstIntPtr, void*, float) -> VstIntPtr { return 0; });
  ASSERT_NE(effect, nullptr);
  auto* plug = static_cast<IPlugBase*>(effect->object);
  std::vector<double> left(64, 0.25), right(64, 0.25);
  double* io[] = {left.data(), right.data()};

  EXPECT_DEATH(plug->ParamChanged(0), "instance lock");
  EXPECT_DEATH(plug->ResetState(), "instance lock");
  EXPECT_DEATH(plug->ProcessBlock(io, io, 64), "instance lock");
  {
    IPlugLockGuard lock(plug->Lock());
    plug->ParamChanged(0);
    plug->ResetState();
    plug->ProcessBlock(io, io, 64);
  }
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
#endif
}
