/*
 * Edits a list of object sets held packed in store_, and unpacks one set at a time into a shared
 * buffer for callers. Rows are checked against the slot count first; replacing, inserting and
 * pasting treat a row without a slot as an append. Slot edits end by dropping the unpacked copy,
 * whose slot number or contents may no longer match, and by marking the list modified.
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
  // Unmarked while it is refilled: if the allocation throws, no slot counts as unpacked and the
  // next request starts afresh.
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

void ObjectSetList::SlotsChanged() {
  ForgetUnpacked();
  modified_ = true;
}

void ObjectSetList::ReplaceObjectSet(int row, ObjectSet set) {
  if (HasSlot(row))
    store_.Replace(static_cast<std::size_t>(row), &set);
  else if (!Full())
    store_.Insert(store_.SlotCount(), &set);
  else
    return;
  SlotsChanged();
}

void ObjectSetList::InsertEmptySlot(int row) {
  if (Full()) return;
  store_.Insert(InsertionIndex(row), nullptr);
  SlotsChanged();
}

void ObjectSetList::CopyObjectSet(int row) {
  if (!HasSlot(row)) return;
  const ObjectSet* set = GetObjectSet(row);
  // An empty slot empties the clipboard too, after which PasteObjectSet does nothing.
  clipboard_ = set != nullptr ? set->Entries : std::vector<ObjectSetEntry>();
}

void ObjectSetList::PasteObjectSet(int row) {
  if (clipboard_.empty() || Full()) return;
  const ObjectSet pasted{clipboard_};
  store_.Insert(InsertionIndex(row), &pasted);
  SlotsChanged();
}

void ObjectSetList::DeleteSlot(int row, bool ctrl) {
  if (!HasSlot(row)) return;
  const auto slot = static_cast<std::size_t>(row);
  // Asks the store directly, so a large set is not unpacked just to be deleted.
  if (store_.Entries(slot) && !ctrl) return;
  store_.Erase(slot);
  SlotsChanged();
}

void ObjectSetList::ClearObjectSets() {
  // Clearing a list without slots changes nothing, so the flag keeps its value.
  if (store_.SlotCount() != 0) modified_ = true;
  store_.Clear();
  ForgetUnpacked();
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

// Leaves modified_ as it was; LoadObjectSets clears it afterwards.
void ObjectSetList::ReplaceAllSlots(ObjectSetStore store) {
  store_ = std::move(store);
  ForgetUnpacked();
}

}  // namespace tarnwick
