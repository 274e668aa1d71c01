#pragma once

#include <cstdint>
#include <cstdlib>

#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/render/picture_extent.h"
#include "core/render/scaled_image_cache.h"

namespace tarnwick {

class ImageLibraries;

// Copies pictures already at their drawn size into a surface, inside a clip. Origin is the
// paint-area position of the surface's pixel (0, 0).
struct PictureWriter {
  Surface* Target;
  ClipRect Clip;
  int OriginX = 0;
  int OriginY = 0;

  // At its scaled size, its top-left (or, !topAnchored, bottom-left) corner at (x, y).
  void Draw(const ScaledImage& picture, int x, int y, BlitMode mode, bool topAnchored) {
    if (picture.Empty()) return;
    const std::int64_t top = topAnchored ? std::int64_t{y} : std::int64_t{y} - picture.Height;
    Place(picture, std::int64_t{x} - OriginX, top - OriginY, picture.Width, picture.Height, mode);
  }

  // Placed on the map (Canvas::DrawOnMap): stretched from its scaled size to its extent there
  // (PictureExtent), which differs by at most a pixel each way, so that the copy stays a run of
  // row copies.
  void DrawOnMap(const ScaledImage& picture, MapPoint corner, double zoom, BlitMode mode, bool topAnchored) {
    DrawOnMap(picture, corner, MapPixel(corner.X, zoom), MapPixel(corner.Y, zoom), zoom, mode, topAnchored);
  }
  // The same where the caller knows the corner's pixel (x, y).
  void DrawOnMap(const ScaledImage& picture, MapPoint corner, std::int64_t x, std::int64_t y, double zoom,
                 BlitMode mode, bool topAnchored) {
    if (picture.Empty()) return;
    const PixelRect at = PlacePicture(
        x, y, topAnchored ? PictureAnchor::TopLeft : PictureAnchor::BottomLeft,
        PictureSides::Of(picture.SourceWidth, picture.SourceHeight, picture.Width, picture.Height),
        [&](int k) { return MapPixel(corner.X + std::int64_t{k} * CellWidth, zoom); },
        [&](int k) { return MapPixel(corner.Y + std::int64_t{k} * CellHeight, zoom); });
    Place(picture, at.Left - OriginX, at.Top - OriginY, at.Right - at.Left, at.Bottom - at.Top, mode);
  }

  // The picture stretched to width x height with its top-left corner at surface pixel (left, top).
  void Place(const ScaledImage& picture, std::int64_t left, std::int64_t top, std::int64_t width,
             std::int64_t height, BlitMode mode) {
    if (width <= 0 || height <= 0) return;
    const std::int64_t right = left + width;
    const std::int64_t bottom = top + height;
    if (right <= Clip.Left || bottom <= Clip.Top || left >= Clip.Right || top >= Clip.Bottom) return;
    // A keyed copy of a picture without black is an opaque one.
    const bool keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
    const bool inside = left >= Clip.Left && top >= Clip.Top && right <= Clip.Right && bottom <= Clip.Bottom;
    const bool nearSize = std::abs(width - picture.Width) <= 1 && std::abs(height - picture.Height) <= 1;
    if (inside && nearSize) {
      CopyFitted(picture, static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                 static_cast<int>(height), keyed);
    } else {
      BlitScaled(*Target, Clip, left, top, picture.View(), width, height, keyed ? BlitMode::Keyed : BlitMode::Opaque);
    }
  }

 private:
  // A picture wholly inside the clip, which lies inside the surface, stretched by at most one
  // pixel each way: the nearest-neighbour stretch of BlitScaled then repeats the first row or
  // column, or leaves out the last, so each row is a straight copy with nothing to work out.
  void CopyFitted(const ScaledImage& picture, int left, int top, int width, int height, bool keyed);
};

// A horizontal band of a surface canvas, drawn while other threads draw the other bands: it
// only reads pictures the cache already holds (the caller puts them there first) and writes only
// inside its own clip. Pictures placed on the map only.
class SurfaceBand {
 public:
  SurfaceBand(const ScaledImageCache& cache, const PictureWriter& writer) : cache_(cache), writer_(writer) {}

  // Only as the map renderer draws: the caller knows the corner's pixel (x, y).
  void DrawOnMap(int library, MapPoint corner, int x, int y, int image, double zoom, bool keyed, bool topAnchored) {
    if (const ScaledImage* picture = cache_.Find(library, image, zoom))
      writer_.DrawOnMap(*picture, corner, x, y, zoom, keyed ? BlitMode::Keyed : BlitMode::Opaque, topAnchored);
  }
  // Bands draw no text: the canvas they belong to writes it after them.
  void DrawText(int, int, const std::string&) {}

 private:
  const ScaledImageCache& cache_;
  PictureWriter writer_;
};

// A Canvas that draws into a Surface through the scaled-image cache. The surface may show only
// part of the paint area: Origin is the paint-area position of the surface's pixel (0, 0).
class SurfaceCanvas : public Canvas {
 public:
  SurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, int originX = 0,
                int originY = 0);

  void SetOrigin(int originX, int originY);
  int OriginX() const { return writer_.OriginX; }
  int OriginY() const { return writer_.OriginY; }

  // Limits drawing to a rectangle of surface pixels (clipped to the surface).
  void SetClip(const ClipRect& clip);
  void ResetClip();
  const ClipRect& Clip() const { return writer_.Clip; }
  // The clip in paint-area pixels.
  PixelRect ClipOnPaintArea() const {
    const ClipRect& clip = writer_.Clip;
    return {std::int64_t{OriginX()} + clip.Left, std::int64_t{OriginY()} + clip.Top,
            std::int64_t{OriginX()} + clip.Right, std::int64_t{OriginY()} + clip.Bottom};
  }

  // Final and inline: a caller that knows it holds a SurfaceCanvas draws without a virtual call,
  // which at small zooms, a million tiny pictures a repaint, is a good part of the cost.
  void DrawScaled(int library, int x, int y, int image, double zoom) final {
    writer_.Draw(cache_.Get(libraries_, library, image, zoom), x, y, BlitMode::Opaque, true);
  }
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) final {
    writer_.Draw(cache_.Get(libraries_, library, image, zoom), x, y, BlitMode::Keyed, topAnchored);
  }
  void DrawOnMap(int library, MapPoint corner, int image, double zoom, bool keyed, bool topAnchored) final {
    writer_.DrawOnMap(cache_.Get(libraries_, library, image, zoom), corner, zoom,
                      keyed ? BlitMode::Keyed : BlitMode::Opaque, topAnchored);
  }
  // The same where the caller knows the corner's pixel (x, y): the map renderer does.
  void DrawOnMap(int library, MapPoint corner, int x, int y, int image, double zoom, bool keyed, bool topAnchored) {
    writer_.DrawOnMap(cache_.Get(libraries_, library, image, zoom), corner, x, y, zoom,
                      keyed ? BlitMode::Keyed : BlitMode::Opaque, topAnchored);
  }
  // Text needs a font: the window's canvas draws it.
  void DrawText(int x, int y, const std::string& text) override;
  void DrawLine(int x0, int y0, int x1, int y1) override;
  void DrawColouredLine(int x0, int y0, int x1, int y1, std::uint32_t colour) override;

  ImageLibraries* PictureLibraries() override { return &libraries_; }

  Surface& Target() { return *writer_.Target; }
  ImageLibraries& Libraries() { return libraries_; }
  const ImageLibraries& Libraries() const { return libraries_; }
  ScaledImageCache& Cache() { return cache_; }

  // For drawing in bands on several threads: the picture an image draws as (put in the cache
  // if missing), how many pictures the cache has let go so far, and the writer of the band of
  // surface rows top..bottom-1 within the current clip, for a caller that finds its pictures.
  const ScaledImage& Picture(int library, int image, double zoom) {
    return cache_.Get(libraries_, library, image, zoom);
  }
  std::uint64_t CacheLosses() const { return cache_.Losses(); }
  PictureWriter BandWriter(int top, int bottom) const;

 private:
  void PutPixel(std::int64_t x, std::int64_t y, std::uint32_t colour);

  ImageLibraries& libraries_;
  ScaledImageCache& cache_;
  PictureWriter writer_;
};

}  // namespace tarnwick
