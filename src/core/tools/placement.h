#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/document/map_document.h"
#include "core/tools/tool_state.h"

namespace tarnwick {

// The object, object-set, light and door tools: one press on a map cell, inside the edit the
// mouse dispatch opened. Cells outside 0..998 are never written. Refusals are told by the
// host's beep alone.

// Places the object palette's SelectedObject on the cell, keeping FrontMark (inverted with
// Ctrl); with Alt removes the cell's object instead. No object chosen: nothing.
void PlaceObject(ToolContext& ctx, int col, int row, const ShiftState& shift);

// Stamps the tool state's CurrentObjectSet with its anchor on the cell. When a cell that an entry
// with an object would take already holds an object, beeps and places nothing. Tiles go to
// the anchor rounded down to an even column and row plus their offset; entries falling left of
// or above the map are skipped; animation values are always written.
void PlaceObjectSet(ToolContext& ctx, int col, int row, const ShiftState& shift);

// The light dialog, opened on the cell's light, gives the cell's new light (low 8 bits).
void SetLightAt(ToolContext& ctx, int col, int row);
// The same with Alt, for a cell that has a light; a cell without one beeps.
void EditLightAt(ToolContext& ctx, int col, int row);
// The door dialog, opened on the cell's door byte and offset; OK stores both.
void EditDoorAt(ToolContext& ctx, int col, int row);

// True for a cell in 0..998 whose FrontImage names an object (its low 15 bits are not 0).
// Wide coordinates, so that an anchor plus an offset read from a file never overflows.
bool CellHasObject(const MapDocument& doc, std::int64_t col, std::int64_t row);

// The light and door dialogs' texts. Whatever the user types is read with ParseIntDef and a
// default of 0; the callers keep the low 8 bits.

// "Edit Light": the edit box's text when the dialog opens, and the value it gives back
// (however the dialog was closed).
std::string LightDialogText(std::int32_t value);
std::int32_t LightFromDialog(std::string_view editText);

// The door dialog's controls: CkDoor, EdIndex and EdOffset.
struct DoorDialogFields {
  bool CkDoor = false;
  std::string EdIndex;
  std::string EdOffset;
};
// Opening on a door byte (door number, DoorCore in bit 7) and an offset.
DoorDialogFields DoorDialogFromValues(std::uint8_t doorByte, std::uint8_t offset);
// Closing with OK: the door byte is EdIndex, OR 128 when CkDoor is checked; both bytes keep
// their low 8 bits (typing 200 unchecked stores 200, door 72 with DoorCore).
void DoorValuesFromDialog(const DoorDialogFields& fields, std::uint8_t& doorByte, std::uint8_t& offset);
// The same from numbers already read.
void DoorValuesFromNumbers(bool core, std::int32_t index, std::int32_t offsetValue, std::uint8_t& doorByte,
                           std::uint8_t& offset);

}  // namespace tarnwick
