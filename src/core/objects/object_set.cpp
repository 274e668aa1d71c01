/*
 * Keeps the slots in a packed store and makes edits of them reversible. The editing methods check
 * the row and the capacity, then hand one SlotStep to Change, which runs it through Apply and
 * keeps the inverse that Apply answers. Undo and Redo pass steps between the two stacks in the
 * same way, while position_ counts the steps in force and is compared with cleanPosition_ to tell
 * whether the list is modified. Clearing and loading bypass the steps: they swap the store's
 * contents and restart the history.
 */
#include "core/objects/object_set.h"

#include <utility>

namespace tarnwick {

const ObjectSet* ObjectSetList::GetObjectSet(int row) const {
  if (!HasSlot(row)) return nullptr;
  const auto slot = static_cast<std::size_t>(row);
  if (unpackedSlot_ == slot) return &unpacked_;
  const std::optional<PackedEntries> entries = store_.Entries(slot);
  if (!entries) return nullptr;
  // The cache is disowned before it is overwritten, so if the allocation below throws, no slot is
  // left pointing at a half-filled set.
  unpackedSlot_.reset();
  // Sized first: grown step by step, a large set would need up to three times its size.
  unpacked_.Entries = {};
  unpacked_.Entries.reserve(entries->size());
  unpacked_.Entries.assign(entries->begin(), entries->end());
  unpackedSlot_ = slot;
  return &unpacked_;
}

std::size_t ObjectSetList::InsertionIndex(int row) const {
  return HasSlot(row) ? static_cast<std::size_t>(row) : store_.SlotCount();
}

void ObjectSetList::ForgetUnpacked() {
  unpackedSlot_.reset();
  unpacked_ = {};
}

// The slot's present content is read before the store changes, since the inverse must carry it. An
// Erase carries no set: undoing an Insert at slot 3 erases slot 3 and answers an Insert at 3
// holding the set, which is what Redo needs.
ObjectSetList::SlotStep ObjectSetList::Apply(const SlotStep& step) {
  ForgetUnpacked();
  const auto current = [this](std::size_t slot) {
    std::optional<ObjectSet> set;
    if (const std::optional<PackedEntries> entries = store_.Entries(slot)) {
      set.emplace();
      set->Entries.reserve(entries->size());
      set->Entries.assign(entries->begin(), entries->end());
    }
    return set;
  };
  const ObjectSet* set = step.Set ? &*step.Set : nullptr;
  switch (step.What) {
    case SlotStep::Kind::Insert:
      store_.Insert(step.Slot, set);
      return {SlotStep::Kind::Erase, step.Slot, std::nullopt};
    case SlotStep::Kind::Erase: {
      SlotStep inverse{SlotStep::Kind::Insert, step.Slot, current(step.Slot)};
      store_.Erase(step.Slot);
      return inverse;
    }
    case SlotStep::Kind::Replace: {
      SlotStep inverse{SlotStep::Kind::Replace, step.Slot, current(step.Slot)};
      store_.Replace(step.Slot, set);
      return inverse;
    }
  }
  return step;
}

void ObjectSetList::Announce() const {
  if (observer_.Observer != nullptr) observer_.Observer->SetsChanged();
}

// Saved at position 5 and undone to 3, a new change makes position 4; the next would reach 5 again
// with different content, hence the reset.
void ObjectSetList::Change(SlotStep step) {
  // The position the file matches may lie among the steps that can no longer be redone.
  if (cleanPosition_ && *cleanPosition_ > position_) cleanPosition_.reset();
  redo_.clear();
  SlotStep inverse = Apply(step);
  // Counts the sets held in undo_ only; steps in redo_ are not included, so clearing them needs no
  // correction.
  historyEntries_ += inverse.Entries();
  undo_.push_back(std::move(inverse));
  ++position_;
  Trim();
  Announce();
}

void ObjectSetList::Trim() {
  // The newest step stays, however large: its change can still be undone.
  while (undo_.size() > 1 && (undo_.size() > MaxHistorySteps || historyEntries_ > MaxHistoryEntries)) {
    // position_ is not lowered here: after 101 small steps, undoing the 100 that remain ends at
    // position 1, so a list saved at 0 still reads as modified.
    historyEntries_ -= undo_.front().Entries();
    undo_.pop_front();
  }
}

bool ObjectSetList::Undo() {
  if (undo_.empty()) return false;
  SlotStep step = std::move(undo_.back());
  undo_.pop_back();
  historyEntries_ -= step.Entries();
  redo_.push_back(Apply(step));
  --position_;
  Announce();
  return true;
}

bool ObjectSetList::Redo() {
  if (redo_.empty()) return false;
  SlotStep step = std::move(redo_.back());
  redo_.pop_back();
  SlotStep inverse = Apply(step);
  historyEntries_ += inverse.Entries();
  undo_.push_back(std::move(inverse));
  ++position_;
  // An inverse can be larger than its step: redoing an Erase puts the whole erased set into undo_.
  Trim();
  Announce();
  return true;
}

void ObjectSetList::SetModified(bool modified) {
  if (modified) {
    cleanPosition_.reset();
  } else {
    cleanPosition_ = position_;
  }
}

void ObjectSetList::StartHistoryAfresh() {
  undo_.clear();
  redo_.clear();
  historyEntries_ = 0;
  position_ = 0;
  cleanPosition_ = 0;
}

void ObjectSetList::ReplaceObjectSet(int row, ObjectSet set) {
  if (HasSlot(row))
    Change({SlotStep::Kind::Replace, static_cast<std::size_t>(row), std::move(set)});
  else
    (void)InsertObjectSet(row, std::move(set));
}

int ObjectSetList::InsertObjectSet(int row, ObjectSet set) {
  if (Full()) return -1;
  const std::size_t slot = InsertionIndex(row);
  Change({SlotStep::Kind::Insert, slot, std::move(set)});
  return static_cast<int>(slot);
}

void ObjectSetList::InsertEmptySlot(int row) {
  if (Full()) return;
  Change({SlotStep::Kind::Insert, InsertionIndex(row), std::nullopt});
}

void ObjectSetList::CopyObjectSet(int row) {
  if (!HasSlot(row)) return;
  const ObjectSet* set = GetObjectSet(row);
  clipboard_ = set != nullptr ? set->Entries : std::vector<ObjectSetEntry>();
}

void ObjectSetList::PasteObjectSet(int row) {
  if (clipboard_.empty() || Full()) return;
  Change({SlotStep::Kind::Insert, InsertionIndex(row), ObjectSet{clipboard_}});
}

void ObjectSetList::DeleteSlot(int row, bool ctrl) {
  if (!HasSlot(row)) return;
  const auto slot = static_cast<std::size_t>(row);
  if (store_.Entries(slot) && !ctrl) return;
  Change({SlotStep::Kind::Erase, slot, std::nullopt});
}

void ObjectSetList::ClearObjectSets() {
  const bool hadSlots = store_.SlotCount() != 0;
  store_.Clear();
  ForgetUnpacked();
  StartHistoryAfresh();
  // Must follow StartHistoryAfresh, which marks the list unmodified.
  if (hadSlots) cleanPosition_.reset();
  Announce();
}

void ObjectSetList::ReplaceAllSets(const std::vector<ObjectSet>& sets) {
  ObjectSetStore store;
  for (const ObjectSet& set : sets) {
    if (store.SlotCount() == MaxObjectSets) break;
    store.AppendSet();
    for (const ObjectSetEntry& entry : set.Entries) store.AppendEntry(entry);
  }
  store.FinishAppending();
  ReplaceAllSlots(std::move(store));
}

void ObjectSetList::ReplaceAllSlots(ObjectSetStore store) {
  // Read before the history restarts, so that a load leaves the modified state as it was.
  const bool modified = Modified();
  store_ = std::move(store);
  ForgetUnpacked();
  StartHistoryAfresh();
  if (modified) cleanPosition_.reset();
  Announce();
}

}  // namespace tarnwick
