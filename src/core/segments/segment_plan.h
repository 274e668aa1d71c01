#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/document/map_document.h"
#include "core/segments/segment_names.h"
#include "core/util/result.h"

namespace tarnwick {

// The notices of segment editing.
inline constexpr const char* SaveProjectFirstText = "먼저 Segment Project를 저장하십시오";
inline constexpr const char* CancelledText = "취소 되었습니다";

// Hears of the plan's changes that the windows show.
class SegmentPlanObserver {
 public:
  virtual ~SegmentPlanObserver() = default;
  // A plan was made or opened: its identifier, counts and names are new.
  virtual void PlanChanged() = 0;
  // The window being edited was loaded or moved, or editing ended: the origin, the names and
  // SegmentEditing may be new.
  virtual void WindowChanged() = 0;
};

// The segment plan being worked on and the 3 x 3 window of its segments that the document
// holds while segments are edited. Segment (i, j) of the window is the 40 x 40 cells of
// MapGrid from (40i, 40j).
//
// Every command answers a Result: a notice (the segment window's own messages) or an error has
// something to tell the user, the reason being the text to show; a cancellation is a press that
// did nothing, as "新建" with no counts, and needs no message.
class SegmentPlan {
 public:
  static constexpr int WindowSize = 3;
  // Indexed [column offset][row offset].
  using Names = std::array<std::array<std::string, WindowSize>, WindowSize>;

  // The document must outlive the plan.
  explicit SegmentPlan(MapDocument& doc);

  // The plan shown in the segment window.
  const std::string& Ident() const { return ident_; }
  std::int32_t Columns() const { return cols_; }
  std::int32_t Rows() const { return rows_; }
  // The name of segment (col, row); "" outside the plan.
  std::string SegmentNameAt(std::int32_t col, std::int32_t row) const;
  // The folder of the plan file last saved or opened; empty when there is none.
  bool HasPlanFolder() const { return !planFolder_.empty(); }
  const std::filesystem::path& PlanFolder() const { return planFolder_; }
  // The plan file last opened or saved; empty after NewPlan.
  const std::filesystem::path& PlanPath() const { return planFile_; }
  // Where segment `name` is stored: the plan folder, the name and ".sem".
  std::filesystem::path SegmentPath(std::string_view name) const;

  // The window being edited: its top-left segment, its cell position in the whole map, and
  // the names of its segments ("" where the plan has none).
  std::int32_t LeftColumn() const { return left_; }
  std::int32_t TopRow() const { return top_; }
  std::int32_t WindowOriginX() const { return left_ * SegmentCells; }
  std::int32_t WindowOriginY() const { return top_ * SegmentCells; }
  const Names& WindowNames() const { return windowNames_; }
  // What the map-name label shows while segments are edited.
  const std::string& TopLeftSegmentName() const { return windowNames_[0][0]; }

  // "新建": a new plan from the edit boxes' texts. Counts are read with ParseIntDef (default
  // 0); when either is not positive nothing happens (a failure without a reason). Refuses an
  // identifier that PrepareIdentifier refuses and counts above 900. Forgets the plan folder
  // but leaves segment editing as it is.
  Result NewPlan(std::string_view identText, std::string_view colsText, std::string_view rowsText);

  // "保存": writes a plan file from the edit boxes' texts (not from the plan shown) and, once
  // it is written, makes its folder the plan folder. A refused identifier or count writes
  // nothing and changes nothing.
  Result SavePlan(const std::filesystem::path& path, std::string_view identText, std::string_view colsText,
                  std::string_view rowsText);

  // "打开": reads a plan file and shows it, its folder becoming the plan folder. A file that
  // cannot be read or is refused changes nothing.
  Result OpenPlan(const std::filesystem::path& path);

  // Fills WindowNames from the plan's names at LeftColumn, TopRow.
  void TakeWindow();

  // Loads the nine segments of WindowNames and only then replaces the map with them: the grid
  // is emptied, each file that is missing leaves its area empty, the map becomes 120 x 120,
  // SegmentEditing is set, the file name is cleared (the window is no map file), the history is
  // cleared and the map counts as unmodified. A segment
  // file that exists but cannot be read, or that SegmentFolder refuses (a link, a FIFO, ...), is
  // named in the failure; editing begins even so, with its area empty. Without a plan folder it
  // answers SaveProjectFirstText, and when the folder cannot be listed it says so; either way
  // the map, its size, Modified, the history and the window stay as they were.
  Result LoadSegmentWindow();

  // Writes the nine segments of WindowNames from MapGrid into the folder they were loaded from
  // (a plan made or opened since does not redirect them) and clears Modified. With segment
  // editing off it writes nothing, so that a map that is not the window never overwrites
  // segments: it answers CancelledText when there is no plan folder either, and otherwise is a
  // failure without a reason. A segment that cannot be written, or that SegmentFolder refuses,
  // is named in the failure, the others are still written, and Modified stays set. A save marks
  // the current step clean.
  Result SaveSegmentWindow();

  // "进行编辑" once the save question is answered: makes the segment at (leftColumn, topRow)
  // the window's top-left (kept inside the plan), then TakeWindow and LoadSegmentWindow. A load
  // that fails as a whole leaves the window where it was, and the map as it was.
  Result EditWindow(std::int32_t leftColumn, std::int32_t topRow);

  // The arrow buttons once the save question is answered: move the window one segment when the
  // plan has room (a 3-wide window stays inside the plan), then reload it as EditWindow does,
  // whether it moved or not. With segment editing off they do nothing (a failure without a
  // reason).
  Result MoveWindowLeft();
  Result MoveWindowRight();
  Result MoveWindowUp();
  Result MoveWindowDown();

  // "取消数据编辑": ends segment editing; MapGrid keeps the assembled map.
  void CancelEditing();

  // "Clear Segments": empties MapGrid as one history step.
  void ClearSegments();

  // Not owned; null for none.
  void SetObserver(SegmentPlanObserver* observer) { observer_ = observer; }

 private:
  Result ReloadAt(std::int32_t left, std::int32_t top);
  // The plan's names of the window whose top-left segment is (left, top).
  Names NamesAt(std::int32_t left, std::int32_t top) const;
  // Loads the window `names` at (left, top) and makes it the window being edited.
  Result LoadWindow(std::int32_t left, std::int32_t top, Names names);
  void NotifyPlan();
  void NotifyWindow();

  MapDocument& doc_;
  SegmentPlanObserver* observer_ = nullptr;
  std::string ident_;
  std::int32_t cols_ = 0;
  std::int32_t rows_ = 0;
  std::filesystem::path planFile_;
  std::filesystem::path planFolder_;
  // Where the window being edited was loaded from.
  std::filesystem::path windowFolder_;
  std::int32_t left_ = 0;
  std::int32_t top_ = 0;
  Names windowNames_;
};

}  // namespace tarnwick
