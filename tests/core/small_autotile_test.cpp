/*
 * Drives the small-tile painter on a fresh map per scenario and compares the tile groups it
 * leaves, not the exact images, because the image within a group is drawn at random. Whole strokes
 * go through AutoPaintSmallTile; RelaxSmallTiles, PutSmallTile and SurroundSmallTile are also
 * called on their own, sharing a SmallTileStroke that collects the write count and the changed
 * cells. Edits reach the observer on Commit, so the announcement checks commit first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/tools/small_autotile.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::Table;
using testing::ToolFixture;

constexpr int F = 0;   // a full tile of the set
constexpr int E = -1;  // no tile of the set

struct Stroke {
  int col, row;
};

// Groups of the selected set over cols x rows cells from (col0, row0).
Table Groups(ToolFixture& f, int col0, int row0, int cols, int rows) {
  Table table;
  for (int r = row0; r < row0 + rows; ++r) {
    std::vector<int> line;
    // SmallTileGroup takes the column first, while the table is indexed row first, so the expected
    // tables read like the map.
    for (int c = col0; c < col0 + cols; ++c) line.push_back(SmallTileGroup(f.Ctx(), c, r));
    table.push_back(line);
  }
  return table;
}

// The ring is numbered clockwise from the top: 1 above the stroke, 3 to its right, 5 below, 7 to
// its left, with even numbers at the corners and 8 at the top left. A cell between two strokes in
// one row turns full, and diagonal strokes meet in the inner pieces 9 and 11.
TEST(SmallAutoTileTest, StrokesMergeIntoOnePatch) {
  struct Case {
    const char* name;
    std::vector<Stroke> strokes;
    int col0, row0, cols, rows;
    Table expected;
  };
  // Strokes around (10, 10); each window has a margin of empty cells.
  const Case cases[] = {
      {"one stroke rings its cell", {{10, 10}}, 8, 8, 5, 5,
       {{E, E, E, E, E},
        {E, 8, 1, 2, E},
        {E, 7, F, 3, E},
        {E, 6, 5, 4, E},
        {E, E, E, E, E}}},
      {"side by side", {{10, 10}, {11, 10}}, 8, 8, 6, 5,
       {{E, E, E, E, E, E},
        {E, 8, 1, 1, 2, E},
        {E, 7, F, F, 3, E},
        {E, 6, 5, 5, 4, E},
        {E, E, E, E, E, E}}},
      {"two apart", {{10, 10}, {12, 10}}, 8, 8, 7, 5,
       {{E, E, E, E, E, E, E},
        {E, 8, 1, 1, 1, 2, E},
        {E, 7, F, F, F, 3, E},
        {E, 6, 5, 5, 5, 4, E},
        {E, E, E, E, E, E, E}}},
      {"diagonal", {{10, 10}, {11, 11}}, 8, 8, 6, 6,
       {{E, E, E, E, E, E},
        {E, 8, 1, 2, E, E},
        {E, 7, F, 11, 2, E},
        {E, 6, 9, F, 3, E},
        {E, E, 6, 5, 4, E},
        {E, E, E, E, E, E}}},
      {"2 x 2 block", {{10, 10}, {11, 10}, {10, 11}, {11, 11}}, 8, 8, 6, 6,
       {{E, E, E, E, E, E},
        {E, 8, 1, 1, 2, E},
        {E, 7, F, F, 3, E},
        {E, 7, F, F, 3, E},
        {E, 6, 5, 5, 4, E},
        {E, E, E, E, E, E}}},
      {"at the origin", {{0, 0}}, 0, 0, 3, 3,
       {{F, 3, E},
        {5, 4, E},
        {E, E, E}}},
  };
  for (const Case& c : cases) {
    // A new map for each case keeps earlier strokes from merging with these.
    ToolFixture f;
    f.tools.SelectedSmallTileSet = 2;
    for (const Stroke& s : c.strokes) AutoPaintSmallTile(f.Ctx(), s.col, s.row, {});
    EXPECT_EQ(Groups(f, c.col0, c.row0, c.cols, c.rows), c.expected) << c.name;
  }
}

// Puts a tile of group g of the selected set (its first variant) on a cell.
void PutGroup(ToolFixture& f, int c, int r, int group) {
  // Negative groups write nothing, so an E in a table leaves the cell as the new map has it.
  if (group < 0) return;
  // Group 0 owns the first eight images of a set and later groups own four each, so group 1 starts
  // at 8 and group 5 at 24.
  const int k = group == 0 ? 0 : 4 * group + 4;
  // Stored values are one above the image index: group 5 of set 4 is stored as 4 * 60 + 24 + 1 =
  // 265.
  f.Edit().SetMiddleImage(c, r, f.tools.SelectedSmallTileSet * 60 + k + 1);
}

// Shaping depends on the neighbours' groups. In the third case the centre turns full and the empty
// corners are then filled with 8, 2, 6 and 4, while the four edges already there keep their
// groups. In the last case no cell is empty, so filling the centre adds no ring.
TEST(SmallAutoTileTest, ShapingRulesOnOneCell) {
  struct Case {
    const char* name;
    Table before;  // 3 x 3 groups around (10, 10)
    Table after;
  };
  const Case cases[] = {
      {"a swallowed corner becomes an edge",
       {{E, E, E}, {E, 2, 7}, {E, F, F}},
       {{E, E, E}, {E, 1, 7}, {E, F, F}}},
      {"a corner on an edge",
       {{E, E, E}, {E, 2, 3}, {E, F, F}},
       {{E, E, E}, {E, 1, 3}, {E, F, F}}},
      {"boxed in by four edges: full, then ringed",
       {{E, 3, E}, {5, 1, 1}, {E, 7, E}},
       {{8, 3, 2}, {5, F, 1}, {6, 7, 4}}},
      {"nothing open around it",
       {{F, F, F}, {F, 5, F}, {F, F, F}},
       {{F, F, F}, {F, F, F}, {F, F, F}}},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    f.tools.SelectedSmallTileSet = 4;
    for (int j = 0; j < 3; ++j)
      for (int i = 0; i < 3; ++i) PutGroup(f, 9 + i, 9 + j, c.before[j][i]);
    SmallTileStroke stroke;
    RelaxSmallTiles(f.Ctx(), stroke, 10, 10, 0);
    EXPECT_EQ(Groups(f, 9, 9, 3, 3), c.after) << c.name;
  }
}

// An edge piece among full tiles would turn full elsewhere, as the last shaping case shows. Here
// the two pieces lie on the map's border, and a change count of 0 proves that no other cell was
// written either.
TEST(SmallAutoTileTest, CellsInColumnOrRowZeroAreNeverShaped) {
  ToolFixture f;
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) PutGroup(f, c, r, F);
  PutGroup(f, 0, 1, 5);
  PutGroup(f, 1, 0, 5);
  SmallTileStroke stroke;
  RelaxSmallTiles(f.Ctx(), stroke, 1, 1, 1);
  EXPECT_EQ(stroke.ChangeCount, 0);
  EXPECT_EQ(SmallTileGroup(f.Ctx(), 0, 1), 5);
  EXPECT_EQ(SmallTileGroup(f.Ctx(), 1, 0), 5);
}

TEST(SmallAutoTileTest, TilesOfAnotherSetCountAsNoTile) {
  ToolFixture f;
  f.tools.SelectedSmallTileSet = 2;
  // Set 5 all around: full tiles and an edge piece under where the ring goes.
  for (int c = 7; c <= 13; ++c)
    for (int r = 7; r <= 13; ++r) f.Edit().SetMiddleImage(c, r, 5 * 60 + 1);
  // Image 16 is where group 3 starts, so this piece would pass for a right edge if its set were
  // ignored.
  f.Edit().SetMiddleImage(11, 10, 5 * 60 + 16 + 1);
  AutoPaintSmallTile(f.Ctx(), 10, 10, {});
  const Table ring = {{8, 1, 2}, {7, F, 3}, {6, 5, 4}};
  EXPECT_EQ(Groups(f, 9, 9, 3, 3), ring);
  // GetMiddleImage returns the stored value less one, hence 300 for a stored 301.
  EXPECT_EQ(f.doc->GetMiddleImage(8, 8), 5 * 60) << "beyond the ring the other set stays";
}

TEST(SmallAutoTileTest, VariantsComeFromTheirGroupOfTheSet) {
  ToolFixture f;
  f.tools.SelectedSmallTileSet = 3;
  for (int i = 0; i < 200; ++i) {
    const int full = RandomSmallTile(f.Ctx(), 0) - 1 - 3 * 60;
    EXPECT_GE(full, 0);
    EXPECT_LT(full, 8);
    // Cycles through groups 1 to 13, giving each at least 15 draws. Group 13 covers images 56 to
    // 59, the end of the 60-image set.
    const int group = 1 + i % 13;
    const int edge = RandomSmallTile(f.Ctx(), group) - 1 - 3 * 60;
    EXPECT_GE(edge, 4 * group + 4);
    EXPECT_LT(edge, 4 * group + 8);
  }
}

TEST(SmallAutoTileTest, ChangedCellsAreAnnouncedOnceAsTheirRing) {
  ToolFixture f;
  SmallTileStroke stroke;
  PutSmallTile(f.Ctx(), stroke, 10, 10, 1);
  SurroundSmallTile(f.Ctx(), stroke, 10, 10);
  using Cell = SmallTileStroke::Cell;
  // The centre comes first because it was put first; the ring follows clockwise from the cell
  // above it, in the order of the group numbers 1 to 8.
  const std::vector<Cell> ring = {{10, 10}, {10, 9}, {11, 9}, {11, 10}, {11, 11}, {10, 11}, {9, 11}, {9, 10}, {9, 9}};
  EXPECT_EQ(stroke.ChangedCells, ring) << "in order of first write";
  f.Commit();
  // The right and bottom bounds are exclusive: 9 to 12 covers cells 9, 10 and 11.
  EXPECT_EQ(f.observed.regions, (std::vector<CellRegion>{{CellRect{9, 9, 12, 12}}}));

  // A second stroke beside it rewrites old ring cells: one announcement that holds them all.
  f.observed.Clear();
  CellGrid before;
  before.CopyFrom(f.doc->MapGrid());
  AutoPaintSmallTile(f.Ctx(), 11, 10, {});
  f.Commit();
  ASSERT_EQ(f.observed.regions.size(), 1u);
  int changed = 0;
  for (int c = 8; c <= 13; ++c)
    for (int r = 8; r <= 12; ++r) {
      if (before.At(c, r).MiddleImage == f.doc->MapGrid().At(c, r).MiddleImage) continue;
      ++changed;
      EXPECT_TRUE(f.observed.Announced(c, r)) << c << "," << r;
    }
  // Guards against a loop that compared nothing: the new stroke fills three empty cells in column
  // 12 and turns (11, 10) full.
  EXPECT_GE(changed, 4);
}

TEST(SmallAutoTileTest, PutSmallTileCountsEveryWriteAndListsACellOnce) {
  ToolFixture f;
  SmallTileStroke stroke;
  PutSmallTile(f.Ctx(), stroke, 3, 4, 7);
  PutSmallTile(f.Ctx(), stroke, 3, 4, 7);
  PutSmallTile(f.Ctx(), stroke, 1011, 4, 7);  // outside the grid: counted, not written
  // The repeated write raises the count but adds no second list entry, so the count can exceed the
  // number of cells.
  EXPECT_EQ(stroke.ChangeCount, 3);
  EXPECT_EQ(stroke.ChangedCells, (std::vector<SmallTileStroke::Cell>{{3, 4}, {1011, 4}}));
  EXPECT_EQ(f.doc->GetMiddleImage(3, 4), 6);
}

TEST(SmallAutoTileTest, StrokeAtTheGridsFarCornerStaysInside) {
  ToolFixture f;
  AutoPaintSmallTile(f.Ctx(), 999, 999, {});
  // Looks into the grid directly, because the document's own read would not reach this cell.
  EXPECT_NE(int{f.doc->MapGrid().At(999, 999).MiddleImage}, 0) << "written, though reads stop at 998";
  EXPECT_EQ(int{f.doc->MapGrid().At(1000, 1000).MiddleImage}, 0) << "writes stop at 999";
}

}  // namespace
}  // namespace tarnwick
