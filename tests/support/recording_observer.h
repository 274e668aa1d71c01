/*
 * Keeps a record of the notifications a document sends, so a test can ask afterwards what was
 * announced. Regions and modified flags are stored in order of arrival; the remaining events are
 * only counted.
 */
#pragma once

#include <vector>

#include "core/document/cell_rect.h"
#include "core/document/document_observer.h"

namespace tarnwick::testing {

// A document observer that remembers every announcement.
class RecordingObserver : public MapDocumentObserver {
 public:
  void CellsChanged(const CellRegion& region) override { regions.push_back(region); }
  void MapReplaced() override { ++replaced; }
  void SizeChanged() override { ++sizes; }
  void FileNameChanged() override { ++fileNames; }
  void SegmentEditingChanged() override { ++segmentEditing; }
  void ModifiedChanged(bool modified) override { modifiedChanges.push_back(modified); }
  void HistoryChanged() override { ++histories; }

  // Whether any announced region holds the cell.
  bool Announced(int col, int row) const {
    for (const CellRegion& region : regions)
      for (const CellRect& rect : region)
        if (rect.Contains(col, row)) return true;
    return false;
  }

  // Assigning a fresh object resets the lists and counters together while the address stays the
  // same, so an observer already registered by pointer keeps recording.
  void Clear() { *this = RecordingObserver(); }

  std::vector<CellRegion> regions;
  int replaced = 0;
  int sizes = 0;
  int fileNames = 0;
  int segmentEditing = 0;
  std::vector<bool> modifiedChanges;
  int histories = 0;
};

}  // namespace tarnwick::testing
