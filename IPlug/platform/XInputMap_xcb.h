// X pointer and key events in the editor core's terms, as the Windows layer
// delivers them: the same key codes, buttons and modifiers, wheel notches and
// double-click rule.
#pragma once

#include <cstdint>

#include "IGraphicsTypes.h"

namespace XInputMap {

enum Button : uint8_t { kLeft = 1, kMiddle = 2, kRight = 3, kWheelUp = 4, kWheelDown = 5 };

// The code RouteKey takes for a keysym (the key's unshifted symbol), or -1:
// space 0, arrows up/down/left/right 1..4, digits 5..14, letters 15..40.
int KeyCode(uint32_t keysym);

// Buttons and modifiers of a pointer or key event. X reports the buttons
// held before the event; Windows the buttons held after it, so the event's
// own button is added on a press and removed on a release (button 0: none).
IMouseKeys Keys(uint16_t state, uint8_t button = 0, bool press = false);

// Whole wheel notches of a button press: +1 away from the user, -1 towards.
int WheelSteps(uint8_t button);

// The Latin-1 character a keysym types, or 0 (control keys, other scripts).
char Character(uint32_t keysym);

// The keysym a key types given its first two keysyms (unshifted, shifted)
// and the event's state: Shift picks the second, Num Lock inverts that on
// the keypad, Caps Lock capitalises letters.
uint32_t TypedKeysym(uint32_t plain, uint32_t shifted, uint16_t state);

// Two left presses within 400 ms and 2 pixels each way make a double click;
// the press that completes one does not start the next.
class DoubleClick {
 public:
  static constexpr uint32_t kIntervalMs = 400;
  static constexpr int kSlop = 2;
  // Feeds a left press (server time in ms); true when it is the second click.
  bool Press(uint32_t timeMs, int x, int y);
  // Any other button in between starts over.
  void Reset() { mArmed = false; }

 private:
  bool mArmed = false;
  uint32_t mTime = 0;
  int mX = 0;
  int mY = 0;
};

}  // namespace XInputMap
