/*
 * Writes one press of the object, object-set, light and door tools into the map. The light and
 * door tools read the cell from the document, ask the host for new values, and only then take the
 * cell from the edit to change it. A whole set is checked for collisions before its first entry is
 * stamped, so a refusal leaves the map untouched. The functions at the end convert between dialog
 * fields and the values a cell stores.
 */
#include "core/tools/placement.h"

#include "core/objects/object_set.h"
#include "core/util/int_math.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

constexpr std::int64_t LastCell = MapDocument::MaxMapSize - 1;

bool InMap(std::int64_t col, std::int64_t row) { return col >= 0 && row >= 0 && col <= LastCell && row <= LastCell; }

// The value SetObject takes for an ObjectNumber: the number + 1, wrapped to 32 bits.
std::int32_t PlacedObjectValue(std::int32_t objectNumber) {
  // Adding as unsigned makes the largest number wrap instead of overflowing a signed integer.
  // Object 0 becomes 1, which leaves 0 free to mean removal.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(objectNumber) + 1u);
}

void StampEntry(ToolContext& ctx, const ObjectSetEntry& e, std::int64_t col, std::int64_t row) {
  MapEdit& edit = ctx.edit;
  const std::int64_t x = col + e.Dx;
  const std::int64_t y = row + e.Dy;
  if (x < 0 || y < 0) return;

  if (e.TileIndex >= 0) {
    // Only the tile uses the anchor rounded down to even: at column 7 with Dx 1 the tile goes to 6
    // + 1 = 7 and the rest of the entry to 8. The tile has its own range test, so with column 997
    // and Dx 2 it still lands on 998, although x is 999 and the rest is dropped.
    const std::int64_t tx = 2 * (col / 2) + e.Dx;
    const std::int64_t ty = 2 * (row / 2) + e.Dy;
    if (MapCell* cell = InMap(tx, ty) ? edit.CellAt(static_cast<int>(tx), static_cast<int>(ty)) : nullptr)
      cell->BackImage = static_cast<std::uint16_t>(static_cast<std::uint32_t>(e.TileIndex) + 1u);
  }

  if (!InMap(x, y)) return;
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  if (e.ObjectRef >= 0) edit.SetObject(cx, cy, PlacedObjectValue(e.ObjectRef));
  MapCell& cell = *edit.CellAt(cx, cy);
  // Marks come after the tile because storing a tile replaces the whole BackImage and would wipe a
  // mark set earlier on the same cell. A mark the entry lacks is not cleared here.
  if (e.Marks & EntryBackMark) cell.BackImage |= BackMark;
  if (e.Marks & EntryFrontMark) cell.FrontImage |= FrontMark;
  // Zero frames and ticks are written too, ending an old animation, while a zero light or door
  // below leaves the cell's own value.
  cell.AniFrame = static_cast<std::uint8_t>(e.Frames | (e.Alpha != 0 ? AniAlpha : 0));
  cell.AniTick = e.Ticks;
  if (e.LightValue != 0) cell.Light = e.LightValue;
  if (e.DoorValue != 0) {
    cell.DoorIndex = e.DoorValue;
    cell.DoorOffset = e.DoorOffsetValue;
  }
}

}  // namespace

bool CellHasObject(const MapDocument& doc, std::int64_t col, std::int64_t row) {
  if (!InMap(col, row)) return false;
  return (doc.MapGrid().At(static_cast<int>(col), static_cast<int>(row)).FrontImage & ImageMask) != 0;
}

void PlaceObject(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  MapEdit& edit = ctx.edit;
  if (!InMap(col, row)) return;
  // Handled before the selection is looked at, so removal works with no object chosen.
  if (shift.Alt) {
    edit.SetObject(col, row, 0);
    return;
  }
  const std::int32_t object = ctx.tools.SelectedObject;
  if (object < 0) return;
  edit.SetObject(col, row, PlacedObjectValue(object));
  if (shift.Ctrl) edit.CellAt(col, row)->FrontImage ^= FrontMark;
}

void PlaceObjectSet(ToolContext& ctx, int col, int row, const ShiftState&) {
  if (!ctx.tools.CurrentObjectSet) return;
  const ObjectSet& set = *ctx.tools.CurrentObjectSet;
  for (const ObjectSetEntry& e : set.Entries) {
    // This pass only reads. Entries are compared with the map as it was before the stamp, so two
    // entries aimed at one cell do not block each other, and cells outside the map count as free.
    if (e.ObjectRef >= 0 && CellHasObject(ctx.doc, std::int64_t{col} + e.Dx, std::int64_t{row} + e.Dy)) {
      ctx.host.Beep();
      return;
    }
  }
  for (const ObjectSetEntry& e : set.Entries) StampEntry(ctx, e, col, row);
}

void SetLightAt(ToolContext& ctx, int col, int row) {
  if (!InMap(col, row)) return;
  // Whatever the host answers is stored, there being no cancel result: 300 becomes 44.
  const std::uint8_t light = LowByte(ctx.host.AskLight(ctx.doc.CellAt(col, row)->Light));
  ctx.edit.CellAt(col, row)->Light = light;
}

void EditLightAt(ToolContext& ctx, int col, int row) {
  if (!InMap(col, row)) return;
  const std::uint8_t old = ctx.doc.CellAt(col, row)->Light;
  if (old == 0) {
    ctx.host.Beep();
    return;
  }
  const std::uint8_t light = LowByte(ctx.host.AskLight(old));
  ctx.edit.CellAt(col, row)->Light = light;
}

void EditDoorAt(ToolContext& ctx, int col, int row) {
  if (!InMap(col, row)) return;
  const MapCell& cell = *ctx.doc.CellAt(col, row);
  // The dialog works on these copies, so cancelling leaves the cell as it was.
  std::uint8_t door = cell.DoorIndex;
  std::uint8_t offset = cell.DoorOffset;
  if (!ctx.host.AskDoor(door, offset)) return;
  MapCell& changed = *ctx.edit.CellAt(col, row);
  changed.DoorIndex = door;
  changed.DoorOffset = offset;
}

std::string LightDialogText(std::int32_t value) { return std::to_string(value); }

std::int32_t LightFromDialog(std::string_view editText) { return ParseIntDef(editText, 0); }

DoorDialogFields DoorDialogFromValues(std::uint8_t doorByte, std::uint8_t offset) {
  DoorDialogFields fields;
  fields.CkDoor = (doorByte & DoorCore) != 0;
  // A byte of 200 is 128 + 72, so it opens checked with index 72.
  fields.EdIndex = std::to_string(doorByte & ~DoorCore & 0xFF);
  fields.EdOffset = std::to_string(offset);
  return fields;
}

void DoorValuesFromNumbers(bool core, std::int32_t index, std::int32_t offsetValue, std::uint8_t& doorByte,
                           std::uint8_t& offset) {
  // Index 300 is cut to 44 first, and checking the box then makes it 172.
  doorByte = static_cast<std::uint8_t>(LowByte(index) | (core ? DoorCore : 0));
  offset = LowByte(offsetValue);
}

void DoorValuesFromDialog(const DoorDialogFields& fields, std::uint8_t& doorByte, std::uint8_t& offset) {
  DoorValuesFromNumbers(fields.CkDoor, ParseIntDef(fields.EdIndex, 0), ParseIntDef(fields.EdOffset, 0), doorByte,
                        offset);
}

}  // namespace tarnwick
