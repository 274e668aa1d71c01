/*
 * Holds the changes of one edit either open, as a list sorted by slot, or packed into one string,
 * and reads them back from both. PackedForm writes the count, the slot differences, the planes of
 * Before and then those of After, and deflates the result if that makes it smaller. Changes and
 * ForEachCell read that layout in the same order, so the writer and both readers must change
 * together. Only an open step can be joined. PackedForm merely reads the step, which lets another
 * thread run it before TakePacked swaps the result in.
 */
#include "core/document/edit_step.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <stdexcept>

#include <zlib.h>

#include "core/util/byte_codecs.h"

namespace tarnwick {

namespace {

constexpr std::size_t CellBytes = sizeof(MapCell);
// The first byte of a packed step, telling whether the rest is deflated.
enum : char { PlainForm = 0, DeflatedForm = 1 };
// The byte ahead of each plane, telling whether one value follows or one for each change.
enum : char { ConstantPlane = 0, BytePlane = 1 };

// Reads what PutVarint wrote; the step's own bytes, so a bad one is a fault of the program.
std::uint64_t TakeVarint(const std::string& in, std::size_t& at) {
  // Seven bits a byte, lowest first, with the high bit set while more follow: 0xAC 0x02 reads as
  // 44 + (2 << 7) = 300. The position is left just past the number.
  std::uint64_t value = 0;
  for (int shift = 0; at < in.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return value;
  }
  throw std::logic_error("a packed history step is damaged");
}

const unsigned char* BytesOf(const MapCell& cell) { return reinterpret_cast<const unsigned char*>(&cell); }
unsigned char* BytesOf(MapCell& cell) { return reinterpret_cast<unsigned char*>(&cell); }

// Byte position p of every Before (or After): one value when they all agree, else each in turn.
// Two passes over the changes, one to find the planes that vary and one to fill them all, rather
// than one pass a plane: a step of a whole map is tens of megabytes.
void PutPlanes(std::string& out, const std::vector<CellChange>& changes, MapCell CellChange::*side) {
  // Needs at least one change, as the first one is what the others are compared with.
  const unsigned char* first = BytesOf(changes.front().*side);
  std::array<bool, CellBytes> varies{};
  for (const CellChange& c : changes) {
    const unsigned char* bytes = BytesOf(c.*side);
    for (std::size_t p = 0; p < CellBytes; ++p) varies[p] = varies[p] || bytes[p] != first[p];
  }
  std::array<std::size_t, CellBytes> planeAt{};
  std::size_t varying = 0;
  std::array<std::size_t, CellBytes> varyingPlanes{};
  for (std::size_t p = 0; p < CellBytes; ++p) {
    // With three changes, a constant plane takes 2 bytes and a varying one 1 + 3 = 4.
    out.push_back(varies[p] ? BytePlane : ConstantPlane);
    if (!varies[p]) {
      out.push_back(static_cast<char>(first[p]));
      continue;
    }
    // An offset, not a pointer: the string still grows for later planes and may move its memory.
    // Pointers are taken below, once its size is final.
    planeAt[p] = out.size();
    varyingPlanes[varying++] = p;
    out.resize(out.size() + changes.size());
  }
  if (varying == 0) return;
  std::array<char*, CellBytes> planes{};
  for (std::size_t p = 0; p < CellBytes; ++p) planes[p] = out.data() + planeAt[p];
  for (std::size_t i = 0; i < changes.size(); ++i) {
    const unsigned char* bytes = BytesOf(changes[i].*side);
    for (std::size_t v = 0; v < varying; ++v) {
      const std::size_t p = varyingPlanes[v];
      planes[p][i] = static_cast<char>(bytes[p]);
    }
  }
}

// Reads one side and leaves the position at the next, so Before has to be taken ahead of After.
void TakePlanes(const std::string& in, std::size_t& at, std::vector<CellChange>& changes, MapCell CellChange::*side) {
  for (std::size_t p = 0; p < CellBytes; ++p) {
    if (at >= in.size()) throw std::logic_error("a packed history step is damaged");
    const char mode = in[at++];
    const std::size_t needed = mode == ConstantPlane ? 1 : changes.size();
    if (in.size() - at < needed) throw std::logic_error("a packed history step is damaged");
    if (mode == ConstantPlane) {
      const auto value = static_cast<unsigned char>(in[at++]);
      for (CellChange& c : changes) BytesOf(c.*side)[p] = value;
    } else {
      for (CellChange& c : changes) BytesOf(c.*side)[p] = static_cast<unsigned char>(in[at++]);
    }
  }
}

std::string Deflated(const std::string& plain) {
  // The bound gives compress2 room for its worst case. The call then replaces size with the length
  // really used, to which the string is cut.
  uLongf size = compressBound(static_cast<uLong>(plain.size()));
  std::string out;
  // The plain size goes in front because uncompress has to be given a buffer that is large enough.
  PutVarint(std::back_inserter(out), plain.size());
  const std::size_t header = out.size();
  out.resize(header + size);
  // The fastest level: a step is packed while the user goes on editing.
  if (compress2(reinterpret_cast<Bytef*>(out.data() + header), &size, reinterpret_cast<const Bytef*>(plain.data()),
                static_cast<uLong>(plain.size()), Z_BEST_SPEED) != Z_OK)
    return {};
  out.resize(header + size);
  return out;
}

std::string Inflated(const std::string& packed, std::size_t at) {
  const std::uint64_t plainSize = TakeVarint(packed, at);
  std::string plain(plainSize, '\0');
  uLongf size = static_cast<uLongf>(plainSize);
  if (uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.data() + at),
                 static_cast<uLong>(packed.size() - at)) != Z_OK ||
      size != plainSize)
    throw std::logic_error("a packed history step is damaged");
  return plain;
}

constexpr auto BySlot = [](const CellChange& a, const CellChange& b) { return a.Slot < b.Slot; };

}  // namespace

EditStep::EditStep(std::string name, std::vector<CellChange> changes, bool sorted)
    : name_(std::move(name)), cellCount_(changes.size()), changes_(std::move(changes)) {
  // With `sorted` even the check is skipped, so the caller must really pass slot order: Join finds
  // slots by binary search.
  if (!sorted && !std::is_sorted(changes_.begin(), changes_.end(), BySlot))
    std::sort(changes_.begin(), changes_.end(), BySlot);
}

std::size_t EditStep::Bytes() const {
  // Capacities rather than sizes, so that reserved but unused memory counts too.
  return sizeof(EditStep) + name_.capacity() + changes_.capacity() * sizeof(CellChange) + packed_.capacity();
}

std::vector<CellChange> EditStep::Changes() const {
  if (!Packed()) return changes_;
  const std::string plain = packed_[0] == DeflatedForm ? Inflated(packed_, 1) : packed_.substr(1);
  std::size_t at = 0;
  const std::uint64_t count = TakeVarint(plain, at);
  if (count != cellCount_) throw std::logic_error("a packed history step is damaged");
  std::vector<CellChange> changes(cellCount_);
  std::uint32_t slot = 0;
  for (CellChange& change : changes) {
    // Slots are stored as differences: 100, 101 and 1112 are kept as 100, 1 and 1011, and the
    // running sum restores them.
    slot += static_cast<std::uint32_t>(TakeVarint(plain, at));
    change.Slot = slot;
  }
  TakePlanes(plain, at, changes, &CellChange::Before);
  TakePlanes(plain, at, changes, &CellChange::After);
  return changes;
}

// Reads a packed step straight from its planes, without building the list of changes. The visitor
// gets the same cell object each time, with new contents, so it must copy what it wants to keep.
void EditStep::ForEachCell(bool after,
                           const std::function<void(std::uint32_t slot, const MapCell& cell)>& visit) const {
  if (!Packed()) {
    for (const CellChange& change : changes_) visit(change.Slot, after ? change.After : change.Before);
    return;
  }
  const std::string plain = packed_[0] == DeflatedForm ? Inflated(packed_, 1) : packed_.substr(1);
  std::size_t at = 0;
  const std::uint64_t count = TakeVarint(plain, at);
  if (count != cellCount_) throw std::logic_error("a packed history step is damaged");
  const std::size_t slotsAt = at;
  // Differences vary in length, so they have to be walked once to find where the planes begin.
  // They are read again below, in step with the planes.
  for (std::uint64_t i = 0; i < count; ++i) (void)TakeVarint(plain, at);

  // Each byte position of the side asked for: one value for every cell, or a plane of them.
  struct Plane {
    unsigned char Value = 0;
    const unsigned char* Bytes = nullptr;
  };
  Plane planes[CellBytes];
  // Before comes first in the data. For After the loop runs twice, and the second pass overwrites
  // what the first one found.
  for (int side = 0; side <= (after ? 1 : 0); ++side) {
    for (Plane& plane : planes) {
      if (at >= plain.size()) throw std::logic_error("a packed history step is damaged");
      const bool constant = plain[at++] == ConstantPlane;
      const std::size_t size = constant ? 1 : count;
      if (plain.size() - at < size) throw std::logic_error("a packed history step is damaged");
      const auto* bytes = reinterpret_cast<const unsigned char*>(plain.data() + at);
      plane = constant ? Plane{bytes[0], nullptr} : Plane{0, bytes};
      at += size;
    }
  }

  std::size_t slotAt = slotsAt;
  std::uint32_t slot = 0;
  MapCell cell{};
  unsigned char* cellBytes = BytesOf(cell);
  // Constant bytes are set once and stay, so the loop below rewrites only those that vary.
  for (std::size_t p = 0; p < CellBytes; ++p) cellBytes[p] = planes[p].Value;
  for (std::uint64_t i = 0; i < count; ++i) {
    slot += static_cast<std::uint32_t>(TakeVarint(plain, slotAt));
    for (std::size_t p = 0; p < CellBytes; ++p)
      if (planes[p].Bytes != nullptr) cellBytes[p] = planes[p].Bytes[i];
    visit(slot, cell);
  }
}

// Keeps the oldest Before and the newest After of a slot: A to B joined by B to C becomes A to C.
// A slot new to the step may come only once in `later`, since `added` is not searched.
void EditStep::Join(const std::vector<CellChange>& later) {
  if (Packed()) throw std::logic_error("only the open history step joins");
  std::vector<CellChange> added;
  for (const CellChange& change : later) {
    const auto found = std::lower_bound(changes_.begin(), changes_.end(), change, BySlot);
    if (found != changes_.end() && found->Slot == change.Slot) {
      found->After = change.After;
    } else {
      added.push_back(change);
    }
  }
  // When every slot was already there, the list was updated in place and its order still holds.
  if (added.empty()) return;
  std::sort(added.begin(), added.end(), BySlot);
  std::vector<CellChange> joined;
  joined.reserve(changes_.size() + added.size());
  std::merge(changes_.begin(), changes_.end(), added.begin(), added.end(), std::back_inserter(joined), BySlot);
  changes_ = std::move(joined);
  // The readers compare the packed count with this one and throw when they differ.
  cellCount_ = changes_.size();
}

void EditStep::Pack() {
  // An empty step stays open, because PutPlanes needs a first change.
  if (Packed() || changes_.empty()) return;
  (void)TakePacked(PackedForm());
}

std::string EditStep::PackedForm() const {
  std::string plain;
  // At most: the count, a slot difference of up to 5 bytes a cell, and two sides of full planes.
  plain.reserve(10 + changes_.size() * (5 + 2 * CellBytes) + 4 * CellBytes);
  PutVarint(std::back_inserter(plain), changes_.size());
  std::uint32_t previous = 0;
  for (const CellChange& change : changes_) {
    PutVarint(std::back_inserter(plain), change.Slot - previous);
    previous = change.Slot;
  }
  PutPlanes(plain, changes_, &CellChange::Before);
  PutPlanes(plain, changes_, &CellChange::After);

  std::string deflated = Deflated(plain);
  std::string packed;
  // An empty string means that deflating failed. Then, or when nothing is gained, the plain bytes
  // are kept.
  if (!deflated.empty() && deflated.size() < plain.size()) {
    packed.reserve(deflated.size() + 1);
    packed.push_back(DeflatedForm);
    packed += deflated;
  } else {
    packed.reserve(plain.size() + 1);
    packed.push_back(PlainForm);
    packed += plain;
  }
  return packed;
}

// The packed form must be this step's own, as the cell count is not set anew. The list returned is
// empty but keeps its memory for reuse.
std::vector<CellChange> EditStep::TakePacked(std::string packed) {
  packed_ = std::move(packed);
  std::vector<CellChange> open = std::move(changes_);
  changes_ = {};
  open.clear();
  return open;
}

}  // namespace tarnwick
