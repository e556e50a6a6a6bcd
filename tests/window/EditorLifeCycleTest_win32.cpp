// The editor window's life: where it opens, what it registers, and what is
// left after closing, reopening, two editors at once, and hosts that close
// things in odd orders or hand over bad windows.
#include <windows.h>

#include <thread>

#include "EditorHarness.h"

using vsthost::EditorSession;
using vsthost::HostWindow;
using vsthost::Picture;

namespace {

// Finds the module that holds the plug-in's dispatcher by passing that function's address with
// FROM_ADDRESS; UNCHANGED_REFCOUNT takes no reference, so the lookup never keeps the library
// loaded, and the handle stays null if the call fails.
HMODULE ModuleOf(vsthost::VstInstance& plugin) {
  HMODULE module = nullptr;
  GetModuleHandleExA(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCSTR>(plugin.Effect()->dispatcher), &module);
  return module;
}

// Looks the editor's class up under the plug-in's own module, which the tests use to show that the
// class is unregistered once the last editor closes.
bool ClassRegistered(HMODULE module) {
  WNDCLASSA wc;
  return GetClassInfoA(module, "IPlugWndClass", &wc) != 0;
}

// GW_CHILD gives the topmost child of the host's window, or null when it has none; the tests
// expect the editor to be that window's only child.
HWND EditorWindow(void* parent) { return GetWindow(static_cast<HWND>(parent), GW_CHILD); }

// EXPECT rather than ASSERT, so a failure is reported with its error text and the empty pointer
// still comes back to the caller.
std::unique_ptr<HostWindow> MakeHostWindow(int width, int height) {
  std::string error;
  std::unique_ptr<HostWindow> window = HostWindow::Create(width, height, &error);
  EXPECT_TRUE(window) << error;
  return window;
}

// Runs several rounds of event processing so that queued messages, such as destroys from a close,
// are handled before a figure is read.
void Drain(HostWindow& window, int rounds = 20) {
  for (int i = 0; i < rounds; ++i) window.ProcessEvents(5);
}

TEST(EditorLifeCycle, OpensAChildOfTheHostWindowAndUnregistersOnClose) {
  for (const EditorPlugin& p : kEditorPlugins) {
    auto plugin = LoadPlugin(p);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Effect()->flags, 0x1019) << p;
    EditorSession session(*plugin);
    EXPECT_EQ(session.Width(), p.width);
    EXPECT_EQ(session.Height(), p.height);
    session.Open();
    session.Pump(50);
    const HWND editor = EditorWindow(session.Window().ParentHandle());
    ASSERT_TRUE(editor) << p;
    char text[64];
    GetClassNameA(editor, text, sizeof text);
    EXPECT_STREQ(text, "IPlugWndClass");
    GetWindowTextA(editor, text, sizeof text);
    EXPECT_STREQ(text, "IPlug");
    const LONG style = GetWindowLongA(editor, GWL_STYLE);
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), WS_CHILD | WS_VISIBLE);
    WNDCLASSA wc{};
    // The class must be registered under the plug-in's module with CS_DBLCLKS alone; without that
    // style the system sends no double-click messages to the editor.
    ASSERT_TRUE(GetClassInfoA(ModuleOf(*plugin), "IPlugWndClass", &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS));
    RECT r;
    GetWindowRect(editor, &r);
    // The parent's client origin in screen coordinates, compared with the editor's screen
    // rectangle, puts the editor at 0, 0 inside the host window at exactly the plug-in's size.
    POINT origin{0, 0};
    ClientToScreen(static_cast<HWND>(session.Window().ParentHandle()), &origin);
    EXPECT_EQ(r.left, origin.x);
    EXPECT_EQ(r.top, origin.y);
    EXPECT_EQ(r.right - r.left, p.width);
    EXPECT_EQ(r.bottom - r.top, p.height);

    session.Close();
    EXPECT_FALSE(EditorWindow(session.Window().ParentHandle())) << p;
    EXPECT_FALSE(ClassRegistered(ModuleOf(*plugin))) << p;
  }
}

// Each cycle also opens a text entry (an EDIT window with its own font) and
// leaves it open for the close to clean up.
TEST(EditorLifeCycle, TwoHundredCyclesLeaveNoWindowObjectOrMemoryBehind) {
  auto plugin = LoadPlugin(kTonarium);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  const auto cycle = [&] {
    session.Open();
    // The right click at 698, 430 opens the text entry that the close then has to clean up.
    session.Pump(0);
    session.Play("rdown 698 430; rup 698 430; wait 0");
    session.Close();
  };
  for (int i = 0; i < 3; ++i) cycle();  // first-use allocations of the window system
  Drain(session.Window());
  // Baselines are read only after the warm-up cycles and a drain, so the 200 cycles are measured
  // against a settled process.
  const long long gdi = Figure(session.Window(), "gdi objects");
  const long long heap = Figure(session.Window(), "heap bytes");
  for (int i = 0; i < 200; ++i) cycle();
  Drain(session.Window());
  EXPECT_EQ(Figure(session.Window(), "child windows"), 0);
  EXPECT_EQ(Figure(session.Window(), "gdi objects"), gdi);
  // Far below one allocation per cycle of anything the editor holds.
  EXPECT_LT(Figure(session.Window(), "heap bytes") - heap, 16 * 1024);
  EXPECT_FALSE(ClassRegistered(ModuleOf(*plugin)));
}

TEST(EditorLifeCycle, TwoEditorsOfOneLibraryShareTheClassAndPaintApart) {
  auto first = LoadPlugin(kKettleby);
  auto second = LoadPlugin(kKettleby);
  ASSERT_TRUE(first && second);
  // Set before either editor opens, so the two pictures differ only in the output knob.
  first->SetParameter(0, 1.0f);
  EditorSession a(*first), b(*second);
  a.Open();
  b.Open();
  a.Pump(100);
  const HMODULE module = ModuleOf(*first);
  EXPECT_TRUE(ClassRegistered(module));
  EXPECT_FALSE(a.Capture().pixels == b.Capture().pixels);  // different output knobs
  a.Close();
  EXPECT_TRUE(ClassRegistered(module));
  b.Pump(100);
  const Picture still = b.Capture();
  second->SetParameter(0, 1.0f);
  b.Pump(150);
  EXPECT_FALSE(b.Capture().pixels == still.pixels);  // the second one still paints
  b.Close();
  EXPECT_FALSE(ClassRegistered(module));
}

TEST(EditorLifeCycle, ClosingThePluginWithItsEditorOpenLeavesNothing) {
  // Runs the same close once on the window's thread and once on another thread.
  for (bool otherThread : {false, true}) {
    auto plugin = LoadPlugin(kKettleby);
    ASSERT_TRUE(plugin);
    const HMODULE module = ModuleOf(*plugin);
    EditorSession session(*plugin);
    session.Open();
    session.Pump(100);
    if (otherThread) {
      // Some hosts delete instances away from the window's thread.
      std::thread([&] { plugin->Close(); }).join();
    } else {
      plugin->Close();
    }
    session.Forget();
    // Timers and paints that were due find nothing to touch.
    session.Pump(200);
    // The class check applies only to the close on the window's own thread.
    EXPECT_EQ(Figure(session.Window(), "child windows"), 0) << otherThread;
    if (!otherThread) {
      EXPECT_FALSE(ClassRegistered(module));
    }
  }
}

TEST(EditorBadInput, NoWindowForParentsThatAreNotWindows) {
  auto plugin = LoadPlugin(kHarmonard);
  ASSERT_TRUE(plugin);
  const HMODULE module = ModuleOf(*plugin);
  std::unique_ptr<HostWindow> gone = MakeHostWindow(100, 100);
  void* goneHandle = gone->ParentHandle();
  gone.reset();
  // A null parent, an address that is no window, and the handle of a window already destroyed;
  // each open must return 0 and leave no class registered.
  for (void* parent : {static_cast<void*>(nullptr), reinterpret_cast<void*>(0xdead0), goneHandle}) {
    EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, parent), 0) << parent;
    EXPECT_FALSE(ClassRegistered(module)) << parent;
  }
  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  // A real window afterwards still opens, so the failed opens left nothing behind that blocks the
  // next one.
  EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_FALSE(ClassRegistered(module));
}

TEST(EditorBadInput, OpensTwiceClosesTwiceAndIdlesAnyTime) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  const HMODULE module = ModuleOf(*plugin);
  std::unique_ptr<HostWindow> one = MakeHostWindow(800, 400), two = MakeHostWindow(800, 400);
  // Idle returns 0 even with no editor open.
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);  // never opened: nothing to do
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, one->ParentHandle()), 1);
  // A second open into the same window still returns 1 and leaves a single child.
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, one->ParentHandle()), 1);
  EXPECT_EQ(Figure(*one, "child windows"), 1);
  const HWND first = EditorWindow(one->ParentHandle());
  RECT before;
  GetWindowRect(first, &before);
  // A second open in another window moves the editor there, at the same place.
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, two->ParentHandle()), 1);
  EXPECT_EQ(Figure(*one, "child windows"), 0);
  EXPECT_EQ(Figure(*two, "child windows"), 1);
  RECT after;
  GetWindowRect(EditorWindow(two->ParentHandle()), &after);
  // Screen positions are converted to client positions because the two host windows sit at
  // different places on the screen.
  POINT a{before.left, before.top}, b{after.left, after.top};
  ScreenToClient(static_cast<HWND>(one->ParentHandle()), &a);
  ScreenToClient(static_cast<HWND>(two->ParentHandle()), &b);
  EXPECT_EQ(a.x, b.x);
  EXPECT_EQ(a.y, b.y);
  EXPECT_EQ(after.right - after.left, 800);
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
  // Drains so the move's messages are handled before the closes.
  Drain(*two);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  // A second close with nothing open still returns 1.
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_EQ(Figure(*two, "child windows"), 0);
  EXPECT_FALSE(ClassRegistered(module));
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
}

TEST(EditorBadInput, HostDestroysItsWindowBeforeClosingTheEditor) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  const HMODULE module = ModuleOf(*plugin);
  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  Drain(*host, 5);
  host.reset();  // takes the editor's window with it
  // With the editor's window already gone, idle and close still succeed and the class is
  // unregistered.
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_FALSE(ClassRegistered(module));
  std::unique_ptr<HostWindow> next = MakeHostWindow(800, 400);
  // A fresh open after this gives exactly one child, so the lost window left no stale state.
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, next->ParentHandle()), 1);
  Drain(*next, 5);
  EXPECT_EQ(Figure(*next, "child windows"), 1);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_FALSE(ClassRegistered(module));
}

// An idle editor paints nothing: pixels scribbled over its window (without
// invalidating it) stay as they are.
TEST(EditorLifeCycle, AnIdleEditorPaintsNothing) {
  for (const EditorPlugin& p : kEditorPlugins) {
    ShownEditor shown = ShowEditor(p, "wait 200");
    ASSERT_TRUE(shown.plugin);
    EditorSession& session = *shown.session;
    const HWND editor = EditorWindow(session.Window().ParentHandle());
    // PatBlt with BLACKNESS fills the window black without invalidating it, so no paint message
    // follows; only a repaint by the editor during the pump could change those pixels.
    HDC dc = GetDC(editor);
    PatBlt(dc, 0, 0, p.width, p.height, BLACKNESS);
    ReleaseDC(editor, dc);
    session.Pump(300);
    const Picture picture = session.Capture();
    int painted = 0;
    // Counts pixels that differ from opaque black, 0xFF000000; any such pixel means the editor
    // painted while idle.
    for (uint32_t pixel : picture.pixels) painted += pixel != 0xFF000000u;
    EXPECT_EQ(painted, 0) << p;
  }
}

}  // namespace
