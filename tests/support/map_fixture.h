#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <utility>

#include <gtest/gtest.h>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/document/map_value.h"

namespace tarnwick::testing {

// One edit that writes every cell of `region` as `write(edit, x, y)` says.
template <typename Write>
void EditCellsOf(MapDocument& doc, const CellRegion& region, Write write) {
  MapEdit edit = doc.BeginEdit("Test");
  for (const CellRect& cells : region)
    for (int x = cells.Left; x < cells.Right; ++x)
      for (int y = cells.Top; y < cells.Bottom; ++y) write(edit, x, y);
}

// A test's starting map, written straight into a value, or into a document as a load writes
// it: no history step, and Modified as it was. Use it for set-ups, not for the behaviour under
// test:
//   MapSetup{doc}.Size(2, 2)(1, 1).BackImage = 7;
class MapSetup {
 public:
  explicit MapSetup(MapDocument& doc) : load_(std::in_place, doc), map_(load_->Map()) {}
  explicit MapSetup(MapValue& map) : map_(map) {}
  MapCell& operator()(int x, int y) { return map_.Grid().At(x, y); }
  CellGrid& Grid() { return map_.Grid(); }
  MapSetup& Size(std::int32_t width, std::int32_t height) {
    map_.SetSize(width, height);
    return *this;
  }
  MapSetup& Word(std::uint16_t word) {
    map_.SetXorWord(word);
    return *this;
  }
  // The document's map counts as read from a file: not modified.
  MapSetup& Loaded() {
    if (load_) load_->MarkLoaded();
    return *this;
  }

 private:
  std::optional<MapLoad> load_;
  MapValue& map_;
};

// An edit that a test keeps open while it writes cells (and reads them back); it commits at
// Commit or when the test ends. Declare it after the document it edits.
class OpenEdit {
 public:
  explicit OpenEdit(MapDocument& doc) : doc_(doc) {}
  ~OpenEdit() { Commit(); }
  OpenEdit(const OpenEdit&) = delete;
  OpenEdit& operator=(const OpenEdit&) = delete;

  MapEdit& Get() {
    if (!edit_) edit_.emplace(doc_.BeginEdit("Test"));
    return *edit_;
  }
  MapEdit* operator->() { return &Get(); }
  void Commit() {
    if (edit_) edit_->Commit();
    edit_.reset();
  }

 private:
  MapDocument& doc_;
  std::optional<MapEdit> edit_;
};

// Unsaved work, as an edit makes it: the light of a cell beyond any map is toggled.
inline void MakeUnsavedWork(MapDocument& doc) {
  MapEdit edit = doc.BeginEdit("Light");
  MapCell& cell = *edit.CellAt(CellGrid::Size - 1, CellGrid::Size - 1);
  cell.Light = static_cast<std::uint8_t>(cell.Light ^ 1);
}

// A map file of the given size with one marked cell, (1, 1), written with the core writer.
inline void WriteMarkedMap(const std::filesystem::path& path, int width, int height, std::uint16_t backImage = 7) {
  MapValue map;
  MapSetup{map}.Size(width, height)(1, 1).BackImage = backImage;
  const Result written = WriteMapFile(map, path);
  ASSERT_TRUE(written) << written.Reason();
}

}  // namespace tarnwick::testing
