// The editor as the plug-in side sees it. The editor classes implement these
// operations; the plug-in base holds the editor as a pointer that may be null,
// and every caller on the plug-in side skips them while it is.
#pragma once

#include <atomic>

class IPlugBase;
class PixBitmap;

// A bitmap strip held by the editor's bitmap cache: frames stacked top to bottom.
struct IBitmapRef {
  PixBitmap* bitmap = nullptr;  // owned by the cache
  int width = 0;
  int height = 0;  // of the whole strip
  int frameCount = 1;
};

// What the plug-in side needs of a control: the request to paint it again after
// the editor's next paint pass.
class IControl {
 public:
  virtual ~IControl() = default;
  // Audio or host thread; the window thread reads the flag on its next tick.
  void MarkDirty() { mPendingRedraw.store(true, std::memory_order_relaxed); }
  bool PendingRedraw() const { return mPendingRedraw.load(std::memory_order_relaxed); }

 protected:
  std::atomic<bool> mPendingRedraw{false};
};

class IGraphics {
 public:
  virtual ~IGraphics() = default;

  // The fixed editor size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Host or plug-in thread, instance lock held: hands a parameter's value to
  // every control bound to it (plain values are normalized first). Never calls
  // back into the plug-in or the host.
  virtual void SetParamFromPlug(int paramIdx, double value, bool normalized) = 0;
  // Audio thread, no editor lock: the control at that index takes the value
  // (meters); an index outside the control list is ignored.
  virtual void SetControlValueFromPlug(int controlIdx, double normalized) = 0;
  // The control at that index in creation order (0 is the background), or null.
  virtual IControl* Control(int controlIdx) = 0;
  // Creates the drawing surface; called once by AttachEditor, lock held.
  virtual void CreateSurfaces() = 0;

  // Layout, called by the plug-in constructors before AttachEditor.
  // Loads a one-frame image and inserts it as control 0, under everything.
  virtual void SetBackground(int resourceId, const char* fileName) = 0;
  // Loads an image strip once per library; the file name only picks the decoder.
  virtual IBitmapRef LoadBitmapStrip(int resourceId, const char* fileName, int frameCount) = 0;
  // Takes ownership of the control; answers its index.
  virtual int AddControl(IControl* control) = 0;

  // Host window thread. Opens the editor as a child of the host's window;
  // null on failure.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  // The window goes; the editor, its controls and their values stay.
  virtual void CloseEditorWindow() = 0;
};

// Creates the editor object, without a window, for the library's own module
// (frames per second 0 means 24). Defined by the window layer.
IGraphics* MakeEditor(IPlugBase* plug, int width, int height, int framesPerSecond);
