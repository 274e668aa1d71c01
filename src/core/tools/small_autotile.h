#pragma once

#include <vector>

#include "core/tools/tool_state.h"
#include "core/util/map_units.h"

namespace tarnwick {

// The groups of a small-tile set (image k of the set: k < 8 is group 0, then four images a
// group), by the role the tool gives them. The ring around a painted cell is groups 1..8,
// clockwise from the north; an inner corner is named after the open side it faces.
struct SmallGroup {
  enum : int {
    NoTile = -1,  // no tile of the selected set
    Full = 0,
    NorthEdge = 1,
    CornerNE = 2,
    EastEdge = 3,
    CornerSE = 4,
    SouthEdge = 5,
    CornerSW = 6,
    WestEdge = 7,
    CornerNW = 8,
    InnerSW = 9,
    InnerNW = 10,
    InnerNE = 11,
    InnerSE = 12,
  };
};

// What one stroke has written.
struct SmallTileStroke {
  struct Cell {
    int col = 0;
    int row = 0;
    bool operator==(const Cell&) const = default;
  };
  std::vector<Cell> ChangedCells;  // each cell once, in the order of its first write
  int ChangeCount = 0;             // writes in the current shaping pass
};

// The group of the cell's small tile within the selected set: 0 full, 1..13 edges and
// corners, -1 for no tile of the set.
int SmallTileGroup(const ToolContext& ctx, int c, int r);
// The MiddleImage value of a random variant of group g (g <= 0: a full tile).
int RandomSmallTile(ToolContext& ctx, int group);

void PutSmallTile(ToolContext& ctx, SmallTileStroke& stroke, int c, int r, int value);
// Rings the cell with edge and corner tiles where its neighbours hold no tile of the set.
void SurroundSmallTile(ToolContext& ctx, SmallTileStroke& stroke, int c, int r);
// One shaping pass over the square of radius k around (col, row).
void RelaxSmallTiles(ToolContext& ctx, SmallTileStroke& stroke, int col, int row, int k);

// The Auto tool in small-tile mode: a full tile at the cell, ringed, then reshaped over
// growing squares until a pass changes nothing.
void AutoPaintSmallTile(ToolContext& ctx, int col, int row, const ShiftState& shift);

}  // namespace tarnwick
