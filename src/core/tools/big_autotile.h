#pragma once

#include "core/tools/tool_state.h"
#include "core/util/map_units.h"

namespace tarnwick {

// The pieces of a big-tile set by the role the Auto tool gives them, north up. Pieces 9, 14,
// 19 and 24..49 are never placed; they only carry a rank.
struct BigPiece {
  enum : int {
    FirstFull = 0,  // 0..4: full pieces, one of five chosen at random
    FullCount = 5,
    CornerNW = 5,  // outer corners
    CornerNE = 6,
    CornerSW = 7,
    CornerSE = 8,
    DiagonalNW = 10,  // diagonal edges on that side of a patch
    DiagonalNE = 11,
    DiagonalSW = 12,
    DiagonalSE = 13,
    NorthEdgeW = 15,  // straight edges, west and east parts
    NorthEdgeE = 16,
    SouthEdgeW = 17,
    SouthEdgeE = 18,
    WestEdgeUpper = 20,  // straight edges, upper and lower parts
    EastEdgeUpper = 21,
    WestEdgeLower = 22,
    EastEdgeLower = 23,
  };
};

// How strongly a piece holds its position against an offered one.
int PieceRank(int piece);

// Writes set x 50 + piece + 1 on the position, keeping BackMark.
void PutPiece(ToolContext& ctx, int c, int r, int piece, int set);
// PutPiece unless the position already holds an at least as strong piece of the set.
void OfferPiece(ToolContext& ctx, int c, int r, int piece, int set);

// The Normal tool: the tile chosen in "Tiles" on the block under the cell; Alt erases it.
void PaintBigTile(ToolContext& ctx, int col, int row, const ShiftState& shift);

// The Auto tool: a 4 x 4-cell patch of the selected set at (col, row), multiples of 4, with
// a closed border that merges with patches of the same set around it.
void AutoPaintBigTiles(ToolContext& ctx, int col, int row, const ShiftState& shift);

// The steps of the Auto tool, in the order it runs them.
void PlaceEdgePieces(ToolContext& ctx, int col, int row);
void SettleBlockArea(ToolContext& ctx, int col, int row);
void FillInPass(ToolContext& ctx, int c, int r);
void ShapeEdgesPass(ToolContext& ctx, int c, int r);
void PlaceOuterCorners(ToolContext& ctx, int col, int row);

}  // namespace tarnwick
