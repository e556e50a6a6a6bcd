/*
 * Hosts the editor on X through XCB: OpenEditorWindow opens a window under the host's parent
 * window, paints the whole drawing surface into it and maps it. From then on each OnIdle call
 * drains up to kMaxEventsPerIdle events and runs the editor's timer step once its period has
 * passed. Button, motion, key and focus events are sorted between the editor window and the
 * text-entry box, and wheel notches are merged into one pending scroll until a different event
 * arrives. Text is drawn with a font opened lazily on first use, web pages go to a browser
 * launcher reaped on every idle call, and folders come from /proc/self/exe and dladdr.
 */
#include "IGraphicsWindow_xcb.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "IPlugModule.h"
#include "PixSysBitmap.h"

namespace {

// FolderOf writes at most this many bytes to out, the final NUL included.
constexpr int kFolderBytes = 256;
// Events handled per idle call at most, so a flood cannot stall the host.
constexpr int kMaxEventsPerIdle = 512;
constexpr uint8_t kEventTypeMask = 0x7F;  // without the sent-by-a-client bit

// out := the folder of path with its trailing '/', or empty when it does not fit.
void FolderOf(const char* path, char* out) {
  // Cleared first so every early return leaves an empty string.
  out[0] = '\0';
  const char* slash = path ? std::strrchr(path, '/') : nullptr;
  // Example: "/usr/lib/x.so" has its last '/' at index 8, so length 9 gives "/usr/lib/"; a path
  // with no '/', or whose folder needs 256 bytes or more, gives an empty folder.
  if (!slash || slash - path + 1 >= kFolderBytes) return;
  const size_t length = static_cast<size_t>(slash - path + 1);
  std::memcpy(out, path, length);
  out[length] = '\0';
}

// Packs a colour as 0xRRGGBB with each channel masked to 8 bits and alpha dropped; R=255, G=128,
// B=0 gives 0xFF8000.
uint32_t Rgb(const IRgba& c) {
  return static_cast<uint32_t>(c.R & 0xFF) << 16 | static_cast<uint32_t>(c.G & 0xFF) << 8 |
         static_cast<uint32_t>(c.B & 0xFF);
}

}  // namespace

IGraphicsWindow::IGraphicsWindow(IPlugBase& plug, int width, int height, int framesPerSecond,
                                 void* module)
    : IGraphicsLice(plug, width, height, framesPerSecond, module) {}

// Closing here takes down the window and the entry box before the base class is destroyed.
IGraphicsWindow::~IGraphicsWindow() { CloseEditorWindow(); }

// Gives the host the X window id widened to a pointer, or null while no window is open.
void* IGraphicsWindow::NativeWindow() const {
  return mDisplay.IsOpen() ? reinterpret_cast<void*>(static_cast<uintptr_t>(mDisplay.Window()))
                           : nullptr;
}

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow) {
  // X window ids fit in 32 bits (29 in practice); anything wider is no window.
  const uintptr_t id = reinterpret_cast<uintptr_t>(parentWindow);
  // Nothing opens without a drawing surface, since the first paint below needs one.
  if (id == 0 || id > UINT32_MAX || !DrawSurface()) return nullptr;
  const auto parent = static_cast<uint32_t>(id);
  int x = 0, y = 0;
  // A second open keeps the old window's position within its parent, falling back to 0,0 when it
  // cannot be read, and closes the old window first.
  if (mDisplay.IsOpen()) {
    if (!mDisplay.OriginIn(parent, x, y)) x = y = 0;
    CloseEditorWindow();
  }
  if (!mDisplay.Open(parent, x, y, Width(), Height())) return nullptr;
  // The whole picture is in the window's pixmap before the window shows.
  MarkAllDirty();
  PaintBounds(IBounds{0, 0, Width(), Height()});
  mDisplay.Map();
  // Restarts the timer clock, so the first timer step waits a full period.
  mLastTick = Clock::now();
  return NativeWindow();
}

void IGraphicsWindow::CloseEditorWindow() {
  // Does nothing when no window is open, so the destructor and repeated closes may call it freely.
  if (!mDisplay.IsOpen()) return;
  if (mEntry.IsOpen()) CloseTextEntryWindow();
  ForgetTextEntry();
  mDisplay.Close();
  // Capture, leave tracking, the double-click memory and any unflushed wheel are reset, so a
  // reopened window carries no input state over.
  mCaptured = false;
  mLeaveRequested = false;
  mDoubleClick.Reset();
  mWheel = PendingWheel();
}

void IGraphicsWindow::OnIdle() {
  // Runs before the open check, so the browser launcher is reaped even while no window is open.
  mBrowser.Reap();
  if (!mDisplay.IsOpen()) return;
  // IsOpen is rechecked each pass, so the loop stops if handling an event closed the window.
  for (int i = 0; i < kMaxEventsPerIdle && mDisplay.IsOpen(); ++i) {
    XEventPtr event = mDisplay.PollEvent();
    if (!event) break;
    HandleEvent(*event);
  }
  // Delivers wheel notches still pending after the batch, so a scroll is not held back until the
  // next event.
  FlushWheel();
  if (!mDisplay.IsOpen() || mDisplay.Lost()) return;
  const Clock::time_point now = Clock::now();
  // Throttles the timer: were TimerPeriodMs() 33, idle calls 10 ms apart would run TimerStep on
  // every fourth call (at 40 ms).
  if (now - mLastTick < std::chrono::milliseconds(TimerPeriodMs())) return;
  mLastTick = now;
  if (!EntryHasFocus()) TimerStep();
}

void IGraphicsWindow::HandleEvent(const xcb_generic_event_t& event) {
  // Masking lets events sent by clients be handled exactly like those from the server.
  const uint8_t type = event.response_type & kEventTypeMask;
  if (type == XCB_BUTTON_PRESS || type == XCB_BUTTON_RELEASE) {
    const auto& e = reinterpret_cast<const xcb_button_press_event_t&>(event);
    // Wheel notches arrive as presses of buttons for which WheelSteps is nonzero; they are
    // gathered and never routed as clicks.
    if (XInputMap::WheelSteps(e.detail) != 0) {
      if (type == XCB_BUTTON_PRESS) AddWheel(e);
      return;  // a notch's release means nothing
    }
  }
  // Any other event first delivers the gathered wheel, keeping scrolls and clicks in arrival
  // order.
  FlushWheel();
  switch (type) {
    case XCB_BUTTON_PRESS:
      OnButtonPress(reinterpret_cast<const xcb_button_press_event_t&>(event));
      break;
    case XCB_BUTTON_RELEASE:
      OnButtonRelease(reinterpret_cast<const xcb_button_release_event_t&>(event));
      break;
    case XCB_MOTION_NOTIFY:
      OnMotion(reinterpret_cast<const xcb_motion_notify_event_t&>(event));
      break;
    case XCB_LEAVE_NOTIFY: {
      const auto& e = reinterpret_cast<const xcb_leave_notify_event_t&>(event);
      // A leave is routed only for the editor's own window, in normal mode rather than a grab's,
      // once after a hover the core asked to track, and not while the box has focus.
      if (e.event == mDisplay.Window() && e.mode == XCB_NOTIFY_MODE_NORMAL && mLeaveRequested &&
          !EntryHasFocus()) {
        mLeaveRequested = false;
        RouteMouseLeave();
      }
      break;
    }
    case XCB_KEY_PRESS:
      OnKeyPress(reinterpret_cast<const xcb_key_press_event_t&>(event));
      break;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
      const auto& e = reinterpret_cast<const xcb_focus_in_event_t&>(event);
      // Only the entry box's focus changes are acted on; the editor window's own focus is ignored.
      if (mEntry.IsOpen() && e.event == mEntry.Window())
        OnEntryFocus((event.response_type & kEventTypeMask) == XCB_FOCUS_IN, e.detail);
      break;
    }
    default:  // errors of requests to vanished windows, structure changes
      break;
  }
}

void IGraphicsWindow::OnButtonPress(const xcb_button_press_event_t& e) {
  using namespace XInputMap;
  const int x = e.event_x, y = e.event_y;
  // A left click in the box takes keyboard focus and moves the caret to the click's x; other
  // buttons there are swallowed.
  if (mEntry.IsOpen() && e.event == mEntry.Window()) {
    if (e.detail == kLeft) {
      FocusEntry(e.time);
      mEntry.PlaceCaret(x);
    }
    return;
  }
  if (e.event != mDisplay.Window()) return;
  // A right click on the editor cancels any text entry, even when the box lacks focus.
  if (e.detail == kRight && HasTextEntry()) {  // cancels the entry and reaches no control
    mDoubleClick.Reset();
    SetTextEntryState(kCancel);
    return;
  }
  if (EntryHasFocus()) return;
  const IMouseKeys keys = Keys(e.state, e.detail, true);
  switch (e.detail) {
    case kLeft:
      // Press is true for the second press of a double click; capture is taken only if the core
      // handled it, so a refused double click starts no drag.
      if (mDoubleClick.Press(e.time, x, y)) {
        if (RouteDoubleClick(x, y, keys)) mCaptured = true;
      } else {
        mCaptured = true;
        RouteMouseDown(x, y, keys);
      }
      break;
    case kRight:
      mDoubleClick.Reset();
      mCaptured = true;
      RouteMouseDown(x, y, keys);
      break;
    default:
      break;
  }
}

void IGraphicsWindow::AddWheel(const xcb_button_press_event_t& e) {
  if (e.event != mDisplay.Window() || EntryHasFocus()) return;
  const int steps = XInputMap::WheelSteps(e.detail);
  // Example: two notches of +1 at one spot then one of -1 route a scroll of 2 and start a new one
  // of -1; a change of position or modifiers also flushes first.
  if (mWheel.steps != 0 && ((mWheel.steps > 0) != (steps > 0) || mWheel.x != e.event_x ||
                            mWheel.y != e.event_y || mWheel.state != e.state))
    FlushWheel();
  mWheel.steps += steps;
  mWheel.x = e.event_x;
  mWheel.y = e.event_y;
  mWheel.state = e.state;
}

void IGraphicsWindow::FlushWheel() {
  if (mWheel.steps == 0) return;
  // Cleared before routing, so a call reached during RouteWheel finds nothing pending and the
  // steps go out once.
  const PendingWheel wheel = mWheel;
  mWheel = PendingWheel();
  RouteWheel(wheel.x, wheel.y, XInputMap::Keys(wheel.state), wheel.steps);
}

void IGraphicsWindow::OnButtonRelease(const xcb_button_release_event_t& e) {
  using namespace XInputMap;
  if (e.event != mDisplay.Window() || EntryHasFocus()) return;
  // Only the left and right buttons end a capture; middle and extra buttons are ignored.
  if (e.detail != kLeft && e.detail != kRight) return;
  mCaptured = false;
  RouteMouseUp(e.event_x, e.event_y, Keys(e.state, e.detail, false));
}

void IGraphicsWindow::OnMotion(const xcb_motion_notify_event_t& e) {
  if (e.event != mDisplay.Window() || EntryHasFocus()) return;
  const IMouseKeys keys = XInputMap::Keys(e.state);
  // With a button held, motion is a drag, routed only if this window captured the press; otherwise
  // it is a hover, and a true result asks for a later leave.
  if (keys.left || keys.right) {
    if (mCaptured) RouteMouseDrag(e.event_x, e.event_y, keys);
  } else if (RouteMouseOver(e.event_x, e.event_y, keys)) {
    mLeaveRequested = true;
  }
}

void IGraphicsWindow::OnKeyPress(const xcb_key_press_event_t& e) {
  if (mEntry.IsOpen() && e.event == mEntry.Window()) {
    // Keys reach the box only while it holds focus.
    if (!mEntry.Focused()) return;
    // The unshifted and shifted keysyms together with the modifier state decide which symbol was
    // typed.
    const uint32_t sym = XInputMap::TypedKeysym(mDisplay.Keysym(e.detail, false),
                                                mDisplay.Keysym(e.detail, true), e.state);
    switch (mEntry.Type(sym, XInputMap::Character(sym))) {
      case XTextEntryBox::kCommit: SetTextEntryState(kCommit); break;
      case XTextEntryBox::kCancel: SetTextEntryState(kCancel); break;
      case XTextEntryBox::kEdited: break;
    }
    return;
  }
  if (e.event != mDisplay.Window() || EntryHasFocus()) return;
  // Editor keys go by the unshifted keysym; a negative code means the key is not routed.
  const int code = XInputMap::KeyCode(mDisplay.Keysym(e.detail, false));
  if (code >= 0) RouteKey(e.event_x, e.event_y, code);
}

void IGraphicsWindow::OnEntryFocus(bool focused, uint8_t detail) {
  // Focus that merely follows the pointer is not the entry's.
  if (detail == XCB_NOTIFY_DETAIL_POINTER || detail == XCB_NOTIFY_DETAIL_POINTER_ROOT ||
      detail == XCB_NOTIFY_DETAIL_NONE)
    return;
  // The box's focus flag and the core's entry state change together.
  mEntry.SetFocused(focused);
  SetTextEntryState(focused ? kFocused : kIdle);
}

void IGraphicsWindow::FocusEntry(uint32_t time) {
  if (mEntry.Focused()) return;
  const uint32_t focus = mDisplay.InputFocus();
  // The previous holder is remembered, unless it is the box itself, so closing the box can hand
  // focus back.
  if (focus != mEntry.Window()) mFocusBeforeEntry = focus;
  // Passes the click's timestamp, because the X server ignores a focus request older than the last
  // focus change.
  mDisplay.Focus(mEntry.Window(), time);
}

void IGraphicsWindow::RequestRepaint(const IBounds& r) {
  // Paints at once instead of queuing, and not at all once the connection is lost.
  if (mDisplay.IsOpen() && !mDisplay.Lost()) PaintBounds(r);
}

bool IGraphicsWindow::PresentBounds(const IBounds& r) {
  if (!mDisplay.IsOpen() || !DrawSurface()) return false;
  // Copies that rectangle of the drawing surface to the same place in the window.
  mDisplay.Present(*DrawSurface(), r.left, r.top, r.W(), r.H());
  return true;
}

bool IGraphicsWindow::DrawTextInBounds(const ITextStyle& style, const char* text,
                                       const IBounds& bounds) {
  // A null text counts as drawn.
  if (!text) return true;
  // The font is opened once, from the first style drawn; later styles' face, size and weight are
  // not applied, only their colour and alignment.
  if (!mFontReady) {
    // Set before opening, so a failed open is not retried on every draw and every later draw then
    // returns false.
    mFontReady = true;
    mFont.Open(style.face, style.size, style.style == ITextStyle::kBold,
               style.style == ITextStyle::kItalic);
  }
  if (!mFont.IsOpen() || !DrawSurface()) return false;
  const int x = mFont.AlignedX(text, bounds.left, bounds.right, style.align);
  mFont.Draw(*DrawSurface(), text, x, bounds.top, Rgb(style.colour));
  return true;
}

bool IGraphicsWindow::OpenTextEntryWindow(const ITextEntryRequest& request) {
  // Refuses when there is no usable window, a box is already open, or the request has list
  // entries, which the box does not offer.
  if (!mDisplay.IsOpen() || mDisplay.Lost() || mEntry.IsOpen() || request.listCount > 0)
    return false;
  if (!mEntryFontReady) {
    mEntryFontReady = true;
    // The box uses Arial at size 14 whatever style the request carries.
    mEntryFont.Open("Arial", 14, false, false);
  }
  // Cleared, so focus is handed back only to a holder recorded by a click in this box.
  mFocusBeforeEntry = 0;
  return mEntry.Open(mDisplay, mEntryFont, request.rect, request.text);
}

void IGraphicsWindow::CloseTextEntryWindow() {
  // Give the keyboard back to whoever had it before the click into the box.
  if (mEntry.Focused() && mFocusBeforeEntry) mDisplay.Focus(mFocusBeforeEntry, XCB_CURRENT_TIME);
  mFocusBeforeEntry = 0;
  mEntry.Close();
}

void IGraphicsWindow::ReadTextEntry(char* text, int size) {
  if (!text || size <= 0) return;
  const std::string& entry = mEntry.Text();
  // Copies at most size-1 bytes and always terminates: with size 4 and "hello" the caller gets
  // "hel".
  const size_t length = std::min(entry.size(), static_cast<size_t>(size - 1));
  std::memcpy(text, entry.data(), length);
  text[length] = '\0';
}

void IGraphicsWindow::WriteTextEntry(const char* text) { mEntry.SetText(text); }

bool IGraphicsWindow::OpenWebPage(const char* address, const char*, const char* confirmation,
                                  const char*) {
  // A page that needs confirmation is refused; otherwise the address goes to the browser launcher.
  if (confirmation) return false;
  return mBrowser.Open(address);
}

PixBitmap* IGraphicsWindow::LoadImageResource(int resourceId, const char* fileName) {
  return LoadImageFromModule(Module(), resourceId, fileName);
}

void IGraphicsWindow::HostFolder(char* out) {
  char path[kFolderBytes];
  // readlink does not terminate its result; a failure, or a path filling the whole buffer, becomes
  // an empty path and so an empty folder.
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
  path[length > 0 && length < kFolderBytes ? length : 0] = '\0';  // too long: no folder
  FolderOf(path, out);
}

void IGraphicsWindow::ModuleFolder(char* out) {
  Dl_info info{};
  // The library's own file is found from the address of MakeEditor, which lies in it; when dladdr
  // fails the folder is empty.
  const bool found = dladdr(reinterpret_cast<void*>(&MakeEditor), &info) != 0;
  FolderOf(found ? info.dli_fname : nullptr, out);
}

// There is no file chooser here: out is always left empty.
void IGraphicsWindow::AskForFile(char* out, int, const char*) { out[0] = '\0'; }

// There is no colour chooser here: it reports that no colour was picked.
bool IGraphicsWindow::AskForColour(IRgba&, const char*) { return false; }

// Builds this editor with the library's module handle, from which LoadImageResource reads embedded
// images.
std::unique_ptr<IGraphicsBase> MakeEditor(IPlugBase& plug, int width, int height,
                                          int framesPerSecond) {
  return std::make_unique<IGraphicsWindow>(plug, width, height, framesPerSecond,
                                           IPlugModuleHandle());
}
