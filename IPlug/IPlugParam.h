// One automatable parameter: a double in its own unit (dB, Hz, octaves) with its
// range, step, name and label, and the linear mapping to the normalized 0..1
// value that the host and the editor exchange.
//
// No lock of its own: every caller holds the owning plug-in's lock.
#pragma once

#include <vector>

class IPlugParam {
 public:
  enum Kind { kUndefined = 0, kDouble = 4 };
  static constexpr int kTextSize = 32;
  // ln(10) / 20 to thirteen digits: DbToAmplitude is exp(kNepersPerDecibel x
  // value). Its gains differ in the last bits from the exact ratio's, and the
  // output depends on them.
  static constexpr double kNepersPerDecibel = 0.1151292546497;

  void DefineDouble(const char* name, double defaultValue, double minimum, double maximum,
                    double step, const char* label);

  double PlainValue() const { return mValue; }
  // Answers false, changing nothing, for a NaN: a host that sends one must
  // not leave the plug-in silenced.
  bool SetFromNormalized(double x);
  double Normalized() const { return ToNormalized(mValue); }
  double ToNormalized(double v) const;
  double DbToAmplitude() const;
  // Writes at most kTextSize bytes, NUL included.
  void FormatDisplay(double x, bool isNormalized, char* out) const;

  // The value clamped into the range: what the filters are computed from, so
  // that no value set from outside the range can make a section unstable.
  double ClampedValue() const;
  // Only the state reader writes the value directly; it clamps.
  void SetClampedValue(double v);

  const char* Name() const { return mName; }
  const char* Label() const { return mLabel; }
  Kind ParamKind() const { return mKind; }
  double Minimum() const { return mMin; }
  double Maximum() const { return mMax; }
  double Step() const { return mStep; }

  int DisplayTextCount() const { return static_cast<int>(mDisplayTexts.size()); }
  const char* DisplayTextForValue(int value) const;
  bool ValueForDisplayText(const char* text, int* value) const;

 private:
  struct DisplayText {
    int value;
    char text[kTextSize];
  };

  Kind mKind = kUndefined;
  double mValue = 0.0;
  double mMin = 0.0;
  double mMax = 1.0;
  double mStep = 1.0;
  int mPrecision = 0;
  char mName[kTextSize] = "";
  char mLabel[kTextSize] = "";
  std::vector<DisplayText> mDisplayTexts;  // no plug-in defines any
};
