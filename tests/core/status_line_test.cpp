/*
 * Checks the status line text built for one cell of a document. A cell inside the grid gives its
 * stored values, while a cell outside it, or segment editing, gives coordinates alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/render/status_line.h"
#include "support/map_fixture.h"

namespace tarnwick {
namespace {

class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Distinct values in the fields let the expected text show which number came from where.
    MapCell& cell = *edit->CellAt(7, 9);
    cell.BackImage = 101;
    cell.FrontImage = 5;
    cell.ObjectLibrary = 2;
    cell.MiddleImage = 61;
    cell.Light = 3;
  }
  MapDocument doc;
  // Declared after doc because members are built in order and the edit is opened on doc.
  testing::OpenEdit edit{doc};
};

TEST_F(StatusLineTest, ShowsTheStoredValuesOfTheCell) {
  EXPECT_EQ(StatusLineText(doc, 7, 9), "Map Information: 101(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
}

TEST_F(StatusLineTest, MarksShowOnlyInTheWholeValues) {
  MapCell& cell = *edit->CellAt(7, 9);
  cell.BackImage |= BackMark;
  cell.FrontImage |= FrontMark;
  cell.AniFrame = 0x80 | 4;
  cell.AniTick = 255;
  // The first number keeps the mark, 32768 + 101 = 32869, while the bracketed 5 and 101 appear
  // without theirs.
  EXPECT_EQ(StatusLineText(doc, 7, 9),
            "Map Information: 32869(5)2D(101)2(61)Light:(3)AniFrame:(132)AniTick:(255)");
}

TEST_F(StatusLineTest, CellsOutsideTheGridShowTheirCoordinatesOnly) {
  const struct {
    int col, row;
    const char* expected;
  } cases[] = {
      {1011, 4, "Map Information: 1011 : 4"},
      {3, 5000, "Map Information: 3 : 5000"},
      {-1, 0, "Map Information: -1 : 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatusLineText(doc, c.col, c.row), c.expected);
  // The grid's spare rows beyond any map are still cells.
  EXPECT_EQ(StatusLineText(doc, 1010, 1010), "Map Information: 0(0)0D(0)0(0)Light:(0)AniFrame:(0)AniTick:(0)");
}

TEST_F(StatusLineTest, SegmentEditingShowsThePositionInTheWholeMap) {
  doc.SetSegmentEditing(true);
  EXPECT_EQ(StatusLineText(doc, 7, 9, 80, 120), "Map Information: 87 : 129");
  EXPECT_EQ(StatusLineText(doc, 7, 9), "Map Information: 7 : 9");
  // The sum exceeds the 32-bit signed maximum of 2147483647, so it has to be formed in a wider
  // type.
  EXPECT_EQ(StatusLineText(doc, 2000000000, 1, 2000000000, 0), "Map Information: 4000000000 : 1");
}

}  // namespace
}  // namespace tarnwick
