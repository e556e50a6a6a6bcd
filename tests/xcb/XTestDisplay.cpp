/*
 * Drives a real X server from the test side. XTestDisplay keeps its own xcb connection and uses it
 * to create mapped windows, read back pixels, child lists and geometry, and inject pointer and key
 * input through XTest. Each call that changes server state ends with Sync, a round trip, so the
 * server has acted on it before the test checks anything. A failed connection leaves mScreen null,
 * so callers check Ok() before any call that reads the screen. PrivateXServer spawns an Xvfb and
 * reads the display number that it writes to a pipe.
 */
#include "XTestDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <xcb/xtest.h>

// Passed to posix_spawnp so that Xvfb inherits the test's environment.
extern char** environ;

XTestDisplay::XTestDisplay() {
  mConnection = xcb_connect(nullptr, nullptr);
  // On error mScreen stays null, and Ok() then reports false.
  if (xcb_connection_has_error(mConnection)) return;
  mScreen = xcb_setup_roots_iterator(xcb_get_setup(mConnection)).data;
}

XTestDisplay::~XTestDisplay() { xcb_disconnect(mConnection); }

bool XTestDisplay::Ok() const { return mScreen && !xcb_connection_has_error(mConnection); }

// With class and depth both 0, the root visual and depth are used. Otherwise the first visual in
// the allowed depths that matches each nonzero criterion is chosen, and 0 is returned when none
// matches.
uint32_t XTestDisplay::CreateWindow(int width, int height, uint8_t visualClass, uint8_t depth) {
  uint32_t visual = mScreen->root_visual;
  uint8_t windowDepth = mScreen->root_depth;
  if (visualClass || depth) {
    visual = 0;
    // The !visual test stops the outer loop once the inner break has found a match.
    for (auto d = xcb_screen_allowed_depths_iterator(mScreen); d.rem && !visual; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if ((!depth || d.data->depth == depth) && (!visualClass || v.data->_class == visualClass)) {
          visual = v.data->visual_id;
          windowDepth = d.data->depth;
          break;
        }
    if (!visual) return 0;
  }
  // A colormap of the chosen visual is created because a window whose visual differs from its
  // parent's needs one, or the server rejects the window.
  const uint32_t colormap = xcb_generate_id(mConnection);
  xcb_create_colormap(mConnection, XCB_COLORMAP_ALLOC_NONE, colormap, mScreen->root, visual);
  const uint32_t window = xcb_generate_id(mConnection);
  // The values follow the mask bits in ascending order: background pixel, border pixel, colormap.
  const uint32_t values[3] = {0, 0, colormap};  // black background and border
  xcb_create_window(mConnection, windowDepth, window, mScreen->root, 0, 0,
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_COLORMAP, values);
  xcb_map_window(mConnection, window);
  Sync();
  return window;
}

void XTestDisplay::Destroy(uint32_t window) {
  xcb_destroy_window(mConnection, window);
  Sync();
}

// GetInputFocus is a cheap request with a reply. Waiting for that reply on each connection, the
// other one first, means the server has processed every earlier request on it.
void XTestDisplay::Sync(xcb_connection_t* other) {
  for (xcb_connection_t* c : {other, mConnection})
    if (c) std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

// Asks for a Z-pixmap and reads 4 bytes per pixel, lowest byte first, keeping three of them. A
// failed request, for example on a destroyed window, returns an empty vector, and Pixel's at(0)
// throws on that.
std::vector<uint32_t> XTestDisplay::Pixels(uint32_t window, int x, int y, int width, int height) {
  std::vector<uint32_t> out;
  xcb_get_image_reply_t* image = xcb_get_image_reply(
      mConnection,
      xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, static_cast<int16_t>(x),
                    static_cast<int16_t>(y), static_cast<uint16_t>(width),
                    static_cast<uint16_t>(height), ~0u),
      nullptr);
  if (!image) return out;
  const uint8_t* data = xcb_get_image_data(image);
  const int length = xcb_get_image_data_length(image);
  // For example, the bytes 0x10 0x20 0x30 0x00 give 0x302010. The loop stops at width * height
  // pixels or at the end of the data, whichever comes first.
  for (int i = 0; i + 3 < length && static_cast<int>(out.size()) < width * height; i += 4)
    out.push_back(data[i] | (data[i + 1] << 8) | (data[i + 2] << 16));
  std::free(image);
  return out;
}

std::vector<uint32_t> XTestDisplay::Children(uint32_t window) {
  std::vector<uint32_t> out;
  xcb_query_tree_reply_t* tree =
      xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr);
  if (!tree) return out;
  const xcb_window_t* children = xcb_query_tree_children(tree);
  out.assign(children, children + xcb_query_tree_children_length(tree));
  std::free(tree);
  return out;
}

std::vector<int> XTestDisplay::Geometry(uint32_t window) {
  xcb_get_geometry_reply_t* g =
      xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, window), nullptr);
  // An empty vector means no reply, for example for a window that no longer exists.
  if (!g) return {};
  std::vector<int> out{g->x, g->y, g->width, g->height};
  std::free(g);
  return out;
}

void XTestDisplay::MoveTo(int x, int y) {
  // With detail 0 the motion is absolute, so x and y are positions on the root window.
  xcb_test_fake_input(mConnection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, mScreen->root,
                      static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
  Sync();
}

void XTestDisplay::Button(int button, bool press) {
  // No window and no position are given: the event happens wherever the pointer is now.
  xcb_test_fake_input(mConnection, press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE,
                      static_cast<uint8_t>(button), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

void XTestDisplay::Key(uint8_t keycode, bool press) {
  xcb_test_fake_input(mConnection, press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode,
                      XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
  Sync();
}

// Looks only at the first keysym column of each keycode, which is the one with no modifiers, and
// returns the lowest matching keycode. Keycodes run from the setup's minimum to its maximum
// inclusive, so a minimum of 8 and a maximum of 255 give 248 entries.
uint8_t XTestDisplay::KeycodeOf(uint32_t keysym) {
  const xcb_setup_t* setup = xcb_get_setup(mConnection);
  const int count = setup->max_keycode - setup->min_keycode + 1;
  xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
      mConnection,
      xcb_get_keyboard_mapping(mConnection, setup->min_keycode, static_cast<uint8_t>(count)),
      nullptr);
  if (!map) return 0;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
  uint8_t found = 0;
  for (int i = 0; i < count && !found; ++i)
    if (syms[i * map->keysyms_per_keycode] == keysym)
      found = static_cast<uint8_t>(setup->min_keycode + i);
  std::free(map);
  return found;
}

// Xvfb's -displayfd writes the chosen display number to the given descriptor. The parent closes
// its copy of the write end, so if Xvfb exits early the read sees end of file instead of waiting.
PrivateXServer::PrivateXServer() {
  int fds[2];
  // When the pipe fails, mPid stays -1 and mDisplay stays empty.
  if (pipe(fds) != 0) return;
  const std::string fd = std::to_string(fds[1]);
  const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x480x24",
                        "-nolisten", "tcp", nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child closes the read end and inherits the write end, whose number is passed in argv.
  // Stderr goes to /dev/null.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "Xvfb", &actions, nullptr, const_cast<char**>(argv), environ) == 0)
    mPid = pid;
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  // The number ends with a newline written separately; the read end stays
  // open until the server is stopped, or its second write would fail.
  mNumberPipe = fds[0];
  // After a failed spawn the read end is closed here. Stop then returns early because mPid <= 0.
  if (mPid <= 0) close(mNumberPipe);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  char c = 0;
  // Reads one byte at a time, each read waiting up to 20 s, until a newline, a timeout, end of
  // file or an error.
  while (mPid > 0 && poll(&p, 1, 20000) == 1 && read(fds[0], &c, 1) == 1 && c != '\n')
    number += c;
  // The newline must have arrived. A timeout in the middle of the number leaves Display() empty,
  // and a reply of "1\n" gives ":1".
  if (c == '\n' && !number.empty()) mDisplay = ":" + number;
}

// Can be called more than once: after the first call mPid is -1, so the call from the destructor
// does nothing. waitpid reaps the terminated server before the pipe is closed.
void PrivateXServer::Stop() {
  if (mPid <= 0) return;
  kill(mPid, SIGTERM);
  waitpid(mPid, nullptr, 0);
  mPid = -1;
  close(mNumberPipe);
}
