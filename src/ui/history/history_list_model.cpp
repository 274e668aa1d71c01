#include "ui/history/history_list_model.h"

#include <algorithm>

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "core/document/map_document.h"

namespace tarnwick {

namespace {

const QString StartState = QStringLiteral("<empty>");
// Blocks sit under their stroke's name.
const QString BlockIndent = QStringLiteral("\u2003\u2003");

}  // namespace

HistoryListModel::HistoryListModel(const MapDocument& doc, QObject* parent) : QAbstractListModel(parent), doc_(doc) {
  Follow();
}

QIcon HistoryListModel::StrokeMark(bool open) {
  return QApplication::style()->standardIcon(open ? QStyle::SP_ArrowDown : QStyle::SP_ArrowRight);
}

int HistoryListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(1 + entries_.size() + OpenCount());
}

HistoryListModel::RowPlace HistoryListModel::PlaceOf(int row) const {
  if (row <= 0) return {};
  const auto r = static_cast<std::size_t>(row - 1);
  if (open_ && r > *open_) {
    const std::size_t count = OpenCount();
    if (r <= *open_ + count) return {*open_, r - *open_ - 1};
    return {r - count, std::nullopt};
  }
  return {r, std::nullopt};
}

int HistoryListModel::RowOfEntry(std::size_t entry) const {
  return static_cast<int>(1 + entry + (open_ && *open_ < entry ? OpenCount() : 0));
}

std::size_t HistoryListModel::EntryOfStep(std::size_t step) const {
  const std::uint64_t position = oldest_ + step;
  const auto after = std::upper_bound(entries_.begin(), entries_.end(), position,
                                      [](std::uint64_t p, const Entry& entry) { return p < entry.First; });
  return static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, (after - entries_.begin()) - 1));
}

int HistoryListModel::RowOfApplied(std::size_t applied) const {
  applied = std::min(applied, ids_.size());
  if (applied == 0) return 0;
  const std::size_t step = applied - 1;
  const std::size_t entry = EntryOfStep(step);
  if (open_ != entry) return RowOfEntry(entry);
  return RowOfEntry(entry) + 1 + static_cast<int>(step - IndexOf(entries_[entry]));
}

HistoryListModel::RowContent HistoryListModel::Content(int row) const {
  const RowPlace place = PlaceOf(row);
  if (!place.Entry || *place.Entry >= entries_.size()) return {};
  const Entry& entry = entries_[*place.Entry];
  if (place.Block) return {RowKind::Block, IndexOf(entry) + *place.Block, 1};
  return {entry.Count < 2 ? RowKind::Step : RowKind::Stroke, IndexOf(entry), entry.Count};
}

int HistoryListModel::CurrentRow() const { return RowOfApplied(doc_.History().Current()); }

std::size_t HistoryListModel::StepsAfterChoosing(int row) const {
  const RowContent content = Content(row);
  switch (content.Kind) {
    case RowKind::Start: return 0;
    case RowKind::Stroke: return doc_.History().Current() > content.First ? content.First : content.First + content.Steps;
    case RowKind::Step:
    case RowKind::Block: break;
  }
  return content.First + 1;
}

bool HistoryListModel::StrokeOpen(int row) const {
  const RowPlace place = PlaceOf(row);
  return place.Entry && open_ == *place.Entry;
}

void HistoryListModel::ToggleStroke(int row) {
  const RowPlace place = PlaceOf(row);
  if (!place.Entry || *place.Entry >= entries_.size() || entries_[*place.Entry].Count < 2) return;
  const std::size_t entry = *place.Entry;
  const bool wasOpen = open_ == entry;
  Close();
  if (!wasOpen) Open(entry);
}

void HistoryListModel::Open(std::size_t entry) {
  const int row = RowOfEntry(entry);
  beginInsertRows({}, row + 1, row + static_cast<int>(entries_[entry].Count));
  open_ = entry;
  endInsertRows();
  emit dataChanged(index(row), index(row));
}

void HistoryListModel::Close() {
  if (!open_) return;
  const int row = RowOfEntry(*open_);
  beginRemoveRows({}, row + 1, row + static_cast<int>(OpenCount()));
  open_.reset();
  endRemoveRows();
  emit dataChanged(index(row), index(row));
}

QString HistoryListModel::StepName(EditHistory::StepId id) const {
  // By the step's id, not its place: while Follow tells the view of a change, the rows are still
  // those from before it. Ids grow with the steps' places, so the step is found by halving.
  const EditHistory& history = doc_.History();
  std::size_t low = 0;
  std::size_t high = history.Count();
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    if (history.IdAt(middle) < id) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  if (low == history.Count() || history.IdAt(low) != id) return {};
  return QString::fromStdString(history.Step(low).Name());
}

QString HistoryListModel::Text(int row) const {
  const RowContent content = Content(row);
  if (content.Kind == RowKind::Start || content.First >= ids_.size()) return StartState;
  const QString name = StepName(ids_[content.First]);
  if (content.Kind == RowKind::Step) return name;
  if (content.Kind == RowKind::Block)
    return BlockIndent + QStringLiteral("%1, block %2").arg(name).arg(*PlaceOf(row).Block + 1);
  // A stroke partly undone says how far it is applied.
  const std::size_t current = ShownCurrent();
  const std::size_t applied = current > content.First ? std::min(current - content.First, content.Steps) : 0;
  const QString blocks = applied == 0 || applied == content.Steps
                             ? QStringLiteral("%1 blocks").arg(content.Steps)
                             : QStringLiteral("%1 of %2 blocks").arg(applied).arg(content.Steps);
  return QStringLiteral("%1 stroke \u00B7 %2").arg(name, blocks);
}

bool HistoryListModel::Undone(int row) const {
  const RowContent content = Content(row);
  return content.Kind != RowKind::Start && content.First >= ShownCurrent();
}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
  switch (role) {
    case Qt::DisplayRole: return Text(index.row());
    case Qt::DecorationRole:
      if (Content(index.row()).Kind != RowKind::Stroke) return {};
      return StrokeMark(StrokeOpen(index.row()));
    case Qt::ForegroundRole:
      // Undone steps stay listed until a new step replaces them.
      if (Undone(index.row())) return QApplication::palette().brush(QPalette::Disabled, QPalette::Text);
      return {};
    case Qt::ToolTipRole:
      if (Content(index.row()).Kind != RowKind::Stroke) return {};
      return QStringLiteral("A click goes back to before the whole stroke, or makes it again once it is taken back; "
                            "a click on the arrow (or Right and Left) shows and hides its blocks");
    default: return {};
  }
}

void HistoryListModel::Follow() {
  const EditHistory& history = doc_.History();
  // A cleared history counts its positions from 0 again.
  if (history.OldestPosition() < oldest_) {
    Rebuild();
    return;
  }
  // The open stroke closes while its rows change, and opens again if it keeps two blocks.
  const std::optional<EditHistory::StepId> openStroke =
      open_ ? std::optional<EditHistory::StepId>(entries_[*open_].Stroke) : std::nullopt;
  DropOldest(static_cast<std::size_t>(std::min<std::uint64_t>(history.OldestPosition() - oldest_, ids_.size())));
  oldest_ = history.OldestPosition();
  // The rows that still show the same steps; only the newest can have been replaced, so the walk
  // is as long as the steps that went.
  std::size_t kept = std::min(ids_.size(), history.Count());
  while (kept > 0 && ids_[kept - 1] != history.IdAt(kept - 1)) --kept;
  DropNewest(ids_.size() - kept);
  AppendNew();
  if (openStroke && !open_) {
    const auto entry = std::lower_bound(entries_.begin(), entries_.end(), *openStroke,
                                        [](const Entry& e, EditHistory::StepId stroke) { return e.Stroke < stroke; });
    if (entry != entries_.end() && entry->Stroke == *openStroke && entry->Count >= 2)
      Open(static_cast<std::size_t>(entry - entries_.begin()));
  }
  const std::size_t before = ShownCurrent();
  shownPosition_ = oldest_ + history.Current();
  ShowUndone(before, ShownCurrent());
}

void HistoryListModel::Rebuild() {
  const EditHistory& history = doc_.History();
  beginResetModel();
  ids_.clear();
  entries_.clear();
  open_.reset();
  oldest_ = history.OldestPosition();
  for (std::size_t i = 0; i < history.Count(); ++i) Take(history, i);
  shownPosition_ = oldest_ + history.Current();
  endResetModel();
}

void HistoryListModel::Take(const EditHistory& history, std::size_t step) {
  if (!entries_.empty() && entries_.back().Stroke == history.StrokeAt(step)) {
    ++entries_.back().Count;
  } else {
    entries_.push_back(Entry{history.StrokeAt(step), oldest_ + step, 1});
  }
  ids_.push_back(history.IdAt(step));
}

void HistoryListModel::DropOldest(std::size_t steps) {
  if (steps == 0) return;
  // Whole strokes first, in one removal.
  std::size_t whole = 0;
  std::size_t wholeSteps = 0;
  std::size_t rows = 0;
  while (whole < entries_.size() && wholeSteps + entries_[whole].Count <= steps) {
    rows += 1 + (open_ == whole ? entries_[whole].Count : 0);
    wholeSteps += entries_[whole].Count;
    ++whole;
  }
  if (whole > 0) {
    beginRemoveRows({}, 1, static_cast<int>(rows));
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(whole));
    ids_.erase(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(wholeSteps));
    oldest_ += wholeSteps;
    if (open_) open_ = *open_ < whole ? std::nullopt : std::optional<std::size_t>(*open_ - whole);
    endRemoveRows();
  }
  // Then the first blocks of the stroke that is now the oldest.
  const std::size_t part = steps - wholeSteps;
  if (part == 0 || entries_.empty()) return;
  // Its row shows how many blocks it has: it is closed first, so that the row changes alone.
  if (open_ == std::size_t{0}) Close();
  Entry& front = entries_.front();
  front.First += part;
  front.Count -= part;
  ids_.erase(ids_.begin(), ids_.begin() + static_cast<std::ptrdiff_t>(part));
  oldest_ += part;
  emit dataChanged(index(1), index(1));
}

void HistoryListModel::DropNewest(std::size_t steps) {
  if (steps == 0) return;
  std::size_t whole = 0;
  std::size_t wholeSteps = 0;
  while (whole < entries_.size() && wholeSteps + entries_[entries_.size() - 1 - whole].Count <= steps) {
    wholeSteps += entries_[entries_.size() - 1 - whole].Count;
    ++whole;
  }
  // Taken from the newest stroke that stays, which stays open while it keeps two blocks.
  const std::size_t part = steps - wholeSteps;
  const std::size_t keptEntries = entries_.size() - whole;
  const bool partOpen = part > 0 && open_ == keptEntries - 1;
  if (partOpen && entries_[keptEntries - 1].Count - part < 2) Close();
  const bool shrinksOpen = part > 0 && open_ == keptEntries - 1;
  // The rows that stay are the first ones.
  const bool keepsOpen = open_ && *open_ < keptEntries;
  const int rowsAfter = static_cast<int>(1 + keptEntries + (keepsOpen ? OpenCount() - (shrinksOpen ? part : 0) : 0));
  const int rowsBefore = rowCount();
  if (rowsAfter < rowsBefore) beginRemoveRows({}, rowsAfter, rowsBefore - 1);
  entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(keptEntries), entries_.end());
  ids_.erase(ids_.end() - static_cast<std::ptrdiff_t>(steps), ids_.end());
  if (!keepsOpen) open_.reset();
  // An open stroke's rows end with its blocks; a closed one's row is the last that stays, and
  // changes after the rows below it went.
  if (shrinksOpen) entries_.back().Count -= part;
  if (rowsAfter < rowsBefore) endRemoveRows();
  if (part > 0) {
    if (!shrinksOpen) entries_.back().Count -= part;
    const int row = RowOfEntry(keptEntries - 1);
    emit dataChanged(index(row), index(row));
  }
}

void HistoryListModel::AppendNew() {
  const EditHistory& history = doc_.History();
  std::size_t next = ids_.size();
  const std::size_t end = history.Count();
  if (next >= end) return;
  // The blocks that make the newest stroke longer first: rows under it when it is open, its
  // count told on its own row when not.
  if (!entries_.empty()) {
    const std::size_t newest = entries_.size() - 1;
    std::size_t longer = 0;
    while (next + longer < end && history.StrokeAt(next + longer) == entries_[newest].Stroke) ++longer;
    if (longer > 0) {
      const int first = rowCount();
      const bool opened = open_ == newest;
      if (opened) beginInsertRows({}, first, first + static_cast<int>(longer) - 1);
      for (std::size_t i = 0; i < longer; ++i) Take(history, next++);
      if (opened) endInsertRows();
      const int row = RowOfEntry(newest);
      emit dataChanged(index(row), index(row));
    }
  }
  if (next >= end) return;
  // Then a row a new stroke.
  std::size_t rows = 1;
  for (std::size_t i = next + 1; i < end; ++i) rows += history.StrokeAt(i) != history.StrokeAt(i - 1) ? 1 : 0;
  const int first = rowCount();
  beginInsertRows({}, first, first + static_cast<int>(rows) - 1);
  while (next < end) Take(history, next++);
  endInsertRows();
}

std::size_t HistoryListModel::ShownCurrent() const {
  return shownPosition_ > oldest_ ? static_cast<std::size_t>(shownPosition_ - oldest_) : 0;
}

void HistoryListModel::ShowUndone(std::size_t before, std::size_t now) {
  if (before == now || ids_.empty()) return;
  // The steps between the two positions changed sides, and the strokes that hold them say so.
  const std::size_t low = std::min({before, now, ids_.size() - 1});
  const int first = RowOfEntry(EntryOfStep(low));
  const int last = std::min(RowOfApplied(std::max(before, now)), rowCount() - 1);
  if (first > last) return;
  emit dataChanged(index(first), index(last));
}

}  // namespace tarnwick
