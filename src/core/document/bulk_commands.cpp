#include "core/document/bulk_commands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "core/document/map_document.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// Map Scroll works on columns and rows 0..999; 999 itself is never a source.
constexpr std::int64_t ScrollAreaSize = MapDocument::MaxMapSize + 1;
constexpr std::int64_t LastScrollSource = MapDocument::MaxMapSize - 1;

// Cell Move searches 0..990 so that a move of up to 9 rows stays inside the grid.
constexpr int MoveSearchLast = 990;
constexpr int MaxMoveRows = 9;
constexpr int RemoveSearchLast = MapDocument::MaxMapSize;

// For each destination d in 0..999 the source is d - shift when it lies in 0..998. Returns the
// destinations that receive content: [first, first + count).
struct ShiftSpan {
  std::int64_t First = 0;
  std::int64_t Count = 0;
};

ShiftSpan SpanFor(std::int64_t shift) {
  const std::int64_t first = std::clamp<std::int64_t>(shift, 0, ScrollAreaSize);
  const std::int64_t last = std::min<std::int64_t>(ScrollAreaSize - 1, LastScrollSource + shift);
  return ShiftSpan{first, std::max<std::int64_t>(0, last - first + 1)};
}

void ShiftColumns(const MapDocument& doc, MapEdit& edit, std::int64_t dx) {
  const ShiftSpan span = SpanFor(dx);
  const std::size_t columnBytes = static_cast<std::size_t>(ScrollAreaSize) * sizeof(MapCell);
  // Visiting from the far end keeps sources intact until they are read.
  const auto moveColumn = [&](std::int64_t x) {
    MapCell* target = edit.ColumnRows(static_cast<int>(x), 0, static_cast<int>(ScrollAreaSize));
    if (x >= span.First && x < span.First + span.Count) {
      std::memcpy(target, doc.MapGrid().Column(static_cast<int>(x - dx)), columnBytes);
    } else {
      std::memset(target, 0, columnBytes);
    }
  };
  if (dx > 0) {
    for (std::int64_t x = ScrollAreaSize - 1; x >= 0; --x) moveColumn(x);
  } else {
    for (std::int64_t x = 0; x < ScrollAreaSize; ++x) moveColumn(x);
  }
}

void ShiftRows(MapEdit& edit, std::int64_t dy) {
  const ShiftSpan span = SpanFor(dy);
  for (int x = 0; x < ScrollAreaSize; ++x) {
    MapCell* column = edit.ColumnRows(x, 0, static_cast<int>(ScrollAreaSize));
    if (span.Count > 0) {
      std::memmove(column + span.First, column + (span.First - dy), static_cast<std::size_t>(span.Count) * sizeof(MapCell));
    }
    std::memset(column, 0, static_cast<std::size_t>(span.First) * sizeof(MapCell));
    const std::int64_t tail = span.First + span.Count;
    std::memset(column + tail, 0, static_cast<std::size_t>(ScrollAreaSize - tail) * sizeof(MapCell));
  }
}

bool HoldsImage(const MapCell& cell, std::int64_t imageNumber) { return (cell.FrontImage & ImageMask) == imageNumber; }

}  // namespace

std::int32_t ClampMapSize(std::int32_t size) {
  if (size < 0) return 1;
  return std::min<std::int32_t>(size, MapDocument::MaxMapSize);
}

std::int32_t MapSizeFromText(std::string_view text) { return ClampMapSize(ParseIntDef(text, 1)); }

bool ResizeMap(MapDocument& doc, std::int32_t width, std::int32_t height) {
  return doc.Resize(ClampMapSize(width), ClampMapSize(height));
}

bool MapScroll(MapDocument& doc, std::int32_t dx, std::int32_t dy) {
  MapEdit edit = doc.BeginEdit("Map Scroll");
  // Shifts of +-2^31 must not overflow: everything below is 64-bit.
  ShiftColumns(doc, edit, dx);
  ShiftRows(edit, dy);
  return edit.Commit() != MapDocument::NoStep;
}

bool CellMoveMove(MapDocument& doc, std::int32_t n, std::int32_t d) {
  if (n < 0 || d < 0 || d > MaxMoveRows) return false;
  const std::int64_t imageNumber = static_cast<std::int64_t>(n) + 1;
  MapEdit edit = doc.BeginEdit("Cell Move");
  for (int x = 0; x <= MoveSearchLast; ++x) {
    // Bottom up, so an object already moved down is not met again.
    for (int y = MoveSearchLast; y >= 0; --y) {
      if (!HoldsImage(doc.MapGrid().At(x, y), imageNumber)) continue;
      MapCell& source = *edit.CellAt(x, y);
      // The library travels with the number; otherwise the object would turn into the same
      // index of whatever library the target cell names.
      const std::uint8_t library = source.ObjectLibrary;
      source.FrontImage &= FrontMark;
      source.ObjectLibrary = 0;
      MapCell& target = *edit.CellAt(x, y + d);
      target.FrontImage = static_cast<std::uint16_t>((target.FrontImage & FrontMark) | imageNumber);
      target.ObjectLibrary = library;
    }
  }
  return edit.Commit() != MapDocument::NoStep;
}

bool CellMoveRemove(MapDocument& doc, std::int32_t n) {
  if (n < 0) return false;
  const std::int64_t imageNumber = static_cast<std::int64_t>(n) + 1;
  MapEdit edit = doc.BeginEdit("Cell Move");
  for (int x = 0; x <= RemoveSearchLast; ++x) {
    for (int y = RemoveSearchLast; y >= 0; --y) {
      if (HoldsImage(doc.MapGrid().At(x, y), imageNumber)) edit.CellAt(x, y)->FrontImage &= FrontMark;
    }
  }
  return edit.Commit() != MapDocument::NoStep;
}

}  // namespace tarnwick
