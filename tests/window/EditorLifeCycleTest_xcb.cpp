// The editor window's life on X: a child of the host's window on a
// connection of its own, and what is left after closing, reopening, two
// editors at once, hosts that close things in odd orders or hand over bad
// windows, hosts that never idle, and an X server that goes away.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "EditorHarness.h"
#include "ScopedEnv.h"
#include "XTestDisplay.h"

using vsthost::EditorSession;
using vsthost::HostWindow;
using vsthost::Picture;

namespace {

uint32_t Id(void* handle) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(handle)); }
void* Handle(uint32_t id) { return reinterpret_cast<void*>(uintptr_t{id}); }

std::unique_ptr<HostWindow> MakeHostWindow(int width, int height) {
  std::string error;
  std::unique_ptr<HostWindow> window = HostWindow::Create(width, height, &error);
  EXPECT_TRUE(window) << error;
  return window;
}

std::vector<uint32_t> EditorWindows(XTestDisplay& display, HostWindow& host) {
  return display.Children(Id(host.ParentHandle()));
}

// A closed editor's connection is gone at once; the server removes its
// window when it notices, a moment later.
bool NoEditorWindowSoon(XTestDisplay& display, HostWindow& host) {
  for (int i = 0; i < 100; ++i) {
    if (EditorWindows(display, host).empty()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// Audio still runs through the plug-in: a block of a constant signal comes
// out finite and non-zero at the default settings.
bool AudioRuns(vsthost::VstInstance& plugin) {
  std::vector<float> left(256, 0.25f), right(256, 0.25f), outLeft(256), outRight(256);
  float* in[] = {left.data(), right.data()};
  float* out[] = {outLeft.data(), outRight.data()};
  if (!plugin.MainsOn()) plugin.SetMains(true);
  plugin.ProcessReplacing(in, out, 256);
  return std::isfinite(outLeft[255]) && outLeft[255] != 0.0f;
}

class EditorLifeCycle : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display.Ok()) << "needs an X server in $DISPLAY"; }
  XTestDisplay display;
};

TEST_F(EditorLifeCycle, OpensAChildOfTheHostWindowOnItsOwnConnection) {
  const xcb_setup_t* setup = xcb_get_setup(display.Connection());
  const uint32_t clientBits = ~setup->resource_id_mask;
  for (const EditorPlugin& p : kEditorPlugins) {
    auto plugin = LoadPlugin(p);
    ASSERT_TRUE(plugin);
    EXPECT_EQ(plugin->Effect()->flags, 0x1019) << p;
    EditorSession session(*plugin);
    session.Open();
    const long long filesBefore = Figure(session.Window(), "open files");
    session.Close();
    EXPECT_EQ(Figure(session.Window(), "open files"), filesBefore - 1) << "one connection per editor";
    session.Open();
    session.Pump(50);
    const std::vector<uint32_t> editors = EditorWindows(display, session.Window());
    ASSERT_EQ(editors.size(), 1u) << p;
    EXPECT_EQ(display.Geometry(editors[0]), (std::vector<int>{0, 0, p.width, p.height})) << p;
    EXPECT_NE(editors[0] & clientBits, Id(session.Window().ParentHandle()) & clientBits)
        << "the editor's window belongs to a connection of its own";
    session.Close();
    EXPECT_TRUE(NoEditorWindowSoon(display, session.Window())) << p;
    EXPECT_EQ(Figure(session.Window(), "open files"), filesBefore - 1) << p;
  }
}

// Each cycle also opens a text entry and leaves it for the close to clean up.
TEST_F(EditorLifeCycle, TwoHundredCyclesLeaveNoWindowConnectionOrMemoryBehind) {
  auto plugin = LoadPlugin(kTonarium);
  ASSERT_TRUE(plugin);
  EditorSession session(*plugin);
  const auto cycle = [&] {
    session.Open();
    session.Pump(0);
    session.Play("rdown 698 430; rup 698 430; wait 0");
    session.Close();
    plugin->Host().ClearEdits();  // the host's own record would grow otherwise
  };
  for (int i = 0; i < 3; ++i) cycle();  // the fonts and first-use allocations
  const long long files = Figure(session.Window(), "open files");
  const long long heap = Figure(session.Window(), "heap bytes");
  for (int i = 0; i < 200; ++i) cycle();
  EXPECT_TRUE(NoEditorWindowSoon(display, session.Window()));
  EXPECT_EQ(Figure(session.Window(), "open files"), files);
  // Far below one allocation per cycle of anything the editor holds.
  EXPECT_LT(Figure(session.Window(), "heap bytes") - heap, 16 * 1024);
}

TEST_F(EditorLifeCycle, TwoEditorsOfOneLibraryPaintApart) {
  auto first = LoadPlugin(kKettleby);
  auto second = LoadPlugin(kKettleby);
  ASSERT_TRUE(first && second);
  first->SetParameter(0, 1.0f);
  EditorSession a(*first), b(*second);
  a.Open();
  b.Open();
  a.Pump(100);
  b.Pump(100);
  EXPECT_FALSE(a.Capture().pixels == b.Capture().pixels);  // different output knobs
  a.Close();
  const Picture still = b.Capture();
  second->SetParameter(0, 1.0f);
  b.Pump(150);
  EXPECT_FALSE(b.Capture().pixels == still.pixels);  // the second one still paints
  b.Close();
}

TEST_F(EditorLifeCycle, ClosingThePluginWithItsEditorOpenLeavesNothing) {
  for (bool otherThread : {false, true}) {
    auto plugin = LoadPlugin(kKettleby);
    ASSERT_TRUE(plugin);
    EditorSession session(*plugin);
    session.Open();
    const long long files = Figure(session.Window(), "open files");
    session.Pump(100);
    if (otherThread) {
      // Some hosts delete instances away from the window's thread.
      std::thread([&] { plugin->Close(); }).join();
    } else {
      plugin->Close();
    }
    session.Forget();
    session.Pump(100);
    EXPECT_TRUE(NoEditorWindowSoon(display, session.Window())) << otherThread;
    EXPECT_EQ(Figure(session.Window(), "open files"), files - 1) << otherThread;
  }
}

// A host that never sends effEditIdle: the editor shows its whole picture
// from the start, also after another window covered it for a while.
TEST_F(EditorLifeCycle, AHostThatNeverIdlesStillSeesTheEditor) {
  auto idled = LoadPlugin(kHarmonard);
  auto never = LoadPlugin(kHarmonard);
  ASSERT_TRUE(idled && never);
  EditorSession reference(*idled);
  reference.Open();
  reference.Pump(100);
  const Picture expected = reference.Capture();
  reference.Close();

  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  ASSERT_EQ(never->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  display.Sync();
  const uint32_t cover = display.CreateWindow(500, 300);  // over the editor, then gone
  display.Destroy(cover);
  Picture shown;
  std::string error;
  ASSERT_TRUE(host->Capture(&shown, &error)) << error;
  EXPECT_TRUE(shown.pixels == expected.pixels);
  EXPECT_EQ(never->Dispatch(effEditClose), 1);
}

TEST_F(EditorLifeCycle, NoProcessWideSettingChanges) {
  struct State {
    std::vector<void (*)(int)> handlers;
    std::vector<int> flags;
    sigset_t mask;
    std::string locale;
  };
  const auto snapshot = [] {
    State s;
    for (int sig = 1; sig < NSIG; ++sig) {
      struct sigaction a {};
      sigaction(sig, nullptr, &a);
      s.handlers.push_back(a.sa_handler);
      s.flags.push_back(a.sa_flags);
    }
    pthread_sigmask(SIG_SETMASK, nullptr, &s.mask);
    s.locale = setlocale(LC_ALL, nullptr);
    return s;
  };
  const State before = snapshot();
  {
    auto plugin = LoadPlugin(kKettleby);
    ASSERT_TRUE(plugin);
    // The logo's page goes to an xdg-open that only ends.
    char folder[] = "/tmp/editor-xdg-open.XXXXXX";
    ASSERT_TRUE(mkdtemp(folder));
    const std::string opener = std::string(folder) + "/xdg-open";
    std::ofstream(opener) << "#!/bin/sh\nexit 0\n";
    chmod(opener.c_str(), 0755);
    ScopedEnv path("PATH", folder);
    EditorSession session(*plugin);
    session.Open();
    session.Play("down 700 80; up 700 80; rdown 710 350; rup 710 350; wait 100; down 710 350; "
                 "up 710 350; type 3; key return; wait 100");
    session.Close();
    unlink(opener.c_str());
    rmdir(folder);
  }
  const State after = snapshot();
  EXPECT_EQ(after.handlers, before.handlers);
  EXPECT_EQ(after.flags, before.flags);
  for (int sig = 1; sig < NSIG; ++sig)
    EXPECT_EQ(sigismember(&after.mask, sig), sigismember(&before.mask, sig)) << sig;
  EXPECT_EQ(after.locale, before.locale);
}

TEST_F(EditorLifeCycle, OpensTwiceClosesTwiceAndIdlesAnyTime) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  std::unique_ptr<HostWindow> one = MakeHostWindow(800, 400), two = MakeHostWindow(800, 400);
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);  // never opened: nothing to do
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, one->ParentHandle()), 1);
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, one->ParentHandle()), 1);
  display.Sync();
  const std::vector<uint32_t> first = EditorWindows(display, *one);
  ASSERT_EQ(first.size(), 1u);
  // The host moves the editor inside its window; a second open in another
  // window puts it at the same place there.
  const uint32_t place[2] = {10, 20};
  xcb_configure_window(display.Connection(), first[0], XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y,
                       place);
  display.Sync();
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, two->ParentHandle()), 1);
  EXPECT_TRUE(NoEditorWindowSoon(display, *one));
  const std::vector<uint32_t> second = EditorWindows(display, *two);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(display.Geometry(second[0]), (std::vector<int>{10, 20, 800, 400}));
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  EXPECT_TRUE(NoEditorWindowSoon(display, *two));
  EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
}

TEST_F(EditorLifeCycle, HostDestroysItsWindowBeforeClosingTheEditor) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  host.reset();  // takes the editor's window with it
  display.Sync();
  for (int i = 0; i < 5; ++i) {
    plugin->SetParameter(0, i * 0.2f);  // repaints into a window that is gone
    EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  std::unique_ptr<HostWindow> next = MakeHostWindow(800, 400);
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, next->ParentHandle()), 1);
  display.Sync();
  EXPECT_EQ(EditorWindows(display, *next).size(), 1u);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
}

TEST_F(EditorLifeCycle, NoWindowForParentsThatAreNotWindowsOrNoServer) {
  auto plugin = LoadPlugin(kHarmonard);
  ASSERT_TRUE(plugin);
  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  const long long files = Figure(*host, "open files");
  std::unique_ptr<HostWindow> gone = MakeHostWindow(100, 100);
  void* goneHandle = gone->ParentHandle();
  gone.reset();
  const uint32_t pixmap = xcb_generate_id(display.Connection());
  xcb_create_pixmap(display.Connection(), 24, pixmap, display.Screen().root, 4, 4);
  display.Sync();
  struct Case {
    const char* name;
    void* parent;
    const char* displayName;  // null: the test's display; "": none
  } cases[] = {
      {"null", nullptr, nullptr},
      {"never a window", Handle(0x1FFFFFFF), nullptr},
      {"wider than an X id", reinterpret_cast<void*>(uintptr_t{0x100000001}), nullptr},
      {"destroyed window", goneHandle, nullptr},
      {"pixmap", Handle(pixmap), nullptr},
      {"no DISPLAY", host->ParentHandle(), ""},
      {"DISPLAY without a server", host->ParentHandle(), ":1999"},
  };
  for (const Case& c : cases) {
    const char* current = std::getenv("DISPLAY");
    ScopedEnv env("DISPLAY",
                  c.displayName ? (*c.displayName ? c.displayName : nullptr) : current);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, c.parent), 0) << c.name;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << c.name;
    EXPECT_EQ(plugin->Dispatch(effEditIdle), 0) << c.name;
    EXPECT_EQ(Figure(*host, "open files"), files) << c.name;
    EXPECT_TRUE(AudioRuns(*plugin)) << c.name;
  }
  EXPECT_TRUE(EditorWindows(display, *host).empty());
  EXPECT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
}

// The X server goes away with the editor open: the host process lives on,
// the audio keeps working, and the editor can be closed and opened again on
// another display.
TEST(EditorServerGone, HostAndAudioLiveOn) {
  auto plugin = LoadPlugin(kKettleby);
  ASSERT_TRUE(plugin);
  {
    PrivateXServer server;
    ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
    ScopedEnv env("DISPLAY", server.Display().c_str());
    std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
    ASSERT_TRUE(host);
    ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
    plugin->Dispatch(effEditIdle);
    server.Stop();
    for (int i = 0; i < 5; ++i) {
      plugin->SetParameter(0, i * 0.2f);  // painting into a connection that broke
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      EXPECT_EQ(plugin->Dispatch(effEditIdle), 0);
      EXPECT_TRUE(AudioRuns(*plugin));
    }
    EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
  }
  XTestDisplay display;  // the test's own display again
  ASSERT_TRUE(display.Ok());
  std::unique_ptr<HostWindow> host = MakeHostWindow(800, 400);
  ASSERT_EQ(plugin->Dispatch(effEditOpen, 0, 0, host->ParentHandle()), 1);
  display.Sync();
  EXPECT_EQ(display.Children(Id(host->ParentHandle())).size(), 1u);
  EXPECT_EQ(plugin->Dispatch(effEditClose), 1);
}

}  // namespace
