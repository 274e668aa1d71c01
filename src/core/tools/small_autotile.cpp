/*
 * Paints a full small tile and fits border tiles around it. A stroke writes the centre, rings it
 * where the neighbours hold no tile of the set, then runs shaping passes over widening squares
 * until one of them writes nothing. The rules work on groups, not images: a tile's group is read
 * back from the document, compared with its neighbours' groups, and replaced by a random image of
 * the new group. Because writes are seen at once, the order of the rules and of the cells affects
 * the result. The stroke record carries the write count that ends the loop.
 */
#include "core/tools/small_autotile.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

namespace tarnwick {

namespace {

constexpr int FullVariants = 8;
constexpr int EdgeVariants = 4;
// Bounds the passes: the widest square is 63 cells a side, and painting ends there even if the
// rules are still changing tiles.
constexpr int MaxRadius = 31;

using G = SmallGroup;
constexpr int NoTile = G::NoTile;
constexpr int Full = G::Full;

std::int64_t SetBase(const ToolContext& ctx) {
  // Widened before multiplying, so that a large set number cannot overflow 32 bits.
  return std::int64_t{ctx.tools.SelectedSmallTileSet} * SmallTileSetSize;
}

bool In(int value, std::initializer_list<int> values) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// The groups around one cell, each read when asked for, so a rule sees earlier rules' writes.
class Around {
 public:
  Around(const ToolContext& ctx, int c, int r) : ctx_(ctx), c_(c), r_(r) {}
  int Me() const { return At(0, 0); }
  int N() const { return At(0, -1); }
  int NE() const { return At(1, -1); }
  int E() const { return At(1, 0); }
  int SE() const { return At(1, 1); }
  int S() const { return At(0, 1); }
  int SW() const { return At(-1, 1); }
  int W() const { return At(-1, 0); }
  int NW() const { return At(-1, -1); }

 private:
  int At(int dx, int dy) const { return SmallTileGroup(ctx_, c_ + dx, r_ + dy); }
  const ToolContext& ctx_;
  int c_;
  int r_;
};

// The image is drawn anew at each call, so using this for a group the tile already has could still
// change its picture and would count as a write.
void SetGroup(ToolContext& ctx, SmallTileStroke& stroke, int c, int r, int group) {
  PutSmallTile(ctx, stroke, c, r, RandomSmallTile(ctx, group));
}

// The eighteen shaping rules, in order, on one edge or corner tile.
void ShapeSmallTile(ToolContext& ctx, SmallTileStroke& stroke, int c, int r) {
  // A tile may pass through several groups in one call, and the last write stands. A corner that
  // one rule turns into an edge still becomes full in the final rule when all eight neighbours
  // hold tiles of the set.
  const Around g(ctx, c, r);
  auto set = [&](int group) { SetGroup(ctx, stroke, c, r, group); };

  // Inner corners where two borders meet.
  if (g.Me() != G::InnerNE && In(g.N(), {G::CornerNE, G::EastEdge, G::InnerSE}) &&
      In(g.E(), {G::NorthEdge, G::CornerNE, G::InnerNW}))
    set(G::InnerNE);
  // The test on Me skips a tile that already has the group. Without it each pass would write the
  // tile again, count a change and keep AutoPaintSmallTile going up to MaxRadius.
  if (g.Me() != G::InnerSE && In(g.E(), {G::CornerSE, G::SouthEdge, G::InnerSW}) &&
      In(g.S(), {G::EastEdge, G::CornerSE, G::InnerNE}))
    set(G::InnerSE);
  // For example, a south edge to the west and a west edge to the south have borders that meet at
  // this tile's south-west corner, so it becomes InnerSW.
  if (g.Me() != G::InnerSW && In(g.W(), {G::SouthEdge, G::CornerSW, G::InnerSE}) &&
      In(g.S(), {G::CornerSW, G::WestEdge, G::InnerNW}))
    set(G::InnerSW);
  if (g.Me() != G::InnerNW && In(g.N(), {G::WestEdge, G::CornerNW, G::InnerSW}) &&
      In(g.W(), {G::NorthEdge, G::CornerNW, G::InnerNE}))
    set(G::InnerNW);
  // Straight edges between two border tiles, facing the open side.
  if (g.Me() != G::NorthEdge && In(g.W(), {G::NorthEdge, G::CornerNW, G::InnerNE}) &&
      In(g.E(), {G::NorthEdge, G::CornerNE, G::InnerNW}) && g.N() == NoTile)
    set(G::NorthEdge);
  // The groups listed for N have a border that runs on down the east side, those for S one that
  // runs up it, and this tile joins the two. A tile of another set to the east counts as open,
  // since it also gives NoTile.
  if (g.Me() != G::EastEdge && In(g.N(), {G::CornerNE, G::EastEdge, G::InnerSE}) &&
      In(g.S(), {G::EastEdge, G::CornerSE, G::InnerNE}) && g.E() == NoTile)
    set(G::EastEdge);
  if (g.Me() != G::SouthEdge && In(g.W(), {G::SouthEdge, G::CornerSW, G::InnerSE}) &&
      In(g.E(), {G::CornerSE, G::SouthEdge, G::InnerSW}) && g.S() == NoTile)
    set(G::SouthEdge);
  if (g.Me() != G::WestEdge && In(g.N(), {G::WestEdge, G::CornerNW, G::InnerSW}) &&
      In(g.S(), {G::CornerSW, G::WestEdge, G::InnerNW}) && g.W() == NoTile)
    set(G::WestEdge);
  // Corners swallowed by a neighbouring patch.
  if (g.Me() == G::CornerNE && g.S() == Full && g.SE() == Full && In(g.E(), {G::WestEdge, G::CornerNW}))
    set(G::NorthEdge);
  // With full tiles to the west and south-west and another patch's north border below, the
  // corner's south side is no longer open, so only the east edge remains.
  if (g.Me() == G::CornerSE && g.W() == Full && g.SW() == Full && In(g.S(), {G::NorthEdge, G::CornerNE}))
    set(G::EastEdge);
  if (g.Me() == G::CornerSE && g.N() == Full && g.NE() == Full && In(g.E(), {G::CornerSW, G::WestEdge}))
    set(G::SouthEdge);
  if (g.Me() == G::CornerSW && g.E() == Full && g.SE() == Full && In(g.S(), {G::WestEdge, G::CornerNW}))
    set(G::WestEdge);
  // A tile boxed in by four edges facing away from it.
  if ((g.W() == G::SouthEdge && g.N() == G::EastEdge && g.E() == G::NorthEdge && g.S() == G::WestEdge) ||
      (g.W() == G::NorthEdge && g.S() == G::EastEdge && g.N() == G::WestEdge && g.E() == G::SouthEdge)) {
    set(Full);
    // W, N, E and S all hold tiles of the set here, so this can only fill empty diagonal cells.
    SurroundSmallTile(ctx, stroke, c, r);
  }
  // Outer corners that now sit on an edge.
  if (g.Me() == G::CornerNE) {
    if (g.E() >= 0 && g.S() == Full && g.SE() >= 0) set(G::NorthEdge);
    // Me is not asked again after the line above, so when both tests hold the second write wins
    // and the tile ends as EastEdge.
    if (g.N() >= 0 && g.W() == Full && g.NW() >= 0) set(G::EastEdge);
  }
  if (g.Me() == G::CornerSE) {
    if (g.E() >= 0 && g.N() == Full && g.NE() >= 0) set(G::SouthEdge);
    if (g.S() >= 0 && g.W() == Full && g.SW() >= 0) set(G::EastEdge);
  }
  if (g.Me() == G::CornerSW) {
    if (g.S() >= 0 && g.E() == Full && g.SE() >= 0) set(G::WestEdge);
    if (g.W() >= 0 && g.NW() == Full && g.N() >= 0) set(G::SouthEdge);
  }
  if (g.Me() == G::CornerNW) {
    if (g.N() >= 0 && g.E() == Full && g.NE() >= 0) set(G::WestEdge);
    if (g.W() >= 0 && g.S() == Full && g.SW() >= 0) set(G::NorthEdge);
  }
  // Nothing open around it any more.
  if (g.N() >= 0 && g.NE() >= 0 && g.E() >= 0 && g.SE() >= 0 && g.S() >= 0 && g.SW() >= 0 && g.W() >= 0 &&
      g.NW() >= 0) {
    set(Full);
  }
}

}  // namespace

int SmallTileGroup(const ToolContext& ctx, int c, int r) {
  const std::int64_t tile = ctx.doc.GetMiddleImage(c, r);
  const std::int64_t base = SetBase(ctx);
  if (tile < base || tile >= base + SmallTileSetSize) return NoTile;
  const int k = static_cast<int>(tile - base);
  // Offset 33 gives (33 - 8) / 4 + 1 = 7, the west edge. The last offset, 59, gives 13, a group
  // that no shaping rule names.
  return k < FullVariants ? Full : (k - FullVariants) / EdgeVariants + 1;
}

int RandomSmallTile(ToolContext& ctx, int group) {
  const std::int64_t base = SetBase(ctx);
  // Reverses SmallTileGroup and adds the 1 that the stored value carries: group 7 of set 0 gives
  // 28 + 4 + 0..3 + 1, so 33..36 for images 32..35.
  const std::int64_t value = group <= 0
                                 ? base + ctx.random.Below(FullVariants) + 1
                                 : base + std::int64_t{EdgeVariants} * group + 4 + ctx.random.Below(EdgeVariants) + 1;
  // MiddleImage keeps 16 bits.
  return static_cast<int>(static_cast<std::uint16_t>(value));
}

void PutSmallTile(ToolContext& ctx, SmallTileStroke& stroke, int c, int r, int value) {
  // Counts writes, not differences, so storing an equal value also keeps the passes going.
  ++stroke.ChangeCount;
  ctx.edit.SetMiddleImage(c, r, value);
  const SmallTileStroke::Cell cell{c, r};
  if (std::find(stroke.ChangedCells.begin(), stroke.ChangedCells.end(), cell) == stroke.ChangedCells.end())
    stroke.ChangedCells.push_back(cell);
}

void SurroundSmallTile(ToolContext& ctx, SmallTileStroke& stroke, int c, int r) {
  struct Neighbour {
    int dx, dy, group;
  };
  static constexpr Neighbour ring[] = {{0, -1, G::NorthEdge}, {1, -1, G::CornerNE}, {1, 0, G::EastEdge},
                                       {1, 1, G::CornerSE},   {0, 1, G::SouthEdge},  {-1, 1, G::CornerSW},
                                       {-1, 0, G::WestEdge},  {-1, -1, G::CornerNW}};
  for (const Neighbour& n : ring) {
    // Tiles of the set that are already there stay, even with a group that no longer fits; the
    // shaping passes deal with those.
    if (SmallTileGroup(ctx, c + n.dx, r + n.dy) == NoTile)
      PutSmallTile(ctx, stroke, c + n.dx, r + n.dy, RandomSmallTile(ctx, n.group));
  }
}

void RelaxSmallTiles(ToolContext& ctx, SmallTileStroke& stroke, int col, int row, int k) {
  // Goes column by column from the west, each from north to south. Later cells see the tiles
  // reshaped before them, so another order could give another picture. Full tiles are skipped
  // along with empty cells, which keeps the painted centre full.
  for (int c = col - k; c <= col + k; ++c) {
    for (int r = row - k; r <= row + k; ++r) {
      // Column 0 and row 0 are never reshaped.
      if (c < 1 || r < 1 || SmallTileGroup(ctx, c, r) < 1) continue;
      ShapeSmallTile(ctx, stroke, c, r);
    }
  }
}

void AutoPaintSmallTile(ToolContext& ctx, int col, int row, const ShiftState&) {
  SmallTileStroke stroke;
  PutSmallTile(ctx, stroke, col, row, RandomSmallTile(ctx, Full));
  SurroundSmallTile(ctx, stroke, col, row);
  // A changed tile can alter what the rules find in the cells next to it, so each square reaches
  // one cell further than the last.
  for (int k = 1; k <= MaxRadius; ++k) {
    // Cleared for each pass, or the writes of the centre, the ring and earlier passes would hide a
    // pass that changed nothing.
    stroke.ChangeCount = 0;
    RelaxSmallTiles(ctx, stroke, col, row, k);
    if (stroke.ChangeCount == 0) break;
  }
}

}  // namespace tarnwick
