/*
 * Holds a single-line text buffer and caret for a child window of the display, repainting the
 * whole picture and presenting it after each change. Until Open succeeds, mWindow is 0 and Redraw
 * does nothing. Close drops the window, text and caret. Drawing and click placement both start
 * from TextOrigin, so the caret a click picks matches what is shown.
 */
#include "XTextEntryBox_xcb.h"

#include <algorithm>
#include <cstdlib>

#include "TextRasterizer_freetype.h"
#include "XDisplayWindow_xcb.h"

namespace {

constexpr uint32_t kEntryEvents = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_KEY_PRESS |
                                  XCB_EVENT_MASK_FOCUS_CHANGE;
constexpr PixPixel kPaper = 0xFFFFFFFF;
constexpr PixPixel kInk = 0xFF000000;

enum Keysym : uint32_t {
  kBackSpace = 0xFF08,
  kReturn = 0xFF0D,
  kEscape = 0xFF1B,
  kHome = 0xFF50,
  kLeft = 0xFF51,
  kRight = 0xFF53,
  kEnd = 0xFF57,
  kKeypadEnter = 0xFF8D,
  kKeypadHome = 0xFF95,
  kKeypadLeft = 0xFF96,
  kKeypadRight = 0xFF98,
  kKeypadEnd = 0xFF9C,
  kKeypadDelete = 0xFF9F,
  kDelete = 0xFFFF,
};

}  // namespace

bool XTextEntryBox::Open(XDisplayWindow& display, TextRasterizer& font, const IBounds& rect,
                         const char* text) {
  // Closing first means reopening an open box destroys its previous child window.
  Close();
  mWindow = display.CreateChild(rect.left, rect.top, rect.W(), rect.H(), kEntryEvents);
  if (!mWindow) return false;
  mDisplay = &display;
  mFont = &font;
  mFocused = false;
  // The picture must be sized before SetText, because SetText redraws into it.
  mPicture.Resize(rect.W(), rect.H());
  SetText(text);
  return true;
}

void XTextEntryBox::Close() {
  if (mWindow && mDisplay) mDisplay->DestroyChild(mWindow);
  mWindow = 0;
  mDisplay = nullptr;
  mText.clear();
  mCaret = 0;
  mFocused = false;
}

void XTextEntryBox::SetText(const char* text) {
  mText.assign(text ? text : "");
  // Longer text is cut to kMaxLength bytes, the same limit Type keeps.
  if (mText.size() > kMaxLength) mText.resize(kMaxLength);
  mCaret = mText.size();
  Redraw();
}

void XTextEntryBox::SetFocused(bool focused) {
  if (focused == mFocused) return;
  mFocused = focused;
  Redraw();
}

// Return, keypad Enter and Escape leave text and caret untouched and let the caller act; the
// editing keys redraw even when they change nothing.
XTextEntryBox::Outcome XTextEntryBox::Type(uint32_t keysym, char character) {
  switch (keysym) {
    case kReturn:
    case kKeypadEnter: return kCommit;
    case kEscape: return kCancel;
    case kBackSpace:
      if (mCaret > 0) mText.erase(--mCaret, 1);
      break;
    case kDelete:
    case kKeypadDelete:
      if (mCaret < mText.size()) mText.erase(mCaret, 1);
      break;
    case kLeft:
    case kKeypadLeft:
      if (mCaret > 0) --mCaret;
      break;
    case kRight:
    case kKeypadRight:
      if (mCaret < mText.size()) ++mCaret;
      break;
    case kHome:
    case kKeypadHome: mCaret = 0; break;
    case kEnd:
    case kKeypadEnd: mCaret = mText.size(); break;
    default:
      // A key with no character, or a full buffer, reports kEdited without redrawing.
      if (!character || mText.size() >= kMaxLength) return kEdited;
      mText.insert(mCaret++, 1, character);
      break;
  }
  Redraw();
  return kEdited;
}

// Where the text starts: centred while it fits, else scrolled so that the
// caret stays inside.
int XTextEntryBox::TextOrigin() {
  const int width = mPicture.Width();
  const int textWidth = mFont->TextWidth(mText.c_str());
  // Text that fits is centred: a width of 100 with text 40 wide gives 30. Text at or over the
  // width is scrolled: a caret at 150 gives -52, putting the caret at 98. A caret at 50 gives 0,
  // starting the text at the left edge.
  if (textWidth < width) return (width - textWidth) / 2;
  const int caret = mFont->TextWidth(mText.substr(0, mCaret).c_str());
  return std::min(0, width - 2 - caret);
}

void XTextEntryBox::PlaceCaret(int x) {
  // gap walks the boundary after each character from the origin. With origin 30, characters 10
  // wide and x 44, the distances are 14, 4 and 6, so the caret lands at 1. Ties keep the earlier
  // gap because the comparison is strict.
  int gap = TextOrigin();
  size_t best = 0;
  int bestDistance = std::abs(gap - x);
  for (size_t i = 0; i < mText.size(); ++i) {
    const char one[2] = {mText[i], '\0'};
    gap += mFont->TextWidth(one);
    if (std::abs(gap - x) < bestDistance) {
      best = i + 1;
      bestDistance = std::abs(gap - x);
    }
  }
  mCaret = best;
  Redraw();
}

void XTextEntryBox::Redraw() {
  if (!mWindow || !mPicture.Bits()) return;
  for (int y = 0; y < mPicture.Height(); ++y) std::fill_n(PixRow(mPicture, y), mPicture.Width(), kPaper);
  const int origin = TextOrigin();
  mFont->Draw(mPicture, mText.c_str(), origin, 0, 0x000000);
  if (mFocused) {
    const int x = origin + mFont->TextWidth(mText.substr(0, mCaret).c_str());
    // The caret is a one-pixel column that leaves the top and bottom rows as paper, and it is
    // skipped when it falls outside the picture.
    if (x >= 0 && x < mPicture.Width())
      for (int y = 1; y + 1 < mPicture.Height(); ++y) PixRow(mPicture, y)[x] = kInk;
  }
  mDisplay->PresentChild(mWindow, mPicture);
}
