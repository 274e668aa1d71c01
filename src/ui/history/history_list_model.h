#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>

#include <QAbstractListModel>
#include <QIcon>

#include "core/document/edit_history.h"

namespace tarnwick {

class MapDocument;

// The rows of the History dock: "<empty>", the map before the oldest step kept, then a row a
// stroke. A step made alone shows its name; the blocks of one drag show as one row ("Auto stroke
// · 12 blocks") that opens to a row a block, one stroke open at a time. The rows follow the
// history a change at a time: the oldest steps dropped, the steps an edit after an undo
// replaced, and the new steps, each as rows removed or added at an end. So an edit costs the
// same with a million steps in the history as with ten, and no row is built for a step nobody
// scrolls to.
class HistoryListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum class RowKind { Start, Step, Stroke, Block };
  // What a row shows: the history's steps [First, First + Steps) (none for the start), as one
  // step, a stroke's own row, or one block of an open stroke.
  struct RowContent {
    RowKind Kind = RowKind::Start;
    std::size_t First = 0;
    std::size_t Steps = 0;
    bool operator==(const RowContent&) const = default;
  };

  HistoryListModel(const MapDocument& doc, QObject* parent);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  RowContent Content(int row) const;
  // The mark before a stroke's name, which a click opens or closes it on.
  static QIcon StrokeMark(bool open);

  // Brings the rows in step with the history after it changed.
  void Follow();
  // The row of the map as the history stands: the row of the last step applied, or of its
  // stroke while the stroke is closed.
  int CurrentRow() const;
  // The steps applied after a click on `row`: up to its step or block; for a stroke's row, back
  // to before the stroke while any of it is applied, and the whole stroke otherwise.
  std::size_t StepsAfterChoosing(int row) const;

  // Opens the stroke of a stroke's row or of a block, closing the one open, or closes it when it
  // is the one open. Other rows open nothing.
  void ToggleStroke(int row);
  bool StrokeOpen(int row) const;

 private:
  // The rows of one stroke, its steps at history positions [First, First + Count).
  struct Entry {
    EditHistory::StepId Stroke;
    std::uint64_t First;
    std::size_t Count;
  };
  // Where a row lies: its entry (none for the start) and, for a block, which one.
  struct RowPlace {
    std::optional<std::size_t> Entry;
    std::optional<std::size_t> Block;
  };

  RowPlace PlaceOf(int row) const;
  int RowOfEntry(std::size_t entry) const;
  std::size_t OpenCount() const { return open_ ? entries_[*open_].Count : 0; }
  // The entry holding the step at history index `step`.
  std::size_t EntryOfStep(std::size_t step) const;
  // The row that shows the map with `applied` steps applied.
  int RowOfApplied(std::size_t applied) const;
  std::size_t IndexOf(const Entry& entry) const { return static_cast<std::size_t>(entry.First - oldest_); }
  QString StepName(EditHistory::StepId id) const;
  QString Text(int row) const;
  bool Undone(int row) const;

  void Rebuild();
  // Adds the history's step `step` to the rows' steps, to the newest stroke when it is of it.
  void Take(const EditHistory& history, std::size_t step);
  void DropOldest(std::size_t steps);
  void DropNewest(std::size_t steps);
  void AppendNew();
  void Open(std::size_t entry);
  void Close();
  // The steps the rows show as applied.
  std::size_t ShownCurrent() const;
  void ShowUndone(std::size_t before, std::size_t now);

  const MapDocument& doc_;
  // The steps the rows show, oldest first, and the history's oldest position when they were
  // taken: ids_[i] is the step at position oldest_ + i.
  std::deque<EditHistory::StepId> ids_;
  std::uint64_t oldest_ = 0;
  std::deque<Entry> entries_;
  std::optional<std::size_t> open_;
  // The position the rows show as current, counted as oldest_ is: the rows say what is applied
  // and what undone by it, not by the history, which may have moved on before they follow it.
  std::uint64_t shownPosition_ = 0;
};

}  // namespace tarnwick
