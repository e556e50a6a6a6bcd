// Controls that draw text (through the window layer's DrawTextInBounds) and the
// invisible link area.
#pragma once

#include <string>

#include "IControl.h"

// Fixed text in a text style.
class ILabelControl : public IControl {
 public:
  ILabelControl(IPlugBase& plug, const IBounds& bounds, const ITextStyle& style, const char* text);
  bool Paint(IGraphicsBase& editor) override;
  const char* Text() const { return mText.c_str(); }
  const ITextStyle& Style() const { return mStyle; }

 protected:
  // A label bound to a parameter (the read-out).
  ILabelControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, const ITextStyle& style,
                const char* text);

  ITextStyle mStyle;
  std::string mText;
};

// The live read-out of a parameter: its display text at paint time, with the
// unit label when asked for.
class IValueLabelControl : public ILabelControl {
 public:
  IValueLabelControl(IPlugBase& plug, const IBounds& bounds, int paramIdx, const ITextStyle& style,
                     bool showLabel);
  bool Paint(IGraphicsBase& editor) override;

 private:
  bool mShowLabel;
};

// Opens the maker's web page on any press; draws nothing.
class ILinkControl : public IControl {
 public:
  static constexpr int kAddressSize = 256;
  static constexpr int kErrorTextSize = 1024;

  // Null or empty texts stay empty; longer texts are cut to the buffers.
  ILinkControl(IPlugBase& plug, const IBounds& bounds, const char* address,
               const char* backupAddress, const char* errorText);
  void PressAt(int x, int y, const IMouseKeys& keys) override;
  bool Paint(IGraphicsBase&) override { return true; }
  const char* Address() const { return mAddress; }

 private:
  char mAddress[kAddressSize] = "";
  char mBackupAddress[kAddressSize] = "";
  char mErrorText[kErrorTextSize] = "";
};
