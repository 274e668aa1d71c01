/*
 * Paints big tiles, either one at a time or as terrain whose border pieces follow from their
 * neighbours. AutoPaintBigTiles lays a 2 x 2 patch of full pieces, offers diagonals around it,
 * settles the surroundings twice and adds outer corners last. Each step reads back through ctx.doc
 * what earlier ones wrote through ctx.edit, so the result depends on the order of the steps and of
 * the blocks within them.
 */
#include "core/tools/big_autotile.h"

#include <cstdint>

namespace tarnwick {

namespace {

// Big-tile neighbours are one block, two cells, away.
constexpr int Step = 2;

using P = BigPiece;

// Image number + 1 of a piece, as SetBackImage takes it. Sets from the palette are small, but
// the product is formed in 64 bits and cut to the 16 bits the cell keeps anyway.
std::int32_t PieceValue(std::int64_t set, std::int64_t piece) {
  // Set 0, piece 4 gives 5. The + 1 keeps 0 free for "no image", the value PaintBigTile writes to
  // clear.
  return static_cast<std::int32_t>(static_cast<std::uint16_t>(set * BigTileSetSize + piece + 1));
}

bool IsOneOf(int value, int a, int b) { return value == a || value == b; }

// Strength of a neighbour for FillInPass: only pieces of the painted set count.
int StrengthInSet(const ToolContext& ctx, int c, int r, int set) {
  return ctx.doc.GetBigTileSet(c, r) == set ? PieceRank(ctx.doc.GetBigTilePiece(c, r)) : 0;
}

// Where a neighbour lies, in cells.
struct Offset {
  int dx;
  int dy;
};
// Rows grow downward, so north is a negative dy.
constexpr Offset North{0, -Step};
constexpr Offset South{0, Step};
constexpr Offset West{-Step, 0};
constexpr Offset East{Step, 0};

int PieceAt(const ToolContext& ctx, int c, int r, Offset to) { return ctx.doc.GetBigTilePiece(c + to.dx, r + to.dy); }

// A diagonal that meets a straight edge becomes straight.
void WriteIfNeighbourIs(ToolContext& ctx, int c, int r, int set, Offset to, int a, int b, int piece) {
  if (IsOneOf(PieceAt(ctx, c, r, to), a, b)) PutPiece(ctx, c, r, piece, set);
}

// A straight edge whose partner is gone turns back into a diagonal.
void WriteUnlessNeighbourIs(ToolContext& ctx, int c, int r, int set, Offset to, int a, int b, int piece) {
  if (!IsOneOf(PieceAt(ctx, c, r, to), a, b)) PutPiece(ctx, c, r, piece, set);
}

struct Neighbours {
  int north;
  int south;
  int west;
  int east;
};

Neighbours ReadNeighbourPieces(const ToolContext& ctx, int c, int r) {
  return {PieceAt(ctx, c, r, North), PieceAt(ctx, c, r, South), PieceAt(ctx, c, r, West), PieceAt(ctx, c, r, East)};
}

}  // namespace

// Ranks do not follow the piece numbers: 5 to 8 rank below 24 to 28. OfferPiece keeps a piece of
// the same set unless the new one ranks higher, and FillInPass counts ranks from 4 up, that is
// pieces 0 to 4 and 9 to 23. A changed rank shifts both.
int PieceRank(int piece) {
  if (piece < 0) return 0;
  if (piece <= 4) return 6;
  if (piece <= 8) return 1;
  if (piece <= 13) return 5;
  if (piece <= 23) return 4;
  if (piece <= 28) return 2;
  return 0;
}

void PutPiece(ToolContext& ctx, int c, int r, int piece, int set) { ctx.edit.SetBackImage(c, r, PieceValue(set, piece)); }

void OfferPiece(ToolContext& ctx, int c, int r, int piece, int set) {
  // An equal rank also keeps what is there, so the first of two equal offers stays. A block of
  // another set is overwritten whatever its rank.
  if (ctx.doc.GetBigTileSet(c, r) == set && PieceRank(ctx.doc.GetBigTilePiece(c, r)) >= PieceRank(piece)) return;
  PutPiece(ctx, c, r, piece, set);
}

void PaintBigTile(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  // Division drops the odd cell, so column 7 becomes 6, the left column of its block.
  col = (col / Step) * Step;
  row = (row / Step) * Step;
  const int tile = ctx.tools.SelectedTile;
  ctx.tools.LastPickedTile = tile;
  if (shift.Alt) {
    ctx.edit.SetBackImage(col, row, 0);
  } else if (tile >= 0) {
    ctx.edit.SetBackImage(col, row, static_cast<std::int32_t>(static_cast<std::uint16_t>(tile + std::int64_t{1})));
  }
}

// Unlike PaintBigTile, this does not round col and row to a block corner; the offsets of all later
// steps count from them as given.
void AutoPaintBigTiles(ToolContext& ctx, int col, int row, const ShiftState&) {
  const int set = ctx.tools.SelectedTileSet;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const int c = col + Step * i;
      const int r = row + Step * j;
      ctx.edit.SetBigTileBlock(c, r, PieceValue(set, ctx.random.Below(P::FullCount)));
    }
  }
  PlaceEdgePieces(ctx, col, row);
  SettleBlockArea(ctx, col, row);
  // The second round catches blocks visited before their neighbours took shape. Around a lone
  // patch, the block up and left of it is visited while the one below is still DiagonalNW; only
  // now does it see WestEdgeUpper below and NorthEdgeW to the right, and becomes CornerNW.
  SettleBlockArea(ctx, col, row);
  // Last, because settling can still turn diagonals into straight edges and back, and corners are
  // offered only beside diagonals that remain.
  PlaceOuterCorners(ctx, col, row);
}

void PlaceEdgePieces(ToolContext& ctx, int col, int row) {
  struct Offer {
    int dx, dy, piece;
  };
  // Offsets are in cells from the patch's top-left: its blocks lie at 0 and 2, the ring around it
  // at -2 and 4. Each side gets two diagonals, which ShapeEdgesPass can join into a straight edge;
  // the ring's four corners get no offer.
  static constexpr Offer offers[] = {{-2, 0, P::DiagonalNW}, {0, -2, P::DiagonalNW}, {2, -2, P::DiagonalNE},
                                     {4, 0, P::DiagonalNE},  {-2, 2, P::DiagonalSW}, {0, 4, P::DiagonalSW},
                                     {4, 2, P::DiagonalSE},  {2, 4, P::DiagonalSE}};
  for (const Offer& offer : offers)
    OfferPiece(ctx, col + offer.dx, row + offer.dy, offer.piece, ctx.tools.SelectedTileSet);
}

// The patch takes places 3 and 4 of the 7 in each direction, leaving three blocks before it and
// two after. Filling covers the whole area before shaping starts, since a filled block changes
// what its neighbours are shaped by.
void SettleBlockArea(ToolContext& ctx, int col, int row) {
  constexpr int Side = 7;
  const int left = col - 3 * Step;
  const int top = row - 3 * Step;
  for (int i = 0; i < Side; ++i)
    for (int j = 0; j < Side; ++j) FillInPass(ctx, left + Step * i, top + Step * j);
  for (int i = 0; i < Side; ++i)
    for (int j = 0; j < Side; ++j) ShapeEdgesPass(ctx, left + Step * i, top + Step * j);
}

void FillInPass(ToolContext& ctx, int c, int r) {
  const int set = ctx.tools.SelectedTileSet;
  constexpr int Strong = 4;
  // What the block itself holds does not matter: a hole, a border piece or another set is filled,
  // and a full piece is drawn anew.
  if (StrengthInSet(ctx, c - Step, r, set) >= Strong && StrengthInSet(ctx, c, r - Step, set) >= Strong &&
      StrengthInSet(ctx, c + Step, r, set) >= Strong && StrengthInSet(ctx, c, r + Step, set) >= Strong) {
    PutPiece(ctx, c, r, ctx.random.Below(P::FullCount), set);
  }
}

void ShapeEdgesPass(ToolContext& ctx, int c, int r) {
  const int set = ctx.tools.SelectedTileSet;
  // Read once, so a block goes through one case even when that case rewrites it. Neighbours are
  // judged by piece alone, whatever their set, and writes use the selected set.
  const int p = ctx.doc.GetBigTilePiece(c, r);
  switch (p) {
    case P::DiagonalNW:
      // Both tests can hold, and then the later write wins: with DiagonalSW below and DiagonalNE
      // to the right the block ends as NorthEdgeW.
      WriteIfNeighbourIs(ctx, c, r, set, South, P::DiagonalSW, P::WestEdgeLower, P::WestEdgeUpper);
      WriteIfNeighbourIs(ctx, c, r, set, East, P::DiagonalNE, P::NorthEdgeE, P::NorthEdgeW);
      break;
    case P::DiagonalNE:
      WriteIfNeighbourIs(ctx, c, r, set, South, P::DiagonalSE, P::EastEdgeLower, P::EastEdgeUpper);
      WriteIfNeighbourIs(ctx, c, r, set, West, P::DiagonalNW, P::NorthEdgeW, P::NorthEdgeE);
      break;
    case P::DiagonalSW:
      WriteIfNeighbourIs(ctx, c, r, set, North, P::DiagonalNW, P::WestEdgeUpper, P::WestEdgeLower);
      WriteIfNeighbourIs(ctx, c, r, set, East, P::DiagonalSE, P::SouthEdgeE, P::SouthEdgeW);
      break;
    case P::DiagonalSE:
      WriteIfNeighbourIs(ctx, c, r, set, North, P::DiagonalNE, P::EastEdgeUpper, P::EastEdgeLower);
      WriteIfNeighbourIs(ctx, c, r, set, West, P::DiagonalSW, P::SouthEdgeW, P::SouthEdgeE);
      break;
    // DiagonalNE counts as a partner too, because it becomes NorthEdgeE when its own turn comes
    // and it finds this edge to its west.
    case P::NorthEdgeW: WriteUnlessNeighbourIs(ctx, c, r, set, East, P::NorthEdgeE, P::DiagonalNE, P::DiagonalNW); break;
    case P::NorthEdgeE: WriteUnlessNeighbourIs(ctx, c, r, set, West, P::NorthEdgeW, P::DiagonalNW, P::DiagonalNE); break;
    case P::SouthEdgeW: WriteUnlessNeighbourIs(ctx, c, r, set, East, P::SouthEdgeE, P::DiagonalSE, P::DiagonalSW); break;
    case P::SouthEdgeE: WriteUnlessNeighbourIs(ctx, c, r, set, West, P::SouthEdgeW, P::DiagonalSW, P::DiagonalSE); break;
    case P::WestEdgeUpper:
      WriteUnlessNeighbourIs(ctx, c, r, set, South, P::WestEdgeLower, P::DiagonalSW, P::DiagonalNW);
      break;
    case P::EastEdgeUpper:
      WriteUnlessNeighbourIs(ctx, c, r, set, South, P::EastEdgeLower, P::DiagonalSE, P::DiagonalNE);
      break;
    case P::WestEdgeLower:
      WriteUnlessNeighbourIs(ctx, c, r, set, North, P::WestEdgeUpper, P::DiagonalNW, P::DiagonalSW);
      break;
    case P::EastEdgeLower:
      WriteUnlessNeighbourIs(ctx, c, r, set, North, P::EastEdgeUpper, P::DiagonalNE, P::DiagonalSE);
      break;
    case 0: case 1: case 2: case 3: case 4: {
      // A full piece in an inside corner of the border becomes a diagonal; read once.
      const Neighbours n = ReadNeighbourPieces(ctx, c, r);
      // A DiagonalNE to the west and a DiagonalSW to the north mean the border bends inward here,
      // so the block becomes DiagonalNW. If several of the four tests hold, the last one decides.
      if (IsOneOf(n.west, P::DiagonalNE, P::NorthEdgeE) && IsOneOf(n.north, P::DiagonalSW, P::WestEdgeLower))
        PutPiece(ctx, c, r, P::DiagonalNW, set);
      if (IsOneOf(n.north, P::DiagonalSE, P::EastEdgeLower) && IsOneOf(n.east, P::DiagonalNW, P::NorthEdgeW))
        PutPiece(ctx, c, r, P::DiagonalNE, set);
      if (IsOneOf(n.east, P::DiagonalSW, P::SouthEdgeW) && IsOneOf(n.south, P::DiagonalNE, P::EastEdgeUpper))
        PutPiece(ctx, c, r, P::DiagonalSE, set);
      if (IsOneOf(n.west, P::DiagonalSE, P::SouthEdgeE) && IsOneOf(n.south, P::DiagonalNW, P::WestEdgeUpper))
        PutPiece(ctx, c, r, P::DiagonalSW, set);
      break;
    }
    default: break;
  }

  // `p` dates from before the switch but the set is read now, so a block of another set that the
  // switch has just rewritten leaves here as well.
  if (p != -1 && ctx.doc.GetBigTileSet(c, r) == set) return;

  // Empty on entry or of another set: an outer corner where two straight edges meet.
  const Neighbours n = ReadNeighbourPieces(ctx, c, r);
  // Both neighbours must already be straight edges; PlaceOuterCorners serves the diagonals.
  if (n.south == P::WestEdgeUpper && n.east == P::NorthEdgeW) PutPiece(ctx, c, r, P::CornerNW, set);
  if (n.west == P::NorthEdgeE && n.south == P::EastEdgeUpper) PutPiece(ctx, c, r, P::CornerNE, set);
  if (n.north == P::EastEdgeLower && n.west == P::SouthEdgeE) PutPiece(ctx, c, r, P::CornerSE, set);
  if (n.east == P::SouthEdgeW && n.north == P::WestEdgeLower) PutPiece(ctx, c, r, P::CornerSW, set);
}

void PlaceOuterCorners(ToolContext& ctx, int col, int row) {
  const int set = ctx.tools.SelectedTileSet;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Covers the patch and the ring of blocks around it. A diagonal offers its corner piece to
      // the two blocks on its outer sides, DiagonalNW to those above and to the left, and
      // OfferPiece leaves pieces of the set with an equal or higher rank in place.
      const int c = col - Step + Step * i;
      const int r = row - Step + Step * j;
      switch (ctx.doc.GetBigTilePiece(c, r)) {
        case P::DiagonalNW:
          OfferPiece(ctx, c, r - Step, P::CornerNW, set);
          OfferPiece(ctx, c - Step, r, P::CornerNW, set);
          break;
        case P::DiagonalNE:
          OfferPiece(ctx, c, r - Step, P::CornerNE, set);
          OfferPiece(ctx, c + Step, r, P::CornerNE, set);
          break;
        case P::DiagonalSW:
          OfferPiece(ctx, c, r + Step, P::CornerSW, set);
          OfferPiece(ctx, c - Step, r, P::CornerSW, set);
          break;
        case P::DiagonalSE:
          OfferPiece(ctx, c, r + Step, P::CornerSE, set);
          OfferPiece(ctx, c + Step, r, P::CornerSE, set);
          break;
        default: break;
      }
    }
  }
}

}  // namespace tarnwick
