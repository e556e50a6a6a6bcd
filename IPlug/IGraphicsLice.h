// The drawing layer of the editor: the drawing surface every control paints
// into, blits clipped to the rectangle being painted, and image strips from
// the library's process-wide bitmap cache (IBitmapCache.h).
//
// Threads: the surface belongs to the editor's window thread, which makes it
// when first drawn into or shown; CreateSurfaces runs once under the instance
// lock from AttachEditor.
#pragma once

#include <memory>
#include <stdexcept>

#include "IGraphicsBase.h"

class PixMemBitmap;
class PixSysBitmap;

// An image of the library could not be found or decoded: a defect of the
// build. Thrown out of the plug-in constructor, so the entry point answers
// null and nothing half-built reaches the host.
class IGraphicsMissingImage : public std::runtime_error {
 public:
  explicit IGraphicsMissingImage(int resourceId);
  int ResourceId() const { return mResourceId; }

 private:
  int mResourceId;
};

class IGraphicsLice : public IGraphicsBase {
 public:
  // module: the library whose images the editor shows (the window layer's
  // LoadImageResource reads it); also the bitmap cache's namespace.
  IGraphicsLice(IPlugBase& plug, int width, int height, int framesPerSecond, void* module);
  ~IGraphicsLice() override;

  // Allows the editor-size surface, made on first use: a host may create
  // many instances and open few editors. Also the 0 x 0 spare bitmap.
  void CreateSurfaces() override;
  bool BlitBitmap(const IBitmapRef& bitmap, const IBounds& bounds, int sourceX, int sourceY,
                  const IBlend& blend) override;
  IBitmapRef LoadBitmapStrip(int resourceId, const char* fileName, int frameCount) override;
  void ResizeEditor(int width, int height) override;

  void* Module() const { return mModule; }
  // The drawing surface at the editor's size, made by the first call after
  // CreateSurfaces (null before). A window layer draws text into it and
  // presents from it.
  PixSysBitmap* DrawSurface();

  // Operations no control of the plug-ins calls; each answers true where it
  // answers at all.
  bool BlitRotated(const IBitmapRef& bitmap, int centreX, int centreY, double angle, int yOffset,
                   const IBlend& blend);
  bool BlitRotatedMasked(const IBitmapRef& base, const IBitmapRef& mask, const IBitmapRef& top, int x,
                         int y, double angleDegrees, const IBlend& blend);
  bool PlotPoint(const IRgba& colour, float x, float y, const IBlend& blend);
  void PutPixel(const IRgba& colour, int x, int y);
  bool PlotLine(const IRgba& colour, int x1, int y1, int x2, int y2, const IBlend& blend,
                bool antiAlias);
  bool PlotArc(const IRgba& colour, float centreX, float centreY, float radius, float startAngle,
               float endAngle, const IBlend& blend, bool antiAlias);
  bool PlotCircle(const IRgba& colour, float centreX, float centreY, float radius, const IBlend& blend,
                  bool antiAlias);
  bool FillBounds(const IRgba& colour, const IBounds& bounds, const IBlend& blend);
  IRgba ReadPixel(int x, int y);
  void* SurfaceBits();
  IBitmapRef ScaledCopy(const IBitmapRef& bitmap, int width, int height);
  IBitmapRef CroppedCopy(const IBitmapRef& bitmap, const IBounds& bounds);
  void PlotVerticalLine(const IRgba& colour, int x, int y1, int y2);
  void PlotHorizontalLine(const IRgba& colour, int y, int x1, int x2);

 protected:
  // For the window layers' LoadImageResource: decodes resource id of module
  // with the decoder the file name's extension selects ("png"; "jpg" or
  // "jpeg"; case ignored); null for any other extension or a failed decode.
  static PixBitmap* LoadImageFromModule(void* module, int resourceId, const char* fileName);

 private:
  void* mModule;
  bool mSurfaceWanted = false;
  std::unique_ptr<PixSysBitmap> mDrawSurface;
  std::unique_ptr<PixMemBitmap> mScratchBitmap;
};
