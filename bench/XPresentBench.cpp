// What presenting the drawing surface costs on X: the layer's core-protocol
// image puts (XDisplayWindow::Present) against the shared-memory extension,
// for a whole Tonarium frame and for one knob, each up to the server having
// drawn it (a round trip). Needs an X server: run under
// tests/support/with-xvfb.sh, or on a desktop.
#include <benchmark/benchmark.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <xcb/shm.h>
#include <xcb/xcb.h>

#include <cstdlib>

#include "PixMemBitmap.h"
#include "XDisplayWindow_xcb.h"

namespace {

constexpr int kWidth = 800, kHeight = 478;  // Tonarium's editor

void RoundTrip(xcb_connection_t* c) {
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// A host window with the editor's window in it, and a surface of colours.
struct Scene {
  xcb_connection_t* host = xcb_connect(nullptr, nullptr);
  XDisplayWindow window;
  PixMemBitmap surface{kWidth, kHeight};
  bool ok = false;

  Scene() {
    if (xcb_connection_has_error(host)) return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(host)).data;
    const uint32_t parent = xcb_generate_id(host);
    xcb_create_window(host, XCB_COPY_FROM_PARENT, parent, screen->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_map_window(host, parent);
    RoundTrip(host);
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) PixRow(surface, y)[x] = 0xFF000000u | (x * 977u + y * 131u);
    ok = window.Open(parent, 0, 0, kWidth, kHeight);
    window.Map();
  }
  ~Scene() { xcb_disconnect(host); }
};

void PutImage(benchmark::State& state) {
  Scene scene;
  if (!scene.ok) {
    state.SkipWithError("no X server");
    return;
  }
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  for (auto _ : state) {
    scene.window.Present(scene.surface, 0, 0, w, h);
    RoundTrip(scene.window.Connection());
  }
}

// The same pixels through a shared-memory segment: packed into it, then
// one shm put into the window's pixmap and the same clear of the window.
void SharedMemory(benchmark::State& state) {
  Scene scene;
  xcb_connection_t* c = scene.window.Connection();
  const xcb_query_extension_reply_t* shm = scene.ok ? xcb_get_extension_data(c, &xcb_shm_id) : nullptr;
  if (!shm || !shm->present) {
    state.SkipWithError("no X server with MIT-SHM");
    return;
  }
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  const int id = shmget(IPC_PRIVATE, static_cast<size_t>(kWidth) * kHeight * 4, IPC_CREAT | 0600);
  auto* memory = static_cast<uint8_t*>(shmat(id, nullptr, 0));
  const uint32_t segment = xcb_generate_id(c);
  xcb_shm_attach(c, segment, static_cast<uint32_t>(id), 0);
  RoundTrip(c);
  shmctl(id, IPC_RMID, nullptr);
  // A background pixmap of its own for the window, as the layer's.
  const uint32_t pixmap = xcb_generate_id(c), gc = xcb_generate_id(c);
  xcb_create_pixmap(c, static_cast<uint8_t>(scene.window.Format().depth), pixmap,
                    scene.window.Window(), kWidth, kHeight);
  xcb_create_gc(c, gc, pixmap, 0, nullptr);
  const uint32_t background[] = {pixmap};
  xcb_change_window_attributes(c, scene.window.Window(), XCB_CW_BACK_PIXMAP, background);
  for (auto _ : state) {
    scene.window.Format().Pack(scene.surface, 0, 0, w, h, memory);
    xcb_shm_put_image(c, pixmap, gc, static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, 0,
                      static_cast<uint16_t>(w), static_cast<uint16_t>(h), 0, 0,
                      static_cast<uint8_t>(scene.window.Format().depth), XCB_IMAGE_FORMAT_Z_PIXMAP,
                      0, segment, 0);
    xcb_clear_area(c, 0, scene.window.Window(), 0, 0, static_cast<uint16_t>(w),
                   static_cast<uint16_t>(h));
    RoundTrip(c);
  }
  xcb_shm_detach(c, segment);
  RoundTrip(c);
  shmdt(memory);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({kWidth, kHeight})->Args({60, 60})->Unit(benchmark::kMicrosecond);
}

BENCHMARK(PutImage)->Apply(Sizes);
BENCHMARK(SharedMemory)->Apply(Sizes);

}  // namespace
