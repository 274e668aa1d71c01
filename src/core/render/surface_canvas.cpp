#include "core/render/surface_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tarnwick {

SurfaceCanvas::SurfaceCanvas(Surface& surface, ImageLibraries& libraries, ScaledImageCache& cache, int originX,
                             int originY)
    : libraries_(libraries), cache_(cache), writer_{&surface, FullClip(surface), originX, originY} {}

void SurfaceCanvas::SetOrigin(int originX, int originY) {
  writer_.OriginX = originX;
  writer_.OriginY = originY;
}

void SurfaceCanvas::SetClip(const ClipRect& clip) {
  writer_.Clip = {std::max(clip.Left, 0), std::max(clip.Top, 0), std::min(clip.Right, Target().Width()),
                  std::min(clip.Bottom, Target().Height())};
}

void SurfaceCanvas::ResetClip() { writer_.Clip = FullClip(Target()); }

SurfaceBand SurfaceCanvas::Band(int top, int bottom) const {
  PictureWriter band = writer_;
  band.Clip.Top = std::max(band.Clip.Top, top);
  band.Clip.Bottom = std::max(band.Clip.Top, std::min(band.Clip.Bottom, bottom));
  return SurfaceBand(cache_, band);
}

namespace {

// Rows of a picture a few pixels wide, the width known at compile time: at small zooms most
// pictures are, and a loop of unknown length costs more to set up than the copy itself.
template <std::size_t Width>
void CopyNarrowRows(const std::uint32_t* in, std::uint32_t* out, std::size_t stride, int height, bool keyed) {
  for (int row = 0; row < height; ++row, in += Width, out += stride) {
    for (std::size_t i = 0; i < Width; ++i) {
      if (!keyed || in[i] != TransparentKey) out[i] = in[i];
    }
  }
}

}  // namespace

void PictureWriter::CopyInside(const ScaledImage& picture, int left, int top, bool keyed) {
  const std::uint32_t* in = picture.Pixels.data();
  std::uint32_t* out = Target->Row(top) + left;
  const auto stride = static_cast<std::size_t>(Target->Width());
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
    default:
      BlitScaled(*Target, Clip, left, top, picture.View(), picture.Width, picture.Height,
                 keyed ? BlitMode::Keyed : BlitMode::Opaque);
  }
}

void SurfaceCanvas::DrawText(int, int, const std::string&) {}

void SurfaceCanvas::PutPixel(std::int64_t x, std::int64_t y, std::uint32_t colour) {
  const ClipRect& clip = writer_.Clip;
  if (x < clip.Left || x >= clip.Right || y < clip.Top || y >= clip.Bottom) return;
  Target().Row(static_cast<int>(y))[x] = colour;
}

void SurfaceCanvas::DrawLine(int x0, int y0, int x1, int y1) { DrawColouredLine(x0, y0, x1, y1, ColourBlack); }

void SurfaceCanvas::DrawColouredLine(int x0, int y0, int x1, int y1, std::uint32_t colour) {
  // Walk the longer axis, only over the part inside the clip: a line may start and end far
  // outside the surface, and walking all of it would take long.
  const ClipRect& clip = writer_.Clip;
  const std::int64_t ax = std::int64_t{x0} - OriginX(), ay = std::int64_t{y0} - OriginY();
  const std::int64_t bx = std::int64_t{x1} - OriginX(), by = std::int64_t{y1} - OriginY();
  const bool alongX = std::llabs(bx - ax) >= std::llabs(by - ay);
  const std::int64_t from = alongX ? ax : ay, to = alongX ? bx : by;
  const std::int64_t minorFrom = alongX ? ay : ax, minorTo = alongX ? by : bx;
  const std::int64_t low = std::max<std::int64_t>(std::min(from, to), alongX ? clip.Left : clip.Top);
  const std::int64_t high = std::min<std::int64_t>(std::max(from, to), (alongX ? clip.Right : clip.Bottom) - 1);
  for (std::int64_t major = low; major <= high; ++major) {
    std::int64_t minor = minorFrom;
    if (to != from)
      minor += std::llround(static_cast<long double>(major - from) * static_cast<long double>(minorTo - minorFrom) /
                            static_cast<long double>(to - from));
    if (alongX)
      PutPixel(major, minor, colour);
    else
      PutPixel(minor, major, colour);
  }
}

}  // namespace tarnwick
