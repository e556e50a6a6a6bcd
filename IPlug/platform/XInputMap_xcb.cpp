/*
 * Translates X keysyms, pointer state and button numbers into the editor core's key codes,
 * modifier sets, wheel steps and characters, and detects double clicks. All functions but
 * DoubleClick are stateless and may be called in any order; DoubleClick keeps the last press
 * between calls, so it must see every left press in order, with Reset called for other buttons.
 */
#include "XInputMap_xcb.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace XInputMap {

namespace {
constexpr uint32_t kKeysymLeft = 0xFF51, kKeysymUp = 0xFF52, kKeysymRight = 0xFF53,
                   kKeysymDown = 0xFF54;
constexpr uint32_t kKeysymKeypad0 = 0xFFB0, kKeysymKeypad9 = 0xFFB9;
}  // namespace

// Space and the arrows are matched first, then digits and letters by offset, both cases of a
// letter sharing a code: 'c' and 'C' give 2 + 15 = 17, '7' gives 7 + 5 = 12.
int KeyCode(uint32_t keysym) {
  switch (keysym) {
    case ' ': return 0;
    case kKeysymUp: return 1;
    case kKeysymDown: return 2;
    case kKeysymLeft: return 3;
    case kKeysymRight: return 4;
    default: break;
  }
  if (keysym >= '0' && keysym <= '9') return static_cast<int>(keysym - '0') + 5;
  if (keysym >= 'a' && keysym <= 'z') return static_cast<int>(keysym - 'a') + 15;
  if (keysym >= 'A' && keysym <= 'Z') return static_cast<int>(keysym - 'A') + 15;
  return -1;
}

IMouseKeys Keys(uint16_t state, uint8_t button, bool press) {
  IMouseKeys keys;
  // The state bits describe the buttons as they were before the event.
  keys.left = (state & XCB_BUTTON_MASK_1) != 0;
  keys.right = (state & XCB_BUTTON_MASK_3) != 0;
  // A left release arrives with Button1 still set in state; press false clears it, so keys.left is
  // false, matching the state after the event.
  if (button == kLeft) keys.left = press;
  if (button == kRight) keys.right = press;
  keys.shift = (state & XCB_MOD_MASK_SHIFT) != 0;
  keys.ctrl = (state & XCB_MOD_MASK_CONTROL) != 0;
  // Mod1 is read as Alt.
  keys.alt = (state & XCB_MOD_MASK_1) != 0;
  return keys;
}

int WheelSteps(uint8_t button) {
  if (button == kWheelUp) return 1;
  if (button == kWheelDown) return -1;
  return 0;
}

// Printable ASCII and the upper Latin-1 range pass through as the keysym value itself; keypad
// digits map by offset, so 0xFFB5 gives '5'.
char Character(uint32_t keysym) {
  if ((keysym >= 0x20 && keysym <= 0x7E) || (keysym >= 0xA0 && keysym <= 0xFF))
    return static_cast<char>(keysym);
  if (keysym >= kKeysymKeypad0 && keysym <= kKeysymKeypad9)
    return static_cast<char>('0' + (keysym - kKeysymKeypad0));
  switch (keysym) {
    case 0xFFAB: return '+';  // keypad add
    case 0xFFAD: return '-';  // keypad subtract
    case 0xFFAE: return '.';  // keypad decimal
    default: return 0;
  }
}

// Num Lock alone on a keypad key picks the shifted keysym, and Shift with Num Lock flips back to
// plain. When shifted is 0, plain is used even with Shift held. Caps Lock only raises 'a'..'z', so
// 'q' becomes 'Q' and an already shifted 'Q' stays.
uint32_t TypedKeysym(uint32_t plain, uint32_t shifted, uint16_t state) {
  bool second = (state & XCB_MOD_MASK_SHIFT) != 0;
  const bool keypad = shifted >= 0xFF80 && shifted <= 0xFFBD;
  if (keypad && (state & XCB_MOD_MASK_2)) second = !second;  // Num Lock is Mod2 on every common map
  uint32_t sym = second && shifted ? shifted : plain;
  if ((state & XCB_MOD_MASK_LOCK) && sym >= 'a' && sym <= 'z') sym -= 'a' - 'A';
  return sym;
}

// The unsigned subtraction survives server-time wraparound: mTime 0xFFFFFF00 and timeMs 0x40
// differ by 320, which counts as a double. An earlier timeMs gives a huge difference, so no
// double. A completed double disarms, and any other press arms for the next.
bool DoubleClick::Press(uint32_t timeMs, int x, int y) {
  const bool isDouble = mArmed && timeMs - mTime <= kIntervalMs && std::abs(x - mX) <= kSlop &&
                        std::abs(y - mY) <= kSlop;
  mArmed = !isDouble;
  mTime = timeMs;
  mX = x;
  mY = y;
  return isDouble;
}

}  // namespace XInputMap
