/*
 * Checks the counts and ordered look-ups of MarkedCells against a plain scan of its cells. Listed
 * reads the marks back through KindAt, and the expected counts, next and previous cells are worked
 * out from that list by simple searches. The order is by column first and by row within a column,
 * and the look-ups for a next or previous mark wrap round at the ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "core/compare/marked_cells.h"
#include "core/util/program_random.h"

namespace tarnwick {
namespace {

// The marked cells in order, found by looking at every cell: what the counts must agree with.
std::vector<CellPoint> Listed(const MarkedCells& marks) {
  // Columns form the outer loop, so the list comes out sorted the way InOrderBefore compares; its
  // front and back are the first and last marks in that order.
  std::vector<CellPoint> listed;
  for (std::int32_t x = 0; x < marks.Width(); ++x)
    for (std::int32_t y = 0; y < marks.Height(); ++y)
      if (marks.KindAt(x, y) != 0) listed.push_back({x, y});
  return listed;
}

// Strict: a cell is not before itself, so CountBefore leaves out a mark at the very place asked
// about.
bool InOrderBefore(const CellPoint& a, std::int32_t x, std::int32_t y) { return a.X < x || (a.X == x && a.Y < y); }

// Marks, unmarks and re-marks cells at random; after each change every look-up agrees with the
// list, at every place of the grid and just outside it.
TEST(MarkedCells, LookUpsAgreeWithTheListAsMarksComeAndGo) {
  for (const auto& [width, height] : {std::pair(7, 5), std::pair(1, 9), std::pair(9, 1)}) {
    MarkedCells marks(width, height);
    ProgramRandom random;
    for (int step = 0; step < 120; ++step) {
      const std::int32_t x = random.Below(width);
      const std::int32_t y = random.Below(height);
      const auto kind = static_cast<std::uint8_t>(random.Below(3));
      // Read before Mark runs, as KindAt gives the new kind afterwards.
      const bool changes = marks.KindAt(x, y) != kind;
      EXPECT_EQ(marks.Mark(x, y, kind), changes) << "answers whether the kind changed";
      const std::vector<CellPoint> listed = Listed(marks);
      ASSERT_EQ(marks.Count(), static_cast<std::int64_t>(listed.size())) << "step " << step;
      for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(marks.At(static_cast<std::int64_t>(i)), listed[i]);
      for (std::int32_t px = -1; px <= width; ++px) {
        for (std::int32_t py = -1; py <= height; ++py) {
          const auto before = std::count_if(listed.begin(), listed.end(),
                                            [&](const CellPoint& p) { return InOrderBefore(p, px, py); });
          EXPECT_EQ(marks.CountBefore(px, py), before) << px << ", " << py;
          // CountBefore is also asked one step outside: column -1 has no mark before it, and
          // column width has all of them. After and Before are compared inside the grid only.
          if (px < 0 || py < 0 || px >= width || py >= height) continue;
          std::optional<CellPoint> after;
          std::optional<CellPoint> earlier;
          for (const CellPoint& p : listed) {
            if (!after && !InOrderBefore(p, px, py) && !(p.X == px && p.Y == py)) after = p;
            if (InOrderBefore(p, px, py)) earlier = p;
          }
          // Past the last mark the search starts over: with marks at (1, 2) and (4, 0), After(4,
          // 0) is (1, 2) and Before(1, 2) is (4, 0). With an empty list both stay without a value.
          if (!listed.empty() && !after) after = listed.front();
          if (!listed.empty() && !earlier) earlier = listed.back();
          EXPECT_EQ(marks.After(px, py), after) << px << ", " << py;
          EXPECT_EQ(marks.Before(px, py), earlier) << px << ", " << py;
        }
      }
    }
  }
}

TEST(MarkedCells, ACellOutsideIsNeverMarked) {
  MarkedCells marks(3, 2);
  for (const auto& [x, y] : {std::pair(-1, 0), std::pair(3, 0), std::pair(0, 2), std::pair(0, -1)}) {
    EXPECT_FALSE(marks.Mark(x, y, 1)) << x << ", " << y;
    EXPECT_EQ(marks.KindAt(x, y), 0);
  }
  EXPECT_EQ(marks.Count(), 0);
  EXPECT_EQ(marks.At(0), (CellPoint{-1, -1}));
  EXPECT_EQ(marks.After(0, 0), std::nullopt);
  EXPECT_EQ(marks.Before(0, 0), std::nullopt);
  // The one marked cell follows and precedes itself.
  EXPECT_TRUE(marks.Mark(2, 1, 4));
  EXPECT_EQ(marks.After(2, 1), (CellPoint{2, 1}));
  EXPECT_EQ(marks.Before(2, 1), (CellPoint{2, 1}));
  // With one mark the only valid index is 0, so 1 and -1 both get the answer for no cell.
  EXPECT_EQ(marks.At(1), (CellPoint{-1, -1}));
  EXPECT_EQ(marks.At(-1), (CellPoint{-1, -1}));
  EXPECT_FALSE(marks.Mark(2, 1, 4)) << "the same kind again changes nothing";
  EXPECT_TRUE(marks.Mark(2, 1, 5));
  EXPECT_EQ(marks.Count(), 1) << "another kind is still one marked cell";
}

}  // namespace
}  // namespace tarnwick
