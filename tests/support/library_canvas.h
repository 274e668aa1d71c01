#pragma once

// The plain path of drawing the map, written apart from the renderer's fast paths: every image
// decoded and scaled by its library for each drawing, without a clip; a picture placed on the
// map is stretched to its extent there by the plain blit. Text is stamped as StampingCanvas
// stamps it; lines go through a surface canvas, as they touch no image.

#include <cstdint>
#include <string>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "support/stamping_canvas.h"

namespace tarnwick::testing {

class LibraryCanvas : public Canvas {
 public:
  LibraryCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& unused, int originX, int originY)
      : surface_(surface), libraries_(libraries), lines_(surface, libraries, unused, originX, originY),
        originX_(originX), originY_(originY) {}

  void DrawScaled(int library, int x, int y, int image, double zoom) override {
    libraries_.Library(library).DrawScaled(surface_, x - originX_, y - originY_, image, zoom);
  }
  void DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) override {
    libraries_.Library(library).DrawScaledTransparent(surface_, x - originX_, y - originY_, image, zoom,
                                                      topAnchored ? 1 : 0);
  }
  void DrawOnMap(int library, MapPoint corner, int image, double zoom, bool keyed, bool topAnchored) override {
    DecodedImage picture;
    libraries_.Library(library).DecodeScaled(image, zoom, picture);
    if (picture.Width <= 0 || picture.Height <= 0) return;
    // A side of whole cells ends on the cell edge it reaches; any other is its scaled size.
    const bool wholeCols = picture.SourceWidth % CellWidth == 0;
    const bool wholeRows = picture.SourceHeight % CellHeight == 0;
    const std::int64_t left = MapPixel(corner.X, zoom);
    const std::int64_t right = wholeCols ? MapPixel(corner.X + picture.SourceWidth, zoom) : left + picture.Width;
    const std::int64_t anchorY = MapPixel(corner.Y, zoom);
    const std::int64_t top = topAnchored ? anchorY
                             : wholeRows ? MapPixel(corner.Y - picture.SourceHeight, zoom)
                                         : anchorY - picture.Height;
    const std::int64_t bottom = !topAnchored ? anchorY
                                : wholeRows  ? MapPixel(corner.Y + picture.SourceHeight, zoom)
                                             : anchorY + picture.Height;
    BlitScaled(surface_, FullClip(surface_), left - originX_, top - originY_,
               PixelView{picture.Width, picture.Height, picture.Pixels.data()}, right - left, bottom - top,
               keyed ? BlitMode::Keyed : BlitMode::Opaque);
  }
  void DrawText(int x, int y, const std::string& text) override {
    if (stampsText_) StampText(surface_, FullClip(surface_), originX_, originY_, x, y, text);
  }
  LabelSize LargestLabel() const override { return stampsText_ ? StampSize : LabelSize{}; }
  void DrawLine(int x0, int y0, int x1, int y1) override { lines_.DrawLine(x0, y0, x1, y1); }
  ImageLibraries* PictureLibraries() override { return &libraries_; }

  // Texts are stamped only when asked for: the older comparisons draw against canvases that
  // write none.
  void StampTexts() { stampsText_ = true; }

 private:
  Surface& surface_;
  ImageLibraries& libraries_;
  SurfaceCanvas lines_;
  int originX_;
  int originY_;
  bool stampsText_ = false;
};

}  // namespace tarnwick::testing
