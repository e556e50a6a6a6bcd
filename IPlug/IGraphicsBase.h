// The platform-independent editor core: the control list, values in both
// directions, dirty collection and painting, mouse routing with capture and
// begin/end of edits, the text-entry state machine and the timer step that
// every window layer runs unchanged.
//
// Class chain: IGraphicsWindow (one per platform, final) -> IGraphicsLice
// (drawing surface, bitmap cache) -> IGraphicsBase (this). The pure virtual
// operations below marked "window layer" are what a platform implements; see
// docs/editor.md.
//
// Threads: everything runs on the host's editor window thread, except
// SetParamFromPlug, SetAllParamsFromPlug and CreateSurfaces (host threads,
// instance lock held) and SetControlValueFromPlug (audio thread, lock held by
// the callback).
#pragma once

#include <memory>
#include <vector>

#include "IControl.h"
#include "IGraphics.h"
#include "IGraphicsTypes.h"

class IPlugParam;

// What the core asks a window layer to open for a text entry: an edit box, or
// a drop-down list when the parameter has display texts.
struct ITextEntryRequest {
  IBounds rect;             // where the entry window goes, editor coordinates
  const char* text;         // the parameter's current display text
  int listCount;            // 0 for an edit box
  const char* const* list;  // listCount texts, for values 0..listCount - 1
  int selected;             // the list entry to select, -1 for none
};

class IGraphicsBase : public IGraphics {
 public:
  // The text-entry states. The window layer sets kFocused (the entry got the
  // keyboard focus), kIdle (it lost it), kCommit (Enter or a list selection)
  // and kCancel (a right-click in the editor); the core sets kRefresh after
  // each repaint and turns 2, 3 and 4 back into 0 in TimerStep.
  enum TextEntryState { kIdle = 0, kFocused = 1, kRefresh = 2, kCancel = 3, kCommit = 4 };
  static constexpr int kTextEntryBytes = 32;  // 31 characters read back
  static constexpr int kDefaultFramesPerSecond = 24;

  IGraphicsBase(IPlugBase& plug, int width, int height, int framesPerSecond);
  // Deletes the controls from the last to the first.
  ~IGraphicsBase() override;
  IGraphicsBase(const IGraphicsBase&) = delete;
  IGraphicsBase& operator=(const IGraphicsBase&) = delete;

  // ---- IGraphics.
  int Width() const override { return mWidth; }
  int Height() const override { return mHeight; }
  void SetParamFromPlug(int paramIdx, double value, bool normalized) override;
  void SetAllParamsFromPlug() override;
  void SetControlValueFromPlug(int controlIdx, double normalized) override;
  IControl* Control(int controlIdx) override;

  // ---- Layout, plug-in constructor, before AttachEditor.
  // Loads a one-frame image and inserts it as control 0, under everything.
  void SetBackground(int resourceId, const char* fileName);
  // Takes ownership (also of null, which is refused with -1); answers the index.
  int AddControl(IControl* control);
  int ControlCount() const { return static_cast<int>(mControls.size()); }
  int FramesPerSecond() const { return mFramesPerSecond; }
  IPlugBase& Plug() const { return mPlug; }

  // ---- Painting (window thread).
  // Frame k (1-based) of a strip into bounds, clipped to the paint bounds.
  bool BlitFrame(const IBitmapRef& bitmap, const IBounds& bounds, int frame, const IBlend& blend);
  // ValueChanged(false) on every control, in index order.
  void MarkAllDirty();
  // Grows r (all zero to start) by the bounds of every control needing paint;
  // true when there was one.
  bool CollectDirtyBounds(IBounds& r);
  // Paints every control meeting u (background first), finishes the pass and
  // presents u. A control that was not painted keeps its repaint request.
  bool PaintBounds(const IBounds& u);
  const IBounds& PaintArea() const { return mPaintBounds; }

  // ---- Routing (window thread, window coordinates).
  int FindControlAt(int x, int y) const;
  void RouteMouseDown(int x, int y, const IMouseKeys& keys);
  void RouteMouseUp(int x, int y, const IMouseKeys& keys);
  void RouteMouseDrag(int x, int y, const IMouseKeys& keys);
  // True when the control took the double-click as a press: capture the mouse.
  bool RouteDoubleClick(int x, int y, const IMouseKeys& keys);
  void RouteWheel(int x, int y, const IMouseKeys& keys, int steps);
  void RouteKey(int x, int y, int key);
  // True when the window should ask for a leave notification; hover handling
  // is not offered, so always false.
  bool RouteMouseOver(int, int, const IMouseKeys&) { return false; }
  void RouteMouseLeave();
  int CapturedControl() const { return mCapturedControl; }

  // ---- Text entry (window thread).
  // Opens the entry for a control's parameter (right-click); nothing when one
  // is already open or either is missing.
  void OpenTextEntry(IControl* control, IPlugParam* param);
  bool HasTextEntry() const { return mEntryControl != nullptr; }
  int GetTextEntryState() const { return mTextEntryState; }
  void SetTextEntryState(int state) { mTextEntryState = state; }
  // Forgets the entry without touching a window (the layer destroyed it).
  void ForgetTextEntry();

  // ---- The timer step, every 1000 / FramesPerSecond ms on the window thread:
  // text-entry states 2/3/4 first (nothing painted on such a tick); nothing
  // while the entry has the focus (state 1); otherwise the dirty union goes to
  // RequestRepaint and an open entry is marked for refresh.
  void TimerStep();
  // Timer period in milliseconds: int(1000 / frames per second).
  int TimerPeriodMs() const { return 1000 / mFramesPerSecond; }

  // ---- Window layer (pure virtual; implemented per platform).
  bool CanOpenWindow() const override = 0;
  void* OpenEditorWindow(void* parentWindow) override = 0;
  void CloseEditorWindow() override = 0;
  void OnIdle() override = 0;
  // The platform window handle, or null while closed.
  virtual void* NativeWindow() const = 0;
  bool HasWindow() const { return NativeWindow() != nullptr; }
  // Asks for r to be painted: the layer ends up calling PaintBounds(r) (at
  // once, or from its paint event). Called by TimerStep with the dirty union.
  virtual void RequestRepaint(const IBounds& r) = 0;
  // Copies r from the drawing surface to the window; true when done.
  virtual bool PresentBounds(const IBounds& r) = 0;
  // Draws text into the drawing surface from the top of bounds, aligned as
  // the style says, not clipped. A null text draws nothing and answers true.
  virtual bool DrawTextInBounds(const ITextStyle& style, const char* text, const IBounds& bounds) = 0;
  // The text-entry child window. Open answers false when none could be made.
  virtual bool OpenTextEntryWindow(const ITextEntryRequest& request) = 0;
  virtual void CloseTextEntryWindow() = 0;
  // At most size - 1 characters, NUL-terminated.
  virtual void ReadTextEntry(char* text, int size) = 0;
  virtual void WriteTextEntry(const char* text) = 0;
  // Opens an address in the user's browser; true on success. With a
  // confirmation text, asks first; with a failure text, says so on failure.
  virtual bool OpenWebPage(const char* address, const char* title, const char* confirmation,
                           const char* failureText) = 0;
  // Decodes an image of the library (the file name's extension picks the
  // decoder); null when it is missing or undecodable. Owned by the caller.
  virtual PixBitmap* LoadImageResource(int resourceId, const char* fileName) = 0;
  // Folder of the host program / of the plug-in library, with its trailing
  // separator, into out (256 bytes); empty when unknown.
  virtual void HostFolder(char* out) = 0;
  virtual void ModuleFolder(char* out) = 0;
  // A file chosen by the user (action 1: save, else open) into out (256
  // bytes); empty when cancelled or without a window.
  virtual void AskForFile(char* out, int action, const char* folder) = 0;
  // The user's colour choice into colour (alpha kept); false when cancelled.
  virtual bool AskForColour(IRgba& colour, const char* title) = 0;
  // New editor size: the core deletes every control and tells the plug-in;
  // the drawing layer resizes its surface; a window layer overrides to resize
  // its window, calling IGraphicsLice::ResizeEditor first.
  virtual void ResizeEditor(int width, int height);

  // ---- Drawing layer (IGraphicsLice).
  // Composites (sourceX, sourceY, bounds' size) of a bitmap into bounds,
  // clipped to the paint bounds.
  virtual bool BlitBitmap(const IBitmapRef& bitmap, const IBounds& bounds, int sourceX, int sourceY,
                          const IBlend& blend) = 0;
  // Once per resource id per library; the frame count belongs to the answer.
  // A missing or undecodable image throws IGraphicsMissingImage.
  virtual IBitmapRef LoadBitmapStrip(int resourceId, const char* fileName, int frameCount) = 0;

  // Always false; reserved.
  virtual bool ReservedQuery() { return false; }

 private:
  void ResetMouse();
  IBounds EditorBounds() const { return {0, 0, mWidth, mHeight}; }
  // The entry's parameter as display text (lock taken).
  void ParamText(char* text);
  void CommitTextEntry();
  void CloseTextEntry();

  std::vector<std::unique_ptr<IControl>> mControls;
  IPlugBase& mPlug;
  IBounds mPaintBounds;
  int mWidth;
  int mHeight;
  int mFramesPerSecond;
  int mCapturedControl = -1;
  int mLastMouseX = 0;
  int mLastMouseY = 0;
  IControl* mEntryControl = nullptr;
  IPlugParam* mEntryParam = nullptr;
  int mTextEntryState = kIdle;
};

// Creates the editor object of the platform's window layer, without a window,
// for the library's own module (frames per second 0 means 24). Defined once
// per window layer: IPlug/platform/IGraphicsWindow_<platform>.cpp, or the
// headless layer of the tests.
std::unique_ptr<IGraphicsBase> MakeEditor(IPlugBase& plug, int width, int height, int framesPerSecond);
