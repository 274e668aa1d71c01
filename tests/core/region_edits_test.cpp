/*
 * Checks copying, pasting, cutting, deleting and moving map regions by comparing raw cells. The
 * usual path is to fill a fixed corner of the grid with a pattern, take a snapshot, run the edit
 * and compare the whole corner with what a function says of each place. Those expectations come
 * from the snapshot and CopyLayer, not from the edit's result, so cells that must stay count as
 * much as changed ones. Rounds of a loop share one document, so each starts with MakeMap and takes
 * its snapshot before the edit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/document/cell_layers.h"
#include "core/document/map_document.h"
#include "core/regions/region_edits.h"
#include "support/map_fixture.h"

namespace tarnwick {
namespace {

// Cells are compared from this corner of the grid: past every map the tests make, so that a write
// beyond a map's edge shows.
constexpr int Area = 48;

// Compares every byte, the trailer included, so a change outside the layers counts too.
bool SameRegionCell(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A cell with every byte set, differently for every place, and the trailer as map files have it.
MapCell Patterned(int x, int y) {
  MapCell cell;
  auto* bytes = reinterpret_cast<unsigned char*>(&cell);
  // The byte depends on place and offset: cell (0, 0) begins 1, 8, 15 and cell (1, 0) begins 32,
  // 39, 46, so content that lands one cell off shows.
  for (std::size_t i = 0; i < sizeof cell; ++i)
    bytes[i] = static_cast<unsigned char>(x * 31 + y * 17 + static_cast<int>(i) * 7 + 1);
  cell.Trailer = 10;
  return cell;
}

// What a put-down of `from` makes of `to`, by the layers' own accessors.
MapCell WithLayers(MapCell to, const MapCell& from, CellLayerSet layers) {
  // Layers not chosen, and the trailer, keep what `to` had. With MapCell{} as `from`, this is what
  // a delete leaves.
  for (const CellLayer layer : AllCellLayers)
    if (layers.Has(layer)) CopyLayer(to, from, layer);
  return to;
}

using CellSnapshot = std::vector<MapCell>;

class RegionEditsTest : public ::testing::Test {
 protected:
  // A map of that size; every cell of the area holds something, beyond the map too (as after a
  // shrink), but for the cells listed as empty.
  void MakeMap(int width, int height, const std::vector<std::pair<int, int>>& empty = {}) {
    testing::MapSetup setup(*doc);
    setup.Size(width, height);
    // The fill ignores the map's size: around a 21 x 15 map, columns 21 to 47 hold data that an
    // edit must leave alone.
    for (int x = 0; x < Area; ++x)
      for (int y = 0; y < Area; ++y) setup(x, y) = Patterned(x, y);
    for (const auto& [x, y] : empty) setup(x, y) = MapCell{};
  }
  CellSnapshot Snapshot() const {
    CellSnapshot cells;
    // Column by column, so At finds (x, y) at x * 48 + y: (2, 3) is entry 99. MovedCell counts the
    // same way, and the three must change together.
    for (int x = 0; x < Area; ++x)
      for (int y = 0; y < Area; ++y) cells.push_back(doc->MapGrid().At(x, y));
    return cells;
  }
  static const MapCell& At(const CellSnapshot& cells, int x, int y) { return cells[static_cast<std::size_t>(x * Area + y)]; }
  // Every cell of the area is what `expected` says.
  void ExpectCells(const std::function<MapCell(int, int)>& expected, const std::string& what) const {
    int wrong = 0;
    // Reports the first five wrong cells and only counts the rest; a wholly wrong area would
    // otherwise give 2304 messages.
    for (int x = 0; x < Area; ++x)
      for (int y = 0; y < Area; ++y)
        if (!SameRegionCell(doc->MapGrid().At(x, y), expected(x, y)) && ++wrong <= 5)
          ADD_FAILURE() << what << ": cell (" << x << ", " << y << ")";
  }

  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
};

// Two rectangles, one of them past the bottom of a 21 x 15 map.
CellSelection TwoRectangles() {
  CellSelection selection;
  // Right and bottom edges are exclusive: this covers columns 2 to 7 and rows 2 to 5. Columns 8
  // and 9 belong to neither rectangle, so a clip around both has cells it does not hold.
  selection.Replace({2, 2, 8, 6});
  selection.Add({10, 4, 14, 20});
  return selection;
}

TEST_F(RegionEditsTest, CopyTakesWholeCellsOfTheSelectionOnTheMap) {
  MakeMap(21, 15);
  const CellSelection selection = TwoRectangles();
  const CellClip clip = CopyRegion(*doc, selection);
  ASSERT_EQ(clip.Width(), 12);
  ASSERT_EQ(clip.Height(), 13) << "rows 15 and beyond are not on the map";
  for (int c = 0; c < clip.Width(); ++c)
    for (int r = 0; r < clip.Height(); ++r) {
      const bool held = selection.Contains(2 + c, 2 + r);
      EXPECT_EQ(clip.Holds(c, r), held) << c << ", " << r;
      MapCell expected = held ? Patterned(2 + c, 2 + r) : MapCell{};
      expected.Trailer = 0;
      EXPECT_TRUE(SameRegionCell(clip.Cell(c, r), expected)) << c << ", " << r;
    }
  EXPECT_EQ(doc->History().Count(), 0u) << "a copy changes nothing";

  CellSelection beyond;
  // Starts past the last column, 20. The grid holds pattern cells there, so an empty clip shows
  // that the map's size limits a copy.
  beyond.Replace({22, 0, 30, 4});
  EXPECT_TRUE(CopyRegion(*doc, beyond).Empty());
}

// Single layers show a write that spills into another layer. The texts must be ones
// ParseCellLayerSet accepts, as its result is dereferenced unchecked.
const CellLayerSet LayerChoices[] = {
    CellLayerSet::All(),
    CellLayerSet::Of(CellLayer::BigTile),
    CellLayerSet::Of(CellLayer::SmallTile),
    CellLayerSet::Of(CellLayer::Object),
    CellLayerSet::Of(CellLayer::Marks),
    CellLayerSet::Of(CellLayer::Animation),
    CellLayerSet::Of(CellLayer::Light),
    CellLayerSet::Of(CellLayer::Door),
    *ParseCellLayerSet("tiles,objects"),
    *ParseCellLayerSet("marks,lights,doors"),
};

// A piece of 6 x 6 from (0, 0) with a hole at (2..3, 2..3) and an empty cell at (1, 1).
CellClip HoledPiece(const MapDocument& doc) {
  // The empty cell comes from the map, so MakeMap must have been given {1, 1} as empty. A paste
  // skips the hole but writes the empty cell.
  CellSelection selection;
  selection.Replace({0, 0, 6, 6});
  selection.Remove({2, 2, 4, 4});
  return CopyRegion(doc, selection);
}

TEST_F(RegionEditsTest, APutDownWritesTheChosenLayersOfEveryCellOfThePiece) {
  for (const CellLayerSet layers : LayerChoices) {
    MakeMap(40, 30, {{1, 1}});
    const CellClip clip = HoledPiece(*doc);
    const CellSnapshot before = Snapshot();
    EXPECT_TRUE(PasteClip(*doc, clip, 11, 9, layers));
    // (11, 9) rounds down to (10, 8).
    ExpectCells(
        [&](int x, int y) {
          const int c = x - 10, r = y - 8;
          const bool inPiece = c >= 0 && r >= 0 && c < 6 && r < 6 && clip.Holds(c, r);
          return inPiece ? WithLayers(At(before, x, y), clip.Cell(c, r), layers) : At(before, x, y);
        },
        "layers " + CellLayerSetText(layers));
  }
}

TEST_F(RegionEditsTest, TheEmptyCellsOfAPieceAreWrittenToo) {
  MakeMap(40, 30, {{1, 1}});
  // From (20, 20), the piece's empty cell (1, 1) lands on (21, 21) and the hole's first cell (2,
  // 2) on (22, 22).
  ASSERT_TRUE(PasteClip(*doc, HoledPiece(*doc), 20, 20, CellLayerSet::All()));
  EXPECT_EQ(doc->GetBackImage(21, 21), -1) << "the empty cell's tile is put down as empty";
  EXPECT_EQ(doc->GetObjectNumber(21, 21), -1);
  EXPECT_EQ(doc->MapGrid().At(21, 21).Trailer, 10) << "the trailer is no layer's";
  EXPECT_TRUE(SameRegionCell(doc->MapGrid().At(22, 22), Patterned(22, 22))) << "a hole of the piece keeps the cell";
}

TEST_F(RegionEditsTest, APutDownLeavesOutWhatFallsOffTheMap) {
  struct Case {
    std::int32_t col, row;  // as given
    int left, top;          // where the piece's top-left lands
  };
  // Positions round down to even, also below zero: -3 becomes -4, not -2, and then only the
  // piece's columns and rows 4 and 5 reach the map. At -6 all six columns fall off the left edge,
  // at 30 they lie past the right one.
  const Case cases[] = {{-3, -3, -4, -4}, {18, 12, 18, 12}, {19, 13, 18, 12}, {-6, 10, -6, 10}, {30, 0, 30, 0}};
  for (const Case& c : cases) {
    MakeMap(21, 15);
    CellSelection selection;
    selection.Replace({0, 0, 6, 6});
    MapCell marker{};
    marker.MiddleImage = 4242;
    {
      testing::MapSetup setup(*doc);
      for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) setup(x, y) = marker;
    }
    const CellClip clip = CopyRegion(*doc, selection);
    // The paste's result is not checked because it varies: at (-4, -4) the marker lands on cells
    // that hold it already, and at -6 and 30 nothing lands on the map. Only the two pastes at (18,
    // 12) change cells.
    const CellSnapshot before = Snapshot();
    (void)PasteClip(*doc, clip, c.col, c.row, CellLayerSet::All());
    ExpectCells(
        [&](int x, int y) {
          const bool onMap = x < 21 && y < 15;
          const bool inPiece = x >= c.left && y >= c.top && x < c.left + 6 && y < c.top + 6;
          return onMap && inPiece ? WithLayers(At(before, x, y), marker, CellLayerSet::All()) : At(before, x, y);
        },
        "paste at " + std::to_string(c.col) + ", " + std::to_string(c.row));
  }
}

TEST_F(RegionEditsTest, DeleteAndCutEmptyOnlyTheChosenLayersOfTheSelectionOnTheMap) {
  for (const CellLayerSet layers : LayerChoices) {
    for (const bool cut : {false, true}) {
      MakeMap(21, 15);
      const CellSelection selection = TwoRectangles();
      const CellClip copied = CopyRegion(*doc, selection);
      const CellSnapshot before = Snapshot();
      CellClip clip;
      EXPECT_TRUE(cut ? CutRegion(*doc, selection, layers, clip) : DeleteRegion(*doc, selection, layers));
      const std::string what = std::string(cut ? "cut " : "delete ") + CellLayerSetText(layers);
      if (cut) {
        EXPECT_EQ(clip, copied) << what << ": a cut copies every layer";
      }
      ExpectCells(
          [&](int x, int y) {
            // The second rectangle reaches down to row 19, but rows from 15 on are off the map and
            // must stay as they were.
            const bool emptied = x < 21 && y < 15 && selection.Contains(x, y);
            return emptied ? WithLayers(At(before, x, y), MapCell{}, layers) : At(before, x, y);
          },
          what);
    }
  }
}

TEST_F(RegionEditsTest, AnEditThatChangesNothingMakesNoStep) {
  MakeMap(21, 15, {{0, 0}, {1, 0}, {0, 1}, {1, 1}});
  CellSelection corner;
  // These four cells are empty already, so neither deleting them nor putting their clip back
  // changes anything.
  corner.Replace({0, 0, 2, 2});
  EXPECT_FALSE(DeleteRegion(*doc, corner, CellLayerSet::All()));
  CellClip clip;
  EXPECT_FALSE(CutRegion(*doc, corner, CellLayerSet::All(), clip));
  EXPECT_EQ(clip.Width(), 2) << "the empty cells are copied all the same";
  EXPECT_FALSE(PasteClip(*doc, clip, 0, 0, CellLayerSet::All()));
  EXPECT_FALSE(PasteClip(*doc, CopyRegion(*doc, TwoRectangles()), 2, 2, CellLayerSet::All()))
      << "a piece put back where it was";
  EXPECT_FALSE(MoveRegion(*doc, TwoRectangles(), 0, 0, CellLayerSet::All()));
  EXPECT_FALSE(PasteClip(*doc, CellClip(), 4, 4, CellLayerSet::All()));
  EXPECT_EQ(doc->History().Count(), 0u);
}

// The piece read first, whole, then its cells emptied, then put down: written apart from the
// code, cell by cell.
MapCell MovedCell(const CellSnapshot& before, const CellSelection& selection, int x, int y, int dx, int dy,
                  CellLayerSet layers, int width, int height) {
  const auto onMap = [&](int cx, int cy) { return cx >= 0 && cy >= 0 && cx < width && cy < height; };
  MapCell cell = before[static_cast<std::size_t>(x * Area + y)];
  if (!onMap(x, y)) return cell;
  // Emptying comes before putting down, so a cell both left and reached ends with the moved
  // content. With every layer of {4, 4, 12, 10} moved by 2 columns, (6, 4) takes what (4, 4) held,
  // while (4, 4) stays empty because its source (2, 4) is not selected.
  if (selection.Contains(x, y)) cell = WithLayers(cell, MapCell{}, layers);
  const int fromX = x - dx, fromY = y - dy;
  // Reads from `before`, so no cell already changed can be a source.
  if (onMap(fromX, fromY) && selection.Contains(fromX, fromY))
    cell = WithLayers(cell, before[static_cast<std::size_t>(fromX * Area + fromY)], layers);
  return cell;
}

TEST_F(RegionEditsTest, AMoveOverItselfTakesTheContentAsItWasBefore) {
  struct Case {
    std::int32_t dx, dy;  // as given
    int evenDx, evenDy;
    CellLayerSet layers;
  };
  const Case cases[] = {
      {2, 0, 2, 0, CellLayerSet::All()},
      {3, 3, 2, 2, *ParseCellLayerSet("tiles,objects")},  // rounded down to even
      {-2, -2, -2, -2, CellLayerSet::All()},
      {-1, 4, -2, 4, CellLayerSet::Of(CellLayer::Door)},
      {8, 6, 8, 6, CellLayerSet::All()},    // partly off the map's far edges
      {-6, 0, -6, 0, CellLayerSet::All()},    // partly off its left edge
  };
  // A rectangle with a hole, two whose cells land on each other's, and the whole map.
  CellSelection holed;
  holed.Replace({4, 4, 12, 10});
  holed.Remove({6, 6, 8, 8});
  CellSelection whole;
  whole.SelectAll(21, 15);
  const std::pair<const char*, CellSelection> selections[] = {{"holed", holed}, {"two", TwoRectangles()}, {"whole", whole}};
  for (const auto& [name, selection] : selections) {
    for (const Case& c : cases) {
      // (5, 5) is in all three selections, so an empty cell travels too and must empty the place
      // it reaches on the map.
      MakeMap(21, 15, {{5, 5}});
      const CellSnapshot before = Snapshot();
      EXPECT_TRUE(MoveRegion(*doc, selection, c.dx, c.dy, c.layers));
      ExpectCells(
          [&](int x, int y) { return MovedCell(before, selection, x, y, c.evenDx, c.evenDy, c.layers, 21, 15); },
          std::string(name) + " moved by " + std::to_string(c.dx) + ", " + std::to_string(c.dy));
    }
  }
}

struct StepCase {
  std::string_view name;
  std::function<bool(MapDocument&)> run;
};

TEST_F(RegionEditsTest, EachChangeIsOneNamedStepThatUndoGivesBackExactly) {
  const CellLayerSet tilesAndObjects = *ParseCellLayerSet("tiles,objects");
  const StepCase cases[] = {
      {DeleteStepName, [&](MapDocument& d) { return DeleteRegion(d, TwoRectangles(), tilesAndObjects); }},
      {CutStepName,
       [&](MapDocument& d) {
         CellClip clip;
         return CutRegion(d, TwoRectangles(), CellLayerSet::All(), clip);
       }},
      {PasteStepName,
       [&](MapDocument& d) { return PasteClip(d, CopyRegion(d, TwoRectangles()), 9, 1, tilesAndObjects); }},
      {MoveStepName, [&](MapDocument& d) { return MoveRegion(d, TwoRectangles(), 2, 2, CellLayerSet::All()); }},
  };
  for (const StepCase& c : cases) {
    MakeMap(21, 15, {{3, 3}});
    const CellSnapshot before = Snapshot();
    ASSERT_TRUE(c.run(*doc)) << c.name;
    // Kept so that the redo is compared with the edit's own result.
    const CellSnapshot after = Snapshot();
    // One step in each round although the document is reused, so MakeMap has to leave the history
    // empty. The paste case also shows that the copy inside it adds no step.
    ASSERT_EQ(doc->History().Count(), 1u) << c.name;
    EXPECT_EQ(doc->History().Step(0).Name(), c.name);
    EXPECT_TRUE(doc->Modified()) << c.name;
    ASSERT_TRUE(doc->Undo());
    ExpectCells([&](int x, int y) { return At(before, x, y); }, std::string(c.name) + " undone");
    ASSERT_TRUE(doc->Redo());
    ExpectCells([&](int x, int y) { return At(after, x, y); }, std::string(c.name) + " redone");
  }
}

}  // namespace
}  // namespace tarnwick
