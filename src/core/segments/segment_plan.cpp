/*
 * Keeps a segment plan and moves a 3 x 3 window of its segments between the plan folder and the
 * open document. NewPlan and OpenPlan replace the plan but not the window, which keeps its own
 * origin, names and folder until the next load. EditWindow and the four moves go through ReloadAt,
 * which fits the origin to the current plan and calls LoadWindow. LoadWindow reads all files
 * before it touches the map, then takes over the new window state and tells the observer.
 * SaveSegmentWindow writes back by that window state, not by the current plan.
 */
#include "core/segments/segment_plan.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/segments/plan_file.h"
#include "core/segments/segment_file.h"
#include "core/segments/segment_folder.h"
#include "core/segments/segment_names.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// The whole window is 3 x 3 segments of 40 cells.
constexpr std::int32_t WindowCells = SegmentPlan::WindowSize * SegmentCells;

using WindowBlocks = std::array<std::array<SegmentBlock, SegmentPlan::WindowSize>, SegmentPlan::WindowSize>;

std::string UnreadableFolderText(const std::filesystem::path& folder, const Result& listed) {
  return "The plan folder " + folder.string() + " cannot be read: " + listed.Reason();
}

// Joins failure reasons into one text, one segment or problem per line.
void AddProblem(std::string& problems, const std::string& problem) {
  if (!problems.empty()) problems += "\n";
  problems += problem;
}

}  // namespace

SegmentPlan::SegmentPlan(MapDocument& doc) : doc_(doc) {}

std::string SegmentPlan::SegmentNameAt(std::int32_t col, std::int32_t row) const {
  // Windows may hang over the plan's edge, so a place outside is an ordinary case; the empty name
  // makes loading and saving skip it.
  if (col < 0 || row < 0 || col >= cols_ || row >= rows_) return {};
  return SegmentName(ident_, col, row);
}

// Loading and saving do not use this path: they go through SegmentFolder, which may find an entry
// in another letter case.
std::filesystem::path SegmentPlan::SegmentPath(std::string_view name) const {
  return planFolder_ / (std::string(name) + ".sem");
}

Result SegmentPlan::NewPlan(std::string_view identText, std::string_view colsText, std::string_view rowsText) {
  const std::int32_t cols = ParseIntDef(colsText, 0);
  const std::int32_t rows = ParseIntDef(rowsText, 0);
  // Comes before the identifier check, so a press without counts stays silent even when the
  // identifier would be refused.
  if (cols <= 0 || rows <= 0) return Result::Cancelled();
  std::string ident;
  if (Result prepared = PrepareIdentifier(identText, ident); !prepared) return prepared;
  if (Result counts = CheckPlanCounts(cols, rows); !counts) return counts;
  // Both checks have passed; a refusal above leaves the plan shown as it was.
  ident_ = std::move(ident);
  cols_ = cols;
  rows_ = rows;
  planFile_.clear();
  planFolder_.clear();
  NotifyPlan();
  return Result::Success();
}

Result SegmentPlan::SavePlan(const std::filesystem::path& path, std::string_view identText,
                             std::string_view colsText, std::string_view rowsText) {
  PlanFile plan;
  plan.Ident = std::string(identText);
  plan.Cols = ParseIntDef(colsText, 0);
  plan.Rows = ParseIntDef(rowsText, 0);
  // The plan shown keeps its identifier and counts, which is why no PlanChanged follows.
  if (Result written = WritePlanFile(path, plan); !written) return written;
  planFile_ = path;
  planFolder_ = PlanFolderOf(path);
  return Result::Success();
}

Result SegmentPlan::OpenPlan(const std::filesystem::path& path) {
  PlanFile plan;
  if (Result read = ReadPlanFile(path, plan); !read) return read;
  // The window's origin is not touched and may lie outside the new plan until ReloadAt clamps it.
  ident_ = std::move(plan.Ident);
  cols_ = plan.Cols;
  rows_ = plan.Rows;
  planFile_ = path;
  planFolder_ = PlanFolderOf(path);
  NotifyPlan();
  return Result::Success();
}

// In a plan of 5 columns with left = 4, only offset i = 0 has names; columns 5 and 6 give "".
SegmentPlan::Names SegmentPlan::NamesAt(std::int32_t left, std::int32_t top) const {
  Names names;
  for (int i = 0; i < WindowSize; ++i)
    for (int j = 0; j < WindowSize; ++j) names[i][j] = SegmentNameAt(left + i, top + j);
  return names;
}

void SegmentPlan::TakeWindow() { windowNames_ = NamesAt(left_, top_); }

Result SegmentPlan::LoadSegmentWindow() { return LoadWindow(left_, top_, windowNames_); }

// The names come by value because LoadSegmentWindow passes windowNames_ itself, which is assigned
// from them at the end.
Result SegmentPlan::LoadWindow(std::int32_t left, std::int32_t top, Names names) {
  if (!HasPlanFolder()) return Result::Notice(SaveProjectFirstText);
  SegmentFolder folder;
  if (Result listed = SegmentFolder::List(planFolder_, folder); !listed)
    return Result::Failure(UnreadableFolderText(planFolder_, listed));
  // The segments are read into storage of their own, so that the open map is replaced only by a
  // window that could be read.
  auto blocks = std::make_unique<WindowBlocks>();
  std::string problems;
  for (int i = 0; i < WindowSize; ++i) {
    for (int j = 0; j < WindowSize; ++j) {
      if (names[i][j].empty()) continue;
      const std::string fileName = names[i][j] + ".sem";
      // A segment never saved yet is simply empty.
      if (folder.Look(fileName).What == FileEntry::Kind::Absent) continue;
      // A failed Read leaves its block empty, so the block can still be put into the grid below
      // and the other segments go on loading.
      if (Result read = folder.Read(fileName, (*blocks)[i][j]); !read)
        AddProblem(problems, fileName + ": " + read.Reason());
    }
  }

  doc_.SetSegmentEditing(true);
  // The window is no map file: the name of the map open before must not be offered to a save,
  // during segment editing or after it.
  doc_.SetFileName({});
  {
    // A load, not an edit: the history goes too, as undoing into another window would write
    // its cells here.
    MapLoad load(doc_);
    // Clears the whole grid, since the map open before may have reached beyond the window's 120 x
    // 120 cells.
    load.Grid().Clear();
    for (int i = 0; i < WindowSize; ++i)
      for (int j = 0; j < WindowSize; ++j)
        if (!names[i][j].empty()) PutSegment(load.Grid(), i * SegmentCells, j * SegmentCells, (*blocks)[i][j]);
    load.SetSize(WindowCells, WindowCells);
    load.MarkLoaded();
  }
  // From here on nothing can return early, so origin, names and folder change together. The
  // observer is told last, after the MapLoad scope has closed.
  left_ = left;
  top_ = top;
  windowNames_ = std::move(names);
  windowFolder_ = planFolder_;
  NotifyWindow();
  if (!problems.empty()) return Result::Failure("These segments could not be read and are left empty:\n" + problems);
  return Result::Success();
}

Result SegmentPlan::SaveSegmentWindow() {
  if (!doc_.SegmentEditing()) return HasPlanFolder() ? Result::Cancelled() : Result::Notice(CancelledText);
  // Editing can be on in the document without a window having been loaded here; then there is no
  // folder to write to.
  if (windowFolder_.empty()) return Result::Notice(CancelledText);
  SegmentFolder folder;
  if (Result listed = SegmentFolder::List(windowFolder_, folder); !listed)
    return Result::Failure(UnreadableFolderText(windowFolder_, listed));
  auto block = std::make_unique<SegmentBlock>();
  std::string problems;
  for (int i = 0; i < WindowSize; ++i) {
    for (int j = 0; j < WindowSize; ++j) {
      const std::string& name = windowNames_[i][j];
      if (name.empty()) continue;
      // Offsets match those of loading: segment (1, 2) is cut from x 40..79 and y 80..119.
      CutSegment(doc_.Map(), i * SegmentCells, j * SegmentCells, *block);
      if (Result written = folder.Write(name + ".sem", *block); !written)
        AddProblem(problems, name + ".sem: " + written.Reason());
    }
  }
  // Returning before MarkSaved keeps the map modified after even one failed segment, so the user
  // can save again.
  if (!problems.empty()) return Result::Failure("These segments could not be saved:\n" + problems);
  doc_.MarkSaved();
  return Result::Success();
}

Result SegmentPlan::EditWindow(std::int32_t leftColumn, std::int32_t topRow) {
  return ReloadAt(leftColumn, topRow);
}

Result SegmentPlan::ReloadAt(std::int32_t left, std::int32_t top) {
  if (!HasPlanFolder()) return Result::Notice(SaveProjectFirstText);
  // A plan opened since the window was loaded may be smaller.
  left = std::clamp(left, 0, std::max(cols_ - 1, 0));
  // The inner max keeps the upper bound at 0 for a plan without rows, as std::clamp needs a low
  // bound no greater than the high one.
  top = std::clamp(top, 0, std::max(rows_ - 1, 0));
  return LoadWindow(left, top, NamesAt(left, top));
}

Result SegmentPlan::MoveWindowLeft() {
  if (!doc_.SegmentEditing()) return Result::Cancelled();
  // At the edge the window still reloads in place, reading the files again.
  return ReloadAt(left_ > 0 ? left_ - 1 : left_, top_);
}

Result SegmentPlan::MoveWindowRight() {
  if (!doc_.SegmentEditing()) return Result::Cancelled();
  // left_ + 2 is the window's last column. With 5 columns, left_ = 1 moves to 2 (3 < 4), and 2
  // stays (4 < 4 fails). Plans of up to 3 columns never move right.
  return ReloadAt(left_ + 2 < cols_ - 1 ? left_ + 1 : left_, top_);
}

Result SegmentPlan::MoveWindowUp() {
  if (!doc_.SegmentEditing()) return Result::Cancelled();
  return ReloadAt(left_, top_ > 0 ? top_ - 1 : top_);
}

Result SegmentPlan::MoveWindowDown() {
  if (!doc_.SegmentEditing()) return Result::Cancelled();
  // The same rule as for columns: an origin past the last full window, as EditWindow allows, stays
  // where it is.
  return ReloadAt(left_, top_ + 2 < rows_ - 1 ? top_ + 1 : top_);
}

void SegmentPlan::CancelEditing() {
  // The window's names and folder are kept; it is this flag that stops later saves and moves.
  doc_.SetSegmentEditing(false);
  NotifyWindow();
}

void SegmentPlan::ClearSegments() {
  MapEdit edit = doc_.BeginEdit("Clear Segments");
  const CellGrid& grid = doc_.MapGrid();
  for (int x = 0; x < CellGrid::Size; ++x) {
    const int first = grid.UsedFirst(x);
    const int end = grid.UsedEnd(x);
    if (first >= end) continue;
    // The end is exclusive: first = 3 and end = 10 clear the 7 cells of rows 3..9. Unused columns
    // are skipped above, so they are never requested from the edit.
    std::memset(edit.ColumnRows(x, first, end) + first, 0, static_cast<std::size_t>(end - first) * sizeof(MapCell));
  }
  edit.Commit();
}

void SegmentPlan::NotifyPlan() {
  if (observer_ != nullptr) observer_->PlanChanged();
}

void SegmentPlan::NotifyWindow() {
  if (observer_ != nullptr) observer_->WindowChanged();
}

}  // namespace tarnwick
