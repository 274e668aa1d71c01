/*
 * Tests the commands that change a whole map at once: scrolling, resizing, and moving or removing
 * one front image wherever it occurs. Most tests write cells straight into a fresh MapDocument,
 * which adds no undo step, then run a command and read the grid back. The scroll tests use cells
 * marked with their own coordinates, so the content of a cell shows where it came from. Return
 * values and history counts are checked beside the cells.
 */
#include "core/document/bulk_commands.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

#include "core/document/map_document.h"
#include "support/map_fixture.h"

namespace tarnwick {
namespace {

// A cell whose every field tells where it came from, so a moved cell is recognised whole.
MapCell Marked(int x, int y) {
  // BackImage and ExtraImage hold x + 1 and y + 1 in 16 bits, so together they identify a cell
  // over 0..999 and are never zero like an empty cell. The 8-bit fields repeat: column 256 gives
  // DoorIndex 0 again.
  MapCell cell{};
  cell.BackImage = static_cast<std::uint16_t>(x + 1);
  cell.ExtraImage = static_cast<std::uint16_t>(y + 1);
  cell.MiddleImage = static_cast<std::uint16_t>(x * 7 + y + 1);
  cell.FrontImage = static_cast<std::uint16_t>(0x8000 | (y + 1));
  cell.DoorIndex = static_cast<std::uint8_t>(x);
  cell.DoorOffset = static_cast<std::uint8_t>(y);
  cell.AniFrame = 1;
  cell.AniTick = 2;
  cell.ObjectLibrary = static_cast<std::uint8_t>(x % 18);
  cell.Light = static_cast<std::uint8_t>(y);
  cell.Trailer = 10;
  return cell;
}

bool Same(const MapCell& a, const MapCell& b) { return std::memcmp(&a, &b, sizeof(MapCell)) == 0; }
bool IsEmpty(const MapCell& cell) { return Same(cell, MapCell{}); }

class BulkCommandsTest : public ::testing::Test {
 protected:
  // Fills the whole area 0..999 (column and row 999 included) with marked cells.
  void FillArea() {
    testing::MapSetup setup(*doc);
    for (int x = 0; x <= 999; ++x) {
      for (int y = 0; y <= 999; ++y) setup(x, y) = Marked(x, y);
    }
  }
  const MapCell& At(int x, int y) const { return doc->MapGrid().At(x, y); }
  // A cell of the test's starting map (see MapSetup).
  MapCell& Set(int x, int y) { return testing::MapSetup(*doc)(x, y); }
  // The image field as a plain number, so failures print it as one.
  int FrontOf(int x, int y) const { return doc->MapGrid().At(x, y).FrontImage; }

  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
};

TEST_F(BulkCommandsTest, ScrollMovesWholeCellsAndEmptiesWhatIsUncovered) {
  struct Case {
    std::int32_t dx, dy;
  };
  const Case cases[] = {{3, 0}, {0, -5}, {-7, 4}, {0, 0}, {12, 998}, {-998, -1}};
  for (const Case& c : cases) {
    FillArea();
    MapScroll(*doc, c.dx, c.dy);
    // Probe a spread of cells, the edges of the area included.
    for (int x : {0, 1, 2, 3, 4, 10, 500, 993, 994, 995, 997, 998, 999}) {
      for (int y : {0, 2, 3, 4, 5, 6, 400, 993, 994, 995, 998, 999}) {
        const std::int64_t sx = std::int64_t{x} - c.dx;
        const std::int64_t sy = std::int64_t{y} - c.dy;
        // Sources end at 998 while targets go on to 999. With dx 3, column 999 receives column
        // 996; with dx 0 its source would be 999 itself, so it must end up empty.
        const bool hasSource = sx >= 0 && sx <= 998 && sy >= 0 && sy <= 998;
        const MapCell expected = hasSource ? Marked(static_cast<int>(sx), static_cast<int>(sy)) : MapCell{};
        ASSERT_TRUE(Same(At(x, y), expected)) << "dx " << c.dx << " dy " << c.dy << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(BulkCommandsTest, ScrollRightByThreeEmptiesTheFirstColumns) {
  Set(0, 5) = Marked(0, 5);
  Set(0, 6) = Marked(0, 6);
  EXPECT_TRUE(MapScroll(*doc, 3, 0));
  for (int x = 0; x <= 2; ++x) EXPECT_TRUE(IsEmpty(At(x, 5)));
  EXPECT_TRUE(Same(At(3, 5), Marked(0, 5)));
  EXPECT_TRUE(Same(At(3, 6), Marked(0, 6)));
}

TEST_F(BulkCommandsTest, EmptyBoxesKeepTheMapAndEmptyOnlyColumnAndRow999) {
  Set(998, 998) = Marked(998, 998);
  Set(999, 5) = Marked(999, 5);
  Set(5, 999) = Marked(5, 999);
  Set(1005, 5) = Marked(1, 1);  // outside the area: untouched
  // Even a shift of zero empties column and row 999, so this call is not a no-op.
  EXPECT_TRUE(MapScroll(*doc, 0, 0));
  EXPECT_TRUE(Same(At(998, 998), Marked(998, 998)));
  EXPECT_TRUE(IsEmpty(At(999, 5)));
  EXPECT_TRUE(IsEmpty(At(5, 999)));
  EXPECT_TRUE(Same(At(1005, 5), Marked(1, 1)));
}

TEST_F(BulkCommandsTest, ShiftsOf1000OrMoreAndHugeShiftsEmptyTheArea) {
  const std::int32_t Max = std::numeric_limits<std::int32_t>::max();
  const std::int32_t Min = std::numeric_limits<std::int32_t>::min();
  // A shift of 1000 is the smallest that leaves nothing, as 999 would still bring cell 0 to 999.
  // The int32 limits test the arithmetic: a source computed as 0 - Min does not fit in 32 bits.
  const std::pair<std::int32_t, std::int32_t> shifts[] = {{1000, 0}, {0, -1000}, {Max, 0}, {0, Min}, {Min, Max}};
  for (const auto& [dx, dy] : shifts) {
    FillArea();
    MapScroll(*doc, dx, dy);
    for (int x : {0, 1, 500, 998, 999}) {
      for (int y : {0, 1, 500, 998, 999}) ASSERT_TRUE(IsEmpty(At(x, y))) << dx << "," << dy;
    }
  }
}

TEST_F(BulkCommandsTest, ScrollIsOneStepThatUndoTakesBack) {
  FillArea();
  EXPECT_TRUE(MapScroll(*doc, 17, -23));
  EXPECT_FALSE(Same(At(100, 100), Marked(100, 100)));
  ASSERT_EQ(doc->History().Count(), 1u);
  EXPECT_EQ(doc->History().Step(0).Name(), "Map Scroll");
  EXPECT_TRUE(doc->Undo());
  EXPECT_TRUE(Same(At(100, 100), Marked(100, 100)));
  EXPECT_TRUE(Same(At(999, 999), Marked(999, 999)));
  EXPECT_TRUE(doc->Redo());
  // Column 100 + 17 = 117 and row 100 - 23 = 77.
  EXPECT_TRUE(Same(At(117, 77), Marked(100, 100)));
}

TEST_F(BulkCommandsTest, ResizeKeepsCellsSoGrowingBackRestoresTheMap) {
  Set(150, 150) = Marked(150, 150);
  EXPECT_TRUE(ResizeMap(*doc, 100, 100));
  EXPECT_EQ(doc->MapWidth(), 100);
  EXPECT_TRUE(ResizeMap(*doc, 200, 200));
  EXPECT_EQ(doc->MapHeight(), 200);
  EXPECT_TRUE(Same(At(150, 150), Marked(150, 150)));
  // Asking for the size the map already has reports false.
  EXPECT_FALSE(ResizeMap(*doc, 200, 200));
}

TEST(MapSizeRule, ReadsTheDialogBoxes) {
  struct Case {
    std::string text;
    std::int32_t size;
  };
  // Text that cannot be read as a number gives 1, and so does a negative number, but "0" stays 0.
  // "+$10" is read as hexadecimal 16. The last two do not fit in 32 bits and give 1, not the 999
  // that a readable large number such as 1000 is cut to.
  const Case cases[] = {{"20", 20},    {"", 1},      {"abc", 1},     {" 5", 1},  {"-5", 1},
                        {"0", 0},      {"999", 999}, {"1000", 999},  {"+$10", 16}, {"4294967297", 1},
                        {"99999999999999999999", 1}};
  for (const Case& c : cases) EXPECT_EQ(MapSizeFromText(c.text), c.size) << '"' << c.text << '"';
  EXPECT_EQ(ClampMapSize(std::numeric_limits<std::int32_t>::min()), 1);

  MapDocument doc;
  ResizeMap(doc, -3, 5000);
  EXPECT_EQ(doc.MapWidth(), 1);
  EXPECT_EQ(doc.MapHeight(), 999);
}

TEST_F(BulkCommandsTest, CellMoveMovesImageAndLibraryDownKeepingFrontMarks) {
  // Image index 12 of two libraries, one with FrontMark, over a target that has a mark of its own.
  Set(4, 10).FrontImage = 13;
  Set(4, 10).ObjectLibrary = 5;
  Set(4, 10).Light = 3;
  Set(4, 12).FrontImage = FrontMark | 40;
  Set(4, 12).ObjectLibrary = 2;
  Set(7, 0).FrontImage = FrontMark | 13;
  Set(7, 0).ObjectLibrary = 9;
  Set(8, 3).FrontImage = 14;  // another image stays
  Set(990, 990).FrontImage = 13;
  Set(991, 5).FrontImage = 13;  // not searched

  // Index 12 is stored in FrontImage as 13, and the search ignores the mark. Sources are searched
  // up to column and row 990, so (990, 990) moves and (991, 5) does not.
  EXPECT_TRUE(CellMoveMove(*doc, 12, 2));

  EXPECT_EQ(FrontOf(4, 10), 0);
  EXPECT_EQ(At(4, 10).ObjectLibrary, 0);
  EXPECT_EQ(At(4, 10).Light, 3);  // other fields stay in their cell
  // The image and its library travel but the mark does not: the target keeps its own mark while 40
  // is replaced by 13.
  EXPECT_EQ(FrontOf(4, 12), FrontMark | 13);
  EXPECT_EQ(At(4, 12).ObjectLibrary, 5);
  EXPECT_EQ(FrontOf(7, 0), FrontMark);
  EXPECT_EQ(FrontOf(7, 2), 13);
  EXPECT_EQ(At(7, 2).ObjectLibrary, 9);
  EXPECT_EQ(FrontOf(8, 3), 14);
  EXPECT_EQ(FrontOf(990, 992), 13);
  EXPECT_EQ(FrontOf(991, 5), 13);
  EXPECT_EQ(doc->GetObjectNumber(4, 12), 5 * ObjectNumberMultiplier + 12);
}

TEST_F(BulkCommandsTest, CellMoveMovesAColumnOfObjectsEachOnce) {
  // A pass from the top down, done in place, would find the image it had just put one row lower
  // and carry it on, so the six objects would collapse into one.
  for (int y = 0; y < 6; ++y) Set(3, y).FrontImage = 1;
  CellMoveMove(*doc, 0, 1);
  EXPECT_EQ(FrontOf(3, 0), 0);
  for (int y = 1; y <= 6; ++y) EXPECT_EQ(FrontOf(3, y), 1) << y;
  EXPECT_EQ(FrontOf(3, 7), 0);
}

TEST_F(BulkCommandsTest, CellMoveOutsideItsRangesDoesNothingAndTakesNoStep) {
  Set(1, 1).FrontImage = 13;
  // Cell (1, 1) holds index 12, so the first two pairs are refused for their distance and not for
  // want of a match. A distance of 10 is already too far.
  const std::pair<std::int32_t, std::int32_t> refused[] = {{12, 10}, {12, -1}, {-1, 2}};
  for (const auto& [n, d] : refused) EXPECT_FALSE(CellMoveMove(*doc, n, d)) << n << "," << d;
  EXPECT_FALSE(CellMoveRemove(*doc, -1));
  EXPECT_FALSE(CellMoveMove(*doc, 500, 3)) << "no such object anywhere";
  EXPECT_EQ(FrontOf(1, 1), 13);
  EXPECT_EQ(doc->History().Count(), 0u);
  EXPECT_FALSE(doc->Modified());
}

TEST_F(BulkCommandsTest, CellMoveRemoveClearsTheImageEverywhereKeepingMarks) {
  Set(0, 0).FrontImage = FrontMark | 13;
  Set(0, 0).ObjectLibrary = 4;
  // Removal reaches column and row 999, beyond the limit of 990 that applies to the move.
  Set(999, 999).FrontImage = 13;
  Set(500, 2).FrontImage = 12;
  EXPECT_TRUE(CellMoveRemove(*doc, 12));
  EXPECT_EQ(FrontOf(0, 0), FrontMark);
  // The library stays here, whereas the move resets it to 0 in the cell it empties.
  EXPECT_EQ(At(0, 0).ObjectLibrary, 4);
  EXPECT_EQ(FrontOf(999, 999), 0);
  EXPECT_EQ(FrontOf(500, 2), 12);
  EXPECT_FALSE(CellMoveRemove(*doc, 40000));  // no cell can hold it
}

}  // namespace
}  // namespace tarnwick
