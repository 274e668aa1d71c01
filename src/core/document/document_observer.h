#pragma once

#include "core/document/cell_rect.h"

namespace tarnwick {

// Hears what changed in a map document, so that windows follow it instead of being reminded.
// Every call comes after the change; a listener only overrides what it shows.
class MapDocumentObserver {
 public:
  virtual ~MapDocumentObserver() = default;

  // An edit, an undo or a redo changed these cells (and nothing outside them). Once per change.
  virtual void CellsChanged(const CellRegion& /*region*/) {}
  // The whole map is another: a load, a new map, a segment window. Its size may be new too.
  virtual void MapReplaced() {}
  // MapWidth or MapHeight changed without a new map (Resize).
  virtual void SizeChanged() {}
  virtual void FileNameChanged() {}
  virtual void SegmentEditingChanged() {}
  virtual void ModifiedChanged(bool /*modified*/) {}
  // A step was recorded, undone or redone, or the history was cleared.
  virtual void HistoryChanged() {}
};

}  // namespace tarnwick
