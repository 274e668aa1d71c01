#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/document/cell_grid.h"
#include "core/document/document_observer.h"
#include "core/document/edit_history.h"
#include "core/document/map_value.h"
#include "core/document/region_builder.h"

namespace tarnwick {

class MapEdit;
class MapLoad;

// The map being edited: its MapValue, the document fields and the history of edits. Reads are
// open to all; a change happens only inside an edit (MapEdit, one step of the history) or a
// load (MapLoad, a whole new map), or through the few document-level operations below. Every
// change is announced to the observer once, after it is complete.
//
// Accessors check their bounds: outside them a read answers as an empty cell does and a write
// does nothing.
class MapDocument {
 public:
  static constexpr int MaxMapSize = MapValue::MaxMapSize;
  using StepId = EditHistory::StepId;
  static constexpr StepId NoStep = EditHistory::NoStep;

  MapDocument();
  ~MapDocument();
  MapDocument(const MapDocument&) = delete;
  MapDocument& operator=(const MapDocument&) = delete;

  // The map itself, for whatever reads or writes a whole map (files, copies, drawings).
  const MapValue& Map() const { return map_; }
  const CellGrid& MapGrid() const { return map_.MapGrid(); }
  std::int32_t MapWidth() const { return map_.MapWidth(); }
  std::int32_t MapHeight() const { return map_.MapHeight(); }
  // The scramble word of the map file read last; the next save uses it.
  std::uint16_t XorWord() const { return map_.XorWord(); }
  const std::string& MapFileName() const { return fileName_; }
  bool SegmentEditing() const { return segmentEditing_; }
  // Unsaved changes: the history is away from the step last saved or loaded, or a change that
  // takes no step (Resize) came since the last save.
  bool Modified() const { return modified_; }
  // One more with every change of the map itself (its cells, size or scramble word: an edit's
  // step, an undo or redo, a resize, a load), and never less: the same revision of this document
  // is the same map, so whoever copies it can tell whether the copy is still current.
  std::uint64_t Revision() const { return revision_; }

  // Reads, bounds 0..998, as MapValue answers them.
  std::int32_t GetFrontMark(std::int32_t x, std::int32_t y) const { return map_.GetFrontMark(x, y); }
  bool GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                   std::uint8_t& doorOffset) const {
    return map_.GetDoorInfo(x, y, light, doorIndex, doorOffset);
  }
  std::int32_t GetAniFrameCount(std::int32_t x, std::int32_t y) const { return map_.GetAniFrameCount(x, y); }
  std::int32_t GetObjectNumber(std::int32_t x, std::int32_t y) const { return map_.GetObjectNumber(x, y); }
  std::int32_t GetBackImage(std::int32_t x, std::int32_t y) const { return map_.GetBackImage(x, y); }
  std::int32_t GetMiddleImage(std::int32_t x, std::int32_t y) const { return map_.GetMiddleImage(x, y); }
  std::int32_t GetBigTilePiece(std::int32_t x, std::int32_t y) const { return map_.GetBigTilePiece(x, y); }
  std::int32_t GetBigTileSet(std::int32_t x, std::int32_t y) const { return map_.GetBigTileSet(x, y); }
  // Any cell of the grid (0..1010); null outside it.
  const MapCell* CellAt(std::int32_t x, std::int32_t y) const { return map_.CellAt(x, y); }

  // The bounds of the reads and of most writes (0..998), and of SetBackImage and
  // SetMiddleImage (0..999).
  static bool InReadRange(std::int64_t x, std::int64_t y) { return MapValue::InReadRange(x, y); }
  static bool InWideRange(std::int64_t x, std::int64_t y) { return MapValue::InWideRange(x, y); }

  // Opens the one edit; its changes become the step `name` when it commits. Throws
  // std::logic_error while another edit or a load is open.
  MapEdit BeginEdit(std::string name);
  bool EditOpen() const { return editOpen_ || loadOpen_; }

  const EditHistory& History() const { return history_; }
  // One step back or forward; false (and nothing changes) when there is none or an edit is
  // open. The cells are restored and announced.
  bool Undo();
  bool Redo();
  // Undoes or redoes until `current` steps are applied (clamped to the history); one
  // announcement for all of them.
  void GoToStep(std::size_t current);
  void SetHistoryBudget(std::size_t bytes) { history_.SetBudget(bytes); }
  // The step packed beside the editor is finished: for measuring what the history keeps.
  void FinishHistoryPacking() { history_.FinishPacking(); }
  // Forgets every step; Modified stays as it is.
  void ClearHistory();

  // The size, without touching a cell: cells beyond it keep their content and come back when
  // the map grows. Takes no step, and keeps the map modified until the next save. Answers
  // whether the size changed.
  bool Resize(std::int32_t width, std::int32_t height);
  // An empty map of the size (a negative side becomes 1, 0 stays); history cleared, not
  // modified. The file name and the scramble word stay.
  void NewMap(std::int32_t width, std::int32_t height);
  // The whole map (cells, size, scramble word) becomes `map`, as a load: the history is
  // cleared, the map counts as just loaded (not modified) and is announced once. The map it
  // replaces goes with the argument; a caller that keeps its value passes a copy.
  void LoadMap(MapValue map);
  void SetFileName(std::string fileName);
  void SetSegmentEditing(bool editing);
  // The map is what its file now holds: the current step becomes the clean one.
  void MarkSaved();
  // The map differs from its file though no step says so (recovered work): modified until the
  // next save, whatever the history does.
  void MarkUnsaved();

  // Not owned; null for none.
  void SetObserver(MapDocumentObserver* observer) { observer_ = observer; }

 private:
  friend class MapEdit;
  friend class MapLoad;

  // Records the cell's bytes before its first change in the open edit; unchecked.
  MapCell& Touch(int x, int y);
  // Rows [first, end) of column x, recorded as Touch does; unchecked.
  MapCell* TouchRows(int x, int first, int end);
  // The cell's bytes when the open edit began; unchecked.
  const MapCell& Original(int x, int y) const {
    const auto slot = static_cast<std::size_t>(x) * CellGrid::Size + static_cast<std::size_t>(y);
    if ((touchedBits_[slot / 64] >> (slot % 64) & 1) != 0) return touched_[touchedIndex_[slot]].Before;
    return map_.MapGrid().At(x, y);
  }
  StepId FinishEdit(std::string name, StepId joinStep, StepId stroke);
  // When an edit cannot become a step (no memory left): its cells stay as they are.
  void AbandonEdit();

  void BeginLoad();
  void FinishLoad(bool loaded);

  void ApplyStep(const EditStep& step, bool forward);
  void StartHistoryAfresh(bool modified);
  void UpdateModified();
  void AnnounceCells();
  template <typename Call>
  void Announce(Call call);

  MapValue map_;
  std::uint64_t revision_ = 0;
  std::string fileName_;
  bool segmentEditing_ = false;

  EditHistory history_;
  // The history position that matches the file; none once that step is gone.
  std::optional<std::uint64_t> cleanPosition_ = 0;
  // A change that took no step since the last save.
  bool changedOutsideHistory_ = false;
  bool modified_ = false;

  bool editOpen_ = false;
  bool loadOpen_ = false;
  bool modifiedBeforeLoad_ = false;
  // One bit a grid slot, set while an open edit has recorded the cell, and where in `touched_`
  // the cell's record is. Allocated once.
  std::vector<std::uint64_t> touchedBits_;
  std::unique_ptr<std::uint32_t[]> touchedIndex_;
  // A cell an open edit has reached, with its bytes from before the edit.
  struct TouchedCell {
    std::uint32_t Slot;
    MapCell Before;
  };
  // The open edit's records, in the order it reached the cells. Their room is kept from one edit
  // to the next (at most a record a grid slot): a large edit after a large edit finds it there.
  std::vector<TouchedCell> touched_;
  // Whether every record so far came after the one before it in slot order, as the step keeps
  // them: an edit that goes column by column down each leaves nothing to sort.
  bool touchedInOrder_ = true;
  std::uint32_t firstTouched_ = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t lastTouched_ = 0;
  RegionBuilder region_;

  MapDocumentObserver* observer_ = nullptr;
};

// An open edit of the document: the writes of tools and bulk commands go through it, and the
// document records each cell's bytes before its first change. Commit makes the changes one
// history step and announces them; an edit that changed no byte makes no step, announces
// nothing and leaves Modified alone. An edit that goes without Commit commits then.
class MapEdit {
 public:
  MapEdit(MapEdit&& other) noexcept;
  MapEdit& operator=(MapEdit&&) = delete;
  MapEdit(const MapEdit&) = delete;
  MapEdit& operator=(const MapEdit&) = delete;
  ~MapEdit();

  const std::string& Name() const { return name_; }

  // Writes with the bounds and rules of the document's accessors. SetBackImage and
  // SetMiddleImage accept 0..999; the others 0..998.
  void SetLight(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetBackImage(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetMiddleImage(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetBigTileBlock(std::int32_t x, std::int32_t y, std::int32_t value);
  void SetObject(std::int32_t x, std::int32_t y, std::int32_t value);

  // Any cell of the grid (0..1010) for writing whole fields; null outside it.
  MapCell* CellAt(std::int32_t x, std::int32_t y);
  // Rows [first, end) of column x for bulk writes (0 <= x < 1011, 0 <= first <= end <= 1011):
  // the column's first cell, of which only those rows may be written.
  MapCell* ColumnRows(int x, int first, int end);
  // A cell's bytes as they were when the edit began, whatever it wrote since (0 <= x, y < 1011,
  // unchecked): what a move reads where it may already have written.
  const MapCell& Original(int x, int y) const { return doc_->Original(x, y); }

  // Ends the edit. When `joinStep` is still the newest and current step, the changes join it
  // (a brush stroke); otherwise they are a new step, a block of `stroke` when the step before
  // it is (EditHistory::Record). Answers the step they went to, `joinStep` when nothing changed.
  MapDocument::StepId Commit(MapDocument::StepId joinStep = MapDocument::NoStep,
                             MapDocument::StepId stroke = MapDocument::NoStep);

 private:
  friend class MapDocument;
  MapEdit(MapDocument& doc, std::string name) : doc_(&doc), name_(std::move(name)) {}

  MapDocument* doc_;
  std::string name_;
};

// Writes a whole map straight into the document, as the file readers do: the history is
// cleared when the load opens, no step is taken, and the new map is announced when the load
// closes. A load that was marked loaded leaves the map unmodified; otherwise Modified stays as
// it was before. Only one edit or load is open at a time (std::logic_error otherwise).
class MapLoad {
 public:
  explicit MapLoad(MapDocument& doc);
  ~MapLoad();
  MapLoad(const MapLoad&) = delete;
  MapLoad& operator=(const MapLoad&) = delete;

  // The document's own map, to be written whole.
  MapValue& Map() { return doc_.map_; }
  CellGrid& Grid() { return doc_.map_.Grid(); }
  void SetSize(std::int32_t width, std::int32_t height) { doc_.map_.SetSize(width, height); }
  // The map is now what a file holds.
  void MarkLoaded() { loaded_ = true; }

 private:
  MapDocument& doc_;
  bool loaded_ = false;
};

}  // namespace tarnwick
