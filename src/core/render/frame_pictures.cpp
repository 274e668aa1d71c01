#include "core/render/frame_pictures.h"

namespace tarnwick::render_detail {

void LayerPictures::Clear() {
  for (std::vector<std::uint32_t>& ids : ids_) std::fill(ids.begin(), ids.end(), 0);
  pictures_.assign(1, FramePicture{});
}

void LayerPictures::Add(std::int32_t value, const ScaledImage& picture, BlitMode mode) {
  if (Group(value) >= ids_.size()) return;  // never named by a cell: it draws nothing
  std::vector<std::uint32_t>& ids = ids_[Group(value)];
  if (Index(value) >= ids.size()) ids.resize(Index(value) + 1, 0);
  ids[Index(value)] = static_cast<std::uint32_t>(pictures_.size());
  FramePicture& added = pictures_.emplace_back();
  if (picture.Empty()) return;
  const auto cellSpan = [](int size, int cellSize) { return size == cellSize ? 1 : size == 2 * cellSize ? 2 : 0; };
  added.Picture = &picture;
  const bool keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
  added.Narrow = picture.NarrowRows.empty() ? nullptr : NarrowRowsFor(picture, keyed);
  added.Width = picture.Width;
  added.Height = picture.Height;
  added.SourceWidth = picture.SourceWidth;
  added.SourceHeight = picture.SourceHeight;
  added.SpanCols = cellSpan(picture.SourceWidth, CellWidth);
  added.SpanRows = cellSpan(picture.SourceHeight, CellHeight);
  added.Fitted = picture.SourceWidth > 0 && picture.SourceHeight > 0;
  added.Small = added.Fitted && added.Narrow != nullptr;
  added.Mode = mode;
}

InteriorColumns::InteriorColumns(const FrameCellEdges& edges, std::size_t cols, const PictureWriter& writer) {
  const auto fits = [&](std::size_t ci) {
    const std::int64_t left = HeldPixel(edges.X[ci]) - writer.OriginX;
    return left >= writer.Clip.Left && left + NarrowBlocks * PixelLaneCount <= writer.Clip.Right;
  };
  // One run of columns: the edges grow from left to right, and where they would not, the
  // columns after the run are drawn with clipping, which draws the same.
  First = 0;
  while (First < cols && !fits(First)) ++First;
  Last = First;
  while (Last < cols && fits(Last)) ++Last;
}

void FrameCellEdges::Reset(const CellRange& range, double zoom) {
  X.clear();
  Y.clear();
  if (range.Empty()) return;
  for (std::int64_t c = range.FirstCol; c <= range.LastCol + 2; ++c) X.push_back(MapPixel(c * CellWidth, zoom));
  for (std::int64_t r = range.FirstRow; r <= range.LastRow + 2; ++r) Y.push_back(MapPixel(r * CellHeight, zoom));
}

}  // namespace tarnwick::render_detail
