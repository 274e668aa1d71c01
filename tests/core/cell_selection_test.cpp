#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/regions/cell_selection.h"

namespace tarnwick {
namespace {

struct SnapCase {
  std::int32_t col0, row0, col1, row1;
  CellRect expected;
};

TEST(CellSelection, ADragSnapsToEvenStartAndEvenSize) {
  const SnapCase cases[] = {
      {1, 1, 1, 1, {0, 0, 2, 2}},
      {0, 0, 0, 0, {0, 0, 2, 2}},
      {2, 2, 3, 3, {2, 2, 4, 4}},
      {3, 2, 0, 5, {0, 2, 4, 6}},  // corners in any order
      {5, 5, 6, 6, {4, 4, 8, 8}},
      {998, 997, 998, 998, {998, 996, 1000, 1000}},
      {-3, -1, 1, 1, {0, 0, 2, 2}},          // clipped to the selection area
      {990, 0, 1500, 3, {990, 0, 1000, 4}},  // and at its far side
      {1200, 0, 1300, 3, {}},                // nothing of it in the area
  };
  for (const SnapCase& c : cases)
    EXPECT_EQ(CellSelection::OfDrag(c.col0, c.row0, c.col1, c.row1), c.expected)
        << "drag (" << c.col0 << ", " << c.row0 << ") to (" << c.col1 << ", " << c.row1 << ")";
}

TEST(EvenFloor, RoundsDownOnBothSidesOfZero) {
  const std::pair<std::int64_t, std::int32_t> cases[] = {{0, 0},   {1, 0},   {2, 2},   {3, 2},
                                                         {-1, -2}, {-2, -2}, {-3, -4}, {-2147483648LL, -2147483647 - 1}};
  for (const auto& [value, expected] : cases) EXPECT_EQ(EvenFloor(value), expected) << value;
}

// What the selection should hold, cell by cell, kept apart from the rectangles.
class SelectionOracle {
 public:
  static constexpr int Size = 24;
  void Apply(char op, const CellRect& dragged) {
    const CellRect rect = CellSelection::Snapped(dragged);
    if (op == '=') cells_ = {};
    for (int x = rect.Left; x < rect.Right && x < Size; ++x)
      for (int y = rect.Top; y < rect.Bottom && y < Size; ++y) cells_[Index(x, y)] = op != '-';
  }
  bool Holds(int x, int y) const { return x >= 0 && y >= 0 && x < Size && y < Size && cells_[Index(x, y)]; }

 private:
  static std::size_t Index(int x, int y) { return static_cast<std::size_t>(x * Size + y); }
  std::array<bool, Size * Size> cells_{};
};

struct SelectionStep {
  char op;  // '=' replace, '+' Shift adds, '-' Ctrl removes
  CellRect rect;
};

const std::vector<std::vector<SelectionStep>> StepLists = {
    {{'=', {2, 2, 8, 6}}},
    {{'=', {2, 2, 8, 6}}, {'+', {6, 4, 12, 10}}},                          // overlapping add
    {{'=', {0, 0, 12, 12}}, {'-', {4, 4, 8, 8}}},                          // a hole in the middle
    {{'=', {0, 0, 12, 12}}, {'-', {4, 4, 8, 8}}, {'+', {5, 5, 6, 6}}},     // and part of it back
    {{'=', {0, 0, 10, 4}}, {'+', {0, 6, 10, 10}}, {'-', {3, 0, 5, 20}}},   // a cut through two
    {{'=', {1, 1, 3, 3}}, {'=', {10, 10, 14, 14}}},                        // a new drag replaces
    {{'+', {0, 0, 4, 4}}, {'+', {4, 0, 8, 4}}, {'-', {0, 0, 20, 20}}},     // everything removed
    {{'=', {3, 3, 9, 9}}, {'-', {2, 2, 4, 4}}, {'-', {8, 8, 10, 10}}, {'+', {20, 0, 24, 24}}},
};

CellSelection Build(const std::vector<SelectionStep>& steps, SelectionOracle* oracle = nullptr) {
  CellSelection selection;
  for (const SelectionStep& step : steps) {
    if (step.op == '=') selection.Replace(step.rect);
    if (step.op == '+') selection.Add(step.rect);
    if (step.op == '-') selection.Remove(step.rect);
    if (oracle != nullptr) oracle->Apply(step.op, step.rect);
  }
  return selection;
}

TEST(CellSelection, ShiftAddsAndCtrlRemovesCellByCell) {
  for (std::size_t i = 0; i < StepLists.size(); ++i) {
    SelectionOracle oracle;
    const CellSelection selection = Build(StepLists[i], &oracle);
    std::int64_t held = 0;
    for (int x = -1; x <= SelectionOracle::Size; ++x)
      for (int y = -1; y <= SelectionOracle::Size; ++y) {
        EXPECT_EQ(selection.Contains(x, y), oracle.Holds(x, y)) << "steps " << i << ", cell (" << x << ", " << y << ")";
        held += oracle.Holds(x, y) ? 1 : 0;
      }
    // The rectangles never share a cell, so their areas add up to the cells held.
    EXPECT_EQ(selection.CellCount(), held) << "steps " << i;
    EXPECT_EQ(selection.Empty(), held == 0) << "steps " << i;
    for (const CellRect& rect : selection.Rects()) {
      EXPECT_EQ(rect.Left % 2 + rect.Top % 2 + rect.Right % 2 + rect.Bottom % 2, 0) << "steps " << i;
    }
  }
}

// Each unit of a boundary between a held and a free cell is drawn by exactly one edge, and
// nothing else is.
TEST(CellSelection, TheOutlineRunsAlongEveryBoundaryOnce) {
  for (std::size_t i = 0; i < StepLists.size(); ++i) {
    SelectionOracle oracle;
    const CellSelection selection = Build(StepLists[i], &oracle);
    constexpr int N = SelectionOracle::Size + 1;
    std::array<int, N * N> horizontal{}, vertical{};
    for (const OutlineEdge& edge : selection.Outline()) {
      ASSERT_LT(edge.From, edge.To);
      for (int t = edge.From; t < edge.To; ++t) ++(edge.Horizontal ? horizontal : vertical)[edge.At * N + t];
    }
    for (int a = 0; a < N; ++a)
      for (int t = 0; t < N; ++t) {
        // The top of row a at column t, and the left of column a at row t.
        EXPECT_EQ(horizontal[a * N + t], oracle.Holds(t, a - 1) != oracle.Holds(t, a) ? 1 : 0)
            << "steps " << i << ", top of (" << t << ", " << a << ")";
        EXPECT_EQ(vertical[a * N + t], oracle.Holds(a - 1, t) != oracle.Holds(a, t) ? 1 : 0)
            << "steps " << i << ", left of (" << a << ", " << t << ")";
      }
  }
}

TEST(CellSelection, OutlineEdgesAreJoinedIntoRuns) {
  CellSelection selection;
  selection.Replace({0, 0, 6, 4});
  selection.Add({6, 0, 10, 4});  // a second rectangle beside the first makes no edge between them
  const std::vector<OutlineEdge> expected = {
      {true, 0, 0, 10}, {true, 4, 0, 10}, {false, 0, 0, 4}, {false, 10, 0, 4}};
  EXPECT_EQ(selection.Outline(), expected);
}

struct SizeCase {
  std::vector<SelectionStep> steps;
  std::int32_t mapWidth, mapHeight;
  std::string expected;
};

TEST(CellSelection, SizeTextCountsThePartOnTheMap) {
  const SizeCase cases[] = {
      {{}, 20, 20, ""},
      {{{'=', {2, 2, 8, 6}}}, 20, 20, "6 x 4"},
      {{{'=', {1, 1, 2, 2}}}, 20, 20, "2 x 2"},
      {{{'=', {0, 0, 4, 4}}, {'+', {4, 0, 8, 2}}}, 20, 20, "8 x 4, 24 cells"},
      {{{'=', {8, 8, 14, 14}}}, 11, 9, "3 x 1"},  // an odd map cuts the last pair
      {{{'=', {12, 0, 14, 2}}}, 11, 9, ""},       // wholly beyond the map
  };
  for (const SizeCase& c : cases) EXPECT_EQ(Build(c.steps).SizeText(c.mapWidth, c.mapHeight), c.expected) << c.expected;

  CellSelection all;
  all.SelectAll(999, 999);
  EXPECT_EQ(all.SizeText(999, 999), "999 x 999");
  EXPECT_EQ(all.Bounds(), (CellRect{0, 0, 1000, 1000})) << "the last pair of cells is held whole";
}

TEST(CellSelection, OffsetMovesByEvenStepsAndClipsToTheArea) {
  CellSelection selection;
  selection.Replace({4, 4, 8, 8});
  selection.Add({10, 4, 12, 6});
  selection.Offset(3, -1);  // (2, -2)
  CellSelection expected;
  expected.Replace({6, 2, 10, 6});
  expected.Add({12, 2, 14, 4});
  EXPECT_EQ(selection, expected);

  selection.Offset(-8, 0);
  expected.Replace({0, 2, 2, 6});
  expected.Add({4, 2, 6, 4});
  EXPECT_EQ(selection, expected) << "the part left of column 0 is gone";

  selection.Offset(2147483647, 0);
  EXPECT_TRUE(selection.Empty());
}

}  // namespace
}  // namespace tarnwick
