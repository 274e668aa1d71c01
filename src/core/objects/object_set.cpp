#include "core/objects/object_set.h"

#include <utility>

namespace tarnwick {

const ObjectSet* ObjectSetList::GetObjectSet(int row) const {
  if (!HasSlot(row)) return nullptr;
  const Slot& slot = slots_[static_cast<std::size_t>(row)];
  return slot ? &*slot : nullptr;
}

std::size_t ObjectSetList::InsertionIndex(int row) const {
  return HasSlot(row) ? static_cast<std::size_t>(row) : slots_.size();
}

void ObjectSetList::ReplaceObjectSet(int row, ObjectSet set) {
  if (HasSlot(row))
    slots_[static_cast<std::size_t>(row)] = std::move(set);
  else
    slots_.emplace_back(std::move(set));
  modified_ = true;
}

void ObjectSetList::InsertEmptySlot(int row) {
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(InsertionIndex(row)), Slot());
  modified_ = true;
}

void ObjectSetList::CopyObjectSet(int row) {
  if (!HasSlot(row)) return;
  const ObjectSet* set = GetObjectSet(row);
  clipboard_ = set != nullptr ? set->Entries : std::vector<ObjectSetEntry>();
}

void ObjectSetList::PasteObjectSet(int row) {
  if (clipboard_.empty()) return;
  slots_.insert(slots_.begin() + static_cast<std::ptrdiff_t>(InsertionIndex(row)), ObjectSet{clipboard_});
  modified_ = true;
}

void ObjectSetList::DeleteSlot(int row, bool ctrl) {
  if (!HasSlot(row)) return;
  const auto slot = slots_.begin() + row;
  if (slot->has_value() && !ctrl) return;
  slots_.erase(slot);
  modified_ = true;
}

void ObjectSetList::ClearObjectSets() {
  if (!slots_.empty()) modified_ = true;
  slots_.clear();
}

void ObjectSetList::ReplaceAllSets(std::vector<ObjectSet> sets) {
  slots_.clear();
  slots_.reserve(sets.size());
  for (ObjectSet& set : sets) slots_.emplace_back(std::move(set));
}

}  // namespace tarnwick
