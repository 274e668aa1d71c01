#include "core/document/map_document.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <exception>
#include <stdexcept>
#include <utility>

namespace tarnwick {

namespace {

constexpr std::size_t BitsPerWord = 64;

std::uint32_t SlotOf(int x, int y) { return static_cast<std::uint32_t>(x) * CellGrid::Size + static_cast<std::uint32_t>(y); }
int ColumnOf(std::uint32_t slot) { return static_cast<int>(slot / CellGrid::Size); }
int RowOf(std::uint32_t slot) { return static_cast<int>(slot % CellGrid::Size); }

bool SameBytes(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof(MapCell)) == 0; }

std::uint16_t WithValue(std::uint16_t kept, std::int32_t value) {
  return static_cast<std::uint16_t>(kept + static_cast<std::uint32_t>(value));
}

// A large edit's record is not kept for the next one.
constexpr std::size_t KeptTouchedCapacity = std::size_t{1} << 16;

}  // namespace

// The index is left uninitialised: only the slots an edit records are ever written and read, so
// its pages cost memory only where edits have been.
MapDocument::MapDocument()
    : touchedBits_((CellGrid::SlotCount + BitsPerWord - 1) / BitsPerWord),
      touchedIndex_(std::make_unique_for_overwrite<std::uint32_t[]>(CellGrid::SlotCount)) {}

MapDocument::~MapDocument() = default;

std::int32_t MapDocument::GetFrontMark(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  return grid_.At(x, y).FrontImage & FrontMark;
}

bool MapDocument::GetDoorInfo(std::int32_t x, std::int32_t y, std::uint8_t& light, std::uint8_t& doorIndex,
                              std::uint8_t& doorOffset) const {
  if (!InReadRange(x, y)) return false;
  const MapCell& cell = grid_.At(x, y);
  light = cell.Light;
  doorIndex = cell.DoorIndex;
  doorOffset = cell.DoorOffset;
  return true;
}

std::int32_t MapDocument::GetAniFrameCount(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return 0;
  return grid_.At(x, y).AniFrame & 0x7F;
}

std::int32_t MapDocument::GetObjectNumber(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return ObjectNumberOf(grid_.At(x, y));
}

std::int32_t MapDocument::GetBackImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return grid_.At(x, y).BackImage - 1;
}

std::int32_t MapDocument::GetMiddleImage(std::int32_t x, std::int32_t y) const {
  if (!InReadRange(x, y)) return -1;
  return grid_.At(x, y).MiddleImage - 1;
}

std::int32_t MapDocument::GetBigTilePiece(std::int32_t x, std::int32_t y) const {
  return GetBackImage(x, y) % BigTileSetSize;
}

std::int32_t MapDocument::GetBigTileSet(std::int32_t x, std::int32_t y) const {
  return GetBackImage(x, y) / BigTileSetSize;
}

const MapCell* MapDocument::CellAt(std::int32_t x, std::int32_t y) const {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &grid_.At(x, y);
}

// ---- Edits

MapEdit MapDocument::BeginEdit(std::string name) {
  if (EditOpen()) throw std::logic_error("an edit of the map is already open");
  editOpen_ = true;
  return MapEdit(*this, std::move(name));
}

MapCell& MapDocument::Touch(int x, int y) {
  const std::uint32_t slot = SlotOf(x, y);
  std::uint64_t& word = touchedBits_[slot / BitsPerWord];
  const std::uint64_t bit = std::uint64_t{1} << (slot % BitsPerWord);
  MapCell& cell = grid_.At(x, y);
  if ((word & bit) == 0) {
    word |= bit;
    touchedIndex_[slot] = static_cast<std::uint32_t>(touched_.size());
    touched_.push_back(TouchedCell{slot, cell});
    firstTouched_ = std::min(firstTouched_, slot);
    lastTouched_ = std::max(lastTouched_, slot);
  }
  return cell;
}

MapCell* MapDocument::TouchRows(int x, int first, int end) {
  for (int y = first; y < end; ++y) (void)Touch(x, y);
  // Touch has marked the rows the caller may write.
  return grid_.UnmarkedColumn(x);
}

MapDocument::StepId MapDocument::FinishEdit(std::string name, StepId joinStep, StepId stroke) {
  // The bitmap gives the recorded cells in slot order, the order steps keep, and is cleared
  // on the way; only the words between the first and the last recorded slot are visited.
  std::vector<CellChange> changes;
  changes.reserve(touched_.size());
  const std::size_t lastWord = touched_.empty() ? 0 : lastTouched_ / BitsPerWord + 1;
  for (std::size_t w = touched_.empty() ? 0 : firstTouched_ / BitsPerWord; w < lastWord; ++w) {
    std::uint64_t bits = touchedBits_[w];
    touchedBits_[w] = 0;
    while (bits != 0) {
      const auto slot = static_cast<std::uint32_t>(w * BitsPerWord + static_cast<std::size_t>(std::countr_zero(bits)));
      bits &= bits - 1;
      const TouchedCell& touched = touched_[touchedIndex_[slot]];
      const MapCell& now = grid_.At(ColumnOf(slot), RowOf(slot));
      if (SameBytes(now, touched.Before)) continue;
      changes.push_back(CellChange{slot, touched.Before, now});
      region_.Add(ColumnOf(slot), RowOf(slot));
    }
  }
  firstTouched_ = std::numeric_limits<std::uint32_t>::max();
  lastTouched_ = 0;
  touched_.clear();
  if (touched_.capacity() > KeptTouchedCapacity) touched_.shrink_to_fit();
  // Room was made for every recorded cell; the step keeps only what changed.
  if (changes.capacity() > 2 * changes.size()) changes.shrink_to_fit();
  editOpen_ = false;
  if (changes.empty()) return joinStep;

  // The clean step is gone when the steps after the position go, or when it is joined.
  if (cleanPosition_ && (*cleanPosition_ > history_.Position() ||
                         (*cleanPosition_ == history_.Position() && history_.Joins(joinStep))))
    cleanPosition_.reset();
  const StepId step = history_.Record(std::move(name), std::move(changes), joinStep, stroke);
  AnnounceCells();
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
  return step;
}

void MapDocument::AbandonEdit() {
  std::fill(touchedBits_.begin(), touchedBits_.end(), 0);
  firstTouched_ = std::numeric_limits<std::uint32_t>::max();
  lastTouched_ = 0;
  touched_ = {};
  editOpen_ = false;
  // Without the edit's step the history no longer leads back to the cells.
  StartHistoryAfresh(true);
  Announce([](MapDocumentObserver& o) { o.MapReplaced(); });
}

// ---- History

void MapDocument::ApplyStep(const EditStep& step, bool forward) {
  step.ForEachCell(forward, [this](std::uint32_t slot, const MapCell& cell) {
    const int x = ColumnOf(slot);
    const int y = RowOf(slot);
    grid_.At(x, y) = cell;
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
  if (width == width_ && height == height_) return false;
  width_ = width;
  height_ = height;
  changedOutsideHistory_ = true;
  Announce([](MapDocumentObserver& o) { o.SizeChanged(); });
  UpdateModified();
  return true;
}

void MapDocument::NewMap(std::int32_t width, std::int32_t height) {
  MapLoad load(*this);
  load.Grid().Clear();
  load.SetSize(width < 0 ? 1 : width, height < 0 ? 1 : height);
  load.MarkLoaded();
}

void MapDocument::TakeMapFrom(MapDocument& other) {
  if (other.EditOpen()) throw std::logic_error("the map to take is being edited");
  MapLoad load(*this);
  grid_.Swap(other.grid_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(xorWord_, other.xorWord_);
  // The other document's steps were made on the map it no longer holds.
  other.StartHistoryAfresh(other.modified_);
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
  if (EditOpen()) throw std::logic_error("an edit of the map is already open");
  loadOpen_ = true;
  modifiedBeforeLoad_ = modified_;
  // The steps' cells belong to the map being replaced.
  history_.Clear();
  cleanPosition_ = 0;
}

void MapDocument::FinishLoad(bool loaded) {
  loadOpen_ = false;
  changedOutsideHistory_ = !loaded && modifiedBeforeLoad_;
  Announce([](MapDocumentObserver& o) { o.MapReplaced(); });
  UpdateModified();
  Announce([](MapDocumentObserver& o) { o.HistoryChanged(); });
}

// ---- Announcements

void MapDocument::UpdateModified() {
  const bool modified = changedOutsideHistory_ || cleanPosition_ != history_.Position();
  if (modified == modified_) return;
  modified_ = modified;
  Announce([modified](MapDocumentObserver& o) { o.ModifiedChanged(modified); });
}

void MapDocument::AnnounceCells() {
  const CellRegion region = region_.Take();
  if (region.empty()) return;
  Announce([&region](MapDocumentObserver& o) { o.CellsChanged(region); });
}

template <typename Call>
void MapDocument::Announce(Call call) {
  if (observer_ != nullptr) call(*observer_);
}

// ---- MapEdit

MapEdit::MapEdit(MapEdit&& other) noexcept : doc_(other.doc_), name_(std::move(other.name_)) { other.doc_ = nullptr; }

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
  cell.ObjectLibrary = static_cast<std::uint8_t>(value / ObjectNumberMultiplier);
}

MapCell* MapEdit::CellAt(std::int32_t x, std::int32_t y) {
  if (x < 0 || y < 0 || x >= CellGrid::Size || y >= CellGrid::Size) return nullptr;
  return &doc_->Touch(x, y);
}

MapCell* MapEdit::ColumnRows(int x, int first, int end) { return doc_->TouchRows(x, first, end); }

MapDocument::StepId MapEdit::Commit(MapDocument::StepId joinStep, MapDocument::StepId stroke) {
  if (doc_ == nullptr) throw std::logic_error("the edit has ended");
  MapDocument* doc = doc_;
  doc_ = nullptr;
  return doc->FinishEdit(std::move(name_), joinStep, stroke);
}

// ---- MapLoad

MapLoad::MapLoad(MapDocument& doc) : doc_(doc) { doc_.BeginLoad(); }

MapLoad::~MapLoad() { doc_.FinishLoad(loaded_); }

void MapLoad::SetSize(std::int32_t width, std::int32_t height) {
  doc_.width_ = width;
  doc_.height_ = height;
}

}  // namespace tarnwick
