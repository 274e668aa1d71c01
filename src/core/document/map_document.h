#pragma once

#include <cstdint>
#include <string>

#include "core/document/cell_grid.h"

namespace tarnwick {

// Hears of the document's changes that the windows show.
class MapDocumentObserver {
 public:
  virtual ~MapDocumentObserver() = default;
  virtual void ModifiedChanged(bool modified) = 0;
};

// The map being edited: the grid, its one-level undo snapshot and the document fields.
// Accessors check their bounds: outside them a read answers as an empty cell does and a
// write does nothing.
class MapDocument {
 public:
  static constexpr int MaxMapSize = 999;

  CellGrid MapGrid;
  CellGrid UndoGrid;
  std::int32_t MapWidth = 200;
  std::int32_t MapHeight = 200;
  std::uint16_t XorWord = 0;
  std::string MapFileName;
  bool SegmentEditing = false;

  // Reads, bounds 0..998.
  std::int32_t GetFrontMark(std::int32_t x, std::int32_t y) const;
  bool GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                   std::uint8_t& doorOffset) const;
  std::int32_t GetAniFrameCount(std::int32_t x, std::int32_t y) const;
  std::int32_t GetObjectNumber(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBackImage(std::int32_t x, std::int32_t y) const;
  std::int32_t GetMiddleImage(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBigTilePiece(std::int32_t x, std::int32_t y) const;
  std::int32_t GetBigTileSet(std::int32_t x, std::int32_t y) const;

  // Writes. SetBackImage and SetMiddleImage accept 0..999; the others 0..998.
  void SetLight(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetBackImage(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetMiddleImage(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetBigTileBlock(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetObject(std::int32_t x, std::int32_t y, std::int32_t value);

  // Unchecked-free access for code that does its own bounds tests; null outside the grid.
  MapCell* CellAt(std::int32_t x, std::int32_t y);
  const MapCell* CellAt(std::int32_t x, std::int32_t y) const;

  // Unsaved changes: set by every edit, cleared by a load or save.
  bool Modified() const { return modified_; }
  void SetModified(bool modified);
  // Not owned; null for none.
  void SetObserver(MapDocumentObserver* observer) { observer_ = observer; }

  void TakeUndoSnapshot();
  // Puts the snapshot back; the caller repaints.
  void RestoreUndoSnapshot();

  // Empties both grids.
  void ClearGrids();

 private:
  bool modified_ = false;
  MapDocumentObserver* observer_ = nullptr;
  static bool InReadRange(std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x <= MaxMapSize - 1 && y <= MaxMapSize - 1;
  }
  static bool InWideRange(std::int32_t x, std::int32_t y) {
    return x >= 0 && y >= 0 && x <= MaxMapSize && y <= MaxMapSize;
  }
};

}  // namespace tarnwick
