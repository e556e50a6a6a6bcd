// The editor on Windows: a child window inside the host's window, repainted
// from its own timer, with mouse and key messages routed to the editor core,
// text drawn with GDI into the drawing surface, an EDIT (or COMBOBOX) child
// window for text entry, and the shell for the maker's web page.
//
// Threads: every operation runs on the thread that owns the host's window
// (the thread of effEditOpen and effEditClose), which also receives the
// window's messages. The window procedures take no lock; the core takes the
// instance lock where it reaches the plug-in.
#pragma once

#include <memory>

#include "IGraphicsLice.h"

class IGraphicsWindow final : public IGraphicsLice {
 public:
  // module: the plug-in library's HINSTANCE, for resources and the window class.
  IGraphicsWindow(IPlugBase& plug, int width, int height, int framesPerSecond, void* module);
  // Closes the window if it is open, then frees the font and the dialogs' colours.
  ~IGraphicsWindow() override;

  bool CanOpenWindow() const override { return true; }
  // A second open replaces the first window at the same place in the new parent.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  // The window runs on its own timer.
  void OnIdle() override {}
  void* NativeWindow() const override { return mWindow; }
  void RequestRepaint(const IBounds& r) override;
  bool PresentBounds(const IBounds& r) override;
  bool DrawTextInBounds(const ITextStyle& style, const char* text, const IBounds& bounds) override;
  bool OpenTextEntryWindow(const ITextEntryRequest& request) override;
  void CloseTextEntryWindow() override;
  void ReadTextEntry(char* text, int size) override;
  void WriteTextEntry(const char* text) override;
  bool OpenWebPage(const char* address, const char* title, const char* confirmation,
                   const char* failureText) override;
  PixBitmap* LoadImageResource(int resourceId, const char* fileName) override;
  void HostFolder(char* out) override;
  void ModuleFolder(char* out) override;
  void AskForFile(char* out, int action, const char* folder) override;
  bool AskForColour(IRgba& colour, const char* title) override;
  void ResizeEditor(int width, int height) override;

  // The window procedures (Windows types kept out of this header).
  struct Procedures;

 private:
  void SetTextColour(void* dc, const IRgba& colour);
  // The window went away without CloseEditorWindow (its parent was destroyed).
  void WindowDestroyed();
  void ReleaseFont();

  void* mModule;
  void* mWindow = nullptr;
  void* mParentWindow = nullptr;
  void* mEntryWindow = nullptr;
  void* mEntryFont = nullptr;
  void* mEntryPreviousProc = nullptr;
  void* mFont = nullptr;
  void* mFontPreviouslySelected = nullptr;
  bool mFontReady = false;
  IRgba mLastTextColour = IColour::kBlack;
  std::unique_ptr<unsigned long[]> mCustomColours;
};
