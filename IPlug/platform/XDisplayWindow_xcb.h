// One editor's own X connection and its child window inside the host's
// window. The window's background is a server-side pixmap that holds the
// last presented picture, so the X server repaints uncovered parts by itself
// and no paint pass is needed for them.
//
// Editor thread only. Nothing here waits on the server after Open, except
// for a flush; a broken connection turns every operation into a no-op and is
// reported by Lost(). No process-wide state is touched (see SigpipeShield).
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "PixBitmap.h"
#include "XPixelFormat_xcb.h"

struct XEventDeleter {
  void operator()(xcb_generic_event_t* e) const;
};
using XEventPtr = std::unique_ptr<xcb_generic_event_t, XEventDeleter>;

class XDisplayWindow {
 public:
  // What the editor window listens to.
  static constexpr uint32_t kEditorEvents =
      XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE | XCB_EVENT_MASK_POINTER_MOTION |
      XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;

  XDisplayWindow() = default;
  ~XDisplayWindow() { Close(); }
  XDisplayWindow(const XDisplayWindow&) = delete;
  XDisplayWindow& operator=(const XDisplayWindow&) = delete;

  // Connects to $DISPLAY and creates an unmapped width x height child of the
  // parent window at (x, y). False, with nothing kept, when there is no
  // server, the parent does not exist, or no TrueColor visual of depth 24 or
  // 32 is to be had.
  bool Open(uint32_t parent, int x, int y, int width, int height);
  // Destroys the window and closes the connection.
  void Close();
  bool IsOpen() const { return mConnection != nullptr; }
  bool Lost() const;
  uint32_t Window() const { return mWindow; }
  uint32_t Parent() const { return mParent; }
  xcb_connection_t* Connection() const { return mConnection; }
  const XPixelFormat& Format() const { return mFormat; }

  void Map();
  // Copies a rectangle of the surface to the same place in the window.
  void Present(PixBitmap& surface, int x, int y, int width, int height);
  // The next event that has arrived, without waiting; null when none.
  XEventPtr PollEvent();
  // The keysym in the first column of the keyboard map for a keycode
  // (shift level 1 when shifted), 0 when unknown.
  uint32_t Keysym(uint8_t keycode, bool shifted) const;

  // A child window of the editor window with its own picture (the text
  // entry box); 0 on failure. Its picture is presented like the editor's.
  uint32_t CreateChild(int x, int y, int width, int height, uint32_t events);
  void DestroyChild(uint32_t child);
  void PresentChild(uint32_t child, PixBitmap& picture);
  void Focus(uint32_t window, uint32_t time);
  // The window with the keyboard focus (0 none, 1 pointer root); waits for
  // the server's answer.
  uint32_t InputFocus();
  // Where this window's origin lies in another window; false when that one
  // is gone or on another screen. Waits for the server's answer.
  bool OriginIn(uint32_t window, int& x, int& y);
  void Flush();

 private:
  struct Child {
    uint32_t window = 0;
    uint32_t pixmap = 0;
    int width = 0;
    int height = 0;
  };
  bool CreateWindow(const xcb_screen_t& screen, uint32_t parent, uint32_t visualId, int x, int y,
                    int width, int height);
  bool ChooseVisual(const xcb_screen_t& screen, uint32_t parentVisual, uint32_t& visualId);
  void LoadKeyboardMap();
  void PutImage(uint32_t pixmap, PixBitmap& surface, int x, int y, int width, int height);
  void Disconnect();

  xcb_connection_t* mConnection = nullptr;
  uint32_t mParent = 0;
  uint32_t mWindow = 0;
  uint32_t mPixmap = 0;
  uint32_t mColormap = 0;  // only when the window's visual is not the parent's
  uint32_t mGc = 0;
  int mWidth = 0;
  int mHeight = 0;
  size_t mMaxRequestBytes = 0;
  XPixelFormat mFormat;
  std::vector<Child> mChildren;
  std::vector<uint8_t> mStaging;
  std::vector<uint32_t> mKeysyms;
  int mMinKeycode = 0;
  int mKeysymsPerCode = 0;
};
