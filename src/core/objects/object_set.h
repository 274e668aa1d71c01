#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "core/objects/object_set_entry.h"
#include "core/objects/object_set_store.h"

namespace tarnwick {

// The most slots a list holds, so that its grid's row count is still a row number.
inline constexpr std::size_t MaxObjectSets = INT_MAX - 1;
// The most entries a set read from a file may have. A set is unpacked whole when it is placed or
// shown, so this bounds the memory that takes; it is twice what a set covering every cell of the
// largest map needs.
inline constexpr std::size_t MaxSetEntries = 2000000;

// The sets of the "Object Sets" window, one slot per grid row; a slot may be empty (only the
// Insert key makes one). The grid shows one row more than there are slots, so a row may have
// no slot: operations on such a row do nothing, except that replacing, inserting and pasting
// there add a slot at the end. Rows are signed, as grid rows are; a negative row has no slot.
//
// The list also holds the clipboard of copied entries, remembers whether it changed since it was
// last loaded or saved, so that closing the editor can offer to save it, and keeps a history of
// its own: each change of its slots is a step that Undo takes back (Ctrl+Z in its window).
//
// The sets are kept packed (see ObjectSetStore): a file of millions of tiny sets or entries
// takes less memory than its text. A set is unpacked when it is asked for.
// Told of every change of a set list once it is made.
class ObjectSetListObserver {
 public:
  virtual ~ObjectSetListObserver() = default;
  // The slots changed (a key, an undo, a load, the list cleared).
  virtual void SetsChanged() = 0;
};

class ObjectSetList {
 public:
  int Count() const { return static_cast<int>(store_.SlotCount()); }
  // The set grid's rows: one blank row after the last slot.
  int RowCount() const { return Count() + 1; }
  const ObjectSetStore& Store() const { return store_; }

  // The set of a row; null for a row without a slot or with an empty one. The set is unpacked
  // for the asking: the pointer is valid until the list changes or another row is asked for.
  const ObjectSet* GetObjectSet(int row) const;

  // The set takes the row's slot; on a row without a slot it becomes a new last slot.
  void ReplaceObjectSet(int row, ObjectSet set);
  // The set in a new slot at the row (at the end for a row without a slot); answers that row, or
  // -1 when the list is full.
  int InsertObjectSet(int row, ObjectSet set);
  // An empty slot at the row; at the end for a row without a slot.
  void InsertEmptySlot(int row);
  // The clipboard becomes a copy of the row's entries (nothing for an empty slot); a row
  // without a slot leaves the clipboard as it was.
  void CopyObjectSet(int row);
  // A new slot with a copy of the clipboard at the row (at the end for a row without a slot);
  // nothing when the clipboard is empty. The clipboard keeps its entries.
  void PasteObjectSet(int row);
  // Removes an empty slot always, a slot holding a set only with Ctrl.
  void DeleteSlot(int row, bool ctrl);
  // Empties the list (the clipboard stays); its history starts afresh.
  void ClearObjectSets();
  // The list after a successful read: these sets in order, no empty slot. Not a change; the
  // history starts afresh.
  void ReplaceAllSets(const std::vector<ObjectSet>& sets);
  // The same with the slots already packed, so that nothing is copied.
  void ReplaceAllSlots(ObjectSetStore store);

  const std::vector<ObjectSetEntry>& SetClipboard() const { return clipboard_; }

  // The history of the slots. A change after an undo drops what could have been redone; the
  // oldest steps go when the history holds more than MaxHistorySteps or more entries of the sets
  // it keeps than MaxHistoryEntries. Answers whether a step was taken.
  static constexpr std::size_t MaxHistorySteps = 100;
  static constexpr std::size_t MaxHistoryEntries = 2 * MaxSetEntries;
  bool CanUndo() const { return !undo_.empty(); }
  bool CanRedo() const { return !redo_.empty(); }
  bool Undo();
  bool Redo();

  // Changed since the last load or save (by the keys, or by storing back from the editor), and
  // not undone back to it.
  bool Modified() const { return !cleanPosition_ || *cleanPosition_ != position_; }
  // False: the list is what its file holds now. True: it differs, whatever the history does.
  void SetModified(bool modified);

  // Not owned; null for none. A copy of the list has none.
  void SetObserver(ObjectSetListObserver* observer) { observer_.Observer = observer; }

 private:
  bool HasSlot(int row) const { return row >= 0 && row < Count(); }
  // Where an insertion at `row` goes: the row itself, or the end for a row without a slot.
  std::size_t InsertionIndex(int row) const;
  // A slot more would leave the grid's rows past what a row number holds.
  bool Full() const { return store_.SlotCount() >= MaxObjectSets; }
  void ForgetUnpacked();

  // One change of one slot; applying it answers the change that undoes it.
  struct SlotStep {
    enum class Kind { Insert, Erase, Replace };
    Kind What;
    std::size_t Slot;
    std::optional<ObjectSet> Set;  // what Insert and Replace put there; none for an empty slot
    std::size_t Entries() const { return Set ? Set->Entries.size() : 0; }
  };
  SlotStep Apply(const SlotStep& step);
  // Makes a change a step of the history.
  void Change(SlotStep step);
  void Trim();
  void StartHistoryAfresh();
  // Tells the observer of a change.
  void Announce() const;

  struct ObserverSlot {
    ObjectSetListObserver* Observer = nullptr;
    ObserverSlot() = default;
    ObserverSlot(const ObserverSlot&) {}
    ObserverSlot& operator=(const ObserverSlot&) { return *this; }
  };

  ObjectSetStore store_;
  // The set GetObjectSet handed out last, and its slot. Only one, so that asking for the sets
  // of a huge list one after another costs no more than its largest set.
  mutable std::optional<std::size_t> unpackedSlot_;
  mutable ObjectSet unpacked_;
  std::vector<ObjectSetEntry> clipboard_;
  // What Undo and Redo apply, newest last.
  std::deque<SlotStep> undo_;
  std::vector<SlotStep> redo_;
  std::size_t historyEntries_ = 0;
  // Steps applied since the history started; the position that matches the file, none when no
  // position does.
  std::uint64_t position_ = 0;
  std::optional<std::uint64_t> cleanPosition_ = 0;
  ObserverSlot observer_;
};

}  // namespace tarnwick
