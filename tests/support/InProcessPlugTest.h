// A fixture holding one instance of a plug-in class made in this program,
// opened and resumed at 48 kHz; effClose deletes it at the end.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "IPlugParam.h"
#include "OpenAndResume.h"

// What a parameter is declared with.
struct DeclaredParam {
  std::string name;
  double value, minimum, maximum, step;
  const char* label;
};

// A band's filter section as the plug-in computed it, against one computed
// afresh from what the band should use: the same to the bit.
template <class Section>
void ExpectSameCoefficients(const Section& actual, const Section& fresh) {
  EXPECT_EQ(actual.b0, fresh.b0);
  EXPECT_EQ(actual.b1, fresh.b1);
  EXPECT_EQ(actual.b2, fresh.b2);
  EXPECT_EQ(actual.a1, fresh.a1);
  EXPECT_EQ(actual.a2, fresh.a2);
}

template <class Plug>
class InProcessPlugTest : public ::testing::Test {
 protected:
  static constexpr double kRate = 48000.0;

  void SetUp() override {
    plug = new Plug(nullptr);
    effect = plug->Effect();
    OpenAndResume(effect, static_cast<float>(kRate));
  }
  void TearDown() override { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }

  void ExpectDeclared(int idx, const DeclaredParam& e) {
    SCOPED_TRACE(testing::Message() << "parameter " << idx);
    const IPlugParam* p = plug->Param(idx);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Name(), e.name);
    EXPECT_STREQ(p->Label(), e.label);
    EXPECT_EQ(p->PlainValue(), e.value);
    EXPECT_EQ(p->Minimum(), e.minimum);
    EXPECT_EQ(p->Maximum(), e.maximum);
    EXPECT_EQ(p->Step(), e.step);
  }

  Plug* plug = nullptr;
  AEffect* effect = nullptr;
};
