#pragma once

#include <cstdint>
#include <string_view>

#include "core/document/cell_layers.h"
#include "core/regions/cell_clip.h"
#include "core/regions/cell_selection.h"

namespace tarnwick {

class MapDocument;

// The operations on a selected region of the map. Each change is one history step of the name
// below, made only when a cell changed (the functions answer whether one was). They read and
// write only inside the map's width and height: the part of a selection, a clip or a target that
// lies outside it is left out. Work goes column by column along the grid; nothing is allocated
// per cell.
inline constexpr std::string_view CutStepName = "Cut";
inline constexpr std::string_view DeleteStepName = "Delete";
inline constexpr std::string_view PasteStepName = "Paste";
inline constexpr std::string_view MoveStepName = "Move";

// The selected cells on the map, whole (every layer), in a clip of their bounds there; an empty
// clip when none of them is on the map.
CellClip CopyRegion(const MapDocument& doc, const CellSelection& selection);

// Empties the chosen layers of the selected cells ("Delete").
bool DeleteRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers);

// Copies the selected cells into `clip`, then empties their chosen layers ("Cut"). `clip` is
// replaced even when no cell changed (a cut of empty cells still copies them).
bool CutRegion(MapDocument& doc, const CellSelection& selection, CellLayerSet layers, CellClip& clip);

// Puts the clip down with its top-left cell at (col, row), each rounded down to even, so that a
// piece lands on the big tiles' grid ("Paste"). Every cell of the piece is written in the chosen
// layers, empty ones included, so that the piece looks as it was copied; the other layers and
// the cells of the clip's holes stay as they are.
bool PasteClip(MapDocument& doc, const CellClip& clip, std::int32_t col, std::int32_t row, CellLayerSet layers);

// Moves the selected cells' chosen layers by (dx, dy), each rounded down to even: a cut and a
// put-down in one step ("Move"). Source and target may overlap. The caller moves the selection
// along with CellSelection::Offset.
bool MoveRegion(MapDocument& doc, const CellSelection& selection, std::int32_t dx, std::int32_t dy,
                CellLayerSet layers);

}  // namespace tarnwick
