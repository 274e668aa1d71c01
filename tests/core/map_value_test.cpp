#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>

#include "core/document/map_value.h"

namespace tarnwick {
namespace {

// A map whose cells all differ, with one cell beyond its size (kept for when the map grows).
void FillMap(MapValue& map, int width, int height, int seed) {
  map.SetSize(width, height);
  map.SetXorWord(static_cast<std::uint16_t>(0x1000 + seed));
  for (int x = 0; x < width; ++x)
    for (int y = 0; y < height; ++y) {
      MapCell& cell = map.Grid().At(x, y);
      cell.BackImage = static_cast<std::uint16_t>(1 + x * 31 + y + seed);
      cell.Light = static_cast<std::uint8_t>(x + y * 7 + seed);
    }
  map.Grid().At(width + 3, height + 5).DoorIndex = static_cast<std::uint8_t>(seed + 1);
}

// Every cell of the grid, byte for byte, with the size and word: what a value is, read apart
// from its own comparison.
bool SameEverywhere(const MapValue& a, const MapValue& b) {
  return a.MapWidth() == b.MapWidth() && a.MapHeight() == b.MapHeight() && a.XorWord() == b.XorWord() &&
         std::memcmp(a.MapGrid().Data(), b.MapGrid().Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
}

struct CopyCase {
  const char* what;
  // Makes the copy of `source`; `target` is a value that held a map before, for assignments.
  std::function<MapValue(const MapValue& source, MapValue& target)> copy;
};

TEST(MapValue, ACopyIsEqualCellForCellAndIndependentOfItsSource) {
  const CopyCase cases[] = {
      {"copy construction", [](const MapValue& source, MapValue&) { return MapValue(source); }},
      {"assigned over a larger map",
       [](const MapValue& source, MapValue& target) {
         FillMap(target, 300, 250, 9);
         target = source;
         return std::move(target);
       }},
      {"assigned over a smaller map",
       [](const MapValue& source, MapValue& target) {
         FillMap(target, 2, 3, 5);
         target = source;
         return std::move(target);
       }},
  };
  for (const CopyCase& c : cases) {
    MapValue source;
    FillMap(source, 40, 30, 1);
    MapValue target;
    MapValue copy = c.copy(source, target);
    EXPECT_TRUE(SameEverywhere(copy, source)) << c.what;
    EXPECT_TRUE(copy == source) << c.what;

    copy.Grid().At(4, 4).MiddleImage = 77;
    EXPECT_EQ(source.MapGrid().At(4, 4).MiddleImage, 0) << c.what << ": the source keeps its cells";
    source.SetSize(12, 13);
    source.Grid().At(6, 6).FrontImage = 5;
    EXPECT_EQ(copy.MapWidth(), 40) << c.what;
    EXPECT_EQ(copy.MapGrid().At(6, 6).FrontImage, 0) << c.what << ": the copy keeps its own";
    EXPECT_FALSE(copy == source) << c.what;
  }
}

TEST(MapValue, ASelfAssignmentKeepsTheMap) {
  MapValue map;
  FillMap(map, 20, 10, 3);
  const MapValue before = map;
  MapValue& same = map;
  map = same;
  EXPECT_TRUE(SameEverywhere(map, before));
}

struct DifferenceCase {
  const char* what;
  void (*change)(MapValue&);
  bool equal;
};

// Two values are equal exactly when every byte of them is: a difference anywhere, beyond the size
// too, counts; how a grid came to hold what it holds does not.
TEST(MapValue, ComparesSizeWordAndEveryCell) {
  const DifferenceCase cases[] = {
      {"nothing changed", [](MapValue&) {}, true},
      {"a wider map", [](MapValue& m) { m.SetSize(m.MapWidth() + 1, m.MapHeight()); }, false},
      {"a taller map", [](MapValue& m) { m.SetSize(m.MapWidth(), m.MapHeight() + 1); }, false},
      {"another word", [](MapValue& m) { m.SetXorWord(static_cast<std::uint16_t>(m.XorWord() ^ 1)); }, false},
      {"a byte of a cell", [](MapValue& m) { m.Grid().At(7, 9).AniTick ^= 1; }, false},
      {"the trailer byte", [](MapValue& m) { m.Grid().At(0, 0).Trailer = 10; }, false},
      {"a cell beyond the size", [](MapValue& m) { m.Grid().At(1010, 1010).Light = 1; }, false},
      {"a cell written and emptied again", [](MapValue& m) { m.Grid().At(900, 1000) = MapCell{}; }, true},
      {"a whole column reached, nothing written", [](MapValue& m) { (void)m.Grid().Column(500); }, true},
  };
  for (const DifferenceCase& c : cases) {
    MapValue a;
    FillMap(a, 25, 35, 2);
    MapValue b = a;
    c.change(b);
    EXPECT_EQ(a == b, c.equal) << c.what;
    EXPECT_EQ(b == a, c.equal) << c.what;
    EXPECT_EQ(SameEverywhere(a, b), c.equal) << c.what;
  }
}

TEST(MapValue, AMoveHandsTheGridOverAndTheSourceTakesAMapAgain) {
  MapValue source;
  FillMap(source, 30, 20, 4);
  const MapValue expected = source;
  const MapCell* cells = source.MapGrid().Data();

  MapValue moved(std::move(source));
  EXPECT_EQ(moved.MapGrid().Data(), cells) << "no cell is copied";
  EXPECT_TRUE(moved == expected);
  // Assigned a copy, the value moved from holds cells of its own again.
  MapValue small;
  FillMap(small, 2, 2, 6);
  source = small;
  EXPECT_TRUE(SameEverywhere(source, small));
  EXPECT_NE(source.MapGrid().Data(), cells);
  source.Grid().At(1, 1).Light = 9;
  EXPECT_TRUE(moved == expected);

  MapValue assigned;
  FillMap(assigned, 5, 5, 8);
  const MapValue assignedBefore = assigned;
  assigned = std::move(moved);
  EXPECT_EQ(assigned.MapGrid().Data(), cells);
  EXPECT_TRUE(assigned == expected);
  EXPECT_TRUE(moved == assignedBefore) << "an assignment by move exchanges the maps";

  MapValue again(std::move(assigned));
  assigned = std::move(moved);
  EXPECT_TRUE(assigned == assignedBefore) << "a value moved from takes a map by a move as well";
  EXPECT_TRUE(again == expected);
}

TEST(MapValue, ASwapExchangesTheWholeMaps) {
  MapValue a;
  FillMap(a, 10, 11, 1);
  MapValue b;
  FillMap(b, 12, 13, 2);
  const MapValue aBefore = a;
  const MapValue bBefore = b;
  const MapCell* aCells = a.MapGrid().Data();
  using std::swap;
  swap(a, b);
  EXPECT_TRUE(a == bBefore);
  EXPECT_TRUE(b == aBefore);
  EXPECT_EQ(b.MapGrid().Data(), aCells);
}

}  // namespace
}  // namespace tarnwick
