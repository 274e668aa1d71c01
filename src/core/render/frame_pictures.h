#pragma once

// The pictures of a frame drawn in bands, found once for the whole frame, and the drawing of a
// band's layers from them. Only the renderer's own files include this.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <utility>
#include <vector>

#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/render/cell_drawing.h"
#include "core/render/narrow_copy.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/util/map_units.h"

namespace tarnwick::render_detail {

// A picture as a frame drawn in bands copies it: the details each copy reads, side by side.
struct FramePicture {
  const ScaledImage* Picture = nullptr;  // null: draws nothing
  const std::uint32_t* Narrow = nullptr;  // its prepared rows for its mode, when it has them
  int Width = 0;
  int Height = 0;
  PictureSides Sides;
  // With prepared rows: drawn by the narrow copy wherever nothing needs clipping.
  bool Small = false;
  BlitMode Mode = BlitMode::Opaque;
};

// One layer's pictures by the values the sweep kept for it (image or object numbers). A frame's
// million cells name a few hundred pictures: each is looked up in the cache once, and each cell
// then reads one record.
class LayerPictures {
 public:
  LayerPictures() : pictures_(1) {}

  // Forgets every value, then gives each value the layer names (once each, negative ones none) a
  // record that draws nothing until it is filled. It asks nothing of the cache, so layers may
  // gather on several threads at once.
  void Gather(std::span<const std::int32_t> values);
  // The values gathered, by record.
  const std::vector<std::int32_t>& Values() const { return values_; }
  // `picture` must stay where it is while the table is used.
  void Fill(std::size_t record, const ScaledImage& picture, BlitMode mode);
  // The picture of a value (not negative); one that draws nothing when it was not gathered.
  const FramePicture& Of(std::int32_t value) const { return pictures_[IdOf(value)]; }

 private:
  // Values split by their bits, which is cheaper than by library and image.
  static constexpr int IndexBits = 16;
  static std::size_t Group(std::int32_t value) { return static_cast<std::uint32_t>(value) >> IndexBits; }
  static std::size_t Index(std::int32_t value) { return static_cast<std::uint32_t>(value) & ((1u << IndexBits) - 1); }

  std::uint32_t IdOf(std::int32_t value) const {
    if (Group(value) >= ids_.size()) return 0;
    const std::vector<std::uint32_t>& ids = ids_[Group(value)];
    return Index(value) < ids.size() ? ids[Index(value)] : 0;
  }

  // By a value's group, then index: the record's place, 0 for none yet. Object numbers stay
  // below 256 x 65535, so they all have a group.
  std::array<std::vector<std::uint32_t>, 256> ids_;
  std::vector<FramePicture> pictures_;  // the first draws nothing, then one a record
  std::vector<std::int32_t> values_;
};

// Where a frame's cell edges lie on the paint area: from its first column to its last column's
// far edge and as many more as its widest picture spans, and from as many rows above its first
// row as its tallest standing picture spans to as many below its last. Unlike the walker's cell
// origins these are not held to 32 bits: a picture's far ends are not.
class FrameCellEdges {
 public:
  void Reset(const CellRange& range, double zoom, int spanCols, int spanRows);
  // The edge k columns right of column ci of the range (ci + k within the table).
  std::int64_t X(std::size_t ci, int k = 0) const { return x_[ci + static_cast<std::size_t>(k)]; }
  // The edge k rows below (k < 0: above) row ri of the range, ri one past the last row at most.
  std::int64_t Y(std::size_t ri, int k = 0) const {
    return y_[static_cast<std::size_t>(static_cast<std::int64_t>(ri) + k + rowsAbove_)];
  }

 private:
  std::vector<std::int64_t> x_;
  std::vector<std::int64_t> y_;
  std::int64_t rowsAbove_ = 0;
};

// What the bands of a frame share, read-only while they draw.
struct FramePictures {
  LayerPictures BigTiles;
  LayerPictures SmallTiles;
  LayerPictures Objects;
  FrameCellEdges Edges;
};

// A picture of the table stretched to width x height at surface pixel (left, top): the pixels
// of PictureWriter::Place, with the picture's details at hand.
// Inline in the drawing loops, where a call per picture would cost more than a tiny copy.
[[gnu::always_inline]] inline void PlaceFramePicture(PictureWriter& writer, const FramePicture& picture,
                                                     std::int64_t left, std::int64_t top, std::int64_t width,
                                                     std::int64_t height) {
  if (width <= 0 || height <= 0) return;
  const ClipRect& clip = writer.Clip;
  const std::int64_t right = left + width;
  const std::int64_t bottom = top + height;
  if (right <= clip.Left || bottom <= clip.Top || left >= clip.Right || top >= clip.Bottom) return;
  const bool inside = left >= clip.Left && top >= clip.Top && right <= clip.Right && bottom <= clip.Bottom;
  const bool nearSize = std::abs(width - picture.Width) <= 1 && std::abs(height - picture.Height) <= 1;
  if (inside && nearSize && picture.Narrow != nullptr &&
      NarrowBlocksFit(static_cast<int>(left), writer.Target->Width())) {
    CopyNarrow(picture.Narrow, picture.Width, picture.Height, writer.Target->Row(static_cast<int>(top)),
               static_cast<std::size_t>(writer.Target->Width()), static_cast<int>(left), static_cast<int>(width),
               static_cast<int>(height));
    return;
  }
  writer.Place(*picture.Picture, left, top, width, height, picture.Mode);
}

// The corners' own pixels are held to 32 bits, as the walker holds them.
inline std::int64_t HeldPixel(std::int64_t pixel) { return std::clamp<std::int64_t>(pixel, INT32_MIN, INT32_MAX); }

// Where a picture of the table placed at the corner of column ci and row cornerRow of the range
// (the row below the cell for a standing picture) covers the paint area, by the frame's edges.
[[gnu::always_inline]] inline PixelRect FramePictureExtent(const FramePicture& picture, const FrameCellEdges& edges,
                                                           std::size_t ci, std::size_t cornerRow, std::int64_t x,
                                                           std::int64_t y, PictureAnchor anchor) {
  return PlacePicture(
      x, y, anchor, picture.Sides, [&](int k) { return edges.X(ci, k); }, [&](int k) { return edges.Y(cornerRow, k); });
}

// The columns of a band whose small pictures need no clipping: from their left edge, the band
// holds their widest stretch and the narrow copy's blocks. [First, Last) of the range's columns.
struct InteriorColumns {
  std::size_t First = 0;
  std::size_t Last = 0;

  InteriorColumns() = default;
  InteriorColumns(const FrameCellEdges& edges, std::size_t cols, const PictureWriter& writer);
  bool Holds(std::size_t ci) const { return ci - First < Last - First; }
};

// How far a small picture placed on the map reaches down (tiles) or up (objects) from its corner.
inline constexpr int NarrowReach = ScaledImage::NarrowMaxHeight + 1;

// Draws one row of a layer's values kept by the sweep into the writer's band, one picture after
// the other: tiles hang from their cell's top-left corner, objects stand on its bottom-left one.
// The pixels of PictureWriter::DrawOnMap.
template <PictureAnchor Anchor>
void DrawRowOfPictures(const LayerPictures& pictures, const std::int32_t* rowValues, std::size_t cols, std::size_t ri,
                       const FrameCellEdges& edges, PictureWriter& writer, const InteriorColumns& interior) {
  constexpr bool TopAnchored = Anchor == PictureAnchor::TopLeft;
  const std::size_t cornerRow = TopAnchored ? ri : ri + 1;
  const std::int64_t y = HeldPixel(edges.Y(cornerRow));
  // The columns where the band holds every small picture of the row, whatever its height.
  const ClipRect& clip = writer.Clip;
  const std::int64_t cornerOnSurface = y - writer.OriginY;
  const bool rowInside = TopAnchored
                             ? cornerOnSurface >= clip.Top && cornerOnSurface + NarrowReach <= clip.Bottom
                             : cornerOnSurface - NarrowReach >= clip.Top && cornerOnSurface <= clip.Bottom;
  const InteriorColumns inside = rowInside ? interior : InteriorColumns{};
  std::uint32_t* const surface = writer.Target->Row(0);
  const auto stride = static_cast<std::size_t>(writer.Target->Width());
  // Stretched by at most a pixel: a width or height of 0 copies nothing, as it should.
  const auto nearSize = [](std::int64_t size, int scaled) {
    return static_cast<std::uint64_t>(size - scaled + 1) <= 2;
  };
  for (std::size_t ci = 0; ci < cols; ++ci) {
    const std::int32_t value = rowValues[ci];
    if (value < 0) continue;
    const FramePicture& picture = pictures.Of(value);
    if (picture.Picture == nullptr) continue;
    const PixelRect at = FramePictureExtent(picture, edges, ci, cornerRow, HeldPixel(edges.X(ci)), y, Anchor);
    const std::int64_t width = at.Right - at.Left;
    const std::int64_t height = at.Bottom - at.Top;
    // Nearly every picture at small zooms takes the narrow copy.
    if (picture.Small && inside.Holds(ci) && nearSize(width, picture.Width) && nearSize(height, picture.Height)) {
      CopyNarrow(picture.Narrow, picture.Width, picture.Height,
                 surface + static_cast<std::size_t>(at.Top - writer.OriginY) * stride, stride,
                 static_cast<int>(at.Left - writer.OriginX), static_cast<int>(width), static_cast<int>(height));
    } else {
      PlaceFramePicture(writer, picture, at.Left - writer.OriginX, at.Top - writer.OriginY, width, height);
    }
  }
}

// Draws one layer's values kept by the sweep (row-major over `range`) up to lastRow into the
// writer's band, rows outer and columns inner as the passes draw them, over the rows
// wanted(row) lets through.
template <PictureAnchor Anchor, typename Wanted>
void DrawLayerInBand(const LayerPictures& pictures, std::span<const std::int32_t> values, const CellRange& range,
                     const FrameCellEdges& edges, PictureWriter& writer, Wanted wanted) {
  const auto cols = static_cast<std::size_t>(range.LastCol - range.FirstCol + 1);
  const InteriorColumns interior(edges, cols, writer);
  const std::size_t rows = values.size() / cols;
  for (std::size_t ri = 0; ri < rows; ++ri) {
    if (!wanted(range.FirstRow + static_cast<std::int64_t>(ri))) continue;
    DrawRowOfPictures<Anchor>(pictures, values.data() + ri * cols, cols, ri, edges, writer, interior);
  }
}

}  // namespace tarnwick::render_detail
