// Antialiased text on a 32-bit bitmap with FreeType, the font found through
// fontconfig. Sized and placed as the Windows layer's GDI text is: the size
// is the cell height (ascent + descent), the text hangs from the top of its
// box, and the box aligns it left, centred or right. Characters are Latin-1
// bytes; one line, no kerning, no clipping beyond the bitmap's edges.
//
// One object per editor, used on the editor's thread only: it owns its own
// FreeType library and glyph cache, and touches no process-wide font state.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

class PixBitmap;
struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextRasterizer {
 public:
  enum Align { kLeft = 0, kCentre = 1, kRight = 2 };

  TextRasterizer();
  ~TextRasterizer();
  TextRasterizer(const TextRasterizer&) = delete;
  TextRasterizer& operator=(const TextRasterizer&) = delete;

  // Loads the font fontconfig picks for the face ("Arial" is metric-compatible
  // Liberation Sans on Debian) at cellHeight pixels; false when no usable font
  // was found. Replaces a font loaded before, and empties the glyph cache.
  bool Open(const char* face, int cellHeight, bool bold, bool italic);
  bool IsOpen() const { return mFace != nullptr; }

  int Ascent() const { return mAscent; }
  int CellHeight() const { return mAscent + mDescent; }
  // Sum of the hinted advances, in whole pixels.
  int TextWidth(const char* text);

  // Draws text in 0xRRGGBB with its first pen position at x and its cell's
  // top at y; pixels outside the bitmap are skipped. Keeps each pixel's alpha.
  void Draw(PixBitmap& target, const char* text, int x, int top, uint32_t rgb);
  // The pen position that aligns text in [left, right) as GDI's DrawText does.
  int AlignedX(const char* text, int left, int right, int align);

 private:
  struct Glyph {
    bool loaded = false;
    int left = 0;     // from the pen to the coverage's first column
    int top = 0;      // from the baseline up to the coverage's first row
    int advance = 0;  // whole pixels
    int width = 0;
    int height = 0;
    std::vector<uint8_t> coverage;  // width x height, 0..255
  };
  const Glyph& GlyphFor(unsigned char c);
  void CloseFont();

  FT_LibraryRec_* mLibrary = nullptr;
  FT_FaceRec_* mFace = nullptr;
  int mAscent = 0;
  int mDescent = 0;
  std::array<Glyph, 256> mGlyphs;
};
