#include "core/render/surface_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/render/scaled_image_cache.h"

namespace tarnwick {

SurfaceCanvas::SurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, int originX,
                             int originY)
    : surface_(surface),
      libraries_(libraries),
      cache_(cache),
      originX_(originX),
      originY_(originY),
      clip_(FullClip(surface)) {}

void SurfaceCanvas::SetOrigin(int originX, int originY) {
  originX_ = originX;
  originY_ = originY;
}

void SurfaceCanvas::SetClip(const ClipRect& clip) {
  clip_ = {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, surface_.Width()),
           std::min(clip.Bottom, surface_.Height())};
}

void SurfaceCanvas::ResetClip() { clip_ = FullClip(surface_); }

void SurfaceCanvas::Draw(int library, int x, int y, int image, double zoom, BlitMode mode, bool topAnchored) {
  const ScaledImage& picture = cache_.Get(libraries_, library, image, zoom);
  if (picture.Empty()) return;
  const std::int64_t left = std::int64_t{x} - originX_;
  const std::int64_t top = (topAnchored ? std::int64_t{y} : std::int64_t{y} - picture.Height) - originY_;
  const std::int64_t right = left + picture.Width;
  const std::int64_t bottom = top + picture.Height;
  if (right <= clip_.Left || bottom <= clip_.Top || left >= clip_.Right || top >= clip_.Bottom) return;
  // A keyed copy of a picture without black is an opaque one.
  const bool keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
  if (left >= clip_.Left && top >= clip_.Top && right <= clip_.Right && bottom <= clip_.Bottom) {
    // Wholly inside the clip, which lies inside the surface: the cache stores the picture at its
    // drawn size, so each row is a straight copy with nothing to work out first.
    CopyInside(picture, static_cast<int>(left), static_cast<int>(top), keyed);
    return;
  }
  BlitScaled(surface_, clip_, left, top, picture.View(), picture.Width, picture.Height,
             keyed ? BlitMode::Keyed : BlitMode::Opaque);
}

namespace {

// Rows of a picture a few pixels wide, the width known at compile time: at small zooms most
// pictures are, and a loop of unknown length costs more to set up than the copy itself.
template <std::size_t Width>
void CopyNarrowRows(const std::uint32_t* in, std::uint32_t* out, std::size_t stride, int height, bool keyed) {
  for (int row = 0; row < height; ++row, in += Width, out += stride) {
    for (std::size_t i = 0; i < Width; ++i) {
      // Without a branch: whether a pixel is black follows no pattern a predictor could learn.
      out[i] = !keyed || in[i] != TransparentKey ? in[i] : out[i];
    }
  }
}

void CopyRows(const std::uint32_t* in, std::uint32_t* out, std::size_t stride, std::size_t width, int height,
              bool keyed) {
  for (int row = 0; row < height; ++row, in += width, out += stride) {
    if (keyed) {
      for (std::size_t i = 0; i < width; ++i) out[i] = in[i] != TransparentKey ? in[i] : out[i];
    } else {
      std::copy_n(in, width, out);
    }
  }
}

}  // namespace

void SurfaceCanvas::CopyInside(const ScaledImage& picture, int left, int top, bool keyed) {
  const std::uint32_t* in = picture.Pixels.data();
  std::uint32_t* out = surface_.Row(top) + left;
  const auto stride = static_cast<std::size_t>(surface_.Width());
  const int height = picture.Height;
  switch (picture.Width) {
    case 1: return CopyNarrowRows<1>(in, out, stride, height, keyed);
    case 2: return CopyNarrowRows<2>(in, out, stride, height, keyed);
    case 3: return CopyNarrowRows<3>(in, out, stride, height, keyed);
    case 4: return CopyNarrowRows<4>(in, out, stride, height, keyed);
    case 5: return CopyNarrowRows<5>(in, out, stride, height, keyed);
    case 6: return CopyNarrowRows<6>(in, out, stride, height, keyed);
    case 7: return CopyNarrowRows<7>(in, out, stride, height, keyed);
    case 8: return CopyNarrowRows<8>(in, out, stride, height, keyed);
    default: return CopyRows(in, out, stride, static_cast<std::size_t>(picture.Width), height, keyed);
  }
}

void SurfaceCanvas::DrawScaled(int library, int x, int y, int image, double zoom) {
  Draw(library, x, y, image, zoom, BlitMode::Opaque, true);
}

void SurfaceCanvas::DrawScaledTransparent(int library, int x, int y, int image, double zoom, bool topAnchored) {
  Draw(library, x, y, image, zoom, BlitMode::Keyed, topAnchored);
}

void SurfaceCanvas::DrawText(int, int, const std::string&) {}

void SurfaceCanvas::PutPixel(std::int64_t x, std::int64_t y) {
  if (x < clip_.Left || x >= clip_.Right || y < clip_.Top || y >= clip_.Bottom) return;
  surface_.Row(static_cast<int>(y))[x] = ColourBlack;
}

void SurfaceCanvas::DrawLine(int x0, int y0, int x1, int y1) {
  // Walk the longer axis, only over the part inside the clip: a line may start and end far
  // outside the surface, and walking all of it would take long.
  const std::int64_t ax = std::int64_t{x0} - originX_, ay = std::int64_t{y0} - originY_;
  const std::int64_t bx = std::int64_t{x1} - originX_, by = std::int64_t{y1} - originY_;
  const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
  const std::int64_t from = alongX ? ax : ay, to = alongX ? bx : by;
  const std::int64_t minorFrom = alongX ? ay : ax, minorTo = alongX ? by : bx;
  const std::int64_t low = std::max<std::int64_t>(std::min(from, to), alongX ? clip_.Left : clip_.Top);
  const std::int64_t high = std::min<std::int64_t>(std::max(from, to), (alongX ? clip_.Right : clip_.Bottom) - 1);
  for (std::int64_t major = low; major <= high; ++major) {
    std::int64_t minor = minorFrom;
    if (to != from)
      minor += std::llround(static_cast<long double>(major - from) * static_cast<long double>(minorTo - minorFrom) /
                            static_cast<long double>(to - from));
    if (alongX)
      PutPixel(major, minor);
    else
      PutPixel(minor, major);
  }
}

}  // namespace tarnwick
