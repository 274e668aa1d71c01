#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <vector>

#include "core/objects/object_set_entry.h"

namespace tarnwick {

// The entries of one set as they lie in a store, unpacked one by one as they are walked.
class PackedEntries {
 public:
  class Iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = ObjectSetEntry;
    using difference_type = std::ptrdiff_t;
    using pointer = const ObjectSetEntry*;
    using reference = const ObjectSetEntry&;

    Iterator() = default;
    Iterator(const std::uint8_t* at, const std::uint8_t* end);

    const ObjectSetEntry& operator*() const { return entry_; }
    Iterator& operator++();
    void operator++(int) { ++*this; }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    void Unpack();

    const std::uint8_t* at_ = nullptr;
    const std::uint8_t* next_ = nullptr;
    const std::uint8_t* end_ = nullptr;
    ObjectSetEntry entry_;
  };

  PackedEntries(const std::uint8_t* begin, const std::uint8_t* end) : begin_(begin), end_(end) {}

  Iterator begin() const { return Iterator(begin_, end_); }
  Iterator end() const { return Iterator(end_, end_); }
  bool empty() const { return begin_ == end_; }
  // Walks them all: use it to size a copy.
  std::size_t size() const;

 private:
  const std::uint8_t* begin_;
  const std::uint8_t* end_;
};

// Bytes an entry takes in a store. Fields that are zero take nothing and small numbers take one
// byte, so an entry takes no more bytes than its line in a set file.
std::size_t PackedSize(const ObjectSetEntry& entry);
// Bytes a slot holding a set takes, when its entries take `entryBytes`.
std::size_t PackedSlotSize(std::size_t entryBytes);

// The slots of a set list in one byte string, in slot order: per slot a length word (0 for an
// empty slot, else 1 + the bytes of its entries) and the packed entries. Every few slots an
// offset is kept, so a slot is found by stepping over at most that many length words. A list
// of millions of sets without entries takes about one byte per set this way.
class ObjectSetStore {
 public:
  std::size_t SlotCount() const { return slotCount_; }
  // The entries of a slot; none for an empty slot. Valid until the store changes.
  std::optional<PackedEntries> Entries(std::size_t slot) const;
  // Every slot in order, as Entries gives it, in one walk: visit(slot, entries).
  template <typename Visit>
  void ForEachSlot(Visit&& visit) const;

  // `set` null makes an empty slot.
  void Replace(std::size_t slot, const ObjectSet* set);
  void Insert(std::size_t slot, const ObjectSet* set);
  void Erase(std::size_t slot);
  void Clear();

  // Building a store slot by slot, without copies: sets are added at the end, each entry goes
  // to the set added last. Reserve with the size counted beforehand keeps it to one allocation.
  void Reserve(std::size_t bytes) { bytes_.reserve(bytes); }
  void AppendSet();
  void AppendEntry(const ObjectSetEntry& entry);
  // Ends the building: the last set gets its length word, and spare room is given back.
  void FinishAppending();

 private:
  static constexpr std::size_t SlotsPerOffset = 64;

  // Where a slot's length word starts; SlotCount() gives the end.
  std::size_t OffsetOf(std::size_t slot) const;
  // The entries of the slot that starts at `offset`.
  std::optional<PackedEntries> EntriesAt(std::size_t offset) const;
  // Past the length word and the bytes of the slot that starts at `offset`.
  std::size_t NextOffset(std::size_t offset) const;
  // Slots [first, first + removed) become the slots packed in `packed`, `added` of them.
  void Splice(std::size_t first, std::size_t removed, const std::vector<std::uint8_t>& packed, std::size_t added);
  // The kept offsets of the slots from `slot` on, walked again.
  void IndexFrom(std::size_t slot);
  // Writes the length word of the set being appended in front of its entries.
  void CloseAppendedSet();

  std::vector<std::uint8_t> bytes_;
  std::vector<std::size_t> offsets_;  // of slot 0, SlotsPerOffset, 2 x SlotsPerOffset, ...
  std::size_t slotCount_ = 0;
  std::optional<std::size_t> appending_;  // where the entries of the set being appended start
};

template <typename Visit>
void ObjectSetStore::ForEachSlot(Visit&& visit) const {
  std::size_t offset = 0;
  for (std::size_t slot = 0; slot < slotCount_; ++slot) {
    visit(slot, EntriesAt(offset));
    offset = NextOffset(offset);
  }
}

}  // namespace tarnwick
