// The editor's X window: a child of the host's window on a connection of its
// own, showing exactly the presented pixels, and harmless when the host gives
// nonsense or the server goes away.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

#include "PixMemBitmap.h"
#include "XDisplayWindow_xcb.h"
#include "ScopedEnv.h"
#include "XTestDisplay.h"

namespace {

// Distinct colours everywhere, and alpha that must not matter.
void Fill(PixMemBitmap& b, uint32_t seed) {
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x)
      PixRow(b, y)[x] = ((x * 37u + y * 11u + seed) & 0xFF) << 24 | ((x * 5u + seed) & 0xFF) << 16 |
                        ((y * 3u + seed) & 0xFF) << 8 | ((x + y + seed) & 0xFF);
}

std::vector<uint32_t> Colours(PixMemBitmap& b, int x, int y, int width, int height) {
  std::vector<uint32_t> out;
  for (int row = y; row < y + height; ++row)
    for (int col = x; col < x + width; ++col) out.push_back(PixRow(b, row)[col] & 0xFFFFFF);
  return out;
}

class XDisplayWindowTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(display.Ok()) << "needs an X server in $DISPLAY"; }
  XTestDisplay display;
};

TEST_F(XDisplayWindowTest, ChildOfTheHostWindowShowsThePresentedPixels) {
  const uint32_t parent = display.CreateWindow(300, 200);
  XDisplayWindow window;
  // The window sits at (10, 20) inside its parent, so the geometry check confirms the offset is
  // kept rather than the window being placed at the parent's origin.
  ASSERT_TRUE(window.Open(parent, 10, 20, 240, 150));
  EXPECT_EQ(display.Children(parent), std::vector<uint32_t>{window.Window()});
  EXPECT_EQ(display.Geometry(window.Window()), (std::vector<int>{10, 20, 240, 150}));

  PixMemBitmap surface(240, 150);
  Fill(surface, 0);
  // Present comes before Map, so the pixels compared afterwards must have survived the mapping
  // without a second Present.
  window.Present(surface, 0, 0, 240, 150);
  window.Map();
  display.Sync(window.Connection());
  EXPECT_EQ(display.Pixels(window.Window(), 0, 0, 240, 150), Colours(surface, 0, 0, 240, 150));
}

// Fill with seeds 1 and 99 differs in every channel at every pixel, because the seeds are 98 apart
// modulo 256, so any pixel taken from the wrong picture shows.
TEST_F(XDisplayWindowTest, PresentCopiesOnlyItsRectangleClippedToTheWindow) {
  const uint32_t parent = display.CreateWindow(100, 100);
  XDisplayWindow window;
  ASSERT_TRUE(window.Open(parent, 0, 0, 100, 100));
  PixMemBitmap before(100, 100), after(100, 100);
  Fill(before, 1);
  Fill(after, 99);
  window.Present(before, 0, 0, 100, 100);
  window.Map();
  window.Present(after, 30, 40, 20, 10);
  // The rectangle covers x -50..950 and y 95..1095, which clips to x 0..100 and y 95..100, the
  // bottom five rows, matching the y >= 95 test below.
  window.Present(after, -50, 95, 1000, 1000);  // clipped to the bottom rows
  display.Sync(window.Connection());
  const std::vector<uint32_t> shown = display.Pixels(window.Window(), 0, 0, 100, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x) {
      // Expected source per pixel: the 20 x 10 patch at (30, 40) and the five clipped bottom rows
      // come from after, and all the rest from before.
      const bool inside = (x >= 30 && x < 50 && y >= 40 && y < 50) || y >= 95;
      ASSERT_EQ(shown[y * 100 + x], (PixRow(inside ? after : before, y)[x] & 0xFFFFFF))
          << x << "," << y;
    }
}

TEST_F(XDisplayWindowTest, WholeFrameLargerThanOneRequestArrivesWhole) {
  // 800 x 478 x 4 bytes is beyond the core protocol's request size.
  const uint32_t parent = display.CreateWindow(800, 478);
  XDisplayWindow window;
  ASSERT_TRUE(window.Open(parent, 0, 0, 800, 478));
  PixMemBitmap surface(800, 478);
  Fill(surface, 7);
  // One Present call must deliver all 800 * 478 * 4 = 1,529,600 bytes; the comparison covers every
  // pixel, so a dropped strip anywhere fails.
  window.Present(surface, 0, 0, 800, 478);
  window.Map();
  display.Sync(window.Connection());
  EXPECT_EQ(display.Pixels(window.Window(), 0, 0, 800, 478), Colours(surface, 0, 0, 800, 478));
}

TEST_F(XDisplayWindowTest, UncoveredPartsComeBackWithoutAPaint) {
  const uint32_t parent = display.CreateWindow(120, 90);
  XDisplayWindow window;
  ASSERT_TRUE(window.Open(parent, 0, 0, 120, 90));
  PixMemBitmap surface(120, 90);
  Fill(surface, 3);
  window.Present(surface, 0, 0, 120, 90);
  window.Map();
  // The cover is made and destroyed with no Present in between, so the exposed area can only come
  // back from what the window already holds.
  const uint32_t cover = display.CreateWindow(60, 60);  // over the editor, then gone
  display.Destroy(cover);
  display.Sync(window.Connection());
  EXPECT_EQ(display.Pixels(window.Window(), 0, 0, 120, 90), Colours(surface, 0, 0, 120, 90));
}

// Each case gives the parent a different visual class or depth; the editor's window must show the
// same colours whatever the parent uses.
TEST_F(XDisplayWindowTest, EveryParentVisualGetsTrueColour) {
  struct Case {
    const char* name;
    uint8_t visualClass;
    uint8_t depth;
  } cases[] = {
      {"TrueColor 24", XCB_VISUAL_CLASS_TRUE_COLOR, 24},
      {"TrueColor 32 (alpha)", XCB_VISUAL_CLASS_TRUE_COLOR, 32},
      {"DirectColor 24 (a window of our own visual)", XCB_VISUAL_CLASS_DIRECT_COLOR, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const uint32_t parent = display.CreateWindow(64, 48, c.visualClass, c.depth);
    // CreateWindow yields 0 when the server lacks the visual; ADD_FAILURE is non-fatal, so the
    // remaining cases still run.
    if (!parent) {
      ADD_FAILURE() << "the test server offers no such visual";
      continue;
    }
    XDisplayWindow window;
    ASSERT_TRUE(window.Open(parent, 0, 0, 64, 48));
    PixMemBitmap surface(64, 48);
    Fill(surface, 5);
    window.Present(surface, 0, 0, 64, 48);
    window.Map();
    display.Sync(window.Connection());
    EXPECT_EQ(display.Pixels(window.Window(), 0, 0, 64, 48), Colours(surface, 0, 0, 64, 48));
    // Closing the window and destroying its parent each round leaves the next case with a fresh
    // parent.
    window.Close();
    display.Destroy(parent);
  }
}

TEST_F(XDisplayWindowTest, RefusesParentsThatAreNotWindowsQuickly) {
  // A pixmap is a valid drawable id but not a window, so Open must tell the two apart.
  const uint32_t pixmap = xcb_generate_id(display.Connection());
  xcb_create_pixmap(display.Connection(), 24, pixmap, display.Screen().root, 8, 8);
  const uint32_t gone = display.CreateWindow(8, 8);
  display.Destroy(gone);
  struct Case {
    const char* name;
    uint32_t parent;
    const char* displayName;
  } cases[] = {
      {"null window", 0, nullptr},
      {"window that never existed", 0x1FFFFFFF, nullptr},
      {"destroyed window", gone, nullptr},
      {"pixmap", pixmap, nullptr},
      {"no DISPLAY", display.Screen().root, ""},
      {"DISPLAY without a server", display.Screen().root, ":1999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A null displayName keeps the current DISPLAY, an empty one unsets it, and any other value
    // replaces it; ScopedEnv restores the variable when the round ends.
    ScopedEnv env("DISPLAY", c.displayName ? (*c.displayName ? c.displayName : nullptr)
                                           : std::getenv("DISPLAY"));
    const auto start = std::chrono::steady_clock::now();
    XDisplayWindow window;
    EXPECT_FALSE(window.Open(c.parent, 0, 0, 50, 50));
    EXPECT_FALSE(window.IsOpen());
    EXPECT_EQ(window.Window(), 0u);
    // Every refusal must come back within 2 s, so none of these cases may end in a connection or
    // reply timeout.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  }
}

TEST_F(XDisplayWindowTest, KeysymsOfTheServersKeyboardMap) {
  const uint32_t parent = display.CreateWindow(8, 8);
  XDisplayWindow window;
  ASSERT_TRUE(window.Open(parent, 0, 0, 8, 8));
  // KeycodeOf returns 0 when no key produces the character, which the assertion below rules out.
  const uint8_t a = display.KeycodeOf('a');
  ASSERT_NE(a, 0);
  EXPECT_EQ(window.Keysym(a, false), uint32_t('a'));
  // The second argument selects the shifted keysym, here 'A' for the 'a' key.
  EXPECT_EQ(window.Keysym(a, true), uint32_t('A'));
  EXPECT_EQ(window.Keysym(0, false), 0u);  // below the server's first keycode
}

TEST(XDisplayWindowServerGone, HostSurvivesAndEverythingBecomesANoOp) {
  struct sigaction before {};
  // The SIGPIPE disposition is recorded before anything touches the private server, for comparison
  // at the end.
  sigaction(SIGPIPE, nullptr, &before);
  PrivateXServer server;
  ASSERT_FALSE(server.Display().empty()) << "Xvfb did not start";
  ScopedEnv env("DISPLAY", server.Display().c_str());
  XDisplayWindow window;
  {
    XTestDisplay host;
    ASSERT_TRUE(host.Ok()) << server.Display();
    ASSERT_TRUE(window.Open(host.CreateWindow(400, 300), 0, 0, 400, 300));
    window.Map();
    server.Stop();
  }
  PixMemBitmap surface(400, 300);
  Fill(surface, 0);
  for (int i = 0; i < 3; ++i) {  // writes into a closed socket
    window.Present(surface, 0, 0, 400, 300);
    // PollEvent returns null instead of blocking or failing once the connection is gone.
    EXPECT_EQ(window.PollEvent(), nullptr);
  }
  // Lost reports the broken connection only after the failed writes above.
  EXPECT_TRUE(window.Lost());
  window.Close();
  EXPECT_FALSE(window.IsOpen());

  struct sigaction after {};
  sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);  // no handler of the host's was changed
  sigset_t mask, pending;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  sigpending(&pending);
  // Neither a blocked nor a pending SIGPIPE may be left on this thread after the failed writes.
  EXPECT_FALSE(sigismember(&mask, SIGPIPE));
  EXPECT_FALSE(sigismember(&pending, SIGPIPE));
}

}  // namespace
