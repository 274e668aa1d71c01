#include "core/document/map_document.h"


namespace tarnwick {

std::int32_t MapDocument::GetFrontMark(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  return MapGrid.At(x, y).FrontImage & FrontMark;
}

bool MapDocument::GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                              std::uint8_t& doorOffset) const {
  if (!InReadRange(x, y)) return false;
  const MapCell& cell = MapGrid.At(x, y);
  light = cell.Light;
  doorIndex = cell.DoorIndex;
  doorOffset = cell.DoorOffset;
  return true;
}

std::int32_t MapDocument::GetAniFrameCount(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  return MapGrid.At(x, y).AniFrame & 0x7F;
}

std::int32_t MapDocument::GetObjectNumber(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return ObjectNumberOf(MapGrid.At(x, y));
}

std::int32_t MapDocument::GetBackImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return MapGrid.At(x, y).BackImage - 1;
}

std::int32_t MapDocument::GetMiddleImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return MapGrid.At(x, y).MiddleImage - 1;
}

std::int32_t MapDocument::GetBigTilePiece(std::int32_t x, std::int32_t y) const {
  return GetBackImage(x, y) % BigTileSetSize;
}

std::int32_t MapDocument::GetBigTileSet(std::int32_t x, std::int32_t y) const {
  return GetBackImage(x, y) / BigTileSetSize;
}

void MapDocument::SetLight(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!InReadRange(x, y)) return;
  MapGrid.At(x, y).Light = static_cast<std::uint8_t>(value);
}

void MapDocument::SetBackImage(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!InWideRange(x, y)) return;
  MapCell& cell = MapGrid.At(x, y);
  cell.BackImage = static_cast<std::uint16_t>((cell.BackImage & BackMark) + static_cast<std::uint32_t>(value));
}

void MapDocument::SetMiddleImage(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!InWideRange(x, y)) return;
  MapGrid.At(x, y).MiddleImage = static_cast<std::uint16_t>(value);
}

void MapDocument::SetBigTileBlock(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!InReadRange(x, y)) return;
  for (int dx = 0; dx <= 1; ++dx) {
    for (int dy = 0; dy <= 1; ++dy) {
      MapCell& cell = MapGrid.At(x + dx, y + dy);
      cell.BackImage =
          static_cast<std::uint16_t>((cell.BackImage & BackMark) + static_cast<std::uint32_t>(value));
    }
  }
}

void MapDocument::SetObject(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!InReadRange(x, y)) return;
  MapCell& cell = MapGrid.At(x, y);
  const std::int32_t image = ObjectImageOf(value);
  cell.FrontImage = static_cast<std::uint16_t>(static_cast<std::uint32_t>(image) + (cell.FrontImage & FrontMark));
  cell.ObjectLibrary = static_cast<std::uint8_t>(value / ObjectNumberMultiplier);
}

MapCell* MapDocument::CellAt(std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &MapGrid.At(x, y);
}

const MapCell* MapDocument::CellAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &MapGrid.At(x, y);
}

void MapDocument::TakeUndoSnapshot() { UndoGrid.CopyFrom(MapGrid); }

void MapDocument::RestoreUndoSnapshot() { MapGrid.CopyFrom(UndoGrid); }

void MapDocument::SetModified(bool modified) {
  if (modified_ == modified) return;
  modified_ = modified;
  if (observer_ != nullptr) observer_->ModifiedChanged(modified);
}

void MapDocument::ClearGrids() {
  MapGrid.Clear();
  UndoGrid.Clear();
}

}  // namespace tarnwick
