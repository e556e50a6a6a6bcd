/*
 * Implements the drawing layer on the Pix library. The editor-size surface is made lazily:
 * CreateSurfaces only allows it, and the first DrawSurface call builds it, so every drawing call
 * fetches the surface through DrawSurface and gets null before that. BlitBitmap clips each blit to
 * the current paint area and shifts the source offset by the same amount. LoadBitmapStrip tries
 * the per-module bitmap cache first and falls back to the window layer's LoadImageResource,
 * throwing when nothing decodes. Helpers in the anonymous namespace turn IBlend kinds into Pix
 * mode flags and IRgba colours into 32-bit pixels, and copies built here are handed to
 * IBitmapCache::Keep.
 */
#include "IGraphicsLice.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>

#include "DebugTrace.h"
#include "IBitmapCache.h"
#include "PixDraw.h"
#include "PixImageLoaders.h"
#include "PixMemBitmap.h"
#include "PixSysBitmap.h"

namespace {

// Pix mode flags paired with the blend's weight, which is passed through unchanged.
struct PixBlend {
  int mode;
  PixBlendWeight weight;
};

// Blits: copy weighted by source alpha unless the kind says otherwise.
PixBlend BlitMode(const IBlend& blend) {
  // Only kCopy leaves out PixFlagSourceAlpha and so overwrites destination pixels outright; Add,
  // Dodge and any other kind are weighted by the source's alpha.
  switch (blend.kind) {
    case IBlend::kCopy:
      return {PixModeCopy, blend.weight};
    case IBlend::kAdd:
      return {PixModeAdd | PixFlagSourceAlpha, blend.weight};
    case IBlend::kDodge:
      return {PixModeDodge | PixFlagSourceAlpha, blend.weight};
    default:
      return {PixModeCopy | PixFlagSourceAlpha, blend.weight};
  }
}

// Points and arcs: the operation alone, without source alpha.
int PlotMode(const IBlend& blend) {
  // Unlike BlitMode, an unknown kind here falls back to a plain copy with no alpha flag.
  if (blend.kind == IBlend::kAdd) return PixModeAdd;
  if (blend.kind == IBlend::kDodge) return PixModeDodge;
  return PixModeCopy;
}

// Alpha goes in the top byte, then R, G and B. Each channel is masked to 8 bits, so R = 300 packs
// as 44.
PixPixel Pack(const IRgba& c) {
  return (static_cast<PixPixel>(c.A & 0xFF) << 24) | (static_cast<PixPixel>(c.R & 0xFF) << 16) |
         (static_cast<PixPixel>(c.G & 0xFF) << 8) | static_cast<PixPixel>(c.B & 0xFF);
}

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

// Writes the colour into every pixel of a row or column run, its ends
// included and clamped to the surface; nothing when the run is reversed.
void FillRun(PixBitmap* surface, PixPixel colour, int x1, int y1, int x2, int y2) {
  // A reversed run is refused before clamping, so x2 < x1 draws nothing rather than being swapped.
  if (!surface || !surface->Bits() || x2 < x1 || y2 < y1) return;
  const int w = surface->Width(), h = surface->Height();
  x1 = Clamp(x1, 0, w - 1);
  x2 = Clamp(x2, 0, w - 1);
  y1 = Clamp(y1, 0, h - 1);
  y2 = Clamp(y2, 0, h - 1);
  for (int y = y1; y <= y2; ++y) {
    PixPixel* row = PixRow(*surface, y);
    for (int x = x1; x <= x2; ++x) row[x] = colour;
  }
}

// ASCII case-insensitive match that is true only when both strings end together, so "PNG" matches
// "png" but "pngx" does not.
bool SameText(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
      return false;
    }
  }
  return *a == *b;
}

}  // namespace

IGraphicsMissingImage::IGraphicsMissingImage(int resourceId)
    : std::runtime_error("imgResourceFound: image resource " + std::to_string(resourceId)),
      mResourceId(resourceId) {}

IGraphicsLice::IGraphicsLice(IPlugBase& plug, int width, int height, int framesPerSecond, void* module)
    : IGraphicsBase(plug, width, height, framesPerSecond), mModule(module) {}

IGraphicsLice::~IGraphicsLice() = default;

// Only records permission for the surface. The scratch bitmap is replaced on each call and starts
// at 0 x 0 until PixCopyBitmap fills it.
void IGraphicsLice::CreateSurfaces() {
  mSurfaceWanted = true;
  mScratchBitmap = std::make_unique<PixMemBitmap>(0, 0, 4);
}

PixSysBitmap* IGraphicsLice::DrawSurface() {
  // Built at the size current at first use; later size changes go through ResizeEditor instead.
  if (!mDrawSurface && mSurfaceWanted) mDrawSurface = std::make_unique<PixSysBitmap>(Width(), Height());
  return mDrawSurface.get();
}

bool IGraphicsLice::BlitBitmap(const IBitmapRef& bitmap, const IBounds& bounds, int sourceX, int sourceY,
                               const IBlend& blend) {
  // Example: bounds {10,10,50,50}, paint area {20,0,100,100}, sourceX 0 gives c {20,10,50,50} and
  // a source x of 0 + 20 - 10 = 10, so the skipped columns stay skipped in the bitmap too. It
  // answers true even when nothing is drawn.
  const IBounds c = bounds.Intersect(PaintArea());
  PixSysBitmap* surface = c.Empty() ? nullptr : DrawSurface();
  if (!surface) return true;
  const PixBlend b = BlitMode(blend);
  PixBlitArea(surface, bitmap.bitmap, c.left, c.top, sourceX + c.left - bounds.left,
              sourceY + c.top - bounds.top, c.W(), c.H(), b.weight, b.mode);
  return true;
}

IBitmapRef IGraphicsLice::LoadBitmapStrip(int resourceId, const char* fileName, int frameCount) {
  // Cache hits are keyed by module and resource id alone. The file name is then ignored, and
  // frameCount comes from this call, so two strips sharing an id share pixels but may differ in
  // frame count.
  PixBitmap* bitmap = IBitmapCache::Find(mModule, resourceId);
  if (!bitmap) {
    bitmap = LoadImageResource(resourceId, fileName);
    if (!bitmap) {
      TRACE_POINT("IGraphicsLice::LoadBitmapStrip", "%s", "imgResourceFound");
      throw IGraphicsMissingImage(resourceId);
    }
    // The decoded bitmap is handed to the cache and not freed here.
    IBitmapCache::Insert(mModule, resourceId, bitmap);
  }
  return {bitmap, bitmap->Width(), bitmap->Height(), frameCount};
}

void IGraphicsLice::ResizeEditor(int width, int height) {
  // The base runs first, deleting the controls and telling the plug-in. An existing surface then
  // follows the new size, while one not yet made is later built at that size by DrawSurface.
  IGraphicsBase::ResizeEditor(width, height);
  if (mDrawSurface) mDrawSurface->Resize(Width(), Height());
}

PixBitmap* IGraphicsLice::LoadImageFromModule(void* module, int resourceId, const char* fileName) {
  // The decoder is chosen from the text after the last dot, so "knob.v2.JPEG" picks jpeg; the
  // pixels themselves are read by resource id.
  const char* dot = fileName ? std::strrchr(fileName, '.') : nullptr;
  if (!dot) return nullptr;
  const char* extension = dot + 1;
  if (SameText(extension, "png")) return PixLoadPngResource(module, resourceId, nullptr);
  if (SameText(extension, "jpg") || SameText(extension, "jpeg")) {
    return PixLoadJpegResource(module, resourceId, nullptr);
  }
  return nullptr;
}

// ---- Operations no control of the plug-ins calls.

bool IGraphicsLice::BlitRotated(const IBitmapRef& bitmap, int centreX, int centreY, double angle,
                                int yOffset, const IBlend& blend) {
  // Centres the bitmap on centreX/centreY (w = 40 puts its left edge at centreX - 20). Unlike
  // BlitBitmap, nothing here clips to the paint area.
  if (!bitmap.bitmap) return true;
  const PixBlend b = BlitMode(blend);
  const int w = bitmap.width, h = bitmap.height;
  PixRotatedBlit(DrawSurface(), bitmap.bitmap, centreX - w / 2, centreY - h / 2, w, h, 0.0f, 0.0f,
                 static_cast<float>(w), static_cast<float>(h), static_cast<float>(angle), true, b.weight,
                 b.mode | PixFlagFilter, 0.0f, static_cast<float>(yOffset));
  return true;
}

bool IGraphicsLice::BlitRotatedMasked(const IBitmapRef& base, const IBitmapRef& mask,
                                      const IBitmapRef& top, int x, int y, double angleDegrees,
                                      const IBlend& blend) {
  // The base is copied into the scratch bitmap, then mask and top are rotated onto it in that
  // order. The result goes through BlitBitmap, so it is clipped. Before CreateSurfaces there is no
  // scratch bitmap and nothing happens.
  if (!base.bitmap || !mScratchBitmap) return true;
  PixCopyBitmap(mScratchBitmap.get(), base.bitmap);
  // Degrees become radians here (90 gives about 1.5708), whereas BlitRotated passes its angle on
  // unconverted.
  const float radians = static_cast<float>(angleDegrees * M_PI / 180.0);
  const int w = mScratchBitmap->Width(), h = mScratchBitmap->Height();
  for (const IBitmapRef* layer : {&mask, &top}) {
    if (!layer->bitmap) continue;
    PixRotatedBlit(mScratchBitmap.get(), layer->bitmap, 0, 0, w, h, 0.0f, 0.0f,
                   static_cast<float>(layer->width), static_cast<float>(layer->height), radians, true,
                   1.0f, PixModeCopy | PixFlagSourceAlpha | PixFlagFilter, 0.0f, 0.0f);
  }
  const IBitmapRef composed{mScratchBitmap.get(), w, h, 1};
  return BlitBitmap(composed, {x, y, x + w, y + h}, 0, 0, blend);
}

bool IGraphicsLice::PlotPoint(const IRgba& colour, float x, float y, const IBlend& blend) {
  // lround sends halves away from zero: 2.5 plots at 3, and -2.5 at -3.
  PixPutPixel(DrawSurface(), static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)),
              Pack(colour), blend.weight, PlotMode(blend));
  return true;
}

void IGraphicsLice::PutPixel(const IRgba& colour, int x, int y) {
  PixSysBitmap* surface = DrawSurface();
  if (!surface || !surface->Bits()) return;
  // Writes the packed colour with no blend and no paint-area clip; only the surface bounds are
  // checked.
  if (x < 0 || y < 0 || x >= surface->Width() || y >= surface->Height()) return;
  PixRow(*surface, y)[x] = Pack(colour);
}

bool IGraphicsLice::PlotLine(const IRgba& colour, int x1, int y1, int x2, int y2, const IBlend& blend,
                             bool antiAlias) {
  const PixBlend b = BlitMode(blend);
  PixLine(DrawSurface(), x1, y1, x2, y2, Pack(colour), b.weight, b.mode, antiAlias);
  return true;
}

bool IGraphicsLice::PlotArc(const IRgba& colour, float centreX, float centreY, float radius,
                            float startAngle, float endAngle, const IBlend& blend, bool antiAlias) {
  PixArc(DrawSurface(), centreX, centreY, radius, startAngle, endAngle, Pack(colour), blend.weight,
         PlotMode(blend), antiAlias);
  return true;
}

bool IGraphicsLice::PlotCircle(const IRgba& colour, float centreX, float centreY, float radius,
                               const IBlend& blend, bool antiAlias) {
  const PixBlend b = BlitMode(blend);
  PixCircle(DrawSurface(), centreX, centreY, radius, Pack(colour), b.weight, b.mode, antiAlias);
  return true;
}

bool IGraphicsLice::FillBounds(const IRgba& colour, const IBounds& bounds, const IBlend& blend) {
  const PixBlend b = BlitMode(blend);
  PixFillRect(DrawSurface(), bounds.left, bounds.top, bounds.W(), bounds.H(), Pack(colour), b.weight,
              b.mode);
  return true;
}

IRgba IGraphicsLice::ReadPixel(int x, int y) {
  // Reads the four bytes back from the top down, the layout Pack writes.
  const PixPixel p = PixGetPixel(DrawSurface(), x, y);
  return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
          static_cast<int>(p & 0xFF)};
}

void* IGraphicsLice::SurfaceBits() {
  PixSysBitmap* surface = DrawSurface();
  return surface ? surface->Bits() : nullptr;
}

IBitmapRef IGraphicsLice::ScaledCopy(const IBitmapRef& bitmap, int width, int height) {
  // Scales the whole strip, all frames included, and keeps frameCount, so each frame shrinks or
  // grows in step with it.
  auto copy = std::make_unique<PixMemBitmap>(width, height, 4);
  PixScaledBlit(copy.get(), bitmap.bitmap, 0, 0, width, height, 0.0f, 0.0f, static_cast<float>(bitmap.width),
                static_cast<float>(bitmap.height), 1.0f, PixModeCopy | PixFlagFilter);
  PixBitmap* kept = copy.release();
  IBitmapCache::Keep(kept);
  return {kept, kept->Width(), kept->Height(), bitmap.frameCount};
}

IBitmapRef IGraphicsLice::CroppedCopy(const IBitmapRef& bitmap, const IBounds& bounds) {
  // Negative crop sizes allocate a 0-sized copy.
  auto copy = std::make_unique<PixMemBitmap>(std::max(bounds.W(), 0), std::max(bounds.H(), 0), 4);
  PixBlitArea(copy.get(), bitmap.bitmap, 0, 0, bounds.left, bounds.top, bounds.W(), bounds.H(), 1.0f,
              PixModeCopy);
  PixBitmap* kept = copy.release();
  IBitmapCache::Keep(kept);
  return {kept, kept->Width(), kept->Height(), bitmap.frameCount};
}

void IGraphicsLice::PlotVerticalLine(const IRgba& colour, int x, int y1, int y2) {
  // Both ends are included and the blend and paint area are ignored: y1 = 2, y2 = 5 paints 4
  // pixels.
  FillRun(DrawSurface(), Pack(colour), x, y1, x, y2);
}

void IGraphicsLice::PlotHorizontalLine(const IRgba& colour, int y, int x1, int x2) {
  FillRun(DrawSurface(), Pack(colour), x1, y, x2, y);
}
