#pragma once

// The pictures of a frame drawn in bands, found once for the whole frame, and the drawing of a
// band's layers from them. Only the renderer's own files include this.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "core/pixels/blit.h"
#include "core/render/canvas.h"
#include "core/render/map_renderer.h"
#include "core/render/narrow_copy.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/util/map_units.h"

namespace tarnwick::render_detail {

// A picture as a frame drawn in bands copies it: the details each copy reads, side by side.
struct FramePicture {
  const ScaledImage* Picture = nullptr;  // null: draws nothing
  const std::uint32_t* Narrow = nullptr;  // its prepared rows, when it has them
  int Width = 0;
  int Height = 0;
  int SourceWidth = 0;
  int SourceHeight = 0;
  // Its size on the map in whole cells (1 or 2), so that its far ends are cell edges; else 0.
  int SpanCols = 0;
  int SpanRows = 0;
  // Whether its size on the map tells where it ends (else it is drawn at its scaled size).
  bool Fitted = false;
  bool Keyed = false;  // drawn keyed, and it has black to leave out
  BlitMode Mode = BlitMode::Opaque;
};

// One layer's pictures by the values the sweep kept for it. A frame's million cells name a few
// hundred pictures: each is looked up in the cache once, and each cell then reads one record.
class LayerPictures {
 public:
  // The tile layers keep image numbers, the object layer object numbers.
  explicit LayerPictures(bool objectNumbers) : objectNumbers_(objectNumbers) { Clear(); }

  // Forgets every value, keeping the memory.
  void Clear();
  bool Knows(std::int32_t value) const {
    const auto [group, index] = Slot(value);
    return index < ids_[group].size() && ids_[group][index] != 0;
  }
  // `picture` must stay where it is while the table is used.
  void Add(std::int32_t value, const ScaledImage& picture, BlitMode mode);
  // The picture of a value (not negative); one that draws nothing when it was not added.
  const FramePicture& Of(std::int32_t value) const {
    const auto [group, index] = Slot(value);
    const std::vector<std::uint32_t>& ids = ids_[group];
    return pictures_[index < ids.size() ? ids[index] : 0];
  }

 private:
  std::pair<std::size_t, std::size_t> Slot(std::int32_t value) const {
    if (!objectNumbers_) return {0, static_cast<std::size_t>(value)};
    return {static_cast<std::size_t>(ObjectLibraryOf(value)), static_cast<std::size_t>(ObjectImageOf(value))};
  }

  bool objectNumbers_;
  // By object library (tiles use the first), then image: the record's place, 0 for none yet.
  std::array<std::vector<std::uint32_t>, ObjectLibraryCount> ids_;
  std::vector<FramePicture> pictures_;  // the first draws nothing
};

// Where a frame's cell edges lie on the paint area, from its first column and row to two past
// its last, where pictures two cells large end. Unlike the passes' cell origins these are not
// held to 32 bits: a picture's far ends are not.
struct FrameCellEdges {
  std::vector<std::int64_t> X;
  std::vector<std::int64_t> Y;

  void Reset(const CellRange& range, double zoom);
};

// What the bands of a frame share, read-only while they draw.
struct FramePictures {
  LayerPictures BigTiles{false};
  LayerPictures SmallTiles{false};
  LayerPictures Objects{true};
  FrameCellEdges Edges;
};

// A picture of the table stretched to width x height at surface pixel (left, top): the pixels
// of PictureWriter::Place, with the picture's details at hand.
inline void PlaceFramePicture(PictureWriter& writer, const FramePicture& picture, std::int64_t left, std::int64_t top,
                              std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) return;
  const ClipRect& clip = writer.Clip;
  const std::int64_t right = left + width;
  const std::int64_t bottom = top + height;
  if (right <= clip.Left || bottom <= clip.Top || left >= clip.Right || top >= clip.Bottom) return;
  const bool inside = left >= clip.Left && top >= clip.Top && right <= clip.Right && bottom <= clip.Bottom;
  const bool nearSize = std::abs(width - picture.Width) <= 1 && std::abs(height - picture.Height) <= 1;
  if (inside && nearSize && picture.Narrow != nullptr && NarrowBlocksFit(static_cast<int>(left), writer.Target->Width())) {
    std::uint32_t* row = writer.Target->Row(static_cast<int>(top));
    const auto stride = static_cast<std::size_t>(writer.Target->Width());
    if (picture.Keyed) {
      CopyNarrowRows<true>(picture.Narrow, picture.Width, picture.Height, row, stride, static_cast<int>(left),
                           static_cast<int>(width), static_cast<int>(height));
    } else {
      CopyNarrowRows<false>(picture.Narrow, picture.Width, picture.Height, row, stride, static_cast<int>(left),
                            static_cast<int>(width), static_cast<int>(height));
    }
    return;
  }
  writer.Place(*picture.Picture, left, top, width, height, picture.Mode);
}

// Draws one layer's values kept by the sweep (row-major over `range`) up to lastRow into the
// writer's band, rows outer and columns inner as the passes draw them, over the rows
// wanted(row) lets through: tiles hang from their cell's top-left corner, objects
// (!TopAnchored) stand on its bottom-left one. The pixels of PictureWriter::DrawOnMap.
template <bool TopAnchored, typename Wanted>
void DrawLayerInBand(const LayerPictures& pictures, const std::vector<std::int32_t>& values, const CellRange& range,
                     std::int64_t lastRow, const FrameCellEdges& edges, double zoom, PictureWriter& writer,
                     Wanted wanted) {
  // The corners' own pixels are held to 32 bits, as the passes hold them.
  const auto held = [](std::int64_t pixel) { return std::clamp<std::int64_t>(pixel, INT32_MIN, INT32_MAX); };
  const auto cols = static_cast<std::size_t>(range.LastCol - range.FirstCol + 1);
  const std::int64_t rowEnd = std::min(lastRow, range.LastRow);
  for (std::int64_t row = range.FirstRow; row <= rowEnd; ++row) {
    if (!wanted(row)) continue;
    const auto ri = static_cast<std::size_t>(row - range.FirstRow);
    const std::int32_t* rowValues = values.data() + ri * cols;
    const std::size_t cornerRow = TopAnchored ? ri : ri + 1;
    const std::int64_t cornerY = (range.FirstRow + static_cast<std::int64_t>(cornerRow)) * CellHeight;
    const std::int64_t y = held(edges.Y[cornerRow]);
    for (std::size_t ci = 0; ci < cols; ++ci) {
      const std::int32_t value = rowValues[ci];
      if (value < 0) continue;
      const FramePicture& picture = pictures.Of(value);
      if (picture.Picture == nullptr) continue;
      const std::int64_t x = held(edges.X[ci]);
      const std::int64_t cornerX = (range.FirstCol + static_cast<std::int64_t>(ci)) * CellWidth;
      if (!picture.Fitted) {
        writer.DrawOnMap(*picture.Picture, MapPoint{cornerX, cornerY}, x, y, zoom, picture.Mode, TopAnchored);
        continue;
      }
      const std::int64_t right =
          picture.SpanCols != 0 ? edges.X[ci + static_cast<std::size_t>(picture.SpanCols)] : MapPixel(cornerX + picture.SourceWidth, zoom);
      std::int64_t top = y;
      std::int64_t bottom = y;
      if constexpr (TopAnchored) {
        bottom = picture.SpanRows != 0 ? edges.Y[ri + static_cast<std::size_t>(picture.SpanRows)]
                                       : MapPixel(cornerY + picture.SourceHeight, zoom);
      } else {
        top = MapPixel(cornerY - picture.SourceHeight, zoom);
      }
      PlaceFramePicture(writer, picture, x - writer.OriginX, top - writer.OriginY, right - x, bottom - top);
    }
  }
}

}  // namespace tarnwick::render_detail
