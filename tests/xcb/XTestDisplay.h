// The test side of an X display: its own connection, host-like parent
// windows, and the pixels and window tree as the server has them.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <string>
#include <vector>

class XTestDisplay {
 public:
  XTestDisplay();  // connects to $DISPLAY
  ~XTestDisplay();
  XTestDisplay(const XTestDisplay&) = delete;
  XTestDisplay& operator=(const XTestDisplay&) = delete;

  bool Ok() const;
  xcb_connection_t* Connection() const { return mConnection; }
  const xcb_screen_t& Screen() const { return *mScreen; }

  // A mapped top-level window at (0, 0), on a visual of the given class and
  // depth (0: the screen's own); 0 when there is none.
  uint32_t CreateWindow(int width, int height, uint8_t visualClass = 0, uint8_t depth = 0);
  void Destroy(uint32_t window);
  // Waits until the server has handled everything sent so far on this
  // connection and, when given, on another one (the editor's).
  void Sync(xcb_connection_t* other = nullptr);
  // Colours 0xRRGGBB of a rectangle of a window as shown on the screen.
  std::vector<uint32_t> Pixels(uint32_t window, int x, int y, int width, int height);
  uint32_t Pixel(uint32_t window, int x, int y) { return Pixels(window, x, y, 1, 1).at(0); }
  std::vector<uint32_t> Children(uint32_t window);
  // Geometry of a window relative to its parent: x, y, width, height; empty if gone.
  std::vector<int> Geometry(uint32_t window);

  // Real input through the XTest extension, at screen positions; each waits
  // until the server has taken it.
  void MoveTo(int x, int y);
  void Button(int button, bool press);
  void Key(uint8_t keycode, bool press);
  // The keycode that gives this keysym without modifiers, or 0.
  uint8_t KeycodeOf(uint32_t keysym);

 private:
  xcb_connection_t* mConnection = nullptr;
  const xcb_screen_t* mScreen = nullptr;
};

// An Xvfb of its own for tests that stop the server; display ":N", or empty
// when the server did not start.
class PrivateXServer {
 public:
  PrivateXServer();
  ~PrivateXServer() { Stop(); }
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;
  const std::string& Display() const { return mDisplay; }
  void Stop();

 private:
  int mPid = -1;
  int mNumberPipe = -1;
  std::string mDisplay;
};
