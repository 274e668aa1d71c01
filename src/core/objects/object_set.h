#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tarnwick {

// What one cell of an object set receives, at an offset from the anchor cell. A plain value:
// every copy copies all eleven fields.
struct ObjectSetEntry {
  std::int32_t Dx = 0;
  std::int32_t Dy = 0;
  std::int32_t TileIndex = 0;        // big-tile image index; -1 = none
  std::int32_t ObjectRef = 0;        // ObjectNumber; -1 = none
  std::uint8_t Frames = 0;           // low 7 bits of AniFrame
  std::uint8_t Ticks = 0;            // AniTick
  std::uint8_t Alpha = 0;            // 0 or 1: AniAlpha
  std::uint8_t LightValue = 0;       // Light when non-zero
  std::uint8_t DoorValue = 0;        // door number in bits 0..6, DoorCore in bit 7
  std::uint8_t DoorOffsetValue = 0;  // DoorOffset, written with DoorValue
  std::uint8_t Marks = 0;            // bit 0 BackMark, bit 1 FrontMark

  friend bool operator==(const ObjectSetEntry&, const ObjectSetEntry&) = default;
};

// Mark bits of an entry.
inline constexpr std::uint8_t EntryBackMark = 1;
inline constexpr std::uint8_t EntryFrontMark = 2;

// A multi-cell arrangement; later entries are drawn over earlier ones.
struct ObjectSet {
  std::vector<ObjectSetEntry> Entries;

  friend bool operator==(const ObjectSet&, const ObjectSet&) = default;
};

// The sets of the "Object Sets" window, one slot per grid row; a slot may be empty (only the
// Insert key makes one). The grid shows one row more than there are slots, so a row may have
// no slot: operations on such a row do nothing, except that replacing, inserting and pasting
// there add a slot at the end. Rows are signed, as grid rows are; a negative row has no slot.
//
// The list also holds the clipboard of copied entries, and remembers whether it changed since
// it was last loaded or saved, so that closing the editor can offer to save it.
class ObjectSetList {
 public:
  using Slot = std::optional<ObjectSet>;

  int Count() const { return static_cast<int>(slots_.size()); }
  // The set grid's rows: one blank row after the last slot.
  int RowCount() const { return Count() + 1; }
  const std::vector<Slot>& Slots() const { return slots_; }

  // The set of a row; null for a row without a slot or with an empty one. The pointer is valid
  // until the list changes.
  const ObjectSet* GetObjectSet(int row) const;

  // The set takes the row's slot; on a row without a slot it becomes a new last slot.
  void ReplaceObjectSet(int row, ObjectSet set);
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
  // Empties the list (the clipboard stays).
  void ClearObjectSets();
  // The list after a successful read: these sets in order, no empty slot. Not a change.
  void ReplaceAllSets(std::vector<ObjectSet> sets);
  // The same with the slots already made, so that nothing is moved or copied.
  void ReplaceAllSlots(std::vector<Slot> filled) { slots_ = std::move(filled); }

  const std::vector<ObjectSetEntry>& SetClipboard() const { return clipboard_; }

  // Changed since the last load or save (by the keys, or by storing back from the editor).
  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }

 private:
  bool HasSlot(int row) const { return row >= 0 && row < Count(); }
  // Where an insertion at `row` goes: the row itself, or the end for a row without a slot.
  std::size_t InsertionIndex(int row) const;

  std::vector<Slot> slots_;
  std::vector<ObjectSetEntry> clipboard_;
  bool modified_ = false;
};

}  // namespace tarnwick
