// X input in the editor core's terms: the Windows layer's key codes, buttons
// as held after the event, wheel notches and the double-click rule.
#include <gtest/gtest.h>

#include <xcb/xcb.h>

#include "XInputMap_xcb.h"

namespace {

using namespace XInputMap;

// Pins the code table: space 0, the arrows 1 to 4, '0' 5 and '9' 14, 'a' and 'A' both 15, 'z' and
// 'Z' both 40, and -1 for the other keysyms sampled.
TEST(XInputMap, KeyCodesOfTheWindowsTable) {
  struct Case {
    uint32_t keysym;
    int code;
  } cases[] = {
      {' ', 0},    {0xFF52, 1},  {0xFF54, 2},  {0xFF51, 3},  {0xFF53, 4},  // space, up, down, left, right
      {'0', 5},    {'9', 14},    {'a', 15},    {'z', 40},    {'A', 15},    {'Z', 40},
      {0xFF0D, -1}, {0xFFB1, -1}, {0xFFBE, -1}, {'!', -1},   {0xE9, -1},  // Return, keypad 1, F1, punctuation, é
  };
  // The keysym is printed in hex so that a failing case can be found in the table.
  for (const Case& c : cases) EXPECT_EQ(KeyCode(c.keysym), c.code) << std::hex << c.keysym;
}

// state is the server's mask from before the event, and the expected keys are those held after it.
// A press adds its button, a release removes it, and a wheel or 0 button leaves the mask as it is.
TEST(XInputMap, ButtonsAsHeldAfterTheEventAndModifiers) {
  struct Case {
    const char* name;
    uint16_t state;
    uint8_t button;
    bool press;
    IMouseKeys expected;  // left, right, shift, ctrl, alt
  } cases[] = {
      {"left press", 0, kLeft, true, {true, false, false, false, false}},
      {"left release", XCB_BUTTON_MASK_1, kLeft, false, {false, false, false, false, false}},
      {"right press", 0, kRight, true, {false, true, false, false, false}},
      {"right release, left still held", XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_3, kRight, false,
       {true, false, false, false, false}},
      {"drag with ctrl", XCB_BUTTON_MASK_1 | XCB_MOD_MASK_CONTROL, 0, false, {true, false, false, true, false}},
      {"shift and alt", XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1, kLeft, true, {true, false, true, false, true}},
      {"caps lock and num lock are no modifiers", XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2, kLeft, true,
       {true, false, false, false, false}},
      {"wheel keeps the held buttons", XCB_BUTTON_MASK_3, kWheelUp, true, {false, true, false, false, false}},
  };
  // Fields are compared one by one, so a failure shows which key differs, tagged with the case
  // name.
  for (const Case& c : cases) {
    const IMouseKeys k = Keys(c.state, c.button, c.press);
    EXPECT_EQ(k.left, c.expected.left) << c.name;
    EXPECT_EQ(k.right, c.expected.right) << c.name;
    EXPECT_EQ(k.shift, c.expected.shift) << c.name;
    EXPECT_EQ(k.ctrl, c.expected.ctrl) << c.name;
    EXPECT_EQ(k.alt, c.expected.alt) << c.name;
  }
}

// Up is +1 and down is -1, and any other button, even one near the wheel buttons, gives 0.
TEST(XInputMap, WheelNotchesAndTypedCharacters) {
  EXPECT_EQ(WheelSteps(kWheelUp), 1);
  EXPECT_EQ(WheelSteps(kWheelDown), -1);
  EXPECT_EQ(WheelSteps(kLeft), 0);
  EXPECT_EQ(WheelSteps(6), 0);  // sideways scrolling is no wheel step
  EXPECT_EQ(Character('7'), '7');
  EXPECT_EQ(Character('-'), '-');
  // Keypad keysyms type the character that their key shows.
  EXPECT_EQ(Character(0xFFB3), '3');  // keypad
  EXPECT_EQ(Character(0xFFAE), '.');
  EXPECT_EQ(Character(0xFF0D), 0);  // Return edits nothing
  EXPECT_EQ(Character(0x20AC), 0);  // the euro sign is no Latin-1 character
}

// The typed keysym is the shifted one when shift is held, when caps lock is on for a letter, or
// when num lock is on for a keypad key. Shift together with num lock gives back the plain keysym,
// and a missing second symbol (0) falls back to the plain one.
TEST(XInputMap, TypedKeysymFollowsShiftNumLockAndCapsLock) {
  struct Case {
    const char* name;
    uint32_t plain, shifted;
    uint16_t state;
    uint32_t typed;
  } cases[] = {
      {"digit", '1', '!', 0, '1'},
      {"shifted digit", '1', '!', XCB_MOD_MASK_SHIFT, '!'},
      {"caps lock capitalises letters", 'e', 'E', XCB_MOD_MASK_LOCK, 'E'},
      {"caps lock leaves digits", '1', '!', XCB_MOD_MASK_LOCK, '1'},
      {"keypad with num lock", 0xFF9C, 0xFFB1, XCB_MOD_MASK_2, 0xFFB1},  // KP_End / KP_1
      {"keypad without num lock", 0xFF9C, 0xFFB1, 0, 0xFF9C},
      {"keypad, num lock and shift", 0xFF9C, 0xFFB1, XCB_MOD_MASK_2 | XCB_MOD_MASK_SHIFT, 0xFF9C},
      {"no second symbol", 0xFF0D, 0, XCB_MOD_MASK_SHIFT, 0xFF0D},
  };
  for (const Case& c : cases) EXPECT_EQ(TypedKeysym(c.plain, c.shifted, c.state), c.typed) << c.name;
}

// The interval is inclusive: 1400 - 1000 = 400 counts, 401 does not. A movement of 2 pixels on an
// axis counts, as in 12 - 10 and 8 - 10, but 13 - 10 = 3 does not. In the wrap case, 0xFFFFFF00 to
// 0x40 is 0x140 = 320 ms in unsigned 32-bit time.
TEST(XInputMap, DoubleClickWithin400MsAnd2Pixels) {
  struct Press {
    uint32_t time;
    int x, y;
    bool isDouble;
  };
  struct Case {
    const char* name;
    std::vector<Press> presses;
  } cases[] = {
      {"quick and still", {{1000, 10, 10, false}, {1400, 12, 8, true}}},
      {"too slow", {{1000, 10, 10, false}, {1401, 10, 10, false}}},
      {"moved too far", {{1000, 10, 10, false}, {1100, 13, 10, false}}},
      {"third press starts over", {{0, 5, 5, false}, {100, 5, 5, true}, {200, 5, 5, false}, {300, 5, 5, true}}},
      {"server clock wraps", {{0xFFFFFF00u, 1, 1, false}, {0x40, 1, 1, true}}},
  };
  for (const Case& c : cases) {
    // Each case gets a new detector, so no earlier press affects its first one.
    DoubleClick detector;
    for (const Press& p : c.presses) EXPECT_EQ(detector.Press(p.time, p.x, p.y), p.isDouble) << c.name;
  }
  DoubleClick detector;
  detector.Press(0, 0, 0);
  // Reset forgets the earlier press, so the next one is a first press although it is only 10 ms
  // later at the same spot.
  detector.Reset();  // a right click in between
  EXPECT_FALSE(detector.Press(10, 0, 0));
}

}  // namespace
