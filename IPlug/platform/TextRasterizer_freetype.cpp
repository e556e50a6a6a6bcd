/*
 * Turns Latin-1 byte strings into antialiased pixels on a PixBitmap. Open finds a font file
 * through a private fontconfig configuration, loads it with a FreeType library that is made on
 * first need and kept until destruction, and sizes it so ascent plus descent fill the requested
 * cell height. GlyphFor renders each byte once and caches its coverage and advance, so TextWidth,
 * AlignedX and Draw all use the same numbers. CloseFont, run by each Open and by the destructor,
 * drops the face and the cache together.
 */
#include "TextRasterizer_freetype.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <string>

#include "PixBitmap.h"

namespace {

// The file and face index fontconfig picks for a family. A configuration of
// our own, so the host's fontconfig state is neither created nor changed.
bool FindFontFile(const char* family, bool bold, bool italic, std::string& file, int& index) {
  // Each call builds and frees a whole configuration, which scans the font folders, so a lookup is
  // slow and nothing is kept between calls.
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return false;
  bool found = false;
  FcPattern* pattern = FcPatternCreate();
  if (pattern) {
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // These fill in the defaults fontconfig needs before matching; FcFontMatch then picks the
    // closest installed font, so an absent family still yields some file.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path) {
      // The path belongs to match, so it is copied before match is destroyed; a missing index
      // means the file's first face.
      file = reinterpret_cast<const char*>(path);
      if (FcPatternGetInteger(match, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
      found = true;
    }
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
  }
  FcConfigDestroy(config);
  return found;
}

// round(a * b / c) for non-negative values, as Windows' MulDiv.
long MulDivRound(long a, long b, long c) { return c > 0 ? (a * b + c / 2) / c : 0; }

}  // namespace

TextRasterizer::TextRasterizer() = default;

TextRasterizer::~TextRasterizer() {
  CloseFont();
  if (mLibrary) FT_Done_FreeType(mLibrary);
}

void TextRasterizer::CloseFont() {
  if (mFace) FT_Done_Face(mFace);
  mFace = nullptr;
  mAscent = mDescent = 0;
  mGlyphs = {};
}

bool TextRasterizer::Open(const char* face, int cellHeight, bool bold, bool italic) {
  // Closing first means a failed Open leaves no font: IsOpen is false and Draw does nothing.
  CloseFont();
  if (!face || cellHeight <= 0) return false;
  // The library is made once, on the first Open that gets this far, and reused by later ones.
  if (!mLibrary && FT_Init_FreeType(&mLibrary) != 0) {
    mLibrary = nullptr;
    return false;
  }
  std::string file;
  int index = 0;
  if (!FindFontFile(face, bold, italic, file, index)) return false;
  FT_Face ftFace = nullptr;
  if (FT_New_Face(mLibrary, file.c_str(), index, &ftFace) != 0) return false;
  if (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0) {
    FT_Done_Face(ftFace);
    return false;
  }

  // The cell height covers the Windows ascent and descent, so the em is
  // smaller than the size asked for (GDI's rule for a positive height).
  long ascentUnits = ftFace->ascender;
  // FreeType gives the descender as a negative number, hence the sign.
  long descentUnits = -ftFace->descender;
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ftFace, FT_SFNT_OS2));
  // When the OS/2 table exists and its Windows values are not both zero, they replace the general
  // ascender and descender.
  if (os2 && os2->usWinAscent + os2->usWinDescent > 0) {
    ascentUnits = os2->usWinAscent;
    descentUnits = os2->usWinDescent;
  }
  // For example 1000 units per em, ascent plus descent of 1250 units and a cell of 20: (1000 * 20
  // + 625) / 1250 = 16 pixels per em.
  const long ppem = MulDivRound(ftFace->units_per_EM, cellHeight, ascentUnits + descentUnits);
  if (ppem <= 0 || FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(ppem)) != 0) {
    FT_Done_Face(ftFace);
    return false;
  }
  const FT_Fixed yScale = ftFace->size->metrics.y_scale;
  // y_scale turns font units into 26.6 fixed-point pixels; adding 32 and shifting by 6 rounds to
  // whole pixels, so 780 (12.19 pixels) gives 12.
  mAscent = static_cast<int>((FT_MulFix(ascentUnits, yScale) + 32) >> 6);
  mDescent = static_cast<int>((FT_MulFix(descentUnits, yScale) + 32) >> 6);
  mFace = ftFace;
  return true;
}

const TextRasterizer::Glyph& TextRasterizer::GlyphFor(unsigned char c) {
  Glyph& g = mGlyphs[c];
  if (g.loaded || !mFace) return g;
  // Marked as loaded before anything can fail, so a byte whose glyph fails is tried once and then
  // stays empty.
  g.loaded = true;
  // Latin-1: the byte is the code point.
  const FT_UInt index = FT_Get_Char_Index(mFace, c);
  if (FT_Load_Glyph(mFace, index, FT_LOAD_DEFAULT) != 0) return g;
  FT_GlyphSlot slot = mFace->glyph;
  // The advance is kept even when rendering below fails, so such a character still takes room.
  g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bitmap = slot->bitmap;
  // Only 8-bit grey bitmaps are copied; any other mode leaves the glyph with no coverage.
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.num_grays != 256) return g;
  g.left = slot->bitmap_left;
  g.top = slot->bitmap_top;
  g.width = static_cast<int>(bitmap.width);
  g.height = static_cast<int>(bitmap.rows);
  g.coverage.resize(static_cast<size_t>(g.width) * g.height);
  for (int y = 0; y < g.height; ++y) {
    // Rows lie pitch bytes apart in FreeType's buffer but width bytes apart in the cache.
    const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
    std::copy(row, row + g.width, g.coverage.begin() + static_cast<std::ptrdiff_t>(y) * g.width);
  }
  return g;
}

int TextRasterizer::TextWidth(const char* text) {
  int width = 0;
  // A null text measures 0.
  for (const char* p = text; p && *p; ++p) width += GlyphFor(static_cast<unsigned char>(*p)).advance;
  return width;
}

int TextRasterizer::AlignedX(const char* text, int left, int right, int align) {
  switch (align) {
    // For example left 10, right 110 and a text 40 wide: (120 - 40) / 2 = 40, so the text covers
    // 40 to 80; a text wider than the box starts left of it.
    case kCentre: return (left + right - TextWidth(text)) / 2;
    case kRight: return right - TextWidth(text);
    default: return left;
  }
}

void TextRasterizer::Draw(PixBitmap& target, const char* text, int x, int top, uint32_t rgb) {
  if (!text || !mFace || !target.Bits()) return;
  const int baseline = top + mAscent;
  // Channel 0 is the lowest byte, the same order in which each pixel's channels are read below;
  // the pixel's top byte is carried over unchanged.
  const uint32_t src[3] = {rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
  int pen = x;
  for (const char* p = text; *p; ++p) {
    const Glyph& g = GlyphFor(static_cast<unsigned char>(*p));
    for (int gy = 0; gy < g.height; ++gy) {
      // g.top counts upward from the baseline: with the cell's top at 0, an ascent of 12 and a
      // glyph top of 9, the first glyph row lands on row 3.
      const int y = baseline - g.top + gy;
      if (y < 0 || y >= target.Height()) continue;
      PixPixel* row = PixRow(target, y);
      for (int gx = 0; gx < g.width; ++gx) {
        const int px = pen + g.left + gx;
        const uint32_t cover = g.coverage[static_cast<size_t>(gy) * g.width + gx];
        if (px < 0 || px >= target.Width() || cover == 0) continue;
        PixPixel d = row[px];
        PixPixel out = d & 0xFF000000u;
        for (int ch = 0; ch < 3; ++ch) {
          const uint32_t dc = (d >> (8 * ch)) & 0xFF;
          // A linear blend rounded to nearest: coverage 128 of white over black gives (255 * 128 +
          // 127) / 255 = 128.
          out |= ((src[ch] * cover + dc * (255 - cover) + 127) / 255) << (8 * ch);
        }
        row[px] = out;
      }
    }
    pen += g.advance;
  }
}
