// The host window on X: a top-level window whose first child is the plug-in's
// editor. User actions become real input through the XTest extension, so the
// X server delivers them as it delivers the user's own: pointer events to
// the window under the pointer (or to the one holding the pointer grab),
// keys to the focus. The pointer really moves: a press, move or wheel action
// first moves it to its place. A release happens where the pointer is, since
// moving it with a button held would be a drag the script did not ask for.
#include <malloc.h>
#include <poll.h>

#include <dirent.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "HostWindow.h"

namespace vsthost {

namespace {

struct KeyName {
  const char* name;
  uint32_t keysym;
};

// Keysyms of the multi-character key names; KeysymOf maps single letters and digits without this
// table.
const KeyName kKeys[] = {
    {"return", 0xFF0D}, {"escape", 0xFF1B}, {"backspace", 0xFF08}, {"delete", 0xFFFF},
    {"tab", 0xFF09},    {"space", 0x20},    {"home", 0xFF50},      {"end", 0xFF57},
    {"left", 0xFF51},   {"right", 0xFF53},  {"up", 0xFF52},        {"down", 0xFF54},
};
// Where the host window opens: away from the screen's edges, so that
// positions a little outside the editor are still on the screen.
constexpr int16_t kHostX = 160, kHostY = 120;
// About one second in all, which Editor() waits for the plug-in's window to become viewable.
constexpr int kViewableTries = 200;  // of 5 ms
constexpr uint32_t kShiftKeysym = 0xFFE1, kControlKeysym = 0xFFE3, kAltKeysym = 0xFFE9;

// A single character is its own keysym, since X keysyms of Latin-1 characters equal their codes.
// Other names come from kKeys, and 0 marks an unknown one.
uint32_t KeysymOf(const std::string& name) {
  if (name.size() == 1) return static_cast<unsigned char>(name[0]);
  for (const KeyName& k : kKeys) {
    if (name == k.name) return k.keysym;
  }
  return 0;
}

// xcb replies are allocated with malloc and freed with free. The wrapper frees them on every
// return path, and a failed request leaves it null.
template <typename T>
std::unique_ptr<T, decltype(&std::free)> Reply(T* reply) {
  return std::unique_ptr<T, decltype(&std::free)>(reply, &std::free);
}

long long OpenFiles() {
  long long count = 0;
  // Each entry under /proc/self/fd is one descriptor open in this process.
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count - 3;  // ".", ".." and the directory itself
}

// Owns the connection, and disconnecting makes the server destroy the host window along with the
// client's other windows. mScreen refers into the connection's setup data, so it is valid only
// while the connection is. The keyboard map is read once at construction. Send, Capture and
// Resources make round trips and wait for the server's replies.
class XcbHostWindow final : public HostWindow {
 public:
  XcbHostWindow(xcb_connection_t* connection, const xcb_screen_t& screen, uint32_t window)
      : mConnection(connection), mScreen(screen), mWindow(window) {
    LoadKeyboardMap();
  }
  ~XcbHostWindow() override { xcb_disconnect(mConnection); }

  void* ParentHandle() const override { return reinterpret_cast<void*>(uintptr_t{mWindow}); }

  void ProcessEvents(int maxWaitMs) override {
    // Only this connection's events arrive here; the plug-in's come on its own connection. When
    // none is pending, a poll on the connection's descriptor waits up to maxWaitMs for data.
    xcb_generic_event_t* event = xcb_poll_for_event(mConnection);
    if (!event && maxWaitMs > 0) {
      pollfd p{xcb_get_file_descriptor(mConnection), POLLIN, 0};
      poll(&p, 1, maxWaitMs);
      event = xcb_poll_for_event(mConnection);
    }
    while (event) {  // the host window's own: nothing to do with them
      std::free(event);
      event = xcb_poll_for_event(mConnection);
    }
  }

  bool Send(const UserInput& input, std::string* error) override {
    const uint32_t editor = Editor();
    if (!editor) {
      *error = "the host window has no child window";
      return false;
    }
    // xcb caches the extension's data after the first query, so only the first Send pays for the
    // round trip.
    const xcb_query_extension_reply_t* xtest = xcb_get_extension_data(mConnection, &xcb_test_id);
    if (!xtest || !xtest->present) {
      *error = "the X server has no XTEST extension";
      return false;
    }
    // Raised before any input, so pointer events at the editor's places reach it rather than a
    // window lying on top.
    Raise();
    const std::vector<uint32_t> modifiers = Modifiers(input);
    // Modifiers go down in Modifiers' order around the action and up in reverse: Shift with Ctrl
    // presses Shift, Ctrl, then releases Ctrl, Shift. A modifier without a keycode is skipped by
    // Key.
    for (uint32_t m : modifiers) Key(m, true);
    bool ok = true;
    switch (input.kind) {
      case UserInput::kKey:
        ok = SendKey(editor, input.text, error);
        break;
      case UserInput::kText:
        ok = SendText(editor, input.text, error);
        break;
      default:
        ok = SendPointer(editor, input, error);
        break;
    }
    for (auto m = modifiers.rbegin(); m != modifiers.rend(); ++m) Key(*m, false);
    // Returns only after the server has handled all the faked input.
    Sync();
    return ok;
  }

  bool Capture(Picture* picture, std::string* error) override {
    // GetImage gives a window's pixels as they are on the screen, so anything covering the window
    // would be captured instead.
    Raise();
    const uint32_t editor = Editor();
    const uint32_t source = editor ? editor : mWindow;
    auto sourceGeometry = Reply(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, source), nullptr));
    auto hostGeometry = Reply(
        xcb_get_geometry_reply(mConnection, xcb_get_geometry(mConnection, mWindow), nullptr));
    if (!sourceGeometry || !hostGeometry) {
      *error = "the window is gone";
      return false;
    }
    // Clipped to the host window: an editor of 500 x 300 in a host of 400 x 320 gives 400 x 300.
    const int width = std::min(sourceGeometry->width, hostGeometry->width);
    const int height = std::min(sourceGeometry->height, hostGeometry->height);
    auto image = Reply(xcb_get_image_reply(
        mConnection,
        xcb_get_image(mConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, source, 0, 0,
                      static_cast<uint16_t>(width), static_cast<uint16_t>(height), ~0u),
        nullptr));
    const xcb_visualtype_t* visual = image ? FindVisual(image->visual) : nullptr;
    // Four bytes per pixel are needed, as with depth 24 padded to 32 bits: 400 x 300 needs 480000
    // bytes.
    if (!image || !visual || xcb_get_image_data_length(image.get()) < width * height * 4) {
      *error = "reading the window's pixels failed (not a 24/32-bit TrueColor window?)";
      return false;
    }
    const uint8_t* data = xcb_get_image_data(image.get());
    // The server's byte order decides how four bytes make one value. The visual's masks then take
    // red, green and blue out of that value.
    const bool msbFirst = xcb_get_setup(mConnection)->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    picture->width = width;
    picture->height = height;
    picture->pixels.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < picture->pixels.size(); ++i) {
      const uint8_t* p = data + 4 * i;
      const uint32_t v = msbFirst ? uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]
                                  : uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
      picture->pixels[i] = 0xFF000000u | Channel(v, visual->red_mask) << 16 |
                           Channel(v, visual->green_mask) << 8 | Channel(v, visual->blue_mask);
    }
    return true;
  }

  std::vector<ResourceFigure> Resources() override {
    // uordblks counts bytes in use in the heap arenas and hblkhd counts bytes in separately mapped
    // blocks, so the sum covers both kinds of allocation.
    const struct mallinfo2 heap = mallinfo2();
    return {{"child windows", CountBelow(mWindow)},
            {"open files", OpenFiles()},
            {"heap bytes", static_cast<long long>(heap.uordblks + heap.hblkhd)}};
  }

 private:
  // Shifts the masked bits down to bit 0 and keeps eight of them: mask 0x00FF0000 on 0x00123456
  // gives 0x12. A zero mask gives 0 instead of an endless search for a set bit.
  static uint32_t Channel(uint32_t value, uint32_t mask) {
    if (!mask) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    return ((value & mask) >> shift) & 0xFF;
  }

  // Only a TrueColor visual at depth 24 or 32 is accepted. Any other visual gives null, and
  // Capture fails.
  const xcb_visualtype_t* FindVisual(uint32_t id) const {
    for (auto d = xcb_screen_allowed_depths_iterator(&mScreen); d.rem; xcb_depth_next(&d))
      for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
        if (v.data->visual_id == id && v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
            (d.data->depth == 24 || d.data->depth == 32))
          return v.data;
    return nullptr;
  }

  using TreePtr = std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>;
  // The tree reply carries the window's parent and children. It is null when the window is gone.
  TreePtr Tree(uint32_t window) {
    return Reply(xcb_query_tree_reply(mConnection, xcb_query_tree(mConnection, window), nullptr));
  }

  // Counts every descendant, depth first: a host whose editor holds two controls gives 3. A window
  // whose tree cannot be read counts itself but nothing below it.
  long long CountBelow(uint32_t window) {
    const TreePtr tree = Tree(window);
    if (!tree) return 0;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    long long count = 0;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
      count += 1 + CountBelow(children[i]);
    return count;
  }

  // The plug-in's window: the host window's first child, once it shows. The
  // plug-in maps it on a connection of its own, which the server may not have
  // read yet; a user, too, clicks on what is on the screen.
  uint32_t Editor() {
    const TreePtr tree = Tree(mWindow);
    if (!tree || xcb_query_tree_children_length(tree.get()) == 0) return 0;
    // A tree query lists children in stacking order, bottom first, so index 0 is the lowest child.
    const uint32_t editor = xcb_query_tree_children(tree.get())[0];
    // Stops once the window is viewable, when its attributes cannot be read, or when the tries run
    // out. The id is returned in every case.
    for (int i = 0; i < kViewableTries; ++i) {
      auto attributes = Reply(xcb_get_window_attributes_reply(
          mConnection, xcb_get_window_attributes(mConnection, editor), nullptr));
      if (!attributes || attributes->map_state == XCB_MAP_STATE_VIEWABLE) break;
      poll(nullptr, 0, 5);
    }
    return editor;
  }

  // On top of other windows, as a window the user works in is: input at its
  // places reaches it, and its pixels on the screen are its own.
  void Raise() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    // Restacks the host window above its siblings, and Sync makes the raise happen before the
    // input or image request that follows.
    xcb_configure_window(mConnection, mWindow, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    Sync();
  }

  void Sync() {
    // The reply to GetInputFocus comes only after the server has handled every earlier request on
    // this connection, so this waits for all of them.
    std::free(xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
  }

  void LoadKeyboardMap() {
    const xcb_setup_t* setup = xcb_get_setup(mConnection);
    // Covers every keycode from min to max, with keysyms_per_keycode entries per code. If the
    // request fails the map stays empty: KeycodeOf then finds nothing, keys and text fail, and
    // modifiers are skipped.
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto map = Reply(xcb_get_keyboard_mapping_reply(
        mConnection,
        xcb_get_keyboard_mapping(mConnection, setup->min_keycode, static_cast<uint8_t>(count)),
        nullptr));
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    mKeysyms.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map.get()));
    mKeysymsPerCode = map->keysyms_per_keycode;
    mMinKeycode = setup->min_keycode;
  }

  // The keycode typing keysym, and whether it needs Shift; 0 when none does.
  uint8_t KeycodeOf(uint32_t keysym, bool* shifted) const {
    // Column 0 of every keycode is searched before column 1, so an unshifted key wins. With 4
    // keysyms per code and a first keycode of 8, a match at index 121 is row 30, column 1: keycode
    // 38 with Shift.
    for (int column = 0; column < std::min(mKeysymsPerCode, 2); ++column) {
      for (size_t row = 0; row * mKeysymsPerCode + column < mKeysyms.size(); ++row) {
        if (mKeysyms[row * mKeysymsPerCode + column] == keysym) {
          if (shifted) *shifted = column == 1;
          return static_cast<uint8_t>(mMinKeycode + row);
        }
      }
    }
    return 0;
  }

  void Fake(uint8_t type, uint8_t detail, int16_t x = 0, int16_t y = 0) {
    // A motion event carries an absolute position on the root window. Presses and releases carry a
    // button number or keycode in detail and act at the pointer's current position.
    xcb_test_fake_input(mConnection, type, detail, XCB_CURRENT_TIME,
                        type == XCB_MOTION_NOTIFY ? mScreen.root : XCB_NONE, x, y, 0);
  }

  void Key(uint32_t keysym, bool press) {
    // Looks the key up without regard to Shift, and silently does nothing when no keycode types
    // the keysym.
    const uint8_t code = KeycodeOf(keysym, nullptr);
    if (code) Fake(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, code);
  }

  std::vector<uint32_t> Modifiers(const UserInput& input) const {
    std::vector<uint32_t> keys;
    if (input.shift) keys.push_back(kShiftKeysym);
    if (input.ctrl) keys.push_back(kControlKeysym);
    if (input.alt) keys.push_back(kAltKeysym);
    return keys;
  }

  bool SendPointer(uint32_t editor, const UserInput& input, std::string* error) {
    // The editor-relative point becomes a position on the root window, which is where the motion
    // event moves the pointer.
    auto at = Reply(xcb_translate_coordinates_reply(
        mConnection,
        xcb_translate_coordinates(mConnection, editor, mScreen.root, static_cast<int16_t>(input.x),
                                  static_cast<int16_t>(input.y)),
        nullptr));
    if (!at) {
      *error = "the editor window is gone";
      return false;
    }
    if (input.kind != UserInput::kLeftUp && input.kind != UserInput::kRightUp)
      Fake(XCB_MOTION_NOTIFY, 0, at->dst_x, at->dst_y);
    const auto click = [&](uint8_t button, bool press) {
      Fake(press ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button);
    };
    switch (input.kind) {
      case UserInput::kLeftDown:
      case UserInput::kDoubleClick:  // the second press, within the double-click time
        click(1, true);
        break;
      case UserInput::kLeftUp: click(1, false); break;
      case UserInput::kRightDown: click(3, true); break;
      case UserInput::kRightUp: click(3, false); break;
      case UserInput::kWheel:
        // Each notch is a press and release of button 4 for steps away from the user or button 5
        // for steps toward. -2 steps give two clicks of button 5, and 0 gives none, leaving only
        // the motion.
        for (int i = 0; i < std::abs(input.steps); ++i) {
          click(input.steps > 0 ? 4 : 5, true);
          click(input.steps > 0 ? 4 : 5, false);
        }
        break;
      default:
        break;
    }
    return true;
  }

  // Keys go to the focus; when it is not within the editor, the editor gets it.
  void FocusWithin(uint32_t editor) {
    auto focus = Reply(
        xcb_get_input_focus_reply(mConnection, xcb_get_input_focus(mConnection), nullptr));
    uint32_t w = focus ? focus->focus : 0;
    // Walks up through parents from the focus until it reaches the editor, the root, or a window
    // whose tree cannot be read. Reaching the editor means the focus already lies within it.
    while (w && w != editor && w != mScreen.root) {
      const TreePtr tree = Tree(w);
      w = tree ? tree->parent : 0;
    }
    if (w != editor) {
      // If the editor's window stops being viewable, the focus reverts to its parent, the host
      // window.
      xcb_set_input_focus(mConnection, XCB_INPUT_FOCUS_PARENT, editor, XCB_CURRENT_TIME);
    }
  }

  bool SendKey(uint32_t editor, const std::string& name, std::string* error) {
    const uint32_t keysym = KeysymOf(name);
    // Fails both when the name has no keysym and when the keyboard map has no key for it, with the
    // same message.
    if (!keysym || !KeycodeOf(keysym, nullptr)) {
      *error = "unknown key '" + name + "'";
      return false;
    }
    FocusWithin(editor);
    Key(keysym, true);
    Key(keysym, false);
    return true;
  }

  bool SendText(uint32_t editor, const std::string& text, std::string* error) {
    FocusWithin(editor);
    // The first character with no key ends the text with an error, and the characters before it
    // stay typed.
    for (char c : text) {
      bool shifted = false;
      const uint8_t code = KeycodeOf(static_cast<unsigned char>(c), &shifted);
      if (!code) {
        *error = std::string("no key types '") + c + "'";
        return false;
      }
      // Shift is held only around keys found in the shifted column. Modifiers that Send pressed
      // for the action stay down around every character.
      if (shifted) Key(kShiftKeysym, true);
      Fake(XCB_KEY_PRESS, code);
      Fake(XCB_KEY_RELEASE, code);
      if (shifted) Key(kShiftKeysym, false);
    }
    return true;
  }

  xcb_connection_t* mConnection;
  const xcb_screen_t& mScreen;
  uint32_t mWindow;
  std::vector<uint32_t> mKeysyms;
  int mKeysymsPerCode = 0;
  int mMinKeycode = 0;
};

}  // namespace

std::unique_ptr<HostWindow> HostWindow::Create(int width, int height, std::string* error) {
  // With a null display name, xcb uses the DISPLAY environment variable.
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    *error = "cannot connect to the X display (is DISPLAY set?)";
    return nullptr;
  }
  // The setup's first screen. Its data belongs to the connection, which XcbHostWindow keeps open.
  const xcb_screen_t& screen = *xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  const uint32_t window = xcb_generate_id(c);
  // Values go in the order of their mask bits: the background pixel before the event mask.
  const uint32_t values[2] = {screen.black_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
  xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen.root, kHostX, kHostY,
                    static_cast<uint16_t>(width), static_cast<uint16_t>(height), 0,
                    XCB_WINDOW_CLASS_INPUT_OUTPUT, screen.root_visual,
                    XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
  const char title[] = "vsthost";
  xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                      sizeof title - 1, title);
  xcb_map_window(c, window);
  // Focused, as a window manager focuses a window that opens.
  xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
  // The round trip makes the server handle the creation, mapping and focus requests before the
  // connection's error state is checked.
  std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
  if (xcb_connection_has_error(c)) {
    xcb_disconnect(c);
    *error = "the X server refused the host window";
    return nullptr;
  }
  return std::unique_ptr<HostWindow>(new XcbHostWindow(c, screen, window));
}

}  // namespace vsthost
