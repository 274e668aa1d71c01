/*
 * Pins the arithmetic behind the view: the zoom ladder and its labels, the size of the paint area,
 * rounding, scroll steps and the footprint of an object set. Expected values are written out as
 * literals, so a change in rounding or in a ladder level shows up as a wrong number. The tests
 * share no state; the footprint ones each fill a ViewState of their own through SetFootprint and
 * read back its rectangles.
 */
#include "core/render/view_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "core/objects/object_set.h"
#include "core/objects/object_set_footprint.h"

namespace tarnwick {
namespace {

TEST(ZoomLadder, ZoomInFromTheStartWalksTheLadderUpAndStopsAtTwo) {
  const std::vector<std::string> labels = {"100:60",  "100:80",  "100:100", "100:120", "100:140",
                                           "100:160", "100:180", "100:200", "100:200"};
  double zoom = 0.4;
  for (const std::string& label : labels) {
    zoom = ZoomLevelAbove(zoom);
    EXPECT_EQ(ZoomLabel(zoom), label);
  }
  EXPECT_EQ(zoom, 2.0);
}

TEST(ZoomLadder, ZoomOutFromTheStartWalksDownAndStopsAtOneTwentieth) {
  // The second 0.05 is the step that must not leave the ladder.
  const std::vector<double> levels = {0.2, 0.15, 0.10, 0.05, 0.05};
  double zoom = 0.4;
  for (double level : levels) {
    zoom = ZoomLevelBelow(zoom);
    EXPECT_EQ(zoom, level);  // exact ladder values, no accumulated error
  }
  EXPECT_EQ(ZoomLabel(zoom), "100:5");
  // The ladder is uneven around 0.20: 0.05 below it, 0.20 above it.
  EXPECT_EQ(ZoomLevelAbove(0.15), 0.20);
  EXPECT_EQ(ZoomLevelAbove(0.20), 0.40);
}

TEST(ZoomLadder, EveryLevelStepsToItsNeighboursExactly) {
  const std::vector<double> ladder = {0.05, 0.10, 0.15, 0.20, 0.40, 0.60, 0.80,
                                      1.00, 1.20, 1.40, 1.60, 1.80, 2.00};
  const std::vector<std::string> labels = {"100:5",   "100:10",  "100:15",  "100:20",  "100:40",
                                           "100:60",  "100:80",  "100:100", "100:120", "100:140",
                                           "100:160", "100:180", "100:200"};
  for (std::size_t i = 0; i < ladder.size(); ++i) {
    EXPECT_EQ(ZoomLabel(ladder[i]), labels[i]);
    // The index is held at the ends, so 2.00 and 0.05 are expected to be their own neighbours.
    EXPECT_EQ(ZoomLevelAbove(ladder[i]), ladder[i + 1 < ladder.size() ? i + 1 : i]);
    EXPECT_EQ(ZoomLevelBelow(ladder[i]), ladder[i > 0 ? i - 1 : 0]);
  }
  // A factor carrying rounding error still lands on the ladder.
  EXPECT_EQ(ZoomLevelAbove(0.2 + 0.2 + 0.2), 0.8);
}

TEST(PaintArea, CoversTheMapAtTheZoomPlusTheBorderPixel) {
  struct Case {
    int width, height;
    double zoom;
    int paintWidth, paintHeight;
  };
  // 200 columns of 48 pixels at 0.4 give 3840, plus 1. The whole side is rounded, not each cell: 5
  // columns at 0.05 give 12 + 1, where rounding 2.4 per cell would give 10 + 1. An empty map still
  // has its border pixel.
  const Case cases[] = {
      {200, 200, 0.4, 3841, 2561}, {0, 0, 0.4, 1, 1},          {999, 999, 2.0, 95905, 63937},
      {999, 999, 0.05, 2399, 1599}, {1, 1, 0.05, 3, 3},        // 2.4 -> 2 and 1.6 -> 2
      {5, 5, 0.05, 13, 9},                                     // 12.0 and 8.0
      {15, 25, 0.15, 109, 121},                                // 108 and 120
  };
  for (const Case& c : cases) {
    const PixelSize size = PaintAreaSize(c.width, c.height, c.zoom);
    EXPECT_EQ(size.Width, c.paintWidth) << c.width << "x" << c.height << " at " << c.zoom;
    EXPECT_EQ(size.Height, c.paintHeight) << c.width << "x" << c.height << " at " << c.zoom;
  }
}

// Rounding halves up would turn 2.5 into 3. A value beyond the range of int is held at its
// maximum, as converting it directly is undefined in C++.
TEST(Rounding, HalvesGoToEven) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  EXPECT_EQ(RoundHalfEven(1e300), std::numeric_limits<int>::max());
}

// Four cells are 192 x 128 pixels at zoom 1; the scaled step is rounded to the nearest whole
// pixel.
TEST(ScrollSteps, AreFourCellsAtTheZoom) {
  EXPECT_EQ(ScrollStepsFor(0.4).Horizontal, 77);  // 76.8
  EXPECT_EQ(ScrollStepsFor(0.4).Vertical, 51);    // 51.2
  EXPECT_EQ(ScrollStepsFor(2.0).Horizontal, 384);
  EXPECT_EQ(ScrollStepsFor(0.05).Vertical, 6);    // 6.4
}

ObjectSetEntry Entry(int dx, int dy, int objectRef) {
  ObjectSetEntry entry;
  entry.Dx = dx;
  entry.Dy = dy;
  entry.ObjectRef = objectRef;
  return entry;
}

// Reference 0 counts as an object, while -1 and -7 are skipped. The kept entries close up, so the
// third entry lands at index 1, as a rectangle of one cell with exclusive right and bottom edges.
TEST(Footprint, TakesOnlyEntriesWithAnObjectInOrder) {
  ObjectSet set;
  set.Entries = {Entry(0, 0, 5), Entry(1, 0, -1), Entry(-1, 2, 0), Entry(3, 3, -7)};
  ViewState view;
  SetFootprint(view, &set);
  EXPECT_EQ(view.FootprintRects[0].Left, 0);
  EXPECT_EQ(view.FootprintRects[1].Left, -1);
  EXPECT_EQ(view.FootprintRects[1].Top, 2);
  EXPECT_EQ(view.FootprintRects[1].Right, 0);
  EXPECT_EQ(view.FootprintRects[1].Bottom, 3);
  EXPECT_EQ(view.FootprintRects[2].Left, view.FootprintRects[2].Right);  // end of list
}

TEST(Footprint, IsCutAt400AndClearedByATileOnlyOrAbsentSet) {
  ObjectSet big;
  // Each entry's offset equals its index, so 399 at index 399 shows that the first 400 were kept
  // in order.
  for (int i = 0; i < 450; ++i) big.Entries.push_back(Entry(i, 0, i));
  ViewState view;
  SetFootprint(view, &big);
  EXPECT_EQ(view.FootprintRects[399].Left, 399);
  EXPECT_FALSE(view.FootprintEmpty());

  ObjectSet tilesOnly;
  tilesOnly.Entries = {Entry(0, 0, -1), Entry(1, 1, -1)};
  SetFootprint(view, &tilesOnly);
  EXPECT_TRUE(view.FootprintEmpty());
  EXPECT_EQ(view.FootprintRects[399].Left, 0);  // the old 400 are gone, not just the first

  // Filled again first, so that the absent set has something to clear.
  SetFootprint(view, &big);
  SetFootprint(view, nullptr);
  EXPECT_TRUE(view.FootprintEmpty());
}

TEST(Footprint, ExtremeOffsetsDoNotOverflowAndStayNonEmpty) {
  ObjectSet set;
  // An exclusive edge one past the largest 32-bit value would overflow, yet the rectangle must not
  // collapse into the empty one that ends the list.
  set.Entries = {Entry(std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max(), 1)};
  ViewState view;
  SetFootprint(view, &set);
  EXPECT_FALSE(view.FootprintEmpty());
}

}  // namespace
}  // namespace tarnwick
