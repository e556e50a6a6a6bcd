// The editor as the plug-in base and the VST shell see it. The editor library
// (IGraphicsBase and its window layers) implements it; the framework library
// needs nothing else of the editor, so it links none of it. The plug-in base
// owns the editor and every caller on the plug-in side skips these calls while
// none is attached.
#pragma once

class IControl;

class IGraphics {
 public:
  virtual ~IGraphics() = default;

  // The fixed editor size in pixels.
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Host thread, instance lock held: hands a parameter's value to every
  // control bound to it (plain values are normalized first). Never calls back
  // into the plug-in or the host; NaN is ignored.
  virtual void SetParamFromPlug(int paramIdx, double value, bool normalized) = 0;
  // The same for every parameter at once, in one pass over the controls
  // (after a preset or a state load).
  virtual void SetAllParamsFromPlug() = 0;
  // Audio thread, instance lock held by the callback: the control at that
  // index takes the value (meters). Sets atomics only; no allocation, no lock,
  // no window-system call. An index outside the list and NaN are ignored.
  virtual void SetControlValueFromPlug(int controlIdx, double normalized) = 0;
  // The control at that index in creation order (0 is the background), or null.
  virtual IControl* Control(int controlIdx) = 0;
  // Readies the drawing surface (made when first needed); called once by
  // AttachEditor, lock held.
  virtual void CreateSurfaces() = 0;

  // Whether this build can show the editor in a window at all. False for a
  // layer with no window system behind it: the plug-in then reports no
  // editor to the host.
  virtual bool CanOpenWindow() const = 0;
  // Host window thread, lock held. Opens the editor as a child of the host's
  // window; null on failure.
  virtual void* OpenEditorWindow(void* parentWindow) = 0;
  // Host window thread, lock held. The window goes; the editor, its controls
  // and their values stay.
  virtual void CloseEditorWindow() = 0;
  // Host window thread, effEditIdle, instance lock NOT held (the layer takes
  // it where it needs it).
  virtual void OnIdle() = 0;
};
