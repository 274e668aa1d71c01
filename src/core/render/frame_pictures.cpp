#include "core/render/frame_pictures.h"

namespace tarnwick::render_detail {

void LayerPictures::Clear() {
  for (std::vector<std::uint32_t>& ids : ids_) std::fill(ids.begin(), ids.end(), 0);
  pictures_.assign(1, FramePicture{});
}

void LayerPictures::Add(std::int32_t value, const ScaledImage& picture, BlitMode mode) {
  const auto [group, index] = Slot(value);
  std::vector<std::uint32_t>& ids = ids_[group];
  if (index >= ids.size()) ids.resize(index + 1, 0);
  ids[index] = static_cast<std::uint32_t>(pictures_.size());
  FramePicture& added = pictures_.emplace_back();
  if (picture.Empty()) return;
  const auto cellSpan = [](int size, int cellSize) { return size == cellSize ? 1 : size == 2 * cellSize ? 2 : 0; };
  added.Picture = &picture;
  added.Narrow = picture.NarrowRows.empty() ? nullptr : picture.NarrowRows.data();
  added.Width = picture.Width;
  added.Height = picture.Height;
  added.SourceWidth = picture.SourceWidth;
  added.SourceHeight = picture.SourceHeight;
  added.SpanCols = cellSpan(picture.SourceWidth, CellWidth);
  added.SpanRows = cellSpan(picture.SourceHeight, CellHeight);
  added.Fitted = picture.SourceWidth > 0 && picture.SourceHeight > 0;
  added.Keyed = mode == BlitMode::Keyed && picture.HasTransparentPixels;
  added.Mode = mode;
}

void FrameCellEdges::Reset(const CellRange& range, double zoom) {
  X.clear();
  Y.clear();
  if (range.Empty()) return;
  for (std::int64_t c = range.FirstCol; c <= range.LastCol + 2; ++c) X.push_back(MapPixel(c * CellWidth, zoom));
  for (std::int64_t r = range.FirstRow; r <= range.LastRow + 2; ++r) Y.push_back(MapPixel(r * CellHeight, zoom));
}

}  // namespace tarnwick::render_detail
