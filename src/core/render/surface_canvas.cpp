#include "core/render/surface_canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/render/narrow_copy.h"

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

PictureWriter SurfaceCanvas::BandWriter(int top, int bottom) const {
  PictureWriter band = writer_;
  band.Clip.Top = std::max(band.Clip.Top, top);
  band.Clip.Bottom = std::max(band.Clip.Top, std::min(band.Clip.Bottom, bottom));
  return band;
}

namespace {

// What a keyed copy leaves at a pixel. Written as a choice that always stores, so that the
// compiler turns a wide row into vector compares and blends instead of a branch per pixel.
inline std::uint32_t KeyedPixel(std::uint32_t in, std::uint32_t out) { return in == TransparentKey ? out : in; }

// A block of a picture's pixels, `Width` known at compile time: at small zooms most pictures
// are a few pixels wide, and a loop of unknown length costs more to set up than the copy itself.
template <std::size_t Width>
void CopyNarrowBlock(const std::uint32_t* in, std::size_t inStride, std::uint32_t* out, std::size_t outStride,
                     int height, bool keyed) {
  for (int row = 0; row < height; ++row, in += inStride, out += outStride) {
    // Pixel by pixel: reading the row as a vector would wait on the stores that the neighbouring
    // picture, drawn just before and overlapping it, has not finished.
    for (std::size_t i = 0; i < Width; ++i) {
      if (!keyed || in[i] != TransparentKey) out[i] = in[i];
    }
  }
}

void CopyBlock(const std::uint32_t* in, std::size_t inStride, std::uint32_t* out, std::size_t outStride, int width,
               int height, bool keyed) {
  switch (width) {
    case 1: return CopyNarrowBlock<1>(in, inStride, out, outStride, height, keyed);
    case 2: return CopyNarrowBlock<2>(in, inStride, out, outStride, height, keyed);
    case 3: return CopyNarrowBlock<3>(in, inStride, out, outStride, height, keyed);
    case 4: return CopyNarrowBlock<4>(in, inStride, out, outStride, height, keyed);
    case 5: return CopyNarrowBlock<5>(in, inStride, out, outStride, height, keyed);
    case 6: return CopyNarrowBlock<6>(in, inStride, out, outStride, height, keyed);
    case 7: return CopyNarrowBlock<7>(in, inStride, out, outStride, height, keyed);
    case 8: return CopyNarrowBlock<8>(in, inStride, out, outStride, height, keyed);
    default: break;
  }
  const auto count = static_cast<std::size_t>(width);
  for (int row = 0; row < height; ++row, in += inStride, out += outStride) {
    if (!keyed) {
      std::memcpy(out, in, count * sizeof(std::uint32_t));
      continue;
    }
    for (std::size_t i = 0; i < count; ++i) out[i] = KeyedPixel(in[i], out[i]);
  }
}

// The same for a picture stretched by at most a pixel to `Width` x height: with leadX the first
// column is shown twice, with leadY the first row, as in CopyFitted; all in one pass, since a
// narrow picture's pieces would cost more calls than pixels.
template <std::size_t Width>
void CopyNarrowFitted(const std::uint32_t* in, std::size_t inStride, std::uint32_t* out, std::size_t outStride,
                      int height, bool leadX, bool leadY, bool keyed) {
  for (int row = 0; row < height; ++row, out += outStride) {
    const std::uint32_t* source = in + static_cast<std::size_t>(leadY && row > 0 ? row - 1 : row) * inStride;
    for (std::size_t i = 0; i < Width; ++i) {
      const std::uint32_t pixel = source[leadX && i > 0 ? i - 1 : i];
      if (!keyed || pixel != TransparentKey) out[i] = pixel;
    }
  }
}

}  // namespace

void PictureWriter::CopyFitted(const ScaledImage& picture, int left, int top, int width, int height, bool keyed) {
  // The blocks reach past the picture, where they write back what they read: only inside the
  // surface's row.
  if (!picture.NarrowRows.empty() && render_detail::NarrowBlocksFit(left, Target->Width())) {
    std::uint32_t* row = Target->Row(top);
    const auto outStride = static_cast<std::size_t>(Target->Width());
    render_detail::CopyNarrow(render_detail::NarrowRowsFor(picture, keyed), picture.Width, picture.Height, row,
                              outStride, left, width, height);
    return;
  }
  const std::uint32_t* in = picture.Pixels.data();
  const auto inStride = static_cast<std::size_t>(picture.Width);
  const auto outStride = static_cast<std::size_t>(Target->Width());
  // One pixel more repeats the first column (row); one less leaves out the last.
  const int leadX = width > picture.Width ? 1 : 0;
  const int leadY = height > picture.Height ? 1 : 0;
  if (leadX != 0 || leadY != 0) {
    std::uint32_t* out = Target->Row(top) + left;
    switch (width) {
      case 1: return CopyNarrowFitted<1>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 2: return CopyNarrowFitted<2>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 3: return CopyNarrowFitted<3>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 4: return CopyNarrowFitted<4>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 5: return CopyNarrowFitted<5>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 6: return CopyNarrowFitted<6>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 7: return CopyNarrowFitted<7>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      case 8: return CopyNarrowFitted<8>(in, inStride, out, outStride, height, leadX, leadY, keyed);
      default: break;
    }
  }
  const int columns = std::min(width, picture.Width);
  const int rows = std::min(height, picture.Height);
  std::uint32_t* body = Target->Row(top + leadY) + left;
  CopyBlock(in, inStride, body + leadX, outStride, columns, rows, keyed);
  if (leadX != 0) CopyBlock(in, inStride, body, outStride, 1, rows, keyed);
  if (leadY != 0) {
    std::uint32_t* first = Target->Row(top) + left;
    CopyBlock(in, inStride, first + leadX, outStride, columns, 1, keyed);
    if (leadX != 0) CopyBlock(in, inStride, first, outStride, 1, 1, keyed);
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
    // A level or upright line (the map's border) needs no rounding per pixel.
    if (to != from && minorTo != minorFrom)
      minor += std::llround(static_cast<long double>(major - from) * static_cast<long double>(minorTo - minorFrom) /
                            static_cast<long double>(to - from));
    if (alongX)
      PutPixel(major, minor, colour);
    else
      PutPixel(minor, major, colour);
  }
}

}  // namespace tarnwick
