/*
 * Keeps an editor window on an X connection of its own. Open connects, finds the screen of the
 * host's window and a visual whose pixels it can pack, and creates a child of the host window
 * whose background is a pixmap of the same size. Present and PresentChild pack surface rows into
 * such a pixmap with put-image requests and then clear the window area, so the server repaints it
 * from its background. Child windows, each with a background pixmap of its own, are tracked in
 * mChildren. Requests are sent inside a SigpipeShield, and skipped once Lost reports a broken
 * connection.
 */
#include "XDisplayWindow_xcb.h"

#include <algorithm>
#include <cstdlib>

#include "SigpipeShield_posix.h"

// Events from xcb_poll_for_event are allocated with malloc, so they are released with free.
void XEventDeleter::operator()(xcb_generic_event_t* e) const { std::free(e); }

namespace {

// Owns one reply allocated by XCB and frees it on leaving scope; a failed request gives a null
// reply, which tests false.
template <typename Reply>
struct ReplyPtr {
  Reply* reply;
  explicit ReplyPtr(Reply* r) : reply(r) {}
  ~ReplyPtr() { std::free(reply); }
  ReplyPtr(const ReplyPtr&) = delete;
  ReplyPtr& operator=(const ReplyPtr&) = delete;
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
};

// The screen whose root is the parent's root, so the editor window is made on the same screen as
// the host's.
const xcb_screen_t* ScreenWithRoot(const xcb_setup_t* setup, uint32_t root) {
  for (auto it = xcb_setup_roots_iterator(setup); it.rem; xcb_screen_next(&it))
    if (it.data->root == root) return it.data;
  return nullptr;
}

// The visual with that id on the screen, and its depth.
const xcb_visualtype_t* FindVisual(const xcb_screen_t& screen, uint32_t id, int& depth) {
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (v.data->visual_id == id) {
        depth = d.data->depth;
        return v.data;
      }
  return nullptr;
}

// Waits for the server's answer to a checked request; any error is only freed, and whether there
// was one is the result.
bool Failed(xcb_connection_t* c, xcb_void_cookie_t cookie) {
  xcb_generic_error_t* error = xcb_request_check(c, cookie);
  std::free(error);
  return error != nullptr;
}

}  // namespace

bool XDisplayWindow::Lost() const {
  // A closed editor, with no connection, does not count as lost; once XCB flags an error it stays
  // flagged.
  return mConnection != nullptr && xcb_connection_has_error(mConnection) != 0;
}

bool XDisplayWindow::Open(uint32_t parent, int x, int y, int width, int height) {
  Close();
  // Sizes stay within the 16-bit fields the X requests carry.
  if (parent == 0 || width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  SigpipeShield shield;
  // A null display name means XCB reads the DISPLAY environment variable; a failed connect still
  // returns an object that Disconnect must release.
  mConnection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(mConnection)) {
    Disconnect();
    return false;
  }
  xcb_connection_t* c = mConnection;
  // These replies each wait for a round trip; the geometry gives the parent's root and so its
  // screen, the attributes give its visual.
  ReplyPtr<xcb_get_geometry_reply_t> geometry(
      xcb_get_geometry_reply(c, xcb_get_geometry(c, parent), nullptr));
  ReplyPtr<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, parent), nullptr));
  const xcb_screen_t* screen =
      geometry ? ScreenWithRoot(xcb_get_setup(c), geometry->root) : nullptr;
  uint32_t visualId = 0;
  if (!attributes || !screen || !ChooseVisual(*screen, attributes->visual, visualId) ||
      !CreateWindow(*screen, parent, visualId, x, y, width, height)) {
    Disconnect();
    return false;
  }
  // The parent is recorded only after the window exists, and the keyboard map loads on the new
  // connection.
  mParent = parent;
  LoadKeyboardMap();
  xcb_flush(c);
  // The flush sends every queued request, so a connection that broke during setup is caught here
  // rather than at the first Present.
  if (Lost()) {
    Disconnect();
    return false;
  }
  return true;
}

bool XDisplayWindow::ChooseVisual(const xcb_screen_t& screen, uint32_t parentVisual,
                                  uint32_t& visualId) {
  const xcb_setup_t* setup = xcb_get_setup(mConnection);
  int depth = 0;
  const xcb_visualtype_t* visual = FindVisual(screen, parentVisual, depth);
  // The parent's own visual is tried first, and needs no colormap; ForVisual fills mFormat when
  // the visual's pixels can be packed.
  if (visual && XPixelFormat::ForVisual(setup, *visual, depth, mFormat)) {
    visualId = parentVisual;
    return true;
  }
  // The parent's visual will not do (a palette, say): a 24-bit TrueColor
  // window of our own, which needs a colormap of its own.
  for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d))
    for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
      if (d.data->depth == 24 && XPixelFormat::ForVisual(setup, *v.data, 24, mFormat)) {
        visualId = v.data->visual_id;
        // A window whose visual differs from its parent's needs a colormap made for that visual,
        // or the server refuses to create it.
        mColormap = xcb_generate_id(mConnection);
        xcb_create_colormap(mConnection, XCB_COLORMAP_ALLOC_NONE, mColormap, screen.root, visualId);
        return true;
      }
  return false;
}

bool XDisplayWindow::CreateWindow(const xcb_screen_t& screen, uint32_t parent, uint32_t visualId,
                                  int x, int y, int width, int height) {
  xcb_connection_t* c = mConnection;
  // mFormat.depth was set by ChooseVisual, which must run before this.
  const auto depth = static_cast<uint8_t>(mFormat.depth);
  const auto w = static_cast<uint16_t>(width), h = static_cast<uint16_t>(height);
  mPixmap = xcb_generate_id(c);
  xcb_create_pixmap(c, depth, mPixmap, screen.root, w, h);
  mGc = xcb_generate_id(c);
  const uint32_t noExposures = 0;
  // The pixmap has the window's depth so it can be its background; with graphics exposures off,
  // drawing through this GC raises no GraphicsExpose or NoExpose events.
  xcb_create_gc(c, mGc, mPixmap, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);

  mWindow = xcb_generate_id(c);
  uint32_t mask = XCB_CW_BACK_PIXMAP | XCB_CW_BORDER_PIXEL | XCB_CW_EVENT_MASK;
  // The values follow the mask's bits in ascending order, so the colormap, the highest bit, goes
  // last when present.
  uint32_t values[4] = {mPixmap, 0, kEditorEvents, 0};
  if (mColormap) {
    mask |= XCB_CW_COLORMAP;
    values[3] = mColormap;
  }
  // A checked request: a bad parent id shows up here as false, and Open then disconnects, which
  // frees the pixmap and GC made above.
  if (Failed(c, xcb_create_window_checked(c, depth, mWindow, parent, static_cast<int16_t>(x),
                                          static_cast<int16_t>(y), w, h, 0,
                                          XCB_WINDOW_CLASS_INPUT_OUTPUT, visualId, mask, values)))
    return false;
  mWidth = width;
  mHeight = height;
  // Each put request stays below the server's request size limit.
  mMaxRequestBytes = static_cast<size_t>(xcb_get_maximum_request_length(c)) * 4;
  return true;
}

void XDisplayWindow::LoadKeyboardMap() {
  const xcb_setup_t* setup = xcb_get_setup(mConnection);
  // One row of keysyms per keycode from min to max, for example 8 to 255 gives 248 rows.
  const int count = setup->max_keycode - setup->min_keycode + 1;
  ReplyPtr<xcb_get_keyboard_mapping_reply_t> map(xcb_get_keyboard_mapping_reply(
      mConnection,
      xcb_get_keyboard_mapping(mConnection, setup->min_keycode, static_cast<uint8_t>(count)),
      nullptr));
  mKeysyms.clear();
  mKeysymsPerCode = 0;
  if (!map) return;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.reply);
  // The keysyms form a table of keysyms_per_keycode columns per keycode row.
  mKeysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.reply));
  mKeysymsPerCode = map->keysyms_per_keycode;
  mMinKeycode = setup->min_keycode;
}

uint32_t XDisplayWindow::Keysym(uint8_t keycode, bool shifted) const {
  // Column 0 is the plain keysym and column 1 the shifted one; a keycode outside the table gives
  // 0.
  const int row = keycode - mMinKeycode;
  if (mKeysymsPerCode <= 0 || row < 0) return 0;
  const size_t at = static_cast<size_t>(row) * mKeysymsPerCode;
  if (at >= mKeysyms.size()) return 0;
  const uint32_t plain = mKeysyms[at];
  if (!shifted || mKeysymsPerCode < 2 || at + 1 >= mKeysyms.size()) return plain;
  // A zero shifted entry falls back to the plain keysym.
  return mKeysyms[at + 1] ? mKeysyms[at + 1] : plain;
}

void XDisplayWindow::Disconnect() {
  // Every id is dropped at once without sending anything, since the server frees them when the
  // connection ends.
  if (mConnection) xcb_disconnect(mConnection);
  mConnection = nullptr;
  mParent = mWindow = mPixmap = mColormap = mGc = 0;
  mWidth = mHeight = 0;
  mChildren.clear();
  mKeysyms.clear();
  mKeysymsPerCode = 0;
}

void XDisplayWindow::Close() {
  if (!mConnection) return;
  // The server frees every window, pixmap and colormap of a connection when
  // it closes; nothing needs to be sent first.
  SigpipeShield shield;
  Disconnect();
}

void XDisplayWindow::Map() {
  if (!IsOpen() || Lost()) return;
  SigpipeShield shield;
  xcb_map_window(mConnection, mWindow);
  xcb_flush(mConnection);
}

void XDisplayWindow::PutImage(uint32_t pixmap, PixBitmap& surface, int x, int y, int width,
                              int height) {
  // Four bytes per pixel, and 64 bytes of the limit left for the request header: with 262140 bytes
  // and a width of 1000, (262140 - 64) / 4000 gives 65 rows per put.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  const size_t room = mMaxRequestBytes > 64 ? mMaxRequestBytes - 64 : 0;
  // At least one row goes per put even if a single row exceeds the room.
  const int rowsPerPut = std::max(1, static_cast<int>(std::min<size_t>(room / rowBytes, height)));
  // The staging buffer is kept between calls and holds one chunk at a time.
  mStaging.resize(rowBytes * rowsPerPut);
  for (int row = 0; row < height; row += rowsPerPut) {
    const int rows = std::min(rowsPerPut, height - row);
    // Pack converts the chunk's rows from the surface into the window's pixel format.
    mFormat.Pack(surface, x, y + row, width, rows, mStaging.data());
    xcb_put_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, mGc,
                  static_cast<uint16_t>(width), static_cast<uint16_t>(rows),
                  static_cast<int16_t>(x), static_cast<int16_t>(y + row), 0,
                  static_cast<uint8_t>(mFormat.depth), static_cast<uint32_t>(rowBytes * rows),
                  mStaging.data());
  }
}

void XDisplayWindow::Present(PixBitmap& surface, int x, int y, int width, int height) {
  if (!IsOpen() || Lost() || !surface.Bits()) return;
  // The right and bottom edges are clipped to the window and the surface before the left and top
  // are clamped to 0, so x -5 with width 20 still ends at 15.
  const int right = std::min({x + width, mWidth, surface.Width()});
  const int bottom = std::min({y + height, mHeight, surface.Height()});
  x = std::max(x, 0);
  y = std::max(y, 0);
  if (right <= x || bottom <= y) return;
  SigpipeShield shield;
  PutImage(mPixmap, surface, x, y, right - x, bottom - y);
  // With exposures off, clearing repaints the area from the background pixmap, which now holds the
  // new picture.
  xcb_clear_area(mConnection, 0, mWindow, static_cast<int16_t>(x), static_cast<int16_t>(y),
                 static_cast<uint16_t>(right - x), static_cast<uint16_t>(bottom - y));
  xcb_flush(mConnection);
}

XEventPtr XDisplayWindow::PollEvent() {
  if (!IsOpen()) return nullptr;
  // Returns at once, with null when no event is queued.
  return XEventPtr(xcb_poll_for_event(mConnection));
}

uint32_t XDisplayWindow::CreateChild(int x, int y, int width, int height, uint32_t events) {
  if (!IsOpen() || Lost() || width <= 0 || height <= 0) return 0;
  SigpipeShield shield;
  xcb_connection_t* c = mConnection;
  Child child;
  child.width = width;
  child.height = height;
  child.pixmap = xcb_generate_id(c);
  // The child's pixmap is made on the editor window's screen with the editor's depth, so it suits
  // a child that copies depth and visual from its parent.
  xcb_create_pixmap(c, static_cast<uint8_t>(mFormat.depth), child.pixmap, mWindow,
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height));
  child.window = xcb_generate_id(c);
  // Background pixmap, then event mask, in the order of their mask bits.
  const uint32_t values[2] = {child.pixmap, events};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, child.window, mWindow, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                    XCB_COPY_FROM_PARENT, XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
  xcb_map_window(c, child.window);
  xcb_flush(c);
  // The child is recorded so DestroyChild and PresentChild can find its pixmap and size; 0 is
  // returned when nothing was made.
  mChildren.push_back(child);
  return child.window;
}

void XDisplayWindow::DestroyChild(uint32_t window) {
  auto it = std::find_if(mChildren.begin(), mChildren.end(),
                         [window](const Child& c) { return c.window == window; });
  if (it == mChildren.end()) return;
  // On a broken connection only the record is dropped; nothing is sent.
  if (!Lost()) {
    SigpipeShield shield;
    xcb_destroy_window(mConnection, it->window);
    xcb_free_pixmap(mConnection, it->pixmap);
    xcb_flush(mConnection);
  }
  mChildren.erase(it);
}

void XDisplayWindow::PresentChild(uint32_t window, PixBitmap& picture) {
  auto it = std::find_if(mChildren.begin(), mChildren.end(),
                         [window](const Child& c) { return c.window == window; });
  if (it == mChildren.end() || Lost() || !picture.Bits()) return;
  SigpipeShield shield;
  // A picture larger than the child is cropped to the child's size.
  PutImage(it->pixmap, picture, 0, 0, std::min(it->width, picture.Width()),
           std::min(it->height, picture.Height()));
  // A width and height of 0 clear the whole window, repainting it from its pixmap.
  xcb_clear_area(mConnection, 0, it->window, 0, 0, 0, 0);
  xcb_flush(mConnection);
}

void XDisplayWindow::Focus(uint32_t window, uint32_t time) {
  if (!IsOpen() || Lost()) return;
  SigpipeShield shield;
  // Focus returns to the parent if the window stops being viewable; the server ignores the request
  // when time is older than the last focus change.
  xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, window, time);
  xcb_flush(mConnection);
}

uint32_t XDisplayWindow::InputFocus() {
  if (!IsOpen() || Lost()) return 0;
  SigpipeShield shield;
  // Waits for the server's reply; a closed, broken or failed query gives 0.
  ReplyPtr<xcb_get_input_focus_reply_t> focus(
      xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
  return focus ? focus->focus : 0;
}

bool XDisplayWindow::OriginIn(uint32_t window, int& x, int& y) {
  if (!IsOpen() || Lost()) return false;
  SigpipeShield shield;
  ReplyPtr<xcb_translate_coordinates_reply_t> at(xcb_translate_coordinates_reply(
      mConnection, xcb_translate_coordinates(mConnection, mWindow, window, 0, 0), nullptr));
  if (!at || !at->same_screen) return false;
  x = at->dst_x;
  y = at->dst_y;
  return true;
}

void XDisplayWindow::Flush() {
  if (!IsOpen() || Lost()) return;
  SigpipeShield shield;
  xcb_flush(mConnection);
}
