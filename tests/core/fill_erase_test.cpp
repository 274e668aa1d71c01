/*
 * Holds the big-tile fill and the attribute fill against plain recursive versions, and checks the
 * eraser and the attribute brush cell by cell. Each ToolFixture brings a document, tool settings,
 * a random source and an observer, and the tools work on them through Ctx(). Writes show in the
 * document at once, while announcements and the history step are looked at after Commit. A big
 * tile covers 2 x 2 cells and is addressed by its even top left cell, so loops over big tiles go
 * in steps of two.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "core/tools/big_autotile.h"
#include "core/tools/fill_erase.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::BigPieces;
using testing::Table;
using testing::ToolFixture;

constexpr int F = testing::BigFull;
constexpr int E = testing::BigEmpty;
constexpr int O = testing::BigOther;

ShiftState Held(bool left, bool right) {
  ShiftState shift;
  shift.Left = left;
  shift.Right = right;
  return shift;
}

// Scattered walls of another set, so that the filled area has an irregular outline.
void ScatterWalls(ToolFixture& f) {
  // Stored image numbers are one above those read back: 466 reads as 465, which is set 9, piece
  // 15. The condition picks about one big tile in eleven, such as (4, 14) with 70 % 22 = 4. The
  // fill's start at (10, 10) gives 12 and stays open.
  for (int c = 0; c < f.doc->MapWidth(); c += 2)
    for (int r = 0; r < f.doc->MapHeight(); r += 2)
      if ((c * 7 + r * 3) % 22 == 4) f.Edit().SetBackImage(c, r, 9 * 50 + 15 + 1);
}

// The fill as plain recursion; small areas only.
std::vector<std::pair<int, int>> RecursiveBigFill(ToolFixture& f, int col, int row, int selected, int source) {
  const MapDocument& doc = *f.doc;
  std::vector<std::pair<int, int>> order;
  std::function<void(int, int)> visit = [&](int c, int r) {
    if (c < 0 || r < 0 || c >= doc.MapWidth() || r >= doc.MapHeight()) return;
    const int v = doc.GetBackImage(c, r);
    const int set = v < 0 ? -1 : v / 50;
    // Pieces above 4 are not full ones and stop the fill. An empty cell has v = -1, and -1 % 50 is
    // -1, so it passes. A cell just painted has the selected set, which ends later visits without
    // a list of visited cells.
    if (set != source || v % 50 > 4 || set == selected) return;
    // One random number is drawn for each painted tile, so equal pieces in both maps show an equal
    // visiting order. Set 4 with a draw of 3 stores 204 and reads back 203.
    f.Edit().SetBackImage(c, r, selected * 50 + f.random.Below(5) + 1);
    order.emplace_back(c, r);
    visit(c - 2, r);
    visit(c, r - 2);
    visit(c + 2, r);
    visit(c, r + 2);
  };
  visit(col, row);
  return order;
}

TEST(FillBigTilesTest, VisitsAndDrawsInTheRecursiveOrder) {
  ToolFixture fill, reference;
  for (ToolFixture* f : {&fill, &reference}) {
    (void)f->doc->Resize(30, 24);
    ScatterWalls(*f);
  }
  fill.tools.SelectedTileSet = 4;
  fill.tools.FillSourceSet = -1;
  FillBigTiles(fill.Ctx(), 10, 10, {});
  const auto order = RecursiveBigFill(reference, 10, 10, 4, -1);

  ASSERT_GT(order.size(), 50u);
  fill.Commit();
  for (const auto& [c, r] : order) EXPECT_TRUE(fill.observed.Announced(c, r)) << c << "," << r;
  // 16 x 13 big tiles take in one column and one row beyond the 15 x 12 of the 30 x 24 map, so a
  // fill running over the edge shows.
  EXPECT_EQ(BigPieces(*fill.doc, 4, 0, 0, 16, 13), BigPieces(*reference.doc, 4, 0, 0, 16, 13));
  for (int c = 0; c < 32; c += 2)
    for (int r = 0; r < 26; r += 2) ASSERT_EQ(fill.doc->GetBackImage(c, r), reference.doc->GetBackImage(c, r));
}

TEST(FillBigTilesTest, FullPiecesOfTheSourceSetAreReplacedUpToTheirBorder) {
  ToolFixture f;
  f.tools.SelectedTileSet = 3;
  AutoPaintBigTiles(f.Ctx(), 8, 8, {});
  f.tools.SelectedTileSet = 5;
  f.tools.FillSourceSet = 3;
  FillBigTiles(f.Ctx(), 10, 10, {});
  // The table starts at cell (4, 4). The F entries are the full pieces at 8 and 10 in both
  // directions, now of set 5; the ring of O at 6 and 12 is the border of set 3.
  const Table setFive = {
      {E, E, E, E, E, E}, {E, O, O, O, O, E}, {E, O, F, F, O, E},
      {E, O, F, F, O, E}, {E, O, O, O, O, E}, {E, E, E, E, E, E},
  };
  EXPECT_EQ(BigPieces(*f.doc, 5, 4, 4, 6, 6), setFive);
  EXPECT_EQ(f.doc->GetBigTilePiece(6, 6), 5) << "the old border stays";
}

TEST(FillBigTilesTest, StopsAtTheMapEdges) {
  ToolFixture f;
  (void)f.doc->Resize(9, 5);
  f.tools.SelectedTileSet = 1;
  f.tools.FillSourceSet = -1;
  FillBigTiles(f.Ctx(), 4, 2, {});
  // Big tiles start at columns 0 to 8 and rows 0 to 4, which makes 5 x 3. The last column and row
  // are filled although half of each lies outside the map.
  const Table expected = {{F, F, F, F, F, E}, {F, F, F, F, F, E}, {F, F, F, F, F, E}, {E, E, E, E, E, E}};
  EXPECT_EQ(BigPieces(*f.doc, 1, 0, 0, 6, 4), expected);
}

TEST(FillBigTilesTest, CoversAWholeMaximalMap) {
  ToolFixture f;
  (void)f.doc->Resize(999, 999);
  f.tools.SelectedTileSet = 2;
  f.tools.FillSourceSet = -1;
  FillBigTiles(f.Ctx(), 500, 500, {});
  f.Commit();
  ASSERT_EQ(f.doc->History().Count(), 1u);
  EXPECT_EQ(f.doc->History().Step(0).CellCount(), 500u * 500u) << "one cell a big tile";
  EXPECT_TRUE(f.observed.Announced(0, 0) && f.observed.Announced(998, 998));
  EXPECT_EQ(f.doc->GetBigTileSet(0, 0), 2);
  EXPECT_EQ(f.doc->GetBigTileSet(998, 998), 2);
  EXPECT_EQ(f.doc->GetBackImage(1000, 1000), -1);
}

// The attribute fill as plain recursion with a small nesting limit.
void RecursiveAttributeFill(ToolFixture& f, int col, int row, bool left, bool right, int limit) {
  const MapDocument& doc = *f.doc;
  std::vector<bool> visited(static_cast<std::size_t>(doc.MapWidth()) * doc.MapHeight());
  std::function<void(int, int, int)> visit = [&](int c, int r, int d) {
    // d counts from 0, so limit 1 marks the start alone and limit 2 adds its four neighbours.
    if (d >= limit) return;
    if (c < 0 || r < 0 || c >= doc.MapWidth() || r >= doc.MapHeight()) return;
    // A cell stays visited from the first time it is marked, however deep that was. A shorter way
    // to it later does not go on from there, so the cells cut off depend on the order left, up,
    // right, down.
    if (visited[static_cast<std::size_t>(c) * doc.MapHeight() + r]) return;
    if (doc.MapGrid().At(c, r).ExtraImage != 0) return;
    visited[static_cast<std::size_t>(c) * doc.MapHeight() + r] = true;
    if (left) f.Cell(c, r).BackImage |= BackMark;
    if (right) f.Cell(c, r).FrontImage |= FrontMark;
    visit(c - 1, r, d + 1);
    visit(c, r - 1, d + 1);
    visit(c + 1, r, d + 1);
    visit(c, r + 1, d + 1);
  };
  visit(col, row, 0);
}

TEST(FillAttributeTest, NestingLimitCutsTheSameCellsAsRecursion) {
  for (int limit : {1, 7, 23, 60, 1000}) {
    ToolFixture fill, reference;
    for (ToolFixture* f : {&fill, &reference}) {
      (void)f->doc->Resize(13, 11);
      f->Cell(4, 3).ExtraImage = 1;
      f->Cell(5, 7).ExtraImage = 2;
    }
    FillAttribute(fill.Ctx(), 6, 5, Held(true, false), limit);
    RecursiveAttributeFill(reference, 6, 5, true, false, limit);
    // Goes one past the 13 x 11 map to catch marks beyond the edge. int{...} copies the packed
    // fields, which the macro could not take by reference.
    for (int c = 0; c < 14; ++c)
      for (int r = 0; r < 12; ++r)
        ASSERT_EQ(int{fill.doc->MapGrid().At(c, r).BackImage}, int{reference.doc->MapGrid().At(c, r).BackImage})
            << "limit " << limit << " at " << c << "," << r;
  }
}

TEST(FillAttributeTest, MarksAnOpenMapUpToExtraImageCells) {
  struct Case {
    ShiftState shift;
    bool back, front;
  };
  const Case cases[] = {{Held(true, false), true, false}, {Held(false, true), false, true},
                        {Held(true, true), true, true},   {Held(false, false), false, false}};
  for (const Case& c : cases) {
    ToolFixture f;  // 200 x 200
    // Columns 0 to 149 stay open, 30000 cells, fewer than the default nesting limit of 65535 that
    // the corridor test shows, so the limit cannot cut this fill.
    for (int r = 0; r < 200; ++r) f.Cell(150, r).ExtraImage = 7;  // a wall
    FillAttribute(f.Ctx(), 3, 3, c.shift);
    int back = 0, front = 0;
    for (int x = 0; x < 201; ++x) {
      for (int y = 0; y < 201; ++y) {
        back += (f.doc->MapGrid().At(x, y).BackImage & BackMark) != 0;
        front += (f.doc->MapGrid().At(x, y).FrontImage & FrontMark) != 0;
      }
    }
    EXPECT_EQ(back, c.back ? 150 * 200 : 0);
    EXPECT_EQ(front, c.front ? 150 * 200 : 0);
  }
}

TEST(FillAttributeTest, StopsAtTheNestingLimitAlongALongCorridor) {
  ToolFixture f;
  (void)f.doc->Resize(999, 999);
  // A corridor winding through every even row, joined at alternate ends: one path of cells.
  std::vector<std::pair<int, int>> path;
  for (int r = 0; r < 999; ++r) {
    if (r % 2 == 1) {
      // The gap sits where the row above ends: row 0 ends at 998, so row 1 opens there; row 2 runs
      // back to 0, so row 3 opens at 0.
      const int gap = (r / 2) % 2 == 0 ? 998 : 0;
      for (int c = 0; c < 999; ++c)
        if (c != gap) f.Cell(c, r).ExtraImage = 1;
      path.emplace_back(gap, r);
      continue;
    }
    for (int i = 0; i < 999; ++i) path.emplace_back((r / 2) % 2 == 0 ? i : 998 - i, r);
  }
  FillAttribute(f.Ctx(), 0, 0, Held(true, false));
  for (std::size_t i = 0; i < path.size(); ++i) {
    const bool marked = f.Cell(path[i].first, path[i].second).BackImage & BackMark;
    // Each path cell lies one level deeper than the one before. A row and its gap take 1000 cells,
    // so the last marked one, index 65534, is cell 534 of row 130, at column 998 - 534 = 464.
    ASSERT_EQ(marked, i < 65535u) << "path cell " << i;
  }
}

TEST(EraseCellsTest, ClearsTheSquareOfItsModifiers) {
  struct Case {
    const char* name;
    int col, row;
    bool ctrl, shift, alt;
    int left, top, right, bottom;  // the cleared square
  };
  // Ctrl reaches one cell each way and Shift ten, cut off at 0 and 999: 3 - 10 becomes 0, 995 + 10
  // becomes 999.
  const Case cases[] = {
      {"one cell", 10, 10, false, false, false, 10, 10, 10, 10},
      {"ctrl widens to 3 x 3", 10, 10, true, false, false, 9, 9, 11, 11},
      {"shift wins over ctrl", 10, 12, true, true, false, 0, 2, 20, 22},
      {"shift near the origin", 3, 3, false, true, false, 0, 0, 13, 13},
      {"alt and ctrl", 10, 10, true, false, true, 9, 9, 11, 11},
      {"up to 999", 995, 995, false, true, false, 985, 985, 999, 999},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    const MapCell full{101, 2, 33, 0x8000 | 44, 0x85, 6, 0x87, 8, 9, 3, 10};
    for (int x = 0; x < 1011; ++x)
      for (int y = 0; y < 40; ++y) f.Cell(x, y) = full;
    for (int x = 960; x < 1011; ++x)
      for (int y = 960; y < 1011; ++y) f.Cell(x, y) = full;
    ShiftState shift;
    shift.Ctrl = c.ctrl;
    shift.Shift = c.shift;
    shift.Alt = c.alt;
    EraseCells(f.Ctx(), c.col, c.row, shift);

    MapCell erased = full;
    // Alt picks the middle image in place of the front one; the animation and door fields are
    // cleared in both cases. FrontImage loses its mark bit along with the image.
    if (c.alt)
      erased.MiddleImage = 0;
    else
      erased.FrontImage = 0;
    erased.AniFrame = erased.AniTick = erased.DoorIndex = erased.DoorOffset = 0;
    const int x0 = c.col < 500 ? 0 : 960, y0 = c.row < 500 ? 0 : 960;
    for (int x = x0; x < x0 + 51; ++x) {
      for (int y = y0; y < y0 + 40; ++y) {
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        const MapCell& cell = f.doc->MapGrid().At(x, y);
        const MapCell& want = inside ? erased : full;
        // Comparing raw bytes also covers the fields that must stay, and the packed cell has no
        // padding that could differ.
        ASSERT_EQ(0, std::memcmp(&cell, &want, sizeof(MapCell))) << c.name << " at " << x << "," << y;
      }
    }
    f.Commit();
    for (int x = c.left; x <= c.right; ++x)
      for (int y = c.top; y <= c.bottom; ++y)
        if (x >= 0 && y >= 0) {
          EXPECT_TRUE(f.observed.Announced(x, y)) << c.name << " at " << x << "," << y;
        }
  }
}

TEST(BrushAttributeTest, SetsAndClearsTheMarkOfItsButton) {
  struct Case {
    const char* name;
    MouseButton button;
    bool shift;
    int col, row;
    bool front;  // FrontImage and FrontMark, else BackImage and BackMark
    int left, top, right, bottom;  // the cells changed
  };
  // Shift reaches two cells each way and stops at 0 and 998: 1 - 2 becomes 0, 997 + 2 becomes 998.
  const Case cases[] = {
      {"left sets BackMark", MouseButton::Left, false, 5, 6, false, 5, 6, 5, 6},
      {"right with shift near the origin", MouseButton::Right, true, 1, 1, true, 0, 0, 3, 3},
      {"shift stops at 998", MouseButton::Left, true, 997, 997, false, 995, 995, 998, 998},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    // Cell fields are packed, so they are read by value.
    auto field = [&](const MapCell& cell) -> int { return c.front ? cell.FrontImage : cell.BackImage; };
    ShiftState shift;
    shift.Shift = c.shift;
    // A nonzero image in the centre shows that setting the mark adds a bit to the number and does
    // not overwrite it.
    if (c.front)
      f.Cell(c.col, c.row).FrontImage = 12;
    else
      f.Cell(c.col, c.row).BackImage = 12;
    BrushAttribute(f.Ctx(), c.col, c.row, shift, c.button);
    for (int x = c.col - 4; x <= c.col + 4; ++x) {
      for (int y = c.row - 4; y <= c.row + 4; ++y) {
        const MapCell* cell = f.doc->CellAt(x, y);
        if (!cell) continue;
        const bool inside = x >= c.left && x <= c.right && y >= c.top && y <= c.bottom;
        EXPECT_EQ((field(*cell) & 0x8000) != 0, inside) << c.name << " at " << x << "," << y;
      }
    }
    EXPECT_EQ(field(f.doc->MapGrid().At(c.col, c.row)) & 0x7FFF, 12) << "the image stays";

    // Shift is left as it was, so Ctrl clears the same cells that were just marked.
    shift.Ctrl = true;
    BrushAttribute(f.Ctx(), c.col, c.row, shift, c.button);
    EXPECT_EQ(field(f.doc->MapGrid().At(c.col, c.row)), 12) << c.name << ": ctrl clears";
    EXPECT_EQ(field(f.doc->MapGrid().At(c.left, c.top)) & 0x8000, 0) << c.name << ": ctrl clears";
  }
}

TEST(BrushAttributeTest, NoButtonChangesNothing) {
  ToolFixture f;
  ShiftState shift;
  shift.Shift = true;
  BrushAttribute(f.Ctx(), 10, 10, shift, MouseButton::None);
  BrushAttribute(f.Ctx(), 10, 10, shift, MouseButton::Middle);
  // This is the 5 x 5 block that Shift would cover. The OR is 0 only if both fields are 0.
  for (int x = 8; x <= 12; ++x)
    for (int y = 8; y <= 12; ++y) EXPECT_EQ(f.doc->MapGrid().At(x, y).BackImage | int{f.doc->MapGrid().At(x, y).FrontImage}, 0);
}

}  // namespace
}  // namespace tarnwick
