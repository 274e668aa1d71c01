/*
 * Presses the big-tile tools on a small scene and checks what ends up in the map's BackImage
 * layer. The first tests make whole presses of the auto tool and compare tables of pieces; the
 * later ones set neighbours by hand and call single passes and ranking helpers, so a broken rule
 * shows up apart from a full press. The last two cover the normal tool. A block is two cells wide
 * and high, so pieces sit on even coordinates, and announced regions are checked only after
 * Commit.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "core/tools/big_autotile.h"
#include "support/tool_fixture.h"

namespace tarnwick {
namespace {

using testing::BigFull;
using testing::BigPieces;
using testing::Table;
using testing::ToolFixture;

// Which of the full pieces 0 to 4 lands on a block is random, so the tables use one value for
// whichever was drawn.
constexpr int F = BigFull;
constexpr int E = testing::BigEmpty;

class BigAutoTileTest : public ::testing::Test {
 protected:
  // Piece p of set s reads back from GetBackImage as s * 50 + p and is stored one higher, with a
  // stored 0 meaning empty. Set 3 therefore reads as 150 to 199.
  void SetUp() override { f.tools.SelectedTileSet = 3; }

  void Auto(int col, int row) { AutoPaintBigTiles(f.Ctx(), col, row, {}); }

  ToolFixture f;
};

// One press at (8, 8): the patch, its border and nothing else, read from (4, 4).
const Table OnePress = {
    {E, E, E, E, E, E},       //
    {E, 5, 15, 16, 6, E},     //
    {E, 20, F, F, 21, E},     //
    {E, 22, F, F, 23, E},     //
    {E, 7, 17, 18, 8, E},     //
    {E, E, E, E, E, E},
};

TEST_F(BigAutoTileTest, OnePressOnAnEmptyAreaDrawsAClosedPatch) {
  Auto(8, 8);
  EXPECT_EQ(BigPieces(*f.doc, 3, 4, 4, 6, 6), OnePress);
  // The core writes all four cells of its blocks; later passes rewrite only the drawn cell.
  EXPECT_EQ(f.doc->GetBigTileSet(9, 9), 3);
  EXPECT_LE(f.doc->GetBigTilePiece(9, 9), 4);
  EXPECT_EQ(f.doc->GetBackImage(7, 7), -1);
}

TEST_F(BigAutoTileTest, ThePatchIsAnnouncedOnce) {
  Auto(8, 8);
  f.Commit();
  ASSERT_EQ(f.observed.regions.size(), 1u);
  // The four core blocks at 8 and 10 plus the border at 6 and 12 make sixteen blocks, all inside
  // the single region.
  for (int c = 6; c <= 12; c += 2)
    for (int r = 6; r <= 12; r += 2) EXPECT_TRUE(f.observed.Announced(c, r)) << c << "," << r;
  EXPECT_FALSE(f.observed.Announced(4, 4)) << "nothing around the border";
}

TEST_F(BigAutoTileTest, PressesSideBySideGrowOnePatch) {
  struct Case {
    const char* name;
    int secondCol, secondRow;
    int cols, rows;
    Table expected;
  };
  // The second press lies four cells on, so its core takes over the first patch's border there.
  // East: column 12 held 21 and 23 and must now be full, while the closing border moves to column
  // 16.
  const Case cases[] = {
      {"east", 12, 8, 8, 6,
       {{E, E, E, E, E, E, E, E},
        {E, 5, 15, 16, 15, 16, 6, E},
        {E, 20, F, F, F, F, 21, E},
        {E, 22, F, F, F, F, 23, E},
        {E, 7, 17, 18, 17, 18, 8, E},
        {E, E, E, E, E, E, E, E}}},
      {"south", 8, 12, 6, 8,
       {{E, E, E, E, E, E},
        {E, 5, 15, 16, 6, E},
        {E, 20, F, F, 21, E},
        {E, 22, F, F, 23, E},
        {E, 20, F, F, 21, E},
        {E, 22, F, F, 23, E},
        {E, 7, 17, 18, 8, E},
        {E, E, E, E, E, E}}},
  };
  for (const Case& c : cases) {
    // A new document for each case keeps the patches of earlier cases from joining this one.
    ToolFixture fresh;
    fresh.tools.SelectedTileSet = 3;
    AutoPaintBigTiles(fresh.Ctx(), 8, 8, {});
    AutoPaintBigTiles(fresh.Ctx(), c.secondCol, c.secondRow, {});
    EXPECT_EQ(BigPieces(*fresh.doc, 3, 4, 4, c.cols, c.rows), c.expected) << c.name;
  }
}

TEST_F(BigAutoTileTest, DiagonalPressesGetDiagonalEdges) {
  Auto(8, 8);
  Auto(12, 12);
  struct Expect {
    int col, row, piece;
  };
  // North-east and south-west sides of the joined patch.
  const Expect expected[] = {{12, 8, 11}, {14, 10, 11}, {14, 8, 6},  {16, 10, 6},  {8, 12, 12},
                             {10, 14, 12}, {6, 12, 7},  {8, 14, 7}, {10, 16, 7}};
  for (const Expect& e : expected) {
    EXPECT_EQ(f.doc->GetBigTileSet(e.col, e.row), 3) << e.col << "," << e.row;
    EXPECT_EQ(f.doc->GetBigTilePiece(e.col, e.row), e.piece) << e.col << "," << e.row;
  }
}

TEST_F(BigAutoTileTest, PressAtTheOriginKeepsOnlyTheEastAndSouthBorders) {
  Auto(0, 0);
  // The west and north borders would fall at -2, outside the grid, so the core starts in the
  // table's first cell.
  const Table expected = {
      {F, F, 21, E},
      {F, F, 23, E},
      {17, 18, 8, E},
      {E, E, E, E},
  };
  EXPECT_EQ(BigPieces(*f.doc, 3, 0, 0, 4, 4), expected);
}

TEST_F(BigAutoTileTest, PressWithAnotherSetTurnsThePatchOver) {
  Auto(8, 8);
  // Pieces of another set give way whatever their rank, so even the full core of set 3 is
  // replaced.
  f.tools.SelectedTileSet = 7;
  Auto(8, 8);
  EXPECT_EQ(BigPieces(*f.doc, 7, 4, 4, 6, 6), OnePress);
}

TEST_F(BigAutoTileTest, MarkedPositionCountsAsAnotherSetAndKeepsItsMark) {
  // (6, 8) is where the west edge goes; (8, 8) is a core block.
  f.Cell(6, 8).BackImage = BackMark;
  Auto(8, 8);
  const std::uint16_t edge = f.Cell(6, 8).BackImage;
  EXPECT_TRUE(edge & BackMark);
  EXPECT_EQ(((edge & 0x7FFF) - 1) / 50, 3) << "replaced by a piece of the set";

  // A position whose four neighbours are full pieces of the set, one of them marked.
  ToolFixture g;
  g.tools.SelectedTileSet = 3;
  const std::pair<int, int> around[] = {{18, 20}, {20, 18}, {22, 20}, {20, 22}};
  // Stored 151 reads as 150, which is piece 0 of set 3, a full one.
  for (const auto& [c, r] : around) g.Edit().SetBackImage(c, r, 3 * 50 + 1);
  g.Cell(22, 20).BackImage |= BackMark;
  // Comparing the generator's state also catches a piece that is drawn and then thrown away. The
  // marked neighbour does not count for the set, so only three sides match and the position must
  // stay empty.
  const std::uint32_t before = g.random.State();
  FillInPass(g.Ctx(), 20, 20);
  EXPECT_EQ(g.doc->GetBackImage(20, 20), -1);
  EXPECT_EQ(g.random.State(), before) << "no piece drawn";
  // Clearing the mark is the only change, so the fill that follows shows that the mark alone held
  // it back.
  g.Cell(22, 20).BackImage &= 0x7FFF;
  FillInPass(g.Ctx(), 20, 20);
  EXPECT_EQ(g.doc->GetBigTileSet(20, 20), 3);
  EXPECT_LE(g.doc->GetBigTilePiece(20, 20), 4);
}

TEST(ShapeEdgesPassTest, RulesOfTheEntryPiece) {
  struct Case {
    const char* name;
    int entry;  // BackImage - 1 at (20, 20), -1 for none
    int north, south, west, east;  // pieces of set 3 around it, -1 for none
    int expected;  // BackImage - 1 afterwards
  };
  constexpr int S = 3 * 50;
  // The order of the pass's tests matters here. With 12, 11, 11 and 12 around a full piece, the
  // north and west pair alone would give 10, as in the case before, but a later corner also
  // matches and leaves 13.
  const Case cases[] = {
      {"diagonal above a west edge", S + 10, -1, 22, -1, -1, S + 20},
      {"second test stands", S + 10, -1, 12, -1, 16, S + 15},
      {"straight edge keeps its partner", S + 15, -1, -1, -1, 11, S + 15},
      {"straight edge without partner", S + 15, -1, -1, 16, -1, S + 10},
      {"full piece in an inner corner", S + 2, 12, -1, 11, -1, S + 10},
      {"later corner overwrites", S + 2, 12, 11, 11, 12, S + 13},
      {"outer corner on an empty position", -1, -1, 20, -1, 15, S + 5},
      {"outer corner over another set", 7 * 50 + 1, 22, -1, -1, 17, S + 7},
      {"piece of the set gets no corner", S + 30, -1, 20, -1, 15, S + 30},
      {"other entries stay", S + 24, 10, 10, 10, 10, S + 24},
  };
  for (const Case& c : cases) {
    ToolFixture f;
    f.tools.SelectedTileSet = 3;
    f.Edit().SetBackImage(20, 20, c.entry + 1);
    // Neighbouring blocks are two cells away, not one.
    const int around[][3] = {{20, 18, c.north}, {20, 22, c.south}, {18, 20, c.west}, {22, 20, c.east}};
    for (const auto& n : around)
      if (n[2] >= 0) f.Edit().SetBackImage(n[0], n[1], S + n[2] + 1);
    ShapeEdgesPass(f.Ctx(), 20, 20);
    EXPECT_EQ(f.doc->GetBackImage(20, 20), c.expected) << c.name;
  }
}

TEST(ShapeEdgesPassTest, NeighboursOutsideTheGridMatchNothing) {
  ToolFixture f;
  f.tools.SelectedTileSet = 1;
  f.Edit().SetBackImage(998, 10, 50 + 15 + 1);  // a north edge whose east partner would lie at 1000
  ShapeEdgesPass(f.Ctx(), 998, 10);
  // With no partner to the east, edge 15 turns into diagonal 10, just as it does inside the grid.
  EXPECT_EQ(f.doc->GetBigTilePiece(998, 10), 10);
}

TEST(PieceRankTest, RanksByPieceRange) {
  // The values sit mostly at the ends of the ranges, so a limit that is off by one fails. A higher
  // rank wins in OfferPiece; -1 and pieces from 29 up rank 0.
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 6},  {4, 6},  {5, 1},  {8, 1},  {9, 5},  {13, 5},
                                       {14, 4}, {23, 4}, {24, 2}, {28, 2}, {29, 0}, {49, 0}, {700, 0}};
  for (const auto& [piece, rank] : cases) EXPECT_EQ(PieceRank(piece), rank) << piece;
}

TEST(OfferPieceTest, ReplacesOnlyWeakerPiecesOfTheSameSet) {
  struct Case {
    int held;  // BackImage - 1, -1 for none
    int offered;
    int expected;
  };
  // Within one set the offer must rank strictly higher: 15 (rank 4) replaces corner 6 (rank 1),
  // but not 16, which also ranks 4. Between equals the first piece placed stays.
  const Case cases[] = {
      {-1, 5, 2 * 50 + 5},          // empty
      {7 * 50 + 2, 5, 2 * 50 + 5},  // another set, even a full piece
      {2 * 50 + 6, 15, 2 * 50 + 15},  // weaker corner of the set
      {2 * 50 + 15, 10, 2 * 50 + 10},  // straight edge (4) under a diagonal (5)
      {2 * 50 + 10, 15, 2 * 50 + 10},  // diagonal stays against a straight edge
      {2 * 50 + 16, 15, 2 * 50 + 16},  // equal rank stays
      {2 * 50 + 3, 10, 2 * 50 + 3},    // full piece stays
  };
  for (const Case& c : cases) {
    ToolFixture f;
    f.Edit().SetBackImage(4, 4, c.held + 1);
    OfferPiece(f.Ctx(), 4, 4, c.offered, 2);
    EXPECT_EQ(f.doc->GetBackImage(4, 4), c.expected) << c.held << " offered " << c.offered;
  }
}

TEST(PaintBigTileTest, NormalToolWritesTheChosenTileOnTheBlockCorner) {
  ToolFixture f;
  f.tools.SelectedTile = 123;
  // The odd cell (5, 7) is rounded down to its block's corner (4, 6).
  PaintBigTile(f.Ctx(), 5, 7, {});
  EXPECT_EQ(f.doc->GetBackImage(4, 6), 123);
  EXPECT_EQ(f.doc->GetBackImage(5, 7), -1) << "only the top-left cell";
  EXPECT_EQ(f.tools.LastPickedTile, 123);
  f.Commit();
  EXPECT_EQ(f.observed.regions, std::vector<CellRegion>{{CellRect::OfCell(4, 6)}});
}

TEST(PaintBigTileTest, NoTileChangesNothingAndAltErasesKeepingTheMark) {
  ToolFixture f;
  // Written through MapLoad so that the setup leaves no undo step, which the count of 0 below
  // depends on.
  MapLoad{*f.doc}.Grid().At(4, 6).BackImage = BackMark | 124;
  f.tools.SelectedTile = -1;
  PaintBigTile(f.Ctx(), 4, 6, {});
  EXPECT_EQ(int{f.doc->MapGrid().At(4, 6).BackImage}, BackMark | 124);
  EXPECT_EQ(f.tools.LastPickedTile, -1);
  f.Commit();
  EXPECT_TRUE(f.observed.regions.empty());
  EXPECT_EQ(f.doc->History().Count(), 0u) << "nothing changed, so no step";

  ShiftState alt;
  alt.Alt = true;
  // SelectedTile is still -1, so erasing needs no chosen tile. The tile bits go to 0, which is
  // empty, and the mark bit remains.
  PaintBigTile(f.Ctx(), 4, 6, alt);
  EXPECT_EQ(int{f.doc->MapGrid().At(4, 6).BackImage}, BackMark);
}

}  // namespace
}  // namespace tarnwick
