#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include <QObject>

#include "core/compare/live_comparison.h"
#include "core/document/cell_rect.h"
#include "core/util/result.h"

namespace tarnwick {

class DocumentModel;

// The comparison the compare view shows, if any: the map being edited held against another
// map, or against the conflicts a merge left in it. It follows the map: an edit, undo or redo
// compares again the cells it changed, a resize compares all of them, and another map (opened,
// new, a segment window) ends it. It remembers the difference the view went to last.
class CompareModel : public QObject {
  Q_OBJECT

 public:
  enum class Kind { None, OtherMap, Conflicts };

  explicit CompareModel(DocumentModel& map, QObject* parent = nullptr);
  ~CompareModel() override;

  Kind Shown() const { return kind_; }
  bool Active() const { return comparison_ != nullptr; }
  // Null while nothing is compared.
  const LiveComparison* Comparison() const { return comparison_.get(); }
  // Empty while nothing is compared.
  const MarkedCells& Marks() const;
  // The other map's file, or the conflict list's.
  const std::filesystem::path& Source() const { return source_; }
  // The map's cells, as the comparison reads them.
  CellColumns MapCells() const;

  // Holds the map against the map file `path` (ReadMapToCompareWith), or against the conflicts
  // listed in `path` (ReadConflictList, CheckConflictsFor). On failure nothing changes: an
  // open comparison stays.
  Result CompareWith(const std::filesystem::path& path);
  Result ShowConflicts(const std::filesystem::path& path);
  void Close();

  // The difference gone to last; it may have been resolved since.
  std::optional<CellPoint> Current() const { return current_; }
  void GoTo(CellPoint cell);
  // The next or previous marked cell from the current one, going round; the first or the last
  // when there is none. False when nothing is marked.
  bool GoToNext();
  bool GoToPrevious();
  // Writes `side`'s values of the cell's listed layers into the map as one step of its
  // history ("Take Theirs (40, 60)"); the difference leaves the list. Refused for a cell
  // outside the map.
  Result Take(CellPoint cell, ComparedSide side);

 signals:
  // A comparison was opened or closed, or every cell was compared afresh.
  void comparisonChanged();
  // These cells were compared again after they changed.
  void cellsCompared(const tarnwick::CellRegion& cells);
  // Current() is another cell, or none.
  void currentChanged();

 private:
  void Open(std::unique_ptr<LiveComparison> comparison, Kind kind, const std::filesystem::path& source);
  void CellsChanged(const CellRegion& region);
  void MapReplaced();
  void SetCurrent(std::optional<CellPoint> cell);

  DocumentModel& map_;
  std::unique_ptr<LiveComparison> comparison_;
  Kind kind_ = Kind::None;
  std::filesystem::path source_;
  std::optional<CellPoint> current_;
};

}  // namespace tarnwick
