#include "core/tools/big_autotile.h"

#include <cstdint>

namespace tarnwick {

namespace {

// Big-tile neighbours are one block, two cells, away.
constexpr int Step = 2;

constexpr int FullPieceCount = 5;

// Image number + 1 of a piece, as SetBackImage takes it. Sets from the palette are small, but
// the product is formed in 64 bits and cut to the 16 bits the cell keeps anyway.
std::int32_t PieceValue(std::int64_t set, std::int64_t piece) {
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

int PieceRank(int piece) {
  if (piece < 0) return 0;
  if (piece <= 4) return 6;
  if (piece <= 8) return 1;
  if (piece <= 13) return 5;
  if (piece <= 23) return 4;
  if (piece <= 28) return 2;
  return 0;
}

void PutPiece(ToolContext& ctx, int c, int r, int piece, int set) {
  ctx.doc.SetBackImage(c, r, PieceValue(set, piece));
  ctx.host.RedrawCells(c, r, 1, 1);
}

void OfferPiece(ToolContext& ctx, int c, int r, int piece, int set) {
  if (ctx.doc.GetBigTileSet(c, r) == set && PieceRank(ctx.doc.GetBigTilePiece(c, r)) >= PieceRank(piece)) return;
  PutPiece(ctx, c, r, piece, set);
}

void PaintBigTile(ToolContext& ctx, int col, int row, const ShiftState& shift) {
  col = (col / Step) * Step;
  row = (row / Step) * Step;
  const int tile = ctx.host.SelectedTile();
  ctx.tools.LastPickedTile = tile;
  if (shift.Alt) {
    ctx.doc.SetBackImage(col, row, 0);
  } else if (tile >= 0) {
    ctx.doc.SetBackImage(col, row, static_cast<std::int32_t>(static_cast<std::uint16_t>(tile + std::int64_t{1})));
  } else {
    return;
  }
  ctx.host.RedrawCells(col, row, 1, 1);
}

void AutoPaintBigTiles(ToolContext& ctx, int col, int row, const ShiftState&) {
  const int set = ctx.tools.SelectedTileSet;
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      const int c = col + Step * i;
      const int r = row + Step * j;
      ctx.doc.SetBigTileBlock(c, r, PieceValue(set, ctx.random.Below(FullPieceCount)));
      ctx.host.RedrawCells(c, r, 1, 1);
    }
  }
  PlaceEdgePieces(ctx, col, row);
  SettleBlockArea(ctx, col, row);
  SettleBlockArea(ctx, col, row);
  PlaceOuterCorners(ctx, col, row);
}

void PlaceEdgePieces(ToolContext& ctx, int col, int row) {
  struct Offer {
    int dx, dy, piece;
  };
  static constexpr Offer offers[] = {{-2, 0, 10}, {0, -2, 10}, {2, -2, 11}, {4, 0, 11},
                                     {-2, 2, 12}, {0, 4, 12},  {4, 2, 13},  {2, 4, 13}};
  for (const Offer& offer : offers)
    OfferPiece(ctx, col + offer.dx, row + offer.dy, offer.piece, ctx.tools.SelectedTileSet);
}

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
  if (StrengthInSet(ctx, c - Step, r, set) >= Strong && StrengthInSet(ctx, c, r - Step, set) >= Strong &&
      StrengthInSet(ctx, c + Step, r, set) >= Strong && StrengthInSet(ctx, c, r + Step, set) >= Strong) {
    PutPiece(ctx, c, r, ctx.random.Below(FullPieceCount), set);
  }
}

void ShapeEdgesPass(ToolContext& ctx, int c, int r) {
  const int set = ctx.tools.SelectedTileSet;
  const int p = ctx.doc.GetBigTilePiece(c, r);
  switch (p) {
    case 10:
      WriteIfNeighbourIs(ctx, c, r, set, South, 12, 22, 20);
      WriteIfNeighbourIs(ctx, c, r, set, East, 11, 16, 15);
      break;
    case 11:
      WriteIfNeighbourIs(ctx, c, r, set, South, 13, 23, 21);
      WriteIfNeighbourIs(ctx, c, r, set, West, 10, 15, 16);
      break;
    case 12:
      WriteIfNeighbourIs(ctx, c, r, set, North, 10, 20, 22);
      WriteIfNeighbourIs(ctx, c, r, set, East, 13, 18, 17);
      break;
    case 13:
      WriteIfNeighbourIs(ctx, c, r, set, North, 11, 21, 23);
      WriteIfNeighbourIs(ctx, c, r, set, West, 12, 17, 18);
      break;
    case 15: WriteUnlessNeighbourIs(ctx, c, r, set, East, 16, 11, 10); break;
    case 16: WriteUnlessNeighbourIs(ctx, c, r, set, West, 15, 10, 11); break;
    case 17: WriteUnlessNeighbourIs(ctx, c, r, set, East, 18, 13, 12); break;
    case 18: WriteUnlessNeighbourIs(ctx, c, r, set, West, 17, 12, 13); break;
    case 20: WriteUnlessNeighbourIs(ctx, c, r, set, South, 22, 12, 10); break;
    case 21: WriteUnlessNeighbourIs(ctx, c, r, set, South, 23, 13, 11); break;
    case 22: WriteUnlessNeighbourIs(ctx, c, r, set, North, 20, 10, 12); break;
    case 23: WriteUnlessNeighbourIs(ctx, c, r, set, North, 21, 11, 13); break;
    case 0: case 1: case 2: case 3: case 4: {
      // A full piece in an inside corner of the border becomes a diagonal; read once.
      const Neighbours n = ReadNeighbourPieces(ctx, c, r);
      if (IsOneOf(n.west, 11, 16) && IsOneOf(n.north, 12, 22)) PutPiece(ctx, c, r, 10, set);
      if (IsOneOf(n.north, 13, 23) && IsOneOf(n.east, 10, 15)) PutPiece(ctx, c, r, 11, set);
      if (IsOneOf(n.east, 12, 17) && IsOneOf(n.south, 11, 21)) PutPiece(ctx, c, r, 13, set);
      if (IsOneOf(n.west, 13, 18) && IsOneOf(n.south, 10, 20)) PutPiece(ctx, c, r, 12, set);
      break;
    }
    default: break;
  }

  if (p != -1 && ctx.doc.GetBigTileSet(c, r) == set) return;

  // Empty on entry or of another set: an outer corner where two straight edges meet.
  const Neighbours n = ReadNeighbourPieces(ctx, c, r);
  if (n.south == 20 && n.east == 15) PutPiece(ctx, c, r, 5, set);
  if (n.west == 16 && n.south == 21) PutPiece(ctx, c, r, 6, set);
  if (n.north == 23 && n.west == 18) PutPiece(ctx, c, r, 8, set);
  if (n.east == 17 && n.north == 22) PutPiece(ctx, c, r, 7, set);
}

void PlaceOuterCorners(ToolContext& ctx, int col, int row) {
  const int set = ctx.tools.SelectedTileSet;
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      const int c = col - Step + Step * i;
      const int r = row - Step + Step * j;
      switch (ctx.doc.GetBigTilePiece(c, r)) {
        case 10: OfferPiece(ctx, c, r - Step, 5, set); OfferPiece(ctx, c - Step, r, 5, set); break;
        case 11: OfferPiece(ctx, c, r - Step, 6, set); OfferPiece(ctx, c + Step, r, 6, set); break;
        case 12: OfferPiece(ctx, c, r + Step, 7, set); OfferPiece(ctx, c - Step, r, 7, set); break;
        case 13: OfferPiece(ctx, c, r + Step, 8, set); OfferPiece(ctx, c + Step, r, 8, set); break;
        default: break;
      }
    }
  }
}

}  // namespace tarnwick
