// The host's window for a plug-in editor: what the editor command needs of
// the window system. One file per platform implements it
// (HostWindow_win32.cpp, HostWindow_xcb.cpp); everything else of the command
// is portable.
//
// Threads: a HostWindow is made, used and destroyed on one thread, the
// thread that also sends the plug-in its editor opcodes, as a host's user
// interface thread does.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vsthost {

// One scripted user action. Coordinates are editor pixels: origin at the top
// left of the plug-in's window, which sits at the top left of the host
// window's client area.
struct UserInput {
  enum Kind {
    kLeftDown,
    kLeftUp,
    kMove,         // with the buttons held by earlier downs
    kDoubleClick,  // the second press of a double click (left button)
    kWheel,
    kRightDown,
    kRightUp,
    kKey,   // one key pressed and released
    kText,  // characters typed into the window that has the keyboard focus
  };
  Kind kind = kMove;
  int x = 0;
  int y = 0;
  int steps = 0;  // kWheel: whole notches, positive away from the user
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  // kKey: a name of KnownKeyNames(); kText: the characters, printable ASCII.
  std::string text;
};

// The key names a kKey action may carry: "return", "escape", "backspace",
// "delete", "tab", "space", "home", "end", "left", "right", "up", "down", or
// one lower-case letter or digit. Portable (EditorScript.cpp).
bool IsKnownKeyName(const std::string& name);

// The editor's pixels, rows top-down, 0xFFRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// A named figure that shows leaks across editor open/close cycles: windows
// below the host window, window-system objects and memory of the process.
// Which figures exist depends on the platform.
struct ResourceFigure {
  std::string name;
  long long value;
};

class HostWindow {
 public:
  // A top-level window whose client area is width x height. Null with a
  // reason in *error when the window system refuses (no display, say).
  static std::unique_ptr<HostWindow> Create(int width, int height, std::string* error);

  virtual ~HostWindow() = default;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  // What effEditOpen takes as its parent: the HWND on Windows, the X11
  // window id (cast to a pointer) on Linux.
  virtual void* ParentHandle() const = 0;

  // Handles the window system's pending events, the plug-in's included;
  // waits at most maxWaitMs for one to arrive when none is pending.
  virtual void ProcessEvents(int maxWaitMs) = 0;

  // Delivers one action to the plug-in's window as the window system would
  // deliver the user's: to the window under the pointer (or the one holding
  // the pointer grab or capture), key and text to the one with the keyboard
  // focus (the plug-in's window when none has it). Returns once the event is
  // queued; ProcessEvents dispatches it. False with a reason in *error when
  // the host window has no child window to send it to.
  virtual bool Send(const UserInput& input, std::string* error) = 0;

  // The pixels of the plug-in's window as they are on screen, at most
  // width x height of the host window; false with a reason in *error.
  virtual bool Capture(Picture* picture, std::string* error) = 0;

  // Figures for leak checks, in a fixed order per platform, the first always
  // "child windows": the windows below the host window.
  virtual std::vector<ResourceFigure> Resources() = 0;

 protected:
  HostWindow() = default;
};

}  // namespace vsthost
