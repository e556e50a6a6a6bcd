// The host window on Windows: a top-level window whose client area holds the
// plug-in's editor. User actions become the messages Windows would queue for
// the user's mouse and keyboard, posted to the window that would receive them.
#include <windows.h>

#include <algorithm>
#include <cctype>

#include "HostWindow.h"

namespace vsthost {

namespace {

const char kClassName[] = "fernhollowVsthostWindow";
// One wheel notch in the units WM_MOUSEWHEEL carries; SendMouse multiplies the script's steps by
// it, so 2 steps become 240.
constexpr int kWheelDelta = 120;

struct KeyName {
  const char* name;
  WPARAM key;
};

// The multi-character key names. VirtualKey maps single letters and digits without this table.
const KeyName kKeys[] = {
    {"return", VK_RETURN}, {"escape", VK_ESCAPE}, {"backspace", VK_BACK}, {"delete", VK_DELETE},
    {"tab", VK_TAB},       {"space", VK_SPACE},   {"home", VK_HOME},      {"end", VK_END},
    {"left", VK_LEFT},     {"right", VK_RIGHT},   {"up", VK_UP},          {"down", VK_DOWN},
};

// The message of each mouse action and what it does to the buttons held.
enum ButtonChange { kKeep, kDown, kUp };
// SendMouse looks the action up here. kMove has no entry, so it posts WM_MOUSEMOVE and leaves both
// held-button flags as they are.
struct MouseMessage {
  UserInput::Kind kind;
  UINT message;
  ButtonChange left;
  ButtonChange right;
};

const MouseMessage kMouseMessages[] = {
    {UserInput::kLeftDown, WM_LBUTTONDOWN, kDown, kKeep},
    {UserInput::kLeftUp, WM_LBUTTONUP, kUp, kKeep},
    {UserInput::kDoubleClick, WM_LBUTTONDBLCLK, kDown, kKeep},
    {UserInput::kRightDown, WM_RBUTTONDOWN, kKeep, kDown},
    {UserInput::kRightUp, WM_RBUTTONUP, kKeep, kUp},
    {UserInput::kWheel, WM_MOUSEWHEEL, kKeep, kKeep},
};

// A single character becomes its upper-case form, since the virtual-key codes of letters and
// digits are their upper-case ASCII codes: "q" gives 'Q'. Other names come from kKeys, and 0 marks
// an unknown name, which SendKey reports.
WPARAM VirtualKey(const std::string& name) {
  if (name.size() == 1) return static_cast<WPARAM>(toupper(static_cast<unsigned char>(name[0])));
  for (const KeyName& k : kKeys) {
    if (name == k.name) return k.key;
  }
  return 0;
}

// The class is registered once per process. A failed registration is not remembered, so the next
// Create tries again. DefWindowProcA is the whole window procedure: the host window handles
// nothing itself.
bool RegisterHostClass() {
  static bool registered = false;
  if (registered) return true;
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  registered = RegisterClassExA(&wc) != 0;
  return registered;
}

// Must run right after the failing call, before another call can change the thread's last-error
// code.
std::string LastError(const char* what) {
  return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

// The EnumChildWindows callback. The LPARAM carries the address of Resources' counter, and
// returning TRUE keeps the enumeration going.
BOOL CALLBACK CountWindow(HWND, LPARAM count) {
  ++*reinterpret_cast<long long*>(count);
  return TRUE;
}

long long GdiObjects() {
  const long long count = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (count > 0) return count;
  // Wine answers 0 above, but finds its objects by table index alone.
  long long found = 0;
  // A handle value counts when GetObjectType gives a nonzero type for it.
  for (ULONG_PTR handle = 1; handle <= 0xFFFF; ++handle) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(handle))) ++found;
  }
  return found;
}

// Bytes allocated and not yet freed on every heap of the process.
long long HeapBytes() {
  HANDLE heaps[64];
  // GetProcessHeaps answers the total heap count even when it exceeds the array, so the count is
  // capped at the 64 handles actually stored.
  const DWORD count = std::min<DWORD>(GetProcessHeaps(64, heaps), 64);
  long long used = 0;
  for (DWORD i = 0; i < count; ++i) {
    // Locking keeps other threads from changing the heap during the walk. A heap that cannot be
    // locked is left out of the sum.
    if (!HeapLock(heaps[i])) continue;
    PROCESS_HEAP_ENTRY entry{};
    while (HeapWalk(heaps[i], &entry)) {
      if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += static_cast<long long>(entry.cbData);
    }
    HeapUnlock(heaps[i]);
  }
  return used;
}

// True for the ancestor itself and for any of its descendants. A null window, as GetFocus gives
// when no window of the thread has the focus, is never within.
bool IsWithin(HWND window, HWND ancestor) {
  return window && (window == ancestor || IsChild(ancestor, window));
}

// Owns the HWND, which is destroyed with the object. The held-button flags carry over from one
// Send to the next, so a later move reports the buttons held, as a real pointer would.
class Win32HostWindow final : public HostWindow {
 public:
  explicit Win32HostWindow(HWND window) : mWindow(window) {}
  ~Win32HostWindow() override { DestroyWindow(mWindow); }

  void* ParentHandle() const override { return mWindow; }

  void ProcessEvents(int maxWaitMs) override {
    MSG msg;
    // Waits only when nothing is queued, since PM_NOREMOVE peeks without taking the message. The
    // wait ends on any input for this thread or after maxWaitMs. The loop then dispatches every
    // queued message for every window of the thread, the plug-in's included.
    if (maxWaitMs > 0 && !PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(maxWaitMs), QS_ALLINPUT);
    }
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
  }

  bool Send(const UserInput& input, std::string* error) override {
    const HWND editor = GetWindow(mWindow, GW_CHILD);
    if (!editor) {
      *error = "the host window has no child window";
      return false;
    }
    // Set before the switch, so that key and text actions see the modifiers too.
    SetModifiers(input);
    switch (input.kind) {
      case UserInput::kKey:
        return SendKey(editor, input.text, error);
      case UserInput::kText:
        return SendText(editor, input.text);
      default:
        return SendMouse(editor, input);
    }
  }

  bool Capture(Picture* picture, std::string* error) override {
    HWND source = GetWindow(mWindow, GW_CHILD);
    if (!source) source = mWindow;
    RECT client, host;
    GetClientRect(source, &client);
    GetClientRect(mWindow, &host);
    // The picture is cut to the part of the editor inside the host's client area: an editor of 500
    // x 300 in a host of 400 x 320 gives 400 x 300.
    const int width = std::min(client.right, host.right);
    const int height = std::min(client.bottom, host.bottom);
    if (width <= 0 || height <= 0) {
      *error = "the window is empty";
      return false;
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so rows come out in Picture's order without
    // flipping.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC windowDc = GetDC(source);
    HDC memoryDc = CreateCompatibleDC(windowDc);
    HBITMAP section = CreateDIBSection(windowDc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool ok = memoryDc && section;
    if (ok) {
      HGDIOBJ previous = SelectObject(memoryDc, section);
      ok = BitBlt(memoryDc, 0, 0, width, height, windowDc, 0, 0, SRCCOPY) != 0;
      // Makes sure the blit has landed in the section's bits before they are read.
      GdiFlush();
      if (ok) {
        const uint32_t* p = static_cast<const uint32_t*>(bits);
        picture->width = width;
        picture->height = height;
        picture->pixels.resize(static_cast<size_t>(width) * height);
        // 32-bit BI_RGB pixels read as 0x00RRGGBB values; setting the top byte makes them
        // 0xFFRRGGBB.
        for (size_t i = 0; i < picture->pixels.size(); ++i) picture->pixels[i] = p[i] | 0xFF000000u;
      }
      // The previous bitmap goes back into the memory DC before the section is deleted, because a
      // bitmap still selected into a DC cannot be deleted.
      SelectObject(memoryDc, previous);
    }
    // The error code is taken before the cleanup calls below can overwrite it.
    if (!ok) *error = LastError("reading the window's pixels");
    if (section) DeleteObject(section);
    if (memoryDc) DeleteDC(memoryDc);
    ReleaseDC(source, windowDc);
    return ok;
  }

  std::vector<ResourceFigure> Resources() override {
    long long children = 0;
    // EnumChildWindows visits every descendant, not only direct children, so the editor's nested
    // controls count too.
    EnumChildWindows(mWindow, CountWindow, reinterpret_cast<LPARAM>(&children));
    return {
        {"child windows", children}, {"gdi objects", GdiObjects()}, {"heap bytes", HeapBytes()}};
  }

 private:
  // The modifier keys as GetKeyState sees them on this thread while the
  // action's messages are handled.
  void SetModifiers(const UserInput& input) {
    // The high bit marks a key as down. This thread's key state is also what the plug-in's
    // handlers read through GetKeyState, so they see the script's modifiers. Other keys keep their
    // state.
    BYTE keys[256];
    GetKeyboardState(keys);
    const auto set = [&](int key, bool down) { keys[key] = down ? 0x80 : 0; };
    set(VK_SHIFT, input.shift);
    set(VK_CONTROL, input.ctrl);
    set(VK_MENU, input.alt);
    SetKeyboardState(keys);
  }

  // Alt has no MK_ flag, so mouse handlers learn of it only through SetModifiers.
  WPARAM MouseKeys(const UserInput& input) const {
    return (mLeftHeld ? MK_LBUTTON : 0) | (mRightHeld ? MK_RBUTTON : 0) |
           (input.shift ? MK_SHIFT : 0) | (input.ctrl ? MK_CONTROL : 0);
  }

  // The window a real pointer at this screen point would reach: the one
  // holding the capture, else the deepest visible window of the editor there.
  static HWND PointerTarget(HWND editor, POINT screen) {
    const HWND captured = GetCapture();
    if (captured) return captured;
    HWND target = editor;
    // ChildWindowFromPointEx looks only one level down, so the loop descends until a window has no
    // visible, enabled child at the point.
    for (;;) {
      POINT local = screen;
      ScreenToClient(target, &local);
      const HWND child =
          ChildWindowFromPointEx(target, local, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
      if (!child || child == target) return target;
      target = child;
    }
  }

  bool SendMouse(HWND editor, const UserInput& input) {
    UINT message = WM_MOUSEMOVE;
    // kDoubleClick counts as a left press: until a kLeftUp, moves report the left button as held.
    for (const MouseMessage& m : kMouseMessages) {
      if (m.kind != input.kind) continue;
      message = m.message;
      if (m.left != kKeep) mLeftHeld = m.left == kDown;
      if (m.right != kKeep) mRightHeld = m.right == kDown;
    }
    // Editor client coordinates go to the screen and then into the target's client coordinates. A
    // click at (10, 10) over a nested control therefore arrives relative to that control.
    POINT screen{input.x, input.y};
    ClientToScreen(editor, &screen);
    const HWND target = PointerTarget(editor, screen);
    if (message == WM_MOUSEWHEEL) {
      // Windows reports wheel positions in screen coordinates.
      const WPARAM wParam =
          MAKEWPARAM(MouseKeys(input), static_cast<WORD>(input.steps * kWheelDelta));
      return PostMessageA(target, message, wParam, MAKELPARAM(screen.x, screen.y)) != 0;
    }
    POINT local = screen;
    ScreenToClient(target, &local);
    return PostMessageA(target, message, MouseKeys(input), MAKELPARAM(local.x, local.y)) != 0;
  }

  static HWND KeyboardTarget(HWND editor) {
    const HWND focus = GetFocus();
    return IsWithin(focus, editor) ? focus : editor;
  }

  static bool SendKey(HWND editor, const std::string& name, std::string* error) {
    const WPARAM key = VirtualKey(name);
    if (!key) {
      *error = "unknown key '" + name + "'";
      return false;
    }
    const HWND target = KeyboardTarget(editor);
    // The scan code goes in bits 16 to 23 and a repeat count of 1 in the low word. The key-up also
    // sets bits 30 and 31, previous state down and transition up, as for a real release.
    const LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC))
                        << 16;
    // The message loop's TranslateMessage makes the WM_CHAR, as for a real key.
    return PostMessageA(target, WM_KEYDOWN, key, scan | 1) != 0 &&
           PostMessageA(target, WM_KEYUP, key, scan | 1 | (LPARAM{3} << 30)) != 0;
  }

  // Posts one WM_CHAR per byte with no key messages, so WM_KEYDOWN handlers see nothing. It stops
  // at the first failed post, leaving the earlier characters queued.
  static bool SendText(HWND editor, const std::string& text) {
    const HWND target = KeyboardTarget(editor);
    for (char c : text) {
      if (!PostMessageA(target, WM_CHAR, static_cast<unsigned char>(c), 1)) return false;
    }
    return true;
  }

  HWND mWindow;
  bool mLeftHeld = false;
  bool mRightHeld = false;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, std::string* error) {
  if (!RegisterHostClass()) {
    *error = LastError("registering the host window class");
    return nullptr;
  }
  // WS_CLIPCHILDREN keeps the host's own painting off the editor's child window.
  const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
  RECT frame{0, 0, width, height};
  // The frame grows by the borders and title bar, so the client area comes out exactly width x
  // height.
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExA(0, kClassName, "vsthost", style, 0, 0, frame.right - frame.left,
                                frame.bottom - frame.top, nullptr, nullptr,
                                GetModuleHandleA(nullptr), nullptr);
  if (!window) {
    *error = LastError("creating the host window");
    return nullptr;
  }
  // Shown and painted at once, so the editor opens in a visible window and Capture has on-screen
  // pixels to read.
  ShowWindow(window, SW_SHOWNORMAL);
  UpdateWindow(window);
  return std::unique_ptr<HostWindow>(new Win32HostWindow(window));
}

}  // namespace vsthost
