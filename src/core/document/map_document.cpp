/*
 * Applies changes to the map and keeps the undo history, the modified flag and the observer in
 * step with them. An edit copies a cell's bytes when it first reaches the cell; on closing, those
 * copies are compared with the grid and the cells that differ become a history step. Undo and redo
 * write such steps back into the grid, while a load clears the history and replaces the map
 * without recording cells. The bitmap, index and record list behind an edit are shared members of
 * the document, so only one edit or load may be open at a time.
 */
#include "core/document/map_document.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

namespace tarnwick {

namespace {

constexpr std::size_t BitsPerWord = 64;

// Slots run down each column before moving to the next, so consecutive rows of a column are
// consecutive slots. With a grid side of 1011, cell (2, 5) is slot 2 * 1011 + 5 = 2027, and
// ColumnOf and RowOf turn 2027 back into 2 and 5.
std::uint32_t SlotOf(int x, int y) { return static_cast<std::uint32_t>(x) * CellGrid::Size + static_cast<std::uint32_t>(y); }
int ColumnOf(std::uint32_t slot) { return static_cast<int>(slot / CellGrid::Size); }
int RowOf(std::uint32_t slot) { return static_cast<int>(slot % CellGrid::Size); }

bool SameBytes(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof(MapCell)) == 0; }

// The sum is taken unsigned and cut to 16 bits, so no value overflows as a signed number. It is an
// addition, not an OR: a value with bit 15 set flips a kept mark, as 0x8000 + 0x8001 gives 0x0001.
std::uint16_t WithValue(std::uint16_t kept, std::int32_t value) {
  return static_cast<std::uint16_t>(kept + static_cast<std::uint32_t>(value));
}

}  // namespace

// The index is left uninitialised: only the slots an edit records are ever written and read, so
// its pages cost memory only where edits have been.
MapDocument::MapDocument()
    : touchedBits_((CellGrid::SlotCount + BitsPerWord - 1) / BitsPerWord),
      touchedIndex_(std::make_unique_for_overwrite<std::uint32_t[]>(CellGrid::SlotCount)) {}

MapDocument::~MapDocument() = default;

// ---- Edits

MapEdit MapDocument::BeginEdit(std::string name) {
  if (EditOpen()) throw std::logic_error("an edit of the map is already open");
  editOpen_ = true;
  return MapEdit(*this, std::move(name));
}

// The record is copied before the reference is handed out, because the caller writes through it. A
// later touch in the same edit finds the bit set and records nothing, so Before stays the state
// from the edit's start. Slot 2027 is bit 43 of word 31.
MapCell& MapDocument::Touch(int x, int y) {
  const std::uint32_t slot = SlotOf(x, y);
  std::uint64_t& word = touchedBits_[slot / BitsPerWord];
  const std::uint64_t bit = std::uint64_t{1} << (slot % BitsPerWord);
  MapCell& cell = map_.Grid().At(x, y);
  if ((word & bit) == 0) {
    word |= bit;
    // Compared with the last record, so this has to run before the new one is appended.
    touchedInOrder_ = touchedInOrder_ && (touched_.empty() || slot > touched_.back().Slot);
    touchedIndex_[slot] = static_cast<std::uint32_t>(touched_.size());
    touched_.push_back(TouchedCell{slot, cell});
    firstTouched_ = std::min(firstTouched_, slot);
    lastTouched_ = std::max(lastTouched_, slot);
  }
  return cell;
}

MapCell* MapDocument::TouchRows(int x, int first, int end) {
  MapCell* column = map_.Grid().UnmarkedColumn(x);
  // An empty range records nothing; past this point `to` is greater than `from`, which the `to -
  // 1` at the end relies on.
  if (first >= end) return column;
  map_.Grid().MarkRows(x, first, end);
  const std::uint32_t from = SlotOf(x, first);
  const std::uint32_t to = SlotOf(x, end);
  // A word of the bitmap at a time: where none of its cells is recorded yet, all are at once.
  for (std::uint32_t slot = from; slot < to;) {
    const std::uint32_t wordEnd = std::min<std::uint32_t>(to, (slot / BitsPerWord + 1) * BitsPerWord);
    const unsigned low = slot % BitsPerWord;
    const unsigned count = wordEnd - slot;
    // A whole word is a case of its own because shifting a 64-bit value by 64 is undefined. Rows
    // 60 to 69 of column 0 take two rounds: low 60 with count 4, then low 0 with count 6.
    const std::uint64_t bits = (count == BitsPerWord ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1) << low;
    std::uint64_t& word = touchedBits_[slot / BitsPerWord];
    // Only cells not yet recorded in this edit; the others keep their earlier record, whose bytes
    // are the ones undo needs.
    const std::uint64_t fresh = bits & ~word;
    word |= bits;
    const MapCell* cells = column + (slot - from) + first;
    if (fresh != 0) {
      // The new records follow each other in slot order; the first says whether they follow the last.
      const auto firstFresh = static_cast<std::uint32_t>(slot - low + static_cast<unsigned>(std::countr_zero(fresh)));
      if (!touched_.empty() && firstFresh < touched_.back().Slot) touchedInOrder_ = false;
    }
    if (fresh == bits) {
      for (std::uint32_t s = slot; s < wordEnd; ++s) {
        touchedIndex_[s] = static_cast<std::uint32_t>(touched_.size());
        touched_.push_back(TouchedCell{s, *cells++});
      }
    } else if (fresh != 0) {
      for (std::uint32_t s = slot; s < wordEnd; ++s, ++cells) {
        if ((fresh >> (s % BitsPerWord) & 1) == 0) continue;
        touchedIndex_[s] = static_cast<std::uint32_t>(touched_.size());
        touched_.push_back(TouchedCell{s, *cells});
      }
    }
    slot = wordEnd;
  }
  firstTouched_ = std::min(firstTouched_, from);
  lastTouched_ = std::max(lastTouched_, to - 1);
  return column;
}

MapDocument::StepId MapDocument::FinishEdit(std::string name, StepId joinStep, StepId stroke) {
  // The cells that changed become the step's changes, in the room of the step packed last when
  // there is one; the region gathers runs of a column at a time.
  std::vector<CellChange> changes = history_.TakeSpareChanges();
  changes.reserve(touched_.size());
  const CellGrid& grid = map_.MapGrid();
  int runColumn = -1;
  int runFirst = 0;
  int runEnd = 0;
  const auto take = [&](const TouchedCell& touched) {
    const int x = ColumnOf(touched.Slot);
    const int y = RowOf(touched.Slot);
    const MapCell& now = grid.At(x, y);
    // A cell that was touched but ends with its old bytes is left out of both the step and the
    // announced region.
    if (SameBytes(now, touched.Before)) return;
    changes.push_back(CellChange{touched.Slot, touched.Before, now});
    // Extends the run while rows follow each other in one column. Rows 3, 4, 5 and 9 give the runs
    // [3, 6) and [9, 10); the last one is still pending when the loop ends and is added after it.
    if (x == runColumn && y == runEnd) {
      ++runEnd;
      return;
    }
    if (runColumn >= 0) region_.AddRows(runColumn, runFirst, runEnd);
    runColumn = x;
    runFirst = y;
    runEnd = y + 1;
  };
  // Steps keep their changes in slot order: cells recorded out of it (a fill, a move upwards)
  // are taken in that order from the bitmap, in time linear in the cells, not sorted.
  if (touchedInOrder_) {
    for (const TouchedCell& touched : touched_) take(touched);
  } else if (firstTouched_ <= lastTouched_) {
    for (std::size_t w = firstTouched_ / BitsPerWord; w <= lastTouched_ / BitsPerWord; ++w) {
      // Clearing the lowest set bit each round visits the slots in ascending order, and the index
      // leads from each slot to its record.
      for (std::uint64_t bits = touchedBits_[w]; bits != 0; bits &= bits - 1) {
        const std::size_t slot = w * BitsPerWord + static_cast<std::size_t>(std::countr_zero(bits));
        take(touched_[touchedIndex_[slot]]);
      }
    }
  }
  if (runColumn >= 0) region_.AddRows(runColumn, runFirst, runEnd);
  // Clears only the words this edit can have set, so a small edit does not pay for the whole
  // bitmap. It needs the two bounds, so they are reset afterwards; their reset values (first above
  // last) mean that nothing was touched.
  if (firstTouched_ <= lastTouched_)
    std::fill(touchedBits_.begin() + firstTouched_ / BitsPerWord, touchedBits_.begin() + lastTouched_ / BitsPerWord + 1,
              std::uint64_t{0});
  firstTouched_ = std::numeric_limits<std::uint32_t>::max();
  lastTouched_ = 0;
  touched_.clear();
  touchedInOrder_ = true;
  // The step keeps only what changed.
  if (changes.capacity() > 2 * changes.size()) changes.shrink_to_fit();
  // Cleared before the announcements below, so an observer that reacts to them finds no edit open.
  editOpen_ = false;
  if (changes.empty()) return joinStep;

  // The clean step is gone when the steps after the position go, or when it is joined.
  if (cleanPosition_ && (*cleanPosition_ > history_.Position() ||
                         (*cleanPosition_ == history_.Position() && history_.Joins(joinStep))))
    cleanPosition_.reset();
  const StepId step = history_.Record(std::move(name), std::move(changes), joinStep, stroke, true);
  AnnounceCells();
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
  return step;
}

// Reached from the destructor of MapEdit when its commit threw. FinishEdit may have stopped at any
// point, so the whole bitmap is cleared without relying on the touched bounds.
void MapDocument::AbandonEdit() {
  std::fill(touchedBits_.begin(), touchedBits_.end(), 0);
  firstTouched_ = std::numeric_limits<std::uint32_t>::max();
  lastTouched_ = 0;
  touched_ = {};
  touchedInOrder_ = true;
  editOpen_ = false;
  ++revision_;  // some of its cells may have changed
  // Without the edit's step the history no longer leads back to the cells.
  StartHistoryAfresh(true);
  Announce([](MapDocumentObserver& o) { o.MapReplaced(); });
}

// ---- History

void MapDocument::ApplyStep(const EditStep& step, bool forward) {
  step.ForEachCell(forward, [this](std::uint32_t slot, const MapCell& cell) {
    const int x = ColumnOf(slot);
    const int y = RowOf(slot);
    map_.Grid().At(x, y) = cell;
    region_.Add(x, y);
  });
}

bool MapDocument::Undo() {
  if (EditOpen() || !history_.CanUndo()) return false;
  GoToStep(history_.Current() - 1);
  return true;
}

bool MapDocument::Redo() {
  if (EditOpen() || !history_.CanRedo()) return false;
  GoToStep(history_.Current() + 1);
  return true;
}

// Going from 4 steps to 1 restores the Before cells of the fourth, third and second step in that
// order, so a cell changed by several of them ends with its oldest bytes. At most one of the two
// loops runs, and both gather into the same region.
void MapDocument::GoToStep(std::size_t current) {
  if (EditOpen()) return;
  current = std::min(current, history_.Count());
  if (current == history_.Current()) return;
  while (history_.Current() > current) ApplyStep(history_.StepBack(), false);
  while (history_.Current() < current) ApplyStep(history_.StepForward(), true);
  AnnounceCells();
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
}

// Clearing makes position 0 the clean one, so an unsaved state has to be carried over as a change
// outside the history.
void MapDocument::ClearHistory() { StartHistoryAfresh(modified_); }

void MapDocument::StartHistoryAfresh(bool modified) {
  history_.Clear();
  cleanPosition_ = 0;
  changedOutsideHistory_ = modified;
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
}

// ---- Document-level changes

bool MapDocument::Resize(std::int32_t width, std::int32_t height) {
  if (width == map_.MapWidth() && height == map_.MapHeight()) return false;
  map_.SetSize(width, height);
  ++revision_;
  // No step leads back to the old size, so undoing cannot make the map unmodified again.
  changedOutsideHistory_ = true;
  Announce([](MapDocumentObserver& o) { o.SizeChanged(); });
  UpdateModified();
  return true;
}

void MapDocument::NewMap(std::int32_t width, std::int32_t height) {
  MapLoad load(*this);
  load.Grid().Clear();
  load.SetSize(width < 0 ? 1 : width, height < 0 ? 1 : height);
  // Comes last, so that an exception before it leaves the load unmarked. The announcements follow
  // when `load` goes out of scope.
  load.MarkLoaded();
}

void MapDocument::LoadMap(MapValue map) {
  MapLoad load(*this);
  map_.Swap(map);
  load.MarkLoaded();
}

void MapDocument::SetFileName(std::string fileName) {
  if (fileName == fileName_) return;
  fileName_ = std::move(fileName);
  Announce([](MapDocumentObserver& o) { o.FileNameChanged(); });
}

void MapDocument::SetSegmentEditing(bool editing) {
  if (editing == segmentEditing_) return;
  segmentEditing_ = editing;
  Announce([](MapDocumentObserver& o) { o.SegmentEditingChanged(); });
}

void MapDocument::MarkSaved() {
  // Undoing or redoing back to this position later makes the map unmodified again, as long as no
  // new step has replaced it.
  cleanPosition_ = history_.Position();
  changedOutsideHistory_ = false;
  UpdateModified();
}

void MapDocument::MarkUnsaved() {
  changedOutsideHistory_ = true;
  UpdateModified();
}

// ---- Loads

void MapDocument::BeginLoad() {
  // Thrown before any state changes. It leaves the constructor of MapLoad, whose destructor then
  // does not run, so the edit or load already open is not disturbed.
  if (EditOpen()) throw std::logic_error("an edit of the map is already open");
  loadOpen_ = true;
  modifiedBeforeLoad_ = modified_;
  // The steps' cells belong to the map being replaced.
  history_.Clear();
  cleanPosition_ = 0;
}

void MapDocument::FinishLoad(bool loaded) {
  loadOpen_ = false;
  ++revision_;  // a load that failed may have changed cells too
  // A marked load is unmodified. An unmarked one is modified only if the map was so before, which
  // has to be kept here because BeginLoad dropped the history that showed it.
  changedOutsideHistory_ = !loaded && modifiedBeforeLoad_;
  Announce([](MapDocumentObserver& o) { o.MapReplaced(); });
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
}

// ---- Announcements

void MapDocument::UpdateModified() {
  // An empty cleanPosition_ compares unequal to every position, so once the clean step is gone the
  // map stays modified until a save, a load or a cleared history sets a new one.
  const bool modified = changedOutsideHistory_ || cleanPosition_ != history_.Position();
  if (modified == modified_) return;
  modified_ = modified;
  Announce([modified](MapDocumentObserver& o) { o.ModifiedChanged(modified); });
}

void MapDocument::AnnounceCells() {
  const CellRegion region = region_.Take();
  if (region.empty()) return;
  // Raised before the call, so an observer that asks for the revision gets the one belonging to
  // the new cells.
  ++revision_;
  Announce([&region](MapDocumentObserver& o) { o.CellsChanged(region); });
}

template <typename Call>
void MapDocument::Announce(Call call) {
  if (observer_ != nullptr) call(*observer_);
}

// ---- MapEdit

MapEdit::MapEdit(MapEdit&& other) noexcept : doc_(other.doc_), name_(std::move(other.name_)) { other.doc_ = nullptr; }

// An edit that was moved from or committed has a null doc_ and does nothing here. The document is
// held in a local because Commit clears doc_ before it can throw, and an exception leaving a
// destructor would end the program.
MapEdit::~MapEdit() {
  if (doc_ == nullptr) return;
  MapDocument& doc = *doc_;
  // What was written must become a step, or undo would no longer match the grid.
  try {
    (void)Commit();
  } catch (const std::exception&) {
    doc.AbandonEdit();
  }
}

void MapEdit::SetLight(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!MapDocument::InReadRange(x, y)) return;
  // Only the low 8 bits are kept: 300 is stored as 44.
  doc_->Touch(x, y).Light = static_cast<std::uint8_t>(value);
}

void MapEdit::SetBackImage(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!MapDocument::InWideRange(x, y)) return;
  MapCell& cell = doc_->Touch(x, y);
  cell.BackImage = WithValue(cell.BackImage & BackMark, value);
}

void MapEdit::SetMiddleImage(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!MapDocument::InWideRange(x, y)) return;
  doc_->Touch(x, y).MiddleImage = static_cast<std::uint16_t>(value);
}

// Gives the 2 x 2 cells from (x, y) the same image, while each keeps its own BackMark. At x = 998
// the block reaches column 999, which is still inside the grid.
void MapEdit::SetBigTileBlock(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!MapDocument::InReadRange(x, y)) return;
  for (int dx = 0; dx <= 1; ++dx) {
    for (int dy = 0; dy <= 1; ++dy) {
      MapCell& cell = doc_->Touch(x + dx, y + dy);
      cell.BackImage = WithValue(cell.BackImage & BackMark, value);
    }
  }
}

void MapEdit::SetObject(std::int32_t x, std::int32_t y, std::int32_t value) {
  if (!MapDocument::InReadRange(x, y)) return;
  MapCell& cell = doc_->Touch(x, y);
  cell.FrontImage = WithValue(cell.FrontImage & FrontMark, ObjectImageOf(value));
  // Division truncates toward zero, so -1, the number for no object, gives library 0.
  cell.ObjectLibrary = static_cast<std::uint8_t>(value / ObjectNumberMultiplier);
}

// Counts as a touch even if the caller writes nothing; FinishEdit drops cells that did not change.
MapCell* MapEdit::CellAt(std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &doc_->Touch(x, y);
}

MapCell* MapEdit::ColumnRows(int x, int first, int end) { return doc_->TouchRows(x, first, end); }

MapDocument::StepId MapEdit::Commit(MapDocument::StepId joinStep, MapDocument::StepId stroke) {
  if (doc_ == nullptr) throw std::logic_error("the edit has ended");
  MapDocument* doc = doc_;
  // Let go before the commit runs, so that the destructor does not commit a second time, even when
  // FinishEdit throws.
  doc_ = nullptr;
  return doc->FinishEdit(std::move(name_), joinStep, stroke);
}

// ---- MapLoad

MapLoad::MapLoad(MapDocument& doc) : doc_(doc) { doc_.BeginLoad(); }

// Closes the load on every way out, exceptions included; without MarkLoaded it counts as failed,
// and the map is still announced as replaced.
MapLoad::~MapLoad() { doc_.FinishLoad(loaded_); }

}  // namespace tarnwick
