/*
 * Owns at most one comparison and keeps its marks in step with the map through DocumentModel's
 * signals. CompareWith and ShowConflicts each build a comparison and hand it to Open, which
 * replaces the one before. Take writes through an ordinary map edit and leaves the recomparison to
 * the cellsChanged signal that the edit brings back, so it handles only the edit that records no
 * step. Navigation reads the marks and moves nothing but the current cell.
 */
#include "ui/models/compare_model.h"

#include <string>

#include "core/compare/conflict_list.h"
#include "core/compare/conflict_resolution.h"
#include "core/compare/layer_words.h"
#include "core/compare/map_comparison.h"
#include "core/document/map_document.h"
#include "ui/models/document_model.h"

namespace tarnwick {

namespace {

const char* SideName(ComparedSide side) {
  switch (side) {
    case ComparedSide::ThisMap: return "This Map";
    case ComparedSide::Other: return "Other";
    case ComparedSide::Ours: return "Ours";
    case ComparedSide::Theirs: return "Theirs";
    case ComparedSide::Base: return "Base";
  }
  return "";
}

// "Take Theirs (40, 60)".
std::string TakeStepName(CellPoint cell, ComparedSide side) {
  std::string name = std::string("Take ") + SideName(side) + " (";
  AppendNumber(name, cell.X);
  name += ", ";
  AppendNumber(name, cell.Y);
  return name + ")";
}

// Lets Marks return a reference even while no comparison exists.
const MarkedCells NoMarks;

}  // namespace

// The map is held by reference and must outlive this model; EditorSession makes it first and
// destroys it later.
CompareModel::CompareModel(DocumentModel& map, QObject* parent) : QObject(parent), map_(map) {
  connect(&map_, &DocumentModel::cellsChanged, this, &CompareModel::CellsChanged);
  connect(&map_, &DocumentModel::anotherMap, this, &CompareModel::Close);
  connect(&map_, &DocumentModel::mapReplaced, this, &CompareModel::MapReplaced);
}

CompareModel::~CompareModel() = default;

const MarkedCells& CompareModel::Marks() const { return comparison_ ? comparison_->Marks() : NoMarks; }

CellColumns CompareModel::MapCells() const { return CellColumns::Of(map_.Document().Map()); }

Result CompareModel::CompareWith(const std::filesystem::path& path) {
  MapValue other;
  if (Result read = ReadMapToCompareWith(path, other); !read) return read;
  Open(std::make_unique<MapComparison>(std::move(other)), Kind::OtherMap, path);
  return Result::Success();
}

Result CompareModel::ShowConflicts(const std::filesystem::path& path) {
  ConflictList list;
  if (Result read = ReadConflictList(path, list); !read) return read;
  // The list is checked against the map's present cells before Open, so a list that does not fit
  // never replaces the comparison on show.
  if (Result fits = CheckConflictsFor(list, MapCells()); !fits) return fits;
  Open(std::make_unique<ConflictResolution>(std::move(list.Conflicts)), Kind::Conflicts, path);
  return Result::Success();
}

void CompareModel::Open(std::unique_ptr<LiveComparison> comparison, Kind kind, const std::filesystem::path& source) {
  // The new comparison is filled before it is moved in, and all fields are set before the signals,
  // so a slot that reads Marks, Shown or Source sees one finished state. The current cell belonged
  // to the earlier comparison and is dropped.
  comparison->CompareAll(MapCells());
  comparison_ = std::move(comparison);
  kind_ = kind;
  source_ = source;
  current_.reset();
  emit comparisonChanged();
  emit currentChanged();
}

void CompareModel::Close() {
  if (!comparison_) return;
  comparison_.reset();
  kind_ = Kind::None;
  source_.clear();
  current_.reset();
  emit comparisonChanged();
  emit currentChanged();
}

void CompareModel::CellsChanged(const CellRegion& region) {
  if (!comparison_) return;
  const CellColumns cells = MapCells();
  // All rectangles are compared before the single signal, so listeners never see a region half
  // updated.
  for (const CellRect& rect : region) comparison_->CompareRect(cells, rect);
  emit cellsCompared(region);
}

// Reached for a resize alone: another map has closed the comparison first.
void CompareModel::MapReplaced() {
  if (!comparison_) return;
  comparison_->CompareAll(MapCells());
  emit comparisonChanged();
}

void CompareModel::SetCurrent(std::optional<CellPoint> cell) {
  // Going to the cell that is already current emits nothing.
  if (cell == current_) return;
  current_ = cell;
  emit currentChanged();
}

void CompareModel::GoTo(CellPoint cell) { SetCurrent(cell); }

bool CompareModel::GoToNext() {
  const MarkedCells& marks = Marks();
  // An empty list has no At(0) and no last index to count back to. The result says that a mark
  // exists, not that the current cell moved.
  if (marks.Count() == 0) return false;
  SetCurrent(current_ ? marks.After(current_->X, current_->Y) : marks.At(0));
  return true;
}

bool CompareModel::GoToPrevious() {
  const MarkedCells& marks = Marks();
  if (marks.Count() == 0) return false;
  SetCurrent(current_ ? marks.Before(current_->X, current_->Y) : marks.At(marks.Count() - 1));
  return true;
}

Result CompareModel::Take(CellPoint cell, ComparedSide side) {
  if (!comparison_) return Result::Cancelled();
  MapDocument& doc = map_.Document();
  const CellColumns cells = MapCells();
  // The other side may list cells this map lacks: on a map 100 wide, X = 100 is refused, since the
  // last column is 99. The check comes before BeginEdit, so a refusal starts no edit.
  if (cell.X < 0 || cell.Y < 0 || cell.X >= cells.Width || cell.Y >= cells.Height) {
    std::string reason = "the cell lies outside this map, which is ";
    AppendNumber(reason, cells.Width);
    reason += " x ";
    AppendNumber(reason, cells.Height);
    return Result::Notice(reason + " cells: resize it to take the cell");
  }
  MapEdit edit = doc.BeginEdit(TakeStepName(cell, side));
  // When the comparison has nothing to take for this cell and side, the function returns without
  // committing.
  if (!comparison_->Take(edit, cells, cell.X, cell.Y, side)) return Result::Cancelled();
  // A step announces its cells, which are compared again as every edit's are; taking what the
  // cell holds already changes none, and nothing else compares it again.
  if (edit.Commit() == MapDocument::NoStep) {
    const CellRect taken = CellRect::OfCell(cell.X, cell.Y);
    comparison_->CompareRect(cells, taken);
    emit cellsCompared({taken});
  }
  return Result::Success();
}

}  // namespace tarnwick
