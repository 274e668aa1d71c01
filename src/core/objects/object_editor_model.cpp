/*
 * Keeps the editor's working list of entries and carries out every edit on it. The setters change
 * the first entry at a cell, or insert one at its place by row, while FindEntry looks from the
 * back for drawing. Pointers and references handed out point into the EditEntries vector, so an
 * insertion or deletion ends their validity. The library methods keep only SelectedLibrary and put
 * their questions to a short-lived ObjectPaletteRules.
 */
#include "core/objects/object_editor_model.h"

#include <algorithm>

#include "core/document/map_cell.h"
#include "core/imagelib/library_ids.h"
#include "core/objects/object_palette_rules.h"
#include "core/util/int_math.h"
#include "core/util/map_units.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

// The value a -1 argument stands for: nothing chosen.
constexpr std::int32_t NoChoice = -1;

bool At(const ObjectSetEntry& e, std::int32_t col, std::int32_t row) { return e.Dx == col && e.Dy == row; }

// A step that wraps instead of overflowing: offsets read from files may be at the limits.
std::int32_t Stepped(std::int32_t value, int step) {
  // Unsigned arithmetic wraps by definition: a step of -1 becomes 0xFFFFFFFF, and adding it
  // subtracts one. The highest 32-bit value stepped by 1 becomes the lowest.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
}

}  // namespace

std::int32_t SpinEditValue(std::string_view text, std::int32_t low, std::int32_t high) {
  // With a range of 0 to 127, "200" gives 127. Needs low <= high, as std::clamp does.
  return std::clamp(ParseIntDef(text, 0), low, high);
}

void ObjectEditorModel::LoadEntries(const ObjectSet* set) {
  ClearEntries();
  if (set != nullptr) EditEntries = set->Entries;
}

// What `list` already holds stays in front. It must not be EditEntries itself, because a vector
// cannot insert a range of its own elements.
void ObjectEditorModel::StoreEntries(std::vector<ObjectSetEntry>& list) const {
  list.insert(list.end(), EditEntries.begin(), EditEntries.end());
}

void ObjectEditorModel::ControlsFromEntries(ObjectEditorControls& controls) const {
  if (EditEntries.empty()) {
    controls.SeAniFrame = 0;
    controls.SeAniTick = 0;
    controls.CkAlpha = false;
    return;
  }
  const ObjectSetEntry& first = EditEntries.front();
  controls.SeAniFrame = first.Frames;
  controls.SeAniTick = first.Ticks;
  controls.CkAlpha = first.Alpha != 0;
}

void ObjectEditorModel::EntriesFromControls(const ObjectEditorControls& controls) {
  const std::int32_t frames = controls.SeAniFrame;
  if (frames < 0) return;
  // Without frames Alpha is stored as 0, even when the box is checked.
  const std::uint8_t alpha = controls.CkAlpha && frames > 0 ? 1 : 0;
  for (ObjectSetEntry& e : EditEntries) {
    // Only the low byte fits: 300 is stored as 44.
    e.Frames = LowByte(frames);
    e.Ticks = LowByte(controls.SeAniTick);
    e.Alpha = alpha;
  }
}

ObjectSetEntry* ObjectEditorModel::FirstEntryAt(std::int32_t col, std::int32_t row) {
  const auto found = std::find_if(EditEntries.begin(), EditEntries.end(),
                                  [&](const ObjectSetEntry& e) { return At(e, col, row); });
  return found == EditEntries.end() ? nullptr : &*found;
}

ObjectSetEntry& ObjectEditorModel::InsertNewEntry(std::int32_t col, std::int32_t row) {
  ObjectSetEntry entry;
  entry.Dx = col;
  entry.Dy = row;
  // 0 is a valid image number, so an entry without a tile or object needs -1; the drawing code
  // skips negative ones.
  entry.TileIndex = NoChoice;
  entry.ObjectRef = NoChoice;
  // Scans from the front because loaded entries need not be sorted. With rows 0, 1, 1, 3 a new
  // entry for row 1 goes before the 3, after its equals.
  const auto before = std::find_if(EditEntries.begin(), EditEntries.end(),
                                   [row](const ObjectSetEntry& e) { return e.Dy > row; });
  return *EditEntries.insert(before, entry);
}

void ObjectEditorModel::UpsertEntry(std::int32_t col, std::int32_t row, std::int32_t tile, std::int32_t object,
                                    std::int32_t marks) {
  // Checked before the lookup, so a refused choice neither changes an entry nor leaves an empty
  // new one behind.
  if (object == NoChoice || tile == NoChoice) return;
  if (ObjectSetEntry* e = FirstEntryAt(col, row)) {
    if (object != NotGiven) e->ObjectRef = object;
    if (tile != NotGiven) e->TileIndex = tile;
    // Marks of 3 on an entry holding 1 leave 2: each given bit is flipped. An entry whose marks
    // all go stays in the list.
    if (marks != NotGiven) e->Marks ^= LowByte(marks);
    return;
  }
  ObjectSetEntry& e = InsertNewEntry(col, row);
  if (tile != NotGiven) e.TileIndex = tile;
  if (object != NotGiven) e.ObjectRef = object;
  if (marks != NotGiven) e.Marks = LowByte(marks);
}

void ObjectEditorModel::SetEntryLight(std::int32_t col, std::int32_t row, std::int32_t value) {
  if (value == NoChoice) return;
  ObjectSetEntry* e = FirstEntryAt(col, row);
  if (e == nullptr) e = &InsertNewEntry(col, row);
  e->LightValue = LowByte(value);
}

void ObjectEditorModel::SetEntryDoor(std::int32_t col, std::int32_t row, std::int32_t number, std::int32_t offset,
                                     bool core) {
  // Applies with core too, although an existing entry then ignores the number.
  if (number == NoChoice || offset == NoChoice) return;
  if (ObjectSetEntry* e = FirstEntryAt(col, row)) {
    // An entry with number 5 and DoorCore, given 9 without core, becomes 9 with DoorCore. The
    // number has to stay within 0..127, or it would spill out of its seven bits.
    if (core)
      e->DoorValue = static_cast<std::uint8_t>(e->DoorValue | DoorCore);
    else
      e->DoorValue = static_cast<std::uint8_t>((e->DoorValue & DoorCore) | LowByte(number));
    e->DoorOffsetValue = LowByte(offset);
    return;
  }
  ObjectSetEntry& e = InsertNewEntry(col, row);
  e.DoorValue = static_cast<std::uint8_t>(LowByte(number) | (core ? DoorCore : 0));
  e.DoorOffsetValue = LowByte(offset);
}

const ObjectSetEntry* ObjectEditorModel::FindEntry(std::int32_t col, std::int32_t row) const {
  // Searching backwards finds the entry that PboxPaint draws last among several at one cell.
  const auto found = std::find_if(EditEntries.rbegin(), EditEntries.rend(),
                                  [&](const ObjectSetEntry& e) { return At(e, col, row); });
  return found == EditEntries.rend() ? nullptr : &*found;
}

void ObjectEditorModel::DeleteEntriesAt(std::int32_t col, std::int32_t row) {
  // Removes all matches, and the rest keep their order.
  std::erase_if(EditEntries, [&](const ObjectSetEntry& e) { return At(e, col, row); });
}

void ObjectEditorModel::ShiftEntries(ShiftDirection direction) {
  for (ObjectSetEntry& e : EditEntries) {
    // Tiles are placed only on even columns and rows, which a step of one cell would break. An
    // object sharing its entry with a tile therefore stays too. A moved entry can land on an
    // occupied cell, which is one way a cell comes to hold several.
    if (e.TileIndex != NoChoice) continue;
    switch (direction) {
      case ShiftDirection::Left:
        e.Dx = Stepped(e.Dx, -1);
        break;
      case ShiftDirection::Right:
        e.Dx = Stepped(e.Dx, 1);
        break;
      case ShiftDirection::Up:
        e.Dy = Stepped(e.Dy, -1);
        break;
      case ShiftDirection::Down:
        e.Dy = Stepped(e.Dy, 1);
        break;
    }
  }
}

bool ObjectEditorModel::ChooseLibrary(int item) {
  // The choice is tried on a temporary, so a refused item leaves SelectedLibrary unchanged.
  ObjectPaletteRules rules;
  if (!rules.ChooseLibrary(item)) return false;
  SelectedLibrary = rules.LibraryIndex;
  return true;
}

int ObjectEditorModel::SelectedLibraryId() const {
  ObjectPaletteRules rules;
  rules.LibraryIndex = SelectedLibrary;
  return rules.LibraryId();
}

int ObjectEditorModel::StripColumnCount(int imageCount) { return ObjectPaletteRules::ColumnCount(imageCount); }

// The -1 for an empty column is the NoChoice that UpsertEntry ignores, so callers can pass the
// result straight on.
std::int32_t ObjectEditorModel::SelectedObjectRef(int column, int imageCount) const {
  ObjectPaletteRules rules;
  rules.LibraryIndex = SelectedLibrary;
  return rules.SelectedObject(column, imageCount);
}

}  // namespace tarnwick
