/*
 * Checks IPlugParam through its public calls: definition, mapping normalized values in and out,
 * display text, dB-to-amplitude conversion and clamping. Two helpers build a -12..12 dB gain
 * parameter with a chosen step and render display text into a fixed-size buffer. The tests pin
 * edge cases such as values outside the range, NaN, infinity and a parameter that was never
 * defined.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "IPlugParam.h"

namespace {

// The range is -12..12 with default 0, so normalized 0.5 maps to 0 dB and a whole normalized unit
// spans 24 dB.
IPlugParam Gain(double step = 0.1) {
  IPlugParam p;
  p.DefineDouble("Gain", 0.0, -12.0, 12.0, step, "dB");
  return p;
}

// Renders v into a kTextSize buffer, as a plain value or, with the flag set, as a normalized one,
// and returns it as a std::string.
std::string Display(const IPlugParam& p, double v, bool normalized = false) {
  char text[IPlugParam::kTextSize];
  p.FormatDisplay(v, normalized, text);
  return text;
}

}  // namespace

// With minimum and maximum both 0, the maximum is raised to 1. The default of 5 is kept as given,
// yet its normalized reading is capped at 1.0.
TEST(Param, DefinitionRaisesMaximumAndKeepsDefaultOutsideRange) {
  IPlugParam p;
  p.DefineDouble("x", 5.0, 0.0, 0.0, 1.0, "");
  EXPECT_EQ(p.Maximum(), 1.0);
  EXPECT_EQ(p.PlainValue(), 5.0);
  EXPECT_EQ(p.Normalized(), 1.0);
}

// Traced cases: 1.5 stops at 12, while -0.5 maps linearly to -12 + (-0.5)(24) = -24 with no lower
// bound. 0.6 gives -12 + 14.4 = 2.4, which a step of 1 displays as "2".
TEST(Param, NormalizedMappingEnforcesOnlyTheUpperEnd) {
  IPlugParam p = Gain(1.0);
  struct Case { double x, value; } cases[] = {{1.5, 12.0}, {-0.5, -24.0}, {0.5, 0.0}, {0.6, -12.0 + 0.6 * 24.0}};
  for (const Case& c : cases) {
    p.SetFromNormalized(c.x);
    EXPECT_DOUBLE_EQ(p.PlainValue(), c.value) << c.x;
  }
  // Double-valued parameters are never snapped to their step.
  EXPECT_EQ(Display(p, p.PlainValue()), "2");
  // The stored plain value is -24, but the normalized reading is clamped to 0.0.
  p.SetFromNormalized(-0.5);
  EXPECT_EQ(p.Normalized(), 0.0);
}

// 0.75 maps to -12 + 18 = 6 dB. The NaN is refused with false and leaves 6 in place.
TEST(Param, NaNFromOutsideIsIgnored) {
  IPlugParam p = Gain();
  p.SetFromNormalized(0.75);
  EXPECT_FALSE(p.SetFromNormalized(std::nan("")));
  EXPECT_DOUBLE_EQ(p.PlainValue(), 6.0);
}

// A parameter that was never defined still maps values: 0.4 reads 0 and 0.6 reads 1, which fits
// rounding to a whole step. Its name is empty.
TEST(Param, UndefinedParameterSnapsToItsStep) {
  IPlugParam p;
  p.SetFromNormalized(0.4);
  EXPECT_EQ(p.PlainValue(), 0.0);
  p.SetFromNormalized(0.6);
  EXPECT_EQ(p.PlainValue(), 1.0);
  EXPECT_STREQ(p.Name(), "");
  EXPECT_EQ(Display(p, p.PlainValue()), "1");
}

// The digits after the point follow the step: 0.1 gives one and 1.0 gives none. 0.07 falls back to
// six digits. Zero, negative zero and NaN print a bare "0", and with a whole step both 2.9 and
// -2.9 truncate toward zero.
TEST(Param, DisplayTextsShowTheStepsDigitsTruncateAndSaturate) {
  IPlugParam tenth = Gain(0.1);
  IPlugParam whole = Gain(1.0);
  IPlugParam odd;
  odd.DefineDouble("x", 0.0, 0.0, 1.0, 0.07, "");
  EXPECT_EQ(Display(tenth, 0.0), "0");
  EXPECT_EQ(Display(tenth, -0.0), "0");
  EXPECT_EQ(Display(tenth, std::nan("")), "0");
  EXPECT_EQ(Display(tenth, -6.5), "-6.5");
  EXPECT_EQ(Display(tenth, 12.0), "12.0");
  // Normalized 1.0 renders as the maximum, with the step's one decimal.
  EXPECT_EQ(Display(tenth, 1.0, true), "12.0");
  EXPECT_EQ(Display(whole, 2.9), "2");
  EXPECT_EQ(Display(whole, -2.9), "-2");
  EXPECT_EQ(Display(odd, 0.5), "0.500000");
  // Saturates instead of overflowing the integer conversion.
  EXPECT_EQ(Display(whole, 1e300), "2147483647");
}

// Pinned to the bit: gains from the exact ln(10) / 20 differ in the last
// bits, and every rendered output with them.
TEST(Param, DbToAmplitudeGivesTheStoredGainsToTheBit) {
  // The normalized inputs map to 12, 6, 0 and -12 dB. The amplitudes are exact doubles, so
  // EXPECT_EQ compares every bit.
  struct Case {
    double normalized, amplitude;
  } cases[] = {{1.0, 0x1.fd93c1f526ce9p+1}, {0.75, 0x1.fec982d5bb834p+0}, {0.5, 1.0}, {0.0, 0x1.0137987dd70c8p-2}};
  IPlugParam p = Gain();
  for (const Case& c : cases) {
    p.SetFromNormalized(c.normalized);
    // The plain dB value is streamed into the failure message to identify the case.
    EXPECT_EQ(p.DbToAmplitude(), c.amplitude) << p.PlainValue() << " dB";
  }
}

// Normalized -3 stores -12 - 72 = -84 dB, which ClampedValue reports as -12. SetClampedValue
// bounds an infinity to the maximum.
TEST(Param, ClampedValueKeepsFiltersInRange) {
  IPlugParam p = Gain();
  p.SetFromNormalized(-3.0);
  EXPECT_EQ(p.ClampedValue(), -12.0);
  p.SetClampedValue(std::numeric_limits<double>::infinity());
  EXPECT_EQ(p.PlainValue(), 12.0);
}
