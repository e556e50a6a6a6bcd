/*
 * Text-drawing controls and the invisible link area. ILabelControl keeps a style and a string and
 * paints the string through the editor's DrawTextInBounds. IValueLabelControl rebuilds that string
 * from its parameter on every paint and then hands the drawing to the label's Paint. ILinkControl
 * copies its texts into fixed buffers when it is built, and on a press it asks the editor to open
 * its addresses.
 */
#include "ITextControls.h"

#include "IGraphicsBase.h"
#include "IPlugBase.h"
#include "IPlugText.h"

namespace {

// The blend shared by all three controls: source alpha at full weight.
constexpr IBlend kSourceAlpha{IBlend::kSourceAlpha, 1.0f};

}  // namespace

ILabelControl::ILabelControl(IPlugBase& plug, const IBounds& bounds, const ITextStyle& style,
                             const char* text)
    : ILabelControl(plug, bounds, -1, style, text) {}

ILabelControl::ILabelControl(IPlugBase& plug, const IBounds& bounds, int paramIdx,
                             const ITextStyle& style, const char* text)
    : IControl(plug, bounds, paramIdx, kSourceAlpha), mStyle(style), mText(text ? text : "") {}

bool ILabelControl::Paint(IGraphicsBase& editor) {
  // An empty string draws nothing and still reports success.
  if (mText.empty()) return true;
  return editor.DrawTextInBounds(mStyle, mText.c_str(), mBounds);
}

IValueLabelControl::IValueLabelControl(IPlugBase& plug, const IBounds& bounds, int paramIdx,
                                       const ITextStyle& style, bool showLabel)
    : ILabelControl(plug, bounds, paramIdx, style, ""), mShowLabel(showLabel) {}

// The parameter's text at paint time, not this control's own value.
bool IValueLabelControl::Paint(IGraphicsBase& editor) {
  char text[IPlugParam::kTextSize] = "";
  const char* label = "";
  {
    // Parameters are guarded by the instance lock; the window thread paints.
    IPlugLockGuard lock(Plug().Lock());
    const IPlugParam* param = Plug().Param(ParamIdx());
    // When no parameter has this index, nothing is drawn and mText keeps whatever it held before.
    if (!param) return true;
    param->FormatDisplay(param->PlainValue(), false, text);
    if (mShowLabel) label = param->Label();
  }
  // The string is built after the lock is released, so the draw call does not hold the instance
  // lock.
  mText = text;
  if (mShowLabel) {
    // With the label shown, a display of "3.0" and a label of "dB" give "3.0 dB". The space is
    // added even when the label is empty.
    mText += ' ';
    mText += label;
  }
  return ILabelControl::Paint(editor);
}

ILinkControl::ILinkControl(IPlugBase& plug, const IBounds& bounds, const char* address,
                           const char* backupAddress, const char* errorText)
    : IControl(plug, bounds, -1, kSourceAlpha) {
  CopyText(mAddress, address);
  CopyText(mBackupAddress, backupAddress);
  CopyText(mErrorText, errorText);
}

void ILinkControl::PressAt(int, int, const IMouseKeys&) {
  // With no editor attached, a press does nothing.
  IGraphicsBase* editor = Editor();
  if (!editor) return;
  // The backup is tried only when the primary is empty or OpenWebPage returns false. mErrorText is
  // passed in the title slot.
  if (mAddress[0] && editor->OpenWebPage(mAddress, mErrorText, nullptr, nullptr)) return;
  if (mBackupAddress[0]) editor->OpenWebPage(mBackupAddress, mErrorText, nullptr, nullptr);
}
