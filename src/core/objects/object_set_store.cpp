/*
 * Packs the slots of a set list into one byte string and finds, walks and edits them in that
 * packed form. A lookup goes from OffsetOf to the slot's length word and then to PackedEntries,
 * whose iterator decodes one entry at each step. Edits go through Splice, which swaps the slot's
 * bytes and then mends the kept offsets. Building appends entries straight to the string and puts
 * the length word in front once the set is complete, so an open set has to be closed before its
 * slot can be stepped over.
 */
#include "core/objects/object_set_store.h"

#include <algorithm>
#include <array>
#include <bit>
#include <iterator>

#include "core/util/byte_codecs.h"

namespace tarnwick {

namespace {

// An entry packs as a byte telling which of its fields are not zero, then those fields: the
// 32-bit ones as zigzag varints (so -1 takes one byte), and when any byte field is not zero, a
// byte telling which, then those bytes.
constexpr std::array WordFields = {&ObjectSetEntry::Dx, &ObjectSetEntry::Dy, &ObjectSetEntry::TileIndex,
                                   &ObjectSetEntry::ObjectRef};
constexpr std::array ByteFields = {&ObjectSetEntry::Frames,     &ObjectSetEntry::Ticks,
                                   &ObjectSetEntry::Alpha,      &ObjectSetEntry::LightValue,
                                   &ObjectSetEntry::DoorValue,  &ObjectSetEntry::DoorOffsetValue,
                                   &ObjectSetEntry::Marks};
// Bit 4 of the present byte, just above bits 0 to 3 of the word fields. Bit i stands for
// WordFields[i], and in the second byte for ByteFields[i], so reordering either array changes the
// packed form.
constexpr std::uint8_t HasByteFields = 1u << WordFields.size();

// The largest varint: 64 bits in groups of 7.
constexpr std::size_t MaxVarintBytes = 10;

// Moves the sign into bit 0 so that small magnitudes stay small: 0, -1, 1, -2 become 0, 1, 2, 3.
std::uint32_t ZigZag(std::int32_t value) {
  const auto bits = static_cast<std::uint32_t>(value);
  return (bits << 1) ^ (0u - (bits >> 31));
}

std::int32_t UnZigZag(std::uint32_t bits) { return static_cast<std::int32_t>((bits >> 1) ^ (0u - (bits & 1u))); }

std::size_t VarintSize(std::uint64_t value) {
  std::size_t size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

// Takes 7 bits from each byte, lowest group first, until a byte has its top bit clear: 0xAC 0x02
// gives 44 + (2 << 7) = 300. The caller's pointer ends up just past the varint, which must be
// complete.
std::uint64_t ReadVarint(const std::uint8_t*& at) {
  std::uint64_t value = 0;
  for (unsigned shift = 0;; shift += 7) {
    const std::uint8_t byte = *at++;
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
}

std::uint8_t ByteFieldBits(const ObjectSetEntry& entry) {
  std::uint8_t bits = 0;
  for (std::size_t i = 0; i < ByteFields.size(); ++i)
    if (entry.*ByteFields[i] != 0) bits |= static_cast<std::uint8_t>(1u << i);
  return bits;
}

// The most bytes an entry packs to: its present byte, four 5-byte varints, the byte fields' byte
// and seven bytes.
constexpr std::size_t MaxPackedEntry = 1 + 4 * 5 + 1 + ByteFields.size();

// An entry with Dx -1, TileIndex 300 and the rest zero packs to 05 01 D8 04: bits 0 and 2, then
// zigzag 1 and zigzag 600. The present byte gets its place first and its bits as the fields are
// met.
void Pack(std::vector<std::uint8_t>& out, const ObjectSetEntry& entry) {
  std::array<std::uint8_t, MaxPackedEntry> packed;
  auto at = packed.begin();
  std::uint8_t& present = *at++;
  present = 0;
  for (std::size_t i = 0; i < WordFields.size(); ++i) {
    if (entry.*WordFields[i] == 0) continue;
    present |= static_cast<std::uint8_t>(1u << i);
    at = PutVarint(at, ZigZag(entry.*WordFields[i]));
  }
  if (const std::uint8_t bytes = ByteFieldBits(entry); bytes != 0) {
    present |= HasByteFields;
    *at++ = bytes;
    for (const auto field : ByteFields)
      if (entry.*field != 0) *at++ = entry.*field;
  }
  out.insert(out.end(), packed.begin(), at);
}

const std::uint8_t* UnpackEntry(const std::uint8_t* at, ObjectSetEntry& entry) {
  // The iterator passes the same entry at every step and fields with a clear bit are not written,
  // so without this reset they would keep the previous entry's values.
  entry = ObjectSetEntry{};
  const std::uint8_t present = *at++;
  for (std::size_t i = 0; i < WordFields.size(); ++i)
    if ((present & (1u << i)) != 0) entry.*WordFields[i] = UnZigZag(static_cast<std::uint32_t>(ReadVarint(at)));
  if ((present & HasByteFields) == 0) return at;
  const std::uint8_t bytes = *at++;
  for (std::size_t i = 0; i < ByteFields.size(); ++i)
    if ((bytes & (1u << i)) != 0) entry.*ByteFields[i] = *at++;
  return at;
}

// A slot's length word: 0 for an empty slot, else 1 + the bytes of its entries.
constexpr std::uint64_t EmptySlotWord = 0;

// The length word comes before the entries, so their sizes are summed first. PackedSize must agree
// with Pack to the byte, or the next slot would be looked for in the wrong place.
std::vector<std::uint8_t> PackSlot(const ObjectSet* set) {
  std::vector<std::uint8_t> packed;
  if (set == nullptr) {
    packed.push_back(EmptySlotWord);
    return packed;
  }
  std::size_t entryBytes = 0;
  for (const ObjectSetEntry& entry : set->Entries) entryBytes += PackedSize(entry);
  packed.reserve(PackedSlotSize(entryBytes));
  PutVarint(std::back_inserter(packed), entryBytes + 1);
  for (const ObjectSetEntry& entry : set->Entries) Pack(packed, entry);
  return packed;
}

}  // namespace

PackedEntries::Iterator::Iterator(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) { Unpack(); }

PackedEntries::Iterator& PackedEntries::Iterator::operator++() {
  at_ = next_;
  Unpack();
  return *this;
}

void PackedEntries::Iterator::Unpack() {
  // At the end there is no entry to decode, so an end iterator reads nothing.
  if (at_ != end_) next_ = UnpackEntry(at_, entry_);
}

std::size_t PackedEntries::size() const {
  std::size_t count = 0;
  for (auto at = begin(); at != end(); ++at) ++count;
  return count;
}

std::size_t PackedSize(const ObjectSetEntry& entry) {
  std::size_t size = 1;
  for (const auto field : WordFields)
    if (entry.*field != 0) size += VarintSize(ZigZag(entry.*field));
  const std::uint8_t bytes = ByteFieldBits(entry);
  if (bytes != 0) size += 1 + static_cast<std::size_t>(std::popcount(bytes));
  return size;
}

std::size_t PackedSlotSize(std::size_t entryBytes) { return VarintSize(entryBytes + 1) + entryBytes; }

std::optional<PackedEntries> ObjectSetStore::Entries(std::size_t slot) const {
  if (slot >= slotCount_) return std::nullopt;
  return EntriesAt(OffsetOf(slot));
}

std::optional<PackedEntries> ObjectSetStore::EntriesAt(std::size_t offset) const {
  const std::uint8_t* at = bytes_.data() + offset;
  const std::uint64_t word = ReadVarint(at);
  if (word == EmptySlotWord) return std::nullopt;
  // A set without entries has word 1 and gives an empty range, which keeps it apart from an empty
  // slot.
  return PackedEntries(at, at + (word - 1));
}

std::size_t ObjectSetStore::NextOffset(std::size_t offset) const {
  const std::uint8_t* at = bytes_.data() + offset;
  const std::uint64_t word = ReadVarint(at);
  const std::size_t past = static_cast<std::size_t>(at - bytes_.data());
  return word == EmptySlotWord ? past : past + static_cast<std::size_t>(word - 1);
}

std::size_t ObjectSetStore::OffsetOf(std::size_t slot) const {
  if (slot >= slotCount_) return bytes_.size();
  std::size_t offset = offsets_[slot / SlotsPerOffset];
  // Slot 130 starts at the kept offset of slot 128 and steps over two slots.
  for (std::size_t s = slot / SlotsPerOffset * SlotsPerOffset; s < slot; ++s) offset = NextOffset(offset);
  return offset;
}

void ObjectSetStore::Replace(std::size_t slot, const ObjectSet* set) {
  if (slot < slotCount_) Splice(slot, 1, PackSlot(set), 1);
}

void ObjectSetStore::Insert(std::size_t slot, const ObjectSet* set) {
  // A slot past the end is brought back to the end, so the new slot is appended without a gap.
  Splice(std::min(slot, slotCount_), 0, PackSlot(set), 1);
}

void ObjectSetStore::Erase(std::size_t slot) {
  if (slot < slotCount_) Splice(slot, 1, {}, 0);
}

void ObjectSetStore::Clear() { *this = ObjectSetStore(); }

void ObjectSetStore::Splice(std::size_t first, std::size_t removed, const std::vector<std::uint8_t>& packed,
                            std::size_t added) {
  // This comes before any offset is looked up: an open set has no length word yet, and NextOffset
  // would take its first entry byte for one.
  if (appending_) CloseAppendedSet();
  const std::size_t begin = OffsetOf(first);
  std::size_t end = begin;
  for (std::size_t i = 0; i < removed; ++i) end = NextOffset(end);
  const auto at = bytes_.begin() + static_cast<std::ptrdiff_t>(begin);
  bytes_.insert(bytes_.erase(at, bytes_.begin() + static_cast<std::ptrdiff_t>(end)), packed.begin(), packed.end());
  slotCount_ = slotCount_ - removed + added;
  // Inserting or erasing renumbers the later slots, so the blocks after this one start at other
  // slots and have to be found again by walking.
  if (removed != added) {
    IndexFrom(first);
    return;
  }
  // The same slots, so only the offsets after them move, all by the same amount.
  for (std::size_t block = first / SlotsPerOffset + 1; block < offsets_.size(); ++block)
    offsets_[block] = offsets_[block] - (end - begin) + packed.size();
}

void ObjectSetStore::IndexFrom(std::size_t slot) {
  // Blocks that start at or before `slot` keep their offsets.
  offsets_.resize(std::min(offsets_.size(), slot / SlotsPerOffset + 1));
  std::size_t s = offsets_.empty() ? 0 : (offsets_.size() - 1) * SlotsPerOffset;
  std::size_t offset = offsets_.empty() ? 0 : offsets_.back();
  for (; s < slotCount_; ++s) {
    // The last kept block is where the walk starts and is already in the list; the second test
    // keeps it from being added twice.
    if (s % SlotsPerOffset == 0 && s / SlotsPerOffset == offsets_.size()) offsets_.push_back(offset);
    offset = NextOffset(offset);
  }
  // Drops a kept block that has lost its last slot: erasing slot 64 of 65 leaves 64 slots, which
  // need one offset, not two.
  offsets_.resize((slotCount_ + SlotsPerOffset - 1) / SlotsPerOffset);
}

void ObjectSetStore::AppendSet() {
  if (appending_) CloseAppendedSet();
  // The length word will be inserted at this very position, so the offset stays right when the set
  // is closed.
  if (slotCount_ % SlotsPerOffset == 0) offsets_.push_back(bytes_.size());
  ++slotCount_;
  appending_ = bytes_.size();
}

void ObjectSetStore::AppendEntry(const ObjectSetEntry& entry) {
  // Without an open set the entry is dropped, so AppendSet has to come first.
  if (appending_) Pack(bytes_, entry);
}

// Needs an open set. Its size is known only now, so the entries move up to make room: 200 entry
// bytes give word 201, which takes two bytes. No kept offset lies behind them, so none needs
// mending.
void ObjectSetStore::CloseAppendedSet() {
  const std::size_t start = *appending_;
  appending_.reset();
  std::array<std::uint8_t, MaxVarintBytes> word{};
  const auto wordEnd = PutVarint(word.begin(), bytes_.size() - start + 1);
  bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(start), word.begin(), wordEnd);
}

void ObjectSetStore::FinishAppending() {
  if (appending_) CloseAppendedSet();
  bytes_.shrink_to_fit();
  offsets_.shrink_to_fit();
}

}  // namespace tarnwick
