/*
 * Implements the editor core shared by the window layers. It owns the controls in a vector whose
 * position is the control's index and paints those that meet a dirty rectangle. It routes mouse
 * and key events to the topmost control that is hit, or to the one holding a drag. A timer step
 * either drives the text-entry window through its states or collects dirty bounds and asks the
 * layer to repaint. A text entry formats the parameter under the instance lock and commits by
 * parsing the typed text into a plain value, then normalizing it.
 */
#include "IGraphicsBase.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "IBitmapControls.h"
#include "IPlugBase.h"

namespace {

// The decimal number at the start of a text, after white space; 0 when there
// is none, infinite or 0 when it is beyond a double. Independent of the
// process's locale, which the host owns.
double ReadDecimal(const char* text) {
  while (*text == ' ' || (*text >= '\t' && *text <= '\r')) ++text;
  // std::from_chars rejects a leading plus sign, so it is skipped here.
  if (*text == '+') ++text;
  double value = 0.0;
  const std::from_chars_result read = std::from_chars(text, text + std::strlen(text), value);
  if (read.ec == std::errc::result_out_of_range) {
    const std::string_view number(text, static_cast<size_t>(read.ptr - text));
    const size_t exponent = number.find_first_of("eE");
    // Out of range with a negative exponent means underflow: "1e-400" reads 0, while "1e400" and
    // "-1e400" read plus and minus infinity.
    if (exponent != std::string_view::npos && number[exponent + 1] == '-') return 0.0;
    return text[0] == '-' ? -HUGE_VAL : HUGE_VAL;
  }
  // Text with no number, such as "abc", reads 0.
  return read.ec == std::errc() ? value : 0.0;
}

// A pointer step as an int, whatever the coordinates were.
int Step(int to, int from) {
  // Computed in 64 bits and then clamped: from -1 to INT32_MAX the difference 2147483648 would
  // overflow an int, so it becomes INT32_MAX.
  const int64_t d = static_cast<int64_t>(to) - from;
  return static_cast<int>(std::clamp<int64_t>(d, INT32_MIN, INT32_MAX));
}

}  // namespace

IGraphicsBase::IGraphicsBase(IPlugBase& plug, int width, int height, int framesPerSecond)
    : mPlug(plug),
      mWidth(width),
      mHeight(height),
      mFramesPerSecond(framesPerSecond > 0 ? framesPerSecond : kDefaultFramesPerSecond) {}

// Destroys the controls from the last added to the first.
IGraphicsBase::~IGraphicsBase() {
  while (!mControls.empty()) mControls.pop_back();
}

void IGraphicsBase::SetParamFromPlug(int paramIdx, double value, bool normalized) {
  if (!normalized) {
    const IPlugParam* param = mPlug.Param(paramIdx);
    if (!param) return;
    // Plain values are converted through the parameter, and an unknown index stops here.
    value = param->ToNormalized(value);
  }
  if (std::isnan(value)) return;
  for (auto& control : mControls) {
    if (control->ParamIdx() == paramIdx) control->TakePlugValue(value);
  }
}

void IGraphicsBase::SetAllParamsFromPlug() {
  for (auto& control : mControls) {
    // Controls whose index the plug-in resolves to no parameter are skipped.
    if (const IPlugParam* param = mPlug.Param(control->ParamIdx())) control->TakePlugValue(param->Normalized());
  }
}

void IGraphicsBase::SetControlValueFromPlug(int controlIdx, double normalized) {
  if (IControl* control = Control(controlIdx)) control->TakePlugValue(normalized);
}

IControl* IGraphicsBase::Control(int controlIdx) {
  // Out-of-range indices, including -1, give null.
  if (controlIdx < 0 || controlIdx >= ControlCount()) return nullptr;
  return mControls[controlIdx].get();
}

void IGraphicsBase::SetBackground(int resourceId, const char* fileName) {
  const IBitmapRef bitmap = LoadBitmapStrip(resourceId, fileName, 1);
  auto background = std::make_unique<IBitmapControl>(mPlug, 0, 0, bitmap, IBlend::kCopy);
  background->SetEditor(this);
  // Inserted at the front so that it is index 0 and painted first; controls added before it each
  // move up one index.
  mControls.insert(mControls.begin(), std::move(background));
}

int IGraphicsBase::AddControl(IControl* control) {
  // A null control is refused with -1; otherwise the editor owns the control and returns its
  // index, the last one.
  if (!control) return -1;
  std::unique_ptr<IControl> owned(control);
  owned->SetEditor(this);
  mControls.push_back(std::move(owned));
  return ControlCount() - 1;
}

bool IGraphicsBase::BlitFrame(const IBitmapRef& bitmap, const IBounds& bounds, int frame,
                              const IBlend& blend) {
  int sourceY = 0;
  if (bitmap.frameCount >= 2 && frame >= 2) {
    // This is the frame's top row, rounded: a 1210-pixel strip of 121 frames puts frame 61 at row
    // 600, and frame 1 or a single-frame bitmap starts at row 0.
    sourceY = static_cast<int>(static_cast<double>(bitmap.height) * (frame - 1) / bitmap.frameCount + 0.5);
  }
  return BlitBitmap(bitmap, bounds, 0, sourceY, blend);
}

void IGraphicsBase::MarkAllDirty() {
  // ValueChanged without a push clamps the value and marks it dirty, but tells the host nothing.
  for (auto& control : mControls) control->ValueChanged(false);
}

bool IGraphicsBase::CollectDirtyBounds(IBounds& r) {
  bool found = false;
  for (auto& control : mControls) {
    if (!control->NeedsPaint()) continue;
    found = true;
    // Grows the caller's rectangle to cover every control that is waiting to paint.
    r = r.Union(control->Bounds());
  }
  return found;
}

bool IGraphicsBase::PaintBounds(const IBounds& u) {
  if (mControls.empty()) return true;
  mPaintBounds = u;
  const IBounds editor = EditorBounds();
  for (auto& control : mControls) {
    const IBounds& bounds = control->Bounds();
    // Hidden controls and controls with empty bounds never paint.
    const bool paintable = !control->IsHidden() && !bounds.Empty();
    if (paintable && !u.Empty() && bounds.Meets(u)) {
      control->Paint(*this);
      control->FinishPaint();
    } else if (paintable && bounds.Meets(editor)) {
      // Not in this rectangle: a change waiting to be shown must not be lost.
      control->KeepPaintRequest();
    } else {
      // Controls that cannot paint, or that lie outside the editor, drop their request because
      // they could never be shown.
      control->FinishPaint();
    }
  }
  const IBounds shown = u.Intersect(editor);
  // Only the part inside the editor is presented; the result is true when nothing lies inside or
  // when the layer presents it.
  return shown.Empty() || PresentBounds(shown);
}

int IGraphicsBase::FindControlAt(int x, int y) const {
  // While a control holds the mouse, every event goes to it regardless of position.
  if (mCapturedControl >= 0) return mCapturedControl;
  // The search starts from the last added control, which is drawn on top; hidden and dimmed
  // controls are not hit.
  for (int i = ControlCount() - 1; i >= 0; --i) {
    const IControl& control = *mControls[i];
    if (!control.IsHidden() && !control.IsDimmed() && control.Contains(x, y)) return i;
  }
  return -1;
}

void IGraphicsBase::ResetMouse() {
  mCapturedControl = -1;
  mLastMouseX = mLastMouseY = -1;
}

void IGraphicsBase::RouteMouseDown(int x, int y, const IMouseKeys& keys) {
  // A press always starts fresh, dropping any capture left over from before.
  ResetMouse();
  const int i = FindControlAt(x, y);
  if (i < 0) return;
  mCapturedControl = i;
  mLastMouseX = x;
  mLastMouseY = y;
  IControl& control = *mControls[i];
  // The control reacts first: a slider's jump reaches the host before the
  // begin-edit notice.
  control.PressAt(x, y, keys);
  // Only controls bound to a parameter send a begin-edit; the release sends the matching end-edit.
  if (control.ParamIdx() >= 0) mPlug.BeginParamEdit(control.ParamIdx());
}

void IGraphicsBase::RouteMouseUp(int x, int y, const IMouseKeys& keys) {
  // The lookup happens before the capture is cleared, so the control that took the press also gets
  // the release even if the pointer has left it.
  const int i = FindControlAt(x, y);
  ResetMouse();
  if (i < 0) return;
  IControl& control = *mControls[i];
  control.ReleaseAt(x, y, keys);
  if (control.ParamIdx() >= 0) mPlug.EndParamEdit(control.ParamIdx());
}

void IGraphicsBase::RouteMouseDrag(int x, int y, const IMouseKeys& keys) {
  if (mCapturedControl < 0) return;
  const int dx = Step(x, mLastMouseX);
  const int dy = Step(y, mLastMouseY);
  // Moves with no step are dropped, and the last position advances only on a real move.
  if (dx == 0 && dy == 0) return;
  mLastMouseX = x;
  mLastMouseY = y;
  mControls[mCapturedControl]->DragTo(x, y, dx, dy, keys);
}

bool IGraphicsBase::RouteDoubleClick(int x, int y, const IMouseKeys& keys) {
  ResetMouse();
  const int i = FindControlAt(x, y);
  if (i < 0) return false;
  IControl& control = *mControls[i];
  // Without DoubleClickIsPress the control handles the double-click itself, nothing is captured
  // and the result is false; otherwise the double-click acts as a press that captures the drags
  // that follow.
  if (!control.DoubleClickIsPress()) {
    control.DoubleClickAt(x, y, keys);
    return false;
  }
  mCapturedControl = i;
  mLastMouseX = x;
  mLastMouseY = y;
  control.PressAt(x, y, keys);
  return true;
}

void IGraphicsBase::RouteWheel(int x, int y, const IMouseKeys& keys, int steps) {
  const int i = FindControlAt(x, y);
  if (i >= 0) mControls[i]->WheelAt(x, y, keys, steps);
}

void IGraphicsBase::RouteKey(int x, int y, int key) {
  const int i = FindControlAt(x, y);
  if (i >= 0) mControls[i]->KeyAt(x, y, key);
}

void IGraphicsBase::RouteMouseLeave() {
  // Every control is told, not only a hovered one.
  for (auto& control : mControls) control->HoverEnd();
}

void IGraphicsBase::ParamText(char* text) {
  // The parameter's value is read under the instance lock.
  IPlugLockGuard lock(mPlug.Lock());
  mEntryParam->FormatDisplay(mEntryParam->PlainValue(), false, text);
}

void IGraphicsBase::OpenTextEntry(IControl* control, IPlugParam* param) {
  if (!control || !param || HasTextEntry()) return;
  const IBounds& b = control->Bounds();
  const int cx = static_cast<int>(static_cast<float>(b.left + b.right) * 0.5f);
  const int cy = static_cast<int>(static_cast<float>(b.top + b.bottom) * 0.5f);
  // ParamText reads mEntryParam, so it is set only for the formatting and then cleared; it stays
  // set only if the entry window opens.
  mEntryParam = param;
  char text[IPlugParam::kTextSize];
  ParamText(text);
  mEntryParam = nullptr;

  // The default box is 36 by 16 pixels, centred on the control.
  ITextEntryRequest request{{cx - 18, cy - 8, cx + 18, cy + 8}, text, 0, nullptr, -1};
  const int count = param->DisplayTextCount();
  std::vector<const char*> list;
  if (count > 0) {
    size_t longest = 0;
    for (int v = 0; v < count; ++v) {
      list.push_back(param->DisplayTextForValue(v));
      longest = std::max(longest, std::strlen(list.back()));
      // The entry that matches the current display text is preselected; selected stays -1 when
      // none matches.
      if (std::strcmp(list.back(), text) == 0) request.selected = v;
    }
    const int width = 24 + 8 * static_cast<int>(longest);
    const int left = cx - width / 2;
    // Listed values get a drop-down box: three entries of at most five characters make it 64
    // pixels wide and 144 tall, hanging down from the control's centre.
    request.rect = {left, cy, left + width, cy + 36 * (count + 1)};
    request.listCount = count;
    request.list = list.data();
  }
  if (!OpenTextEntryWindow(request)) return;
  mEntryControl = control;
  // Both pointers are kept only when the layer opened the window, so a failure leaves no entry
  // behind.
  mEntryParam = param;
}

void IGraphicsBase::ForgetTextEntry() {
  mEntryControl = nullptr;
  mEntryParam = nullptr;
  mTextEntryState = kIdle;
}

void IGraphicsBase::CloseTextEntry() {
  CloseTextEntryWindow();
  ForgetTextEntry();
}

void IGraphicsBase::CommitTextEntry() {
  char text[kTextEntryBytes] = "";
  ReadTextEntry(text, kTextEntryBytes);
  // Terminated in case ReadTextEntry filled the whole buffer.
  text[kTextEntryBytes - 1] = '\0';
  double value = 0.0;
  if (mEntryParam->DisplayTextCount() > 0) {
    int listed = 0;
    // A listed parameter takes the index of the matching entry; unmatched text leaves 0.
    if (mEntryParam->ValueForDisplayText(text, &listed)) value = listed;
  } else {
    value = ReadDecimal(text);
  }
  // A NaN ("nan" typed) is ignored by the control.
  mEntryControl->SetValueFromTextEntry(mEntryParam->ToNormalized(value));
  CloseTextEntry();
}

void IGraphicsBase::TimerStep() {
  if (HasTextEntry() && mTextEntryState != kIdle) {
    switch (mTextEntryState) {
      case kFocused:
        return;  // the user is typing: the editor neither paints nor routes
      case kRefresh: {
        // The box is rewritten with the parameter's current text.
        char text[IPlugParam::kTextSize];
        ParamText(text);
        WriteTextEntry(text);
        mTextEntryState = kIdle;
        break;
      }
      case kCancel:
        // Cancel closes without applying the text; commit applies it and then closes.
        CloseTextEntry();
        break;
      case kCommit:
        CommitTextEntry();
        break;
      default:
        mTextEntryState = kIdle;
        break;
    }
    // A step that handled the entry paints nothing; painting resumes on the next step.
    return;
  }
  IBounds dirty;
  if (!CollectDirtyBounds(dirty)) return;
  const IBounds r = dirty.Intersect(EditorBounds());
  if (!r.Empty()) RequestRepaint(r);
  // Any repaint with an entry open schedules a refresh of the entry's text on the next step.
  if (HasTextEntry()) mTextEntryState = kRefresh;
}

void IGraphicsBase::ResizeEditor(int width, int height) {
  // The audio thread reaches the controls under the instance lock.
  IPlugLockGuard lock(mPlug.Lock());
  // The entry points at a control that is about to be destroyed, so it is closed first.
  if (HasTextEntry()) CloseTextEntry();
  mWidth = std::max(width, 0);
  mHeight = std::max(height, 0);
  // A captured index would otherwise name a destroyed control.
  ResetMouse();
  while (!mControls.empty()) mControls.pop_back();
  // The plug-in is told only after every control is gone.
  mPlug.EditorResized();
}
