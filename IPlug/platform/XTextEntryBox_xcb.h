// The text entry on X: a child window of the editor over the control, with
// an edit line drawn by the layer as the Windows edit box looks (white box,
// black text centred, a caret while it has the keyboard focus). It knows
// nothing of parameters: the editor core reads and writes its text.
//
// Editor thread only.
#pragma once

#include <cstdint>
#include <string>

#include "IGraphicsTypes.h"
#include "PixMemBitmap.h"

class TextRasterizer;
class XDisplayWindow;

class XTextEntryBox {
 public:
  static constexpr int kMaxLength = 255;
  enum Outcome { kEdited, kCommit, kCancel };

  // A box at rect (editor coordinates) holding text; false when the window
  // could not be made. The font must outlive the box.
  bool Open(XDisplayWindow& display, TextRasterizer& font, const IBounds& rect, const char* text);
  // Destroys the window (when the connection still stands).
  void Close();
  bool IsOpen() const { return mWindow != 0; }
  uint32_t Window() const { return mWindow; }
  const std::string& Text() const { return mText; }

  // New text, caret at its end.
  void SetText(const char* text);
  void SetFocused(bool focused);
  bool Focused() const { return mFocused; }
  // A key typed into the box: Return commits, Escape cancels, the editing
  // keys move and erase, a character is inserted at the caret.
  Outcome Type(uint32_t keysym, char character);
  // A click at x (box coordinates) puts the caret at the nearest gap.
  void PlaceCaret(int x);

 private:
  int TextOrigin();
  void Redraw();

  XDisplayWindow* mDisplay = nullptr;
  TextRasterizer* mFont = nullptr;
  uint32_t mWindow = 0;
  std::string mText;
  size_t mCaret = 0;
  bool mFocused = false;
  PixMemBitmap mPicture;
};
