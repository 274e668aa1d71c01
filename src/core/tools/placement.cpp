#include "core/tools/placement.h"

#include "core/objects/object_set.h"
#include "core/util/text_helpers.h"

namespace tarnwick {

namespace {

constexpr std::int64_t LastCell = MapDocument::MaxMapSize - 1;

bool InGrid(std::int64_t col, std::int64_t row) { return col >= 0 && row >= 0 && col <= LastCell && row <= LastCell; }

std::uint8_t LowByte(std::int64_t value) { return static_cast<std::uint8_t>(static_cast<std::uint64_t>(value)); }

// The value SetObject takes for an ObjectNumber: the number + 1, wrapped to 32 bits.
std::int32_t PlacedObjectValue(std::int32_t objectNumber) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(objectNumber) + 1u);
}

// The light's cell and its neighbours left, above and diagonally above left.
void RedrawAroundLight(ToolContext& ctx, int col, int row) { ctx.host.RedrawCells(col - 1, row - 1, 1, 1); }

void StampEntry(ToolContext& ctx, const ObjectSetEntry& e, std::int64_t col, std::int64_t row) {
  MapDocument& doc = ctx.doc;
  const std::int64_t x = col + e.Dx;
  const std::int64_t y = row + e.Dy;
  if (x < 0 || y < 0) return;

  if (e.TileIndex >= 0) {
    const std::int64_t tx = 2 * (col / 2) + e.Dx;
    const std::int64_t ty = 2 * (row / 2) + e.Dy;
    if (MapCell* cell = InGrid(tx, ty) ? doc.CellAt(static_cast<int>(tx), static_cast<int>(ty)) : nullptr) {
      cell->BackImage = static_cast<std::uint16_t>(static_cast<std::uint32_t>(e.TileIndex) + 1u);
      ctx.host.RedrawCells(static_cast<int>(tx), static_cast<int>(ty), 1, 1);
    }
  }

  if (!InGrid(x, y)) return;
  const int cx = static_cast<int>(x);
  const int cy = static_cast<int>(y);
  if (e.ObjectRef >= 0) {
    doc.SetObject(cx, cy, PlacedObjectValue(e.ObjectRef));
    ctx.host.DrawCellObject(cx, cy);
  }
  MapCell& cell = *doc.CellAt(cx, cy);
  if (e.Marks & EntryBackMark) cell.BackImage |= BackMark;
  if (e.Marks & EntryFrontMark) cell.FrontImage |= FrontMark;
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
  if (!InGrid(col, row)) return false;
  return (doc.MapGrid.At(static_cast<int>(col), static_cast<int>(row)).FrontImage & ImageMask) != 0;
}

void PlaceObject(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  MapDocument& doc = ctx.doc;
  if (!InGrid(col, row)) return;
  if (shift.Alt) {
    doc.SetObject(col, row, 0);
    ctx.host.DrawCellObject(col, row);
    return;
  }
  const std::int32_t object = ctx.host.SelectedObject();
  if (object < 0) return;
  doc.SetObject(col, row, PlacedObjectValue(object));
  if (shift.Ctrl) doc.CellAt(col, row)->FrontImage ^= FrontMark;
  ctx.host.DrawCellObject(col, row);
}

void PlaceObjectSet(ToolContext& ctx, int col, int row, const ShiftState&) {
  const ObjectSet* set = ctx.host.CurrentObjectSet();
  if (set == nullptr) return;
  for (const ObjectSetEntry& e : set->Entries) {
    if (e.ObjectRef >= 0 && CellHasObject(ctx.doc, std::int64_t{col} + e.Dx, std::int64_t{row} + e.Dy)) {
      ctx.host.Beep();
      return;
    }
  }
  for (const ObjectSetEntry& e : set->Entries) StampEntry(ctx, e, col, row);
}

void SetLightAt(ToolContext& ctx, int col, int row) {
  if (const std::optional<std::uint8_t> light = AskLightAt(ctx, col, row, false)) StoreLightAt(ctx, col, row, *light);
}

void EditLightAt(ToolContext& ctx, int col, int row) {
  if (const std::optional<std::uint8_t> light = AskLightAt(ctx, col, row, true)) StoreLightAt(ctx, col, row, *light);
}

void EditDoorAt(ToolContext& ctx, int col, int row) { StoreDoorAt(ctx, col, row, AskDoorAt(ctx, col, row)); }

std::optional<std::uint8_t> AskLightAt(ToolContext& ctx, int col, int row, bool editOnly) {
  if (!InGrid(col, row)) return std::nullopt;
  const std::uint8_t light = ctx.doc.CellAt(col, row)->Light;
  if (editOnly && light == 0) {
    ctx.host.Beep();
    return std::nullopt;
  }
  return LowByte(ctx.host.AskLight(light));
}

void StoreLightAt(ToolContext& ctx, int col, int row, std::uint8_t light) {
  if (!InGrid(col, row)) return;
  ctx.doc.CellAt(col, row)->Light = light;
  RedrawAroundLight(ctx, col, row);
}

DoorAnswer AskDoorAt(ToolContext& ctx, int col, int row) {
  DoorAnswer answer;
  if (!InGrid(col, row)) return answer;
  const MapCell& cell = *ctx.doc.CellAt(col, row);
  answer.DoorByte = cell.DoorIndex;
  answer.Offset = cell.DoorOffset;
  answer.What = ctx.host.AskDoor(answer.DoorByte, answer.Offset) ? DoorAnswer::Kind::Answered
                                                                  : DoorAnswer::Kind::Cancelled;
  return answer;
}

void StoreDoorAt(ToolContext& ctx, int col, int row, const DoorAnswer& answer) {
  if (answer.What != DoorAnswer::Kind::Answered || !InGrid(col, row)) return;
  MapCell& cell = *ctx.doc.CellAt(col, row);
  cell.DoorIndex = answer.DoorByte;
  cell.DoorOffset = answer.Offset;
}

std::string LightDialogText(std::int32_t value) { return std::to_string(value); }

std::int32_t LightFromDialog(std::string_view editText) { return ParseIntDef(editText, 0); }

DoorDialogFields DoorDialogFromValues(std::uint8_t doorByte, std::uint8_t offset) {
  DoorDialogFields fields;
  fields.CkDoor = (doorByte & DoorCore) != 0;
  fields.EdIndex = std::to_string(doorByte & ~DoorCore & 0xFF);
  fields.EdOffset = std::to_string(offset);
  return fields;
}

void DoorValuesFromNumbers(bool core, std::int32_t index, std::int32_t offsetValue, std::uint8_t& doorByte,
                           std::uint8_t& offset) {
  doorByte = static_cast<std::uint8_t>(LowByte(index) | (core ? DoorCore : 0));
  offset = LowByte(offsetValue);
}

void DoorValuesFromDialog(const DoorDialogFields& fields, std::uint8_t& doorByte, std::uint8_t& offset) {
  DoorValuesFromNumbers(fields.CkDoor, ParseIntDef(fields.EdIndex, 0), ParseIntDef(fields.EdOffset, 0), doorByte,
                        offset);
}

}  // namespace tarnwick
