// The editor on Linux: a child window inside the host's X window, on an X
// connection of the editor's own (XCB), with the Windows layer's behaviour:
// the same routing of mouse and keys, the 41 ms timer step, text drawn into
// the drawing surface (FreeType, fontconfig), an in-editor text entry box,
// and xdg-open for the maker's web page.
//
// Threads: every operation runs on the host's editor thread, the thread of
// effEditOpen, effEditIdle and effEditClose. There is no timer thread: the
// host's effEditIdle calls OnIdle, which handles the window's events and
// runs the timer step once 41 ms have passed since the last one. A host that
// never sends effEditIdle still shows the editor, because the X server keeps
// the last picture (the window's background pixmap) and repaints uncovered
// parts by itself; but without idle calls the editor neither reacts nor
// animates, since no other call of the host comes on its editor thread when
// nothing happens.
//
// A broken X connection (the server went away) makes every window operation
// a no-op until the host closes the editor; the plug-in and its audio go on.
// No process-wide handler or setting of the host is changed.
#pragma once

#include <chrono>

#include "BrowserLauncher_posix.h"
#include "IGraphicsLice.h"
#include "TextRasterizer_freetype.h"
#include "XDisplayWindow_xcb.h"
#include "XInputMap_xcb.h"
#include "XTextEntryBox_xcb.h"

class IGraphicsWindow final : public IGraphicsLice {
 public:
  // module: the plug-in library's handle, for its embedded images.
  IGraphicsWindow(IPlugBase& plug, int width, int height, int framesPerSecond, void* module);
  ~IGraphicsWindow() override;

  bool CanOpenWindow() const override { return true; }
  // parentWindow: the host's X window id. A second open replaces the first
  // window at the same place in the new parent. Null for a null or unknown
  // window, or when no X server is reachable.
  void* OpenEditorWindow(void* parentWindow) override;
  void CloseEditorWindow() override;
  void OnIdle() override;
  void* NativeWindow() const override;
  // Paints at once: the X window has no paint cycle to wait for.
  void RequestRepaint(const IBounds& r) override;
  bool PresentBounds(const IBounds& r) override;
  bool DrawTextInBounds(const ITextStyle& style, const char* text, const IBounds& bounds) override;
  // An edit box only: no parameter of the plug-ins has display texts, and a
  // list request is refused.
  bool OpenTextEntryWindow(const ITextEntryRequest& request) override;
  void CloseTextEntryWindow() override;
  void ReadTextEntry(char* text, int size) override;
  void WriteTextEntry(const char* text) override;
  // No dialogs here: a confirmation request answers false without opening
  // anything, and a failure passes silently.
  bool OpenWebPage(const char* address, const char* title, const char* confirmation,
                   const char* failureText) override;
  PixBitmap* LoadImageResource(int resourceId, const char* fileName) override;
  void HostFolder(char* out) override;
  void ModuleFolder(char* out) override;
  // No file or colour dialog on X (no caller in the plug-ins): empty, false.
  void AskForFile(char* out, int action, const char* folder) override;
  bool AskForColour(IRgba& colour, const char* title) override;

 private:
  using Clock = std::chrono::steady_clock;

  void HandleEvent(const xcb_generic_event_t& event);
  void OnButtonPress(const xcb_button_press_event_t& e);
  void OnButtonRelease(const xcb_button_release_event_t& e);
  void OnMotion(const xcb_motion_notify_event_t& e);
  void OnKeyPress(const xcb_key_press_event_t& e);
  void OnEntryFocus(bool focused, uint8_t detail);
  // Notches that arrive together (one X button event each) reach the core
  // as one wheel event, as one Windows wheel message carries them.
  void AddWheel(const xcb_button_press_event_t& e);
  void FlushWheel();
  // The editor window handles only a right-click while the entry has the focus.
  bool EntryHasFocus() const { return HasTextEntry() && GetTextEntryState() == kFocused; }
  void FocusEntry(uint32_t time);

  XDisplayWindow mDisplay;
  TextRasterizer mFont;  // made from the first style that draws text, then kept
  bool mFontReady = false;
  TextRasterizer mEntryFont;  // 14-pixel Arial of the text entry, made on its first use
  bool mEntryFontReady = false;
  XTextEntryBox mEntry;
  uint32_t mFocusBeforeEntry = 0;
  BrowserLauncher mBrowser;
  XInputMap::DoubleClick mDoubleClick;
  bool mCaptured = false;        // a press in the editor holds the pointer until its release
  bool mLeaveRequested = false;  // RouteMouseOver asked to hear when the pointer leaves
  Clock::time_point mLastTick;
  struct PendingWheel {
    int steps = 0;  // 0: none pending
    int x = 0;
    int y = 0;
    uint16_t state = 0;
  } mWheel;
};
