/*
 * Implements one parameter: its definition, the linear mapping between the plain value and the
 * normalized 0..1 value, clamping, dB-to-gain conversion and display text. DefineDouble sets the
 * range, the step and the number of decimals that FormatDisplay later prints. When a display text
 * matches the value, FormatDisplay uses it instead of a number.
 */
#include "IPlugParam.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "IPlugText.h"

void IPlugParam::DefineDouble(const char* name, double defaultValue, double minimum,
                              double maximum, double step, const char* label) {
  // A kind set earlier is kept; only an undefined parameter becomes kDouble.
  if (mKind == kUndefined) mKind = kDouble;
  CopyText(mName, name);
  CopyText(mLabel, label);
  mMin = minimum;
  mValue = defaultValue;  // deliberately not clamped
  // Keeps the range at least one step wide: minimum 0, maximum 0 and step 1 give a maximum of 1.
  mMax = std::fmax(maximum, minimum + step);
  mStep = step;
  mPrecision = 0;
  // Counts the step's decimal places, up to 6: step 0.5 becomes 5 after one pass, so values print
  // with one decimal; step 1 prints none.
  for (double s = step; s != std::floor(s) && mPrecision < 6; s *= 10.0) ++mPrecision;
}

bool IPlugParam::SetFromNormalized(double x) {
  if (std::isnan(x)) return false;
  double v = mMin + x * (mMax - mMin);
  // Snapping to the step applies only to kinds other than kDouble: with min 0, max 10 and step 1,
  // x = 0.46 gives 4.6, which rounds to 5.
  if (mKind != kDouble) v = std::floor(v / mStep + 0.5) * mStep;
  // Only the upper end is enforced.
  mValue = v < mMax ? v : mMax;
  return true;
}

double IPlugParam::ToNormalized(double v) const {
  double clamped = v < mMin ? mMin : (v > mMax ? mMax : v);
  // Example: range -12..12 and v = 0 give 0.5; a v outside the range maps to 0 or 1.
  return (clamped - mMin) / (mMax - mMin);
}

double IPlugParam::ClampedValue() const {
  return mValue < mMin ? mMin : (mValue > mMax ? mMax : mValue);
}

void IPlugParam::SetClampedValue(double v) {
  mValue = v < mMin ? mMin : (v > mMax ? mMax : v);
}

// Works on the plain value: 0 dB gives 1.0, 6 dB gives about 1.995.
double IPlugParam::DbToAmplitude() const { return std::exp(kNepersPerDecibel * mValue); }

void IPlugParam::FormatDisplay(double x, bool isNormalized, char* out) const {
  double v = isNormalized ? mMin + x * (mMax - mMin) : x;
  // The range test keeps the int cast defined; the cast truncates toward zero, so 2.9 looks up the
  // text for 2.
  if (!mDisplayTexts.empty() && std::fabs(v) < 2147483648.0) {
    const char* text = DisplayTextForValue(static_cast<int>(v));
    if (*text) {
      CopyText(out, text, kTextSize);
      return;
    }
  }
  // Negative zero prints as "0" too.
  if (v == 0.0 || std::isnan(v)) {
    CopyText(out, "0", kTextSize);
  } else if (mPrecision == 0) {
    // Truncation toward zero as an int32; out-of-range values saturate rather
    // than being undefined.
    double t = std::trunc(v);
    int i = t >= 2147483647.0 ? 2147483647 : (t <= -2147483648.0 ? (-2147483647 - 1) : static_cast<int>(t));
    std::snprintf(out, kTextSize, "%d", i);
  } else {
    char format[16];
    // Builds a format such as "%.2f" from the precision, so 2.345 with precision 1 prints "2.3".
    std::snprintf(format, sizeof format, "%%.%df", mPrecision);
    std::snprintf(out, kTextSize, format, v);
  }
}

const char* IPlugParam::DisplayTextForValue(int value) const {
  for (const DisplayText& entry : mDisplayTexts) {
    if (entry.value == value) return entry.text;
  }
  // The empty text means no entry; FormatDisplay then falls back to a number.
  return "";
}

bool IPlugParam::ValueForDisplayText(const char* text, int* value) const {
  for (const DisplayText& entry : mDisplayTexts) {
    // A null text never matches, and value may be null when only the match is wanted.
    if (text && std::strcmp(entry.text, text) == 0) {
      if (value) *value = entry.value;
      return true;
    }
  }
  return false;
}
