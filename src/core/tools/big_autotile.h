#pragma once

#include "core/tools/tool_state.h"

namespace tarnwick {

// Big tiles sit on even cells and cover 2 x 2 cells; a set is 50 consecutive images.
inline constexpr int BigTileSetSize = 50;

// How strongly a piece holds its position against an offered one.
int PieceRank(int piece);

// Writes set x 50 + piece + 1 on the position (keeping BackMark) and redraws its block.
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
