/*
 * The Windows layer under the editor. It opens one child window inside a parent the host supplies,
 * and it registers the window class shared by every open editor of the library, counted under a
 * mutex. Procedures::Window finds the editor through GWLP_USERDATA, which WM_CREATE sets and which
 * closing or WM_NCDESTROY clears. From there, Message turns paint, mouse, key, wheel and timer
 * messages into the editor's Route and Paint calls, and PresentBounds copies the drawing surface
 * to the screen. Text entry subclasses an EDIT or COMBOBOX child and reports focus, commit and
 * cancel through SetTextEntryState. The rest covers fonts, dialogs, web pages and resizing.
 */
#include "IGraphicsWindow_win32.h"

#include <windows.h>
// These need windows.h first.
#include <commdlg.h>
#include <shellapi.h>
#include <wininet.h>

#include <cstring>
#include <mutex>
#include <optional>

#include "IPlugGuard.h"
#include "IPlugModule.h"
#include "PixSysBitmap.h"

namespace {

const char kClassName[] = "IPlugWndClass";
const char kTitle[] = "IPlug";
// Checked in WM_TIMER, so only this timer steps the editor.
constexpr UINT_PTR kTimerId = 2;
// The entry's child id, passed as its HMENU.
constexpr int kEntryId = 99;
constexpr int kEntryFontHeight = 14;
// One wheel notch. A delta of 240 gives 2 steps, -120 gives -1, and 60 truncates to 0.
constexpr int kWheelDelta = 120;
// The path buffer size. A longer module path comes out as an empty folder.
constexpr int kFolderBytes = 256;
constexpr int kCustomColourCount = 16;
// Ancestors resized with the editor, when they are plain child windows.
constexpr int kResizedAncestors = 2;

// Editor windows of this library open in the process: the class is
// registered while there is one.
std::mutex gClassMutex;
// The number of editor windows holding the class. It is guarded by gClassMutex.
int gOpenWindows = 0;

// Without open editor windows the class goes. It stays while a window the
// host destroyed is still in its last message, or one closed from another
// thread waits for its own thread; the next chance removes it.
void DropClassIfUnused(HINSTANCE module) {
  std::lock_guard<std::mutex> lock(gClassMutex);
  // UnregisterClassA fails while any window of the class still exists, so a class that is still in
  // use survives this call.
  if (gOpenWindows == 0) UnregisterClassA(kClassName, module);
}

bool AcquireWindowClass(HINSTANCE module, WNDPROC procedure) {
  std::lock_guard<std::mutex> lock(gClassMutex);
  if (gOpenWindows == 0) {
    UnregisterClassA(kClassName, module);  // a leftover, when nothing holds it any more
    WNDCLASSA wc{};
    // CS_DBLCLKS is required for WM_LBUTTONDBLCLK to arrive.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = module;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.lpszClassName = kClassName;
    // A leftover still held by a window is this same class.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) return false;
  }
  // The count rises even when an existing registration is reused.
  ++gOpenWindows;
  return true;
}

void ReleaseWindowClass(HINSTANCE module) {
  {
    std::lock_guard<std::mutex> lock(gClassMutex);
    // The count never goes below zero.
    if (gOpenWindows > 0) --gOpenWindows;
  }
  // Called after the lock is released, because DropClassIfUnused takes the same mutex and
  // std::mutex cannot be locked twice by one thread.
  DropClassIfUnused(module);
}

// A class left behind must not outlive the library's code: Windows keeps a
// library's classes after it is unloaded.
struct ClassAtUnload {
  // Runs with the library's static destructors.
  ~ClassAtUnload() { DropClassIfUnused(static_cast<HINSTANCE>(IPlugModuleHandle())); }
} gClassAtUnload;

// No exception leaves a window procedure: Windows would carry it into the host.
// A handler that throws gets what the window would have done without us, so a
// paint still validates.
template <typename Handler>
LRESULT Guarded(Handler&& handler, WNDPROC fallback, HWND window, UINT message, WPARAM wParam,
                LPARAM lParam) {
  // An empty optional as the default lets any LRESULT a handler returns, zero included, count as
  // an answer.
  const std::optional<LRESULT> answer =
      GuardedCall(std::optional<LRESULT>{}, [&] { return std::optional<LRESULT>(handler()); });
  return answer ? *answer : CallWindowProcA(fallback, window, message, wParam, lParam);
}

// RouteKey codes from virtual keys: -1 for keys the editor does not route.
int KeyCode(WPARAM key) {
  // Space gives 0 and the arrows give 1 to 4.
  switch (key) {
    case VK_SPACE:
      return 0;
    case VK_UP:
      return 1;
    case VK_DOWN:
      return 2;
    case VK_LEFT:
      return 3;
    case VK_RIGHT:
      return 4;
    default:
      break;
  }
  // '0' to '9' (0x30 to 0x39) become 5 to 14. For example, 0x30 - 43 = 5.
  if (key >= 0x30 && key <= 0x39) return static_cast<int>(key) - 43;
  // 'A' to 'Z' become 15 to 40: 0x41 - 50 = 15.
  if (key >= 0x41 && key <= 0x5A) return static_cast<int>(key) - 50;
  // 0x61 to 0x7A land on the same 15 to 40: 0x61 - 82 = 15.
  if (key >= 0x61 && key <= 0x7A) return static_cast<int>(key) - 82;
  return -1;
}

IMouseKeys MouseKeys(WPARAM wParam) {
  IMouseKeys keys;
  keys.left = (wParam & MK_LBUTTON) != 0;
  keys.right = (wParam & MK_RBUTTON) != 0;
  keys.shift = (wParam & MK_SHIFT) != 0;
  keys.ctrl = (wParam & MK_CONTROL) != 0;
  // Alt is not in wParam, so it is read from the key state, where the high bit means down.
  keys.alt = (GetKeyState(VK_MENU) & 0x8000) != 0;
  return keys;
}

// Casting to short keeps coordinates left of or above the window negative while the mouse is
// captured: 0xFFFF gives -1.
int LowX(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
int HighY(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }

HWND Hwnd(void* window) { return static_cast<HWND>(window); }

// The folder of a module's file, with its trailing backslash; empty when unknown.
void FolderOf(HMODULE module, char* out) {
  out[0] = '\0';
  char path[kFolderBytes] = {0};
  const DWORD n = GetModuleFileNameA(module, path, kFolderBytes);
  // n equal to the buffer size means the path was cut short, so out stays empty.
  if (n == 0 || n >= static_cast<DWORD>(kFolderBytes)) return;
  char* slash = std::strrchr(path, '\\');
  if (!slash) return;
  // Cuts the string just after the last backslash, keeping the backslash.
  slash[1] = '\0';
  // out must hold kFolderBytes.
  std::strcpy(out, path);
}

UINT_PTR CALLBACK ColourDialogHook(HWND dialog, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    const CHOOSECOLORA* choice = reinterpret_cast<const CHOOSECOLORA*>(lParam);
    // AskForColour passes the title pointer in lCustData.
    if (choice && choice->lCustData)
      SetWindowTextA(dialog, reinterpret_cast<const char*>(choice->lCustData));
  }
  // Returning 0 leaves the dialog to its default handling.
  return 0;
}

}  // namespace

struct IGraphicsWindow::Procedures {
  // Null once the window has been cut off from its editor.
  static IGraphicsWindow* EditorOf(HWND window) {
    return reinterpret_cast<IGraphicsWindow*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  }

  static LRESULT CALLBACK Window(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE) {
      const CREATESTRUCTA* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
      // lpCreateParams is the this pointer that OpenEditorWindow passed to CreateWindowExA.
      IGraphicsWindow* editor = static_cast<IGraphicsWindow*>(create->lpCreateParams);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(editor));
      // Set before CreateWindowExA returns, so messages sent during creation already pass the
      // check below.
      editor->mWindow = window;
      SetTimer(window, kTimerId, static_cast<UINT>(editor->TimerPeriodMs()), nullptr);
      return 0;
    }
    IGraphicsWindow* editor = EditorOf(window);
    // The userdata is cleared, or the editor has moved on to another window: these messages get
    // default handling.
    if (!editor || Hwnd(editor->mWindow) != window)
      return DefWindowProcA(window, message, wParam, lParam);
    return Guarded([&] { return Message(*editor, window, message, wParam, lParam); },
                   DefWindowProcA, window, message, wParam, lParam);
  }

  static LRESULT Message(IGraphicsWindow& e, HWND window, UINT message, WPARAM wParam,
                         LPARAM lParam);

  static LRESULT CALLBACK Entry(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    IGraphicsWindow* editor = EditorOf(window);
    if (!editor || Hwnd(editor->mEntryWindow) != window)
      return DefWindowProcA(window, message, wParam, lParam);
    // Read before the handler runs, so both the handler and the fallback use the control's own
    // procedure.
    const WNDPROC previous = reinterpret_cast<WNDPROC>(editor->mEntryPreviousProc);
    return Guarded(
        [&]() -> LRESULT {
          switch (message) {
            case WM_SETFOCUS:
              editor->SetTextEntryState(kFocused);
              break;
            case WM_KILLFOCUS:
              editor->SetTextEntryState(kIdle);
              break;
            case WM_KEYDOWN:
              if (wParam != VK_RETURN) break;
              // Enter commits, and returning 0 keeps the control from acting on it.
              editor->SetTextEntryState(kCommit);
              return 0;
            case WM_CHAR:
              // Enter's character: the entry never sees the key at all.
              if (wParam == '\r') return 0;
              break;
            case WM_COMMAND:
              if (HIWORD(wParam) != 1) break;  // a selection change in the list
              editor->SetTextEntryState(kCommit);
              return 0;
            default:
              break;
          }
          // Everything not handled above goes to the control's own procedure.
          return CallWindowProcA(previous, window, message, wParam, lParam);
        },
        previous, window, message, wParam, lParam);
  }
};

IGraphicsWindow::IGraphicsWindow(IPlugBase& plug, int width, int height, int framesPerSecond,
                                 void* module)
    : IGraphicsLice(plug, width, height, framesPerSecond, module) {}

IGraphicsWindow::~IGraphicsWindow() {
  CloseEditorWindow();
  ReleaseFont();
}

void* IGraphicsWindow::OpenEditorWindow(void* parentWindow) {
  const HWND parent = Hwnd(parentWindow);
  // A missing or dead parent opens nothing.
  if (!parent || !IsWindow(parent)) return nullptr;
  int x = 0, y = 0, w = Width(), h = Height();
  if (mWindow) {
    // Where the old window is, in the new parent's client coordinates.
    RECT old;
    GetWindowRect(Hwnd(mWindow), &old);
    POINT origin{old.left, old.top};
    ScreenToClient(parent, &origin);
    x = origin.x;
    y = origin.y;
    // The old window's size carries over too, instead of Width() and Height().
    w = old.right - old.left;
    h = old.bottom - old.top;
    // Closing first releases this editor's hold on the class, and AcquireWindowClass takes it back
    // below, so the count stays balanced.
    CloseEditorWindow();
  }
  mParentWindow = parent;
  const HINSTANCE module = static_cast<HINSTANCE>(Module());
  if (!AcquireWindowClass(module, Procedures::Window)) return nullptr;
  const HWND window = CreateWindowExA(0, kClassName, kTitle, WS_CHILD | WS_VISIBLE, x, y, w, h,
                                      parent, nullptr, module, this);
  if (!window) {
    // WM_CREATE may already have set mWindow before creation failed.
    mWindow = nullptr;
    ReleaseWindowClass(module);
    return nullptr;
  }
  // Every control is drawn again into the new window.
  MarkAllDirty();
  return window;
}

void IGraphicsWindow::CloseEditorWindow() {
  if (!mWindow) {
    // With no window, only a class left over from earlier is removed, if nothing holds it.
    DropClassIfUnused(static_cast<HINSTANCE>(Module()));
    return;
  }
  const HWND window = Hwnd(mWindow);
  // The entry child is closed while its parent still exists.
  if (mEntryWindow) CloseTextEntryWindow();
  ForgetTextEntry();
  // From here on no message of the window reaches this editor.
  SetWindowLongPtrA(window, GWLP_USERDATA, 0);
  mWindow = nullptr;
  if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId()) {
    DestroyWindow(window);
  } else {
    // Only the window's own thread can destroy it; hand it a procedure that
    // does not live in this library, which may be unloaded before then.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DefWindowProcA));
    PostMessageA(window, WM_CLOSE, 0, 0);
  }
  // The class is released on both paths, whether the window was destroyed here or posted a close.
  ReleaseWindowClass(static_cast<HINSTANCE>(Module()));
}

void IGraphicsWindow::WindowDestroyed() {
  // Windows has already destroyed the entry together with its parent, so only the handles are
  // cleared. The saved procedure is not put back.
  mEntryWindow = nullptr;
  mEntryPreviousProc = nullptr;
  if (mEntryFont) DeleteObject(static_cast<HGDIOBJ>(mEntryFont));
  mEntryFont = nullptr;
  ForgetTextEntry();
  mWindow = nullptr;
  ReleaseWindowClass(static_cast<HINSTANCE>(Module()));
}

LRESULT IGraphicsWindow::Procedures::Message(IGraphicsWindow& e, HWND window, UINT message,
                                             WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    // The host destroyed its window, and so ours, without effEditClose.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    e.WindowDestroyed();
    return DefWindowProcA(window, message, wParam, lParam);
  }
  if (e.mEntryWindow && e.GetTextEntryState() == kFocused) {
    // The entry has the keyboard: only a right-click (cancel) is ours.
    if (message != WM_RBUTTONDOWN) return DefWindowProcA(window, message, wParam, lParam);
    e.SetTextEntryState(kCancel);
    return 0;
  }
  switch (message) {
    case WM_PAINT: {
      RECT r;
      // GetUpdateRect returns false when there is nothing to paint.
      if (GetUpdateRect(window, &r, FALSE))
        e.PaintBounds(IBounds{r.left, r.top, r.right, r.bottom});
      // Whatever was not presented must not come back as another WM_PAINT.
      ValidateRect(window, nullptr);
      return 0;
    }
    case WM_CLOSE:
      // Reached on the window's own thread, so CloseEditorWindow destroys the window directly.
      e.CloseEditorWindow();
      return 0;
    case WM_KEYDOWN: {
      const int code = KeyCode(wParam);
      // Keys with no route are swallowed.
      if (code < 0) return 0;
      POINT p;
      // The key is routed at the mouse's current position in client coordinates.
      GetCursorPos(&p);
      ScreenToClient(window, &p);
      e.RouteKey(p.x, p.y, code);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimerId) e.TimerStep();
      return 0;
    case WM_MOUSEMOVE:
      // With a button held, moves count as drags only while this window has capture. Otherwise
      // they are hovers.
      if (wParam & (MK_LBUTTON | MK_RBUTTON)) {
        if (GetCapture() == window)
          e.RouteMouseDrag(LowX(lParam), HighY(lParam), MouseKeys(wParam));
      } else if (e.RouteMouseOver(LowX(lParam), HighY(lParam), MouseKeys(wParam))) {
        // Windows sends one WM_MOUSELEAVE per request, so leave tracking is asked for again on
        // every hover the editor accepts.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, window, HOVER_DEFAULT};
        TrackMouseEvent(&track);
      }
      return 0;
    case WM_RBUTTONDOWN:
      // A right-click while an unfocused entry is open also cancels the entry.
      if (e.mEntryWindow) {
        e.SetTextEntryState(kCancel);
        return 0;
      }
      // Capture keeps the drag and the button-up arriving even outside the window.
      SetCapture(window);
      e.RouteMouseDown(LowX(lParam), HighY(lParam), MouseKeys(wParam));
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(window);
      e.RouteMouseDown(LowX(lParam), HighY(lParam), MouseKeys(wParam));
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
      ReleaseCapture();
      e.RouteMouseUp(LowX(lParam), HighY(lParam), MouseKeys(wParam));
      return 0;
    case WM_LBUTTONDBLCLK:
      // Capture is taken only when the editor handles the double click.
      if (e.RouteDoubleClick(LowX(lParam), HighY(lParam), MouseKeys(wParam))) SetCapture(window);
      return 0;
    case WM_MOUSEWHEEL: {
      // Windows gives the wheel's position in screen coordinates.
      RECT r;
      GetWindowRect(window, &r);
      // Integer division. See kWheelDelta for examples.
      const int steps = static_cast<short>(HIWORD(wParam)) / kWheelDelta;
      // For the wheel, LOWORD(wParam) holds the MK_ flags that MouseKeys reads.
      e.RouteWheel(LowX(lParam) - r.left, HighY(lParam) - r.top, MouseKeys(LOWORD(wParam)), steps);
      return 0;
    }
    case WM_MOUSELEAVE:
      e.RouteMouseLeave();
      return 0;
    default:
      return DefWindowProcA(window, message, wParam, lParam);
  }
}

void IGraphicsWindow::RequestRepaint(const IBounds& r) {
  if (!mWindow) return;
  const RECT rect{r.left, r.top, r.right, r.bottom};
  // UpdateWindow sends WM_PAINT at once instead of waiting in the queue.
  InvalidateRect(Hwnd(mWindow), &rect, FALSE);
  UpdateWindow(Hwnd(mWindow));
}

bool IGraphicsWindow::PresentBounds(const IBounds& r) {
  if (!mWindow) return false;
  PAINTSTRUCT paint;
  // BeginPaint and EndPaint are always paired, and the result is true even when nothing is copied.
  HDC target = BeginPaint(Hwnd(mWindow), &paint);
  PixSysBitmap* surface = DrawSurface();
  // Nothing is copied without a target, a surface with a device context, and a positive surface
  // width.
  if (target && surface && surface->DeviceContext() && surface->Width() > 0) {
    BitBlt(target, r.left, r.top, r.W(), r.H(), static_cast<HDC>(surface->DeviceContext()), r.left,
           r.top, SRCCOPY);
  }
  EndPaint(Hwnd(mWindow), &paint);
  return true;
}

void IGraphicsWindow::SetTextColour(void* dc, const IRgba& colour) {
  SetTextColor(static_cast<HDC>(dc), RGB(colour.R, colour.G, colour.B));
  // Remembered so that later draws in the same colour skip the call.
  mLastTextColour = colour;
}

bool IGraphicsWindow::DrawTextInBounds(const ITextStyle& style, const char* text,
                                       const IBounds& bounds) {
  if (!text) return true;
  PixSysBitmap* surface = DrawSurface();
  void* dc = surface ? surface->DeviceContext() : nullptr;
  if (!dc) return false;
  // The font is made once, from the first style drawn, and stays selected. Later calls with a
  // different style change only the colour.
  if (!mFontReady) {
    // CreateFontA takes tenths of a degree, so 90 becomes 900.
    const int angle = style.orientation * 10;
    HFONT font = CreateFontA(
        style.size, 0, angle, angle, style.style == ITextStyle::kBold ? FW_BOLD : 0,
        style.style == ITextStyle::kItalic, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
        CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, style.face);
    if (!font) return false;
    mFont = font;
    // The previously selected object is kept so ReleaseFont can put it back.
    mFontPreviouslySelected = SelectObject(static_cast<HDC>(dc), font);
    SetBkMode(static_cast<HDC>(dc), TRANSPARENT);
    mFontReady = true;
    SetTextColour(dc, style.colour);
  } else if (style.colour != mLastTextColour) {
    SetTextColour(dc, style.colour);
  }
  // DT_NOCLIP lets text spill past its bounds, so a zero-width box still shows text, placed by its
  // alignment. Left alignment needs no flag.
  UINT format = DT_NOCLIP;
  if (style.align == ITextStyle::kCentre) format |= DT_CENTER;
  if (style.align == ITextStyle::kRight) format |= DT_RIGHT;
  RECT r{bounds.left, bounds.top, bounds.right, bounds.bottom};
  // DrawTextA returns the text height, or 0 on failure.
  return DrawTextA(static_cast<HDC>(dc), text, static_cast<int>(std::strlen(text)), &r, format) !=
         0;
}

void IGraphicsWindow::ReleaseFont() {
  if (!mFont) return;
  // A font still selected into a device context cannot be deleted.
  PixSysBitmap* surface = DrawSurface();
  if (surface && surface->DeviceContext() && mFontPreviouslySelected) {
    SelectObject(static_cast<HDC>(surface->DeviceContext()),
                 static_cast<HGDIOBJ>(mFontPreviouslySelected));
  }
  DeleteObject(static_cast<HGDIOBJ>(mFont));
  mFont = nullptr;
  mFontPreviouslySelected = nullptr;
  mFontReady = false;
}

bool IGraphicsWindow::OpenTextEntryWindow(const ITextEntryRequest& request) {
  // One entry at a time, and only while the window exists.
  if (!mWindow || mEntryWindow) return false;
  const IBounds& r = request.rect;
  // A non-empty list makes a drop-down COMBOBOX, otherwise a centred multiline EDIT with the
  // request's text.
  const bool list = request.listCount > 0;
  const DWORD style = list ? WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST
                           : WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_CENTER;
  const HWND entry = CreateWindowExA(0, list ? "COMBOBOX" : "EDIT", list ? "" : request.text, style,
                                     r.left, r.top, r.W(), r.H(), Hwnd(mWindow),
                                     reinterpret_cast<HMENU>(static_cast<INT_PTR>(kEntryId)),
                                     static_cast<HINSTANCE>(Module()), nullptr);
  if (!entry) return false;
  if (list) {
    for (int i = 0; i < request.listCount; ++i)
      SendMessageA(entry, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(request.list[i]));
    // request.selected is the item that starts selected.
    SendMessageA(entry, CB_SETCURSEL, static_cast<WPARAM>(request.selected), 0);
  }
  mEntryWindow = entry;
  // The old procedure is saved and the userdata set before the procedure is swapped, so the first
  // message Entry sees can find the editor and the fallback.
  mEntryPreviousProc = reinterpret_cast<void*>(GetWindowLongPtrA(entry, GWLP_WNDPROC));
  SetWindowLongPtrA(entry, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Procedures::Entry));
  mEntryFont =
      CreateFontA(kEntryFontHeight, 0, 0, 0, 0, FALSE, FALSE, FALSE, ANSI_CHARSET,
                  OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "Arial");
  // TRUE makes the control redraw with the font at once.
  if (mEntryFont) SendMessageA(entry, WM_SETFONT, reinterpret_cast<WPARAM>(mEntryFont), TRUE);
  return true;
}

void IGraphicsWindow::CloseTextEntryWindow() {
  if (!mEntryWindow) return;
  const HWND entry = Hwnd(mEntryWindow);
  // The original procedure is restored before DestroyWindow, so the destroy messages go to the
  // control's own handling.
  SetWindowLongPtrA(entry, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(mEntryPreviousProc));
  SetWindowLongPtrA(entry, GWLP_USERDATA, 0);
  mEntryWindow = nullptr;
  mEntryPreviousProc = nullptr;
  DestroyWindow(entry);
  // The entry's font was only lent to it.
  if (mEntryFont) DeleteObject(static_cast<HGDIOBJ>(mEntryFont));
  mEntryFont = nullptr;
}

void IGraphicsWindow::ReadTextEntry(char* text, int size) {
  // A non-positive size leaves the buffer untouched. Otherwise the buffer is empty when there is
  // no entry.
  if (size <= 0) return;
  text[0] = '\0';
  if (!mEntryWindow) return;
  SendMessageA(Hwnd(mEntryWindow), WM_GETTEXT, static_cast<WPARAM>(size),
               reinterpret_cast<LPARAM>(text));
  // Forces a terminator within size.
  text[size - 1] = '\0';
}

void IGraphicsWindow::WriteTextEntry(const char* text) {
  if (mEntryWindow && text)
    SendMessageA(Hwnd(mEntryWindow), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

bool IGraphicsWindow::OpenWebPage(const char* address, const char* title, const char* confirmation,
                                  const char* failureText) {
  const HWND window = Hwnd(mWindow);
  // A confirmation is asked first. Any answer but Yes returns false without trying the address.
  if (confirmation && MessageBoxA(window, confirmation, title, MB_YESNO) != IDYES) return false;
  DWORD state = 0;
  // Needs a reported connection. ShellExecuteA values above 32 mean success.
  if (address && InternetGetConnectedState(&state, 0) &&
      reinterpret_cast<INT_PTR>(
          ShellExecuteA(window, "open", address, nullptr, nullptr, SW_SHOWNORMAL)) > 32) {
    return true;
  }
  // Every failure, including a null address, shows failureText when one is given.
  if (failureText) MessageBoxA(window, failureText, title, MB_OK);
  return false;
}

PixBitmap* IGraphicsWindow::LoadImageResource(int resourceId, const char* fileName) {
  return LoadImageFromModule(Module(), resourceId, fileName);
}

// A null module is the host's own executable.
void IGraphicsWindow::HostFolder(char* out) { FolderOf(nullptr, out); }

void IGraphicsWindow::ModuleFolder(char* out) { FolderOf(static_cast<HMODULE>(Module()), out); }

void IGraphicsWindow::AskForFile(char* out, int action, const char* folder) {
  // out stays empty when there is no window or the dialog is cancelled.
  out[0] = '\0';
  if (!mWindow) return;
  char hostFolder[kFolderBytes];
  // With no folder given, the host's folder is used.
  if (!folder || !folder[0]) {
    HostFolder(hostFolder);
    folder = hostFolder;
  }
  char file[kFolderBytes] = {0};
  OPENFILENAMEA ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = Hwnd(mWindow);
  ofn.lpstrFile = file;
  ofn.nMaxFile = kFolderBytes;
  ofn.lpstrInitialDir = folder;
  BOOL chosen;
  // Action 1 saves. Any other value opens an existing file.
  if (action == 1) {
    ofn.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    chosen = GetSaveFileNameA(&ofn);
  } else {
    ofn.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    chosen = GetOpenFileNameA(&ofn);
  }
  // out must hold kFolderBytes.
  if (chosen) std::strcpy(out, file);
}

bool IGraphicsWindow::AskForColour(IRgba& colour, const char* title) {
  if (!mWindow) return false;
  // The custom colours are allocated once, zeroed, and kept for this editor across dialogs.
  if (!mCustomColours) mCustomColours.reset(new unsigned long[kCustomColourCount]());
  CHOOSECOLORA choice{};
  choice.lStructSize = sizeof choice;
  choice.hwndOwner = Hwnd(mWindow);
  choice.rgbResult = RGB(colour.R, colour.G, colour.B);
  choice.lpCustColors = mCustomColours.get();
  choice.Flags = CC_RGBINIT | CC_FULLOPEN | CC_ENABLEHOOK | CC_SOLIDCOLOR | CC_ANYCOLOR;
  choice.lCustData = reinterpret_cast<LPARAM>(title);
  choice.lpfnHook = ColourDialogHook;
  // Cancelling leaves colour unchanged.
  if (!ChooseColorA(&choice)) return false;
  colour.R = GetRValue(choice.rgbResult);
  colour.G = GetGValue(choice.rgbResult);
  colour.B = GetBValue(choice.rgbResult);
  return true;
}

void IGraphicsWindow::ResizeEditor(int width, int height) {
  // The deltas are taken before the base resize changes Width() and Height().
  const int dw = width - Width(), dh = height - Height();
  IGraphicsLice::ResizeEditor(width, height);
  if (!mWindow) return;
  const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(Hwnd(mWindow), nullptr, 0, 0, width, height, flags);
  HWND ancestor = GetParent(Hwnd(mWindow));
  // Up to two ancestors are resized, stopping at the first top-level or MDI child. Growing from
  // 600 to 800 wide adds 200 to each.
  for (int i = 0; i < kResizedAncestors && ancestor; ++i, ancestor = GetParent(ancestor)) {
    const LONG style = GetWindowLongA(ancestor, GWL_STYLE);
    const LONG extended = GetWindowLongA(ancestor, GWL_EXSTYLE);
    if (!(style & WS_CHILD) || (extended & WS_EX_MDICHILD)) break;
    RECT r;
    GetWindowRect(ancestor, &r);
    SetWindowPos(ancestor, nullptr, 0, 0, r.right - r.left + dw, r.bottom - r.top + dh, flags);
  }
  // The whole window is repainted at the new size.
  InvalidateRect(Hwnd(mWindow), nullptr, FALSE);
}

std::unique_ptr<IGraphicsBase> MakeEditor(IPlugBase& plug, int width, int height,
                                          int framesPerSecond) {
  // The editor is tied to this library's module handle.
  return std::make_unique<IGraphicsWindow>(plug, width, height, framesPerSecond,
                                           IPlugModuleHandle());
}
