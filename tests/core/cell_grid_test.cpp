/*
 * Tests that clearing and copying a CellGrid give exact results whatever was written before. The
 * grid reports a range of used rows for each column, and the tests write by single cell, by whole
 * column and by whole grid, then check that later copies and clears take account of each route.
 * Results are judged on the raw bytes of all slots, so a cell left behind by a wrong range shows
 * up.
 */
#include "core/document/cell_grid.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace tarnwick {
namespace {

// Compares whole grids, slot by slot, through read-only access.
bool SameSlots(const CellGrid& a, const CellGrid& b) {
  return std::memcmp(a.Data(), b.Data(), CellGrid::SlotCount * sizeof(MapCell)) == 0;
}

bool AllEmpty(const CellGrid& grid) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(grid.Data());
  for (std::size_t i = 0; i < CellGrid::SlotCount * sizeof(MapCell); ++i)
    if (bytes[i] != 0) return false;
  return true;
}

struct Cell {
  int x;
  int y;
};

void Put(CellGrid& grid, const std::vector<Cell>& cells, std::uint8_t light) {
  for (const Cell& c : cells) grid.At(c.x, c.y).Light = light;
}

// The corners and edges of the grid, and cells that share a column with different rows.
const std::vector<std::vector<Cell>> Layouts = {
    {},
    {{0, 0}},
    {{1010, 1010}},
    {{0, 1010}, {1010, 0}},
    {{5, 3}, {5, 900}, {6, 1}},
    {{998, 998}, {999, 999}, {1000, 1000}},
};

TEST(CellGridTest, ClearEmptiesWhateverWasWritten) {
  for (const auto& cells : Layouts) {
    auto grid = std::make_unique<CellGrid>();
    Put(*grid, cells, 7);
    grid->Column(42)[1010].Light = 1;  // through a whole column
    grid->Clear();
    EXPECT_TRUE(AllEmpty(*grid)) << cells.size() << " cells";
    // A cleared column must also report an empty range, which means a first row that is not below
    // the end row.
    for (int x = 0; x < CellGrid::Size; ++x) ASSERT_GE(grid->UsedFirst(x), grid->UsedEnd(x)) << x;
  }
}

TEST(CellGridTest, CopyMakesAnExactCopyWhateverEitherHeld) {
  // Every pair of layouts: the target's own cells must go where the source has none.
  for (const auto& source : Layouts) {
    // The 36 pairs include an empty source over a written target, where copying just the source's
    // used rows would leave the target's old cells behind.
    for (const auto& target : Layouts) {
      auto from = std::make_unique<CellGrid>();
      auto to = std::make_unique<CellGrid>();
      Put(*from, source, 3);
      Put(*to, target, 9);
      to->CopyFrom(*from);
      ASSERT_TRUE(SameSlots(*to, *from)) << source.size() << " onto " << target.size();
      to->Clear();
      ASSERT_TRUE(AllEmpty(*to)) << "the copy's rows are known to it";
    }
  }
}

TEST(CellGridTest, WholeGridAccessIsCopiedAndClearedWhole) {
  auto from = std::make_unique<CellGrid>();
  auto to = std::make_unique<CellGrid>();
  // Writing through the whole-grid pointer does not tell the grid which cells changed, so it has
  // to treat every slot as used.
  std::memset(from->Data(), 0x5A, CellGrid::SlotCount * sizeof(MapCell));
  to->CopyFrom(*from);
  EXPECT_TRUE(SameSlots(*to, *from));
  from->Clear();
  to->CopyFrom(*from);
  EXPECT_TRUE(AllEmpty(*to));
}

TEST(CellGridTest, RandomWritesCopiesAndClearsAgreeWithAPlainModel) {
  std::mt19937 random(99);
  auto a = std::make_unique<CellGrid>();
  auto b = std::make_unique<CellGrid>();
  std::vector<MapCell> model(CellGrid::SlotCount);  // what grid a must hold
  for (int round = 0; round < 200; ++round) {
    // Values 0 to 6 write one cell, 7 copies a to b, 8 copies b back to a and 9 clears a, so about
    // seven rounds in ten are writes.
    const unsigned action = random() % 10;
    if (action < 7) {
      const int x = static_cast<int>(random() % CellGrid::Size);
      const int y = static_cast<int>(random() % CellGrid::Size);
      const auto value = static_cast<std::uint8_t>(random());
      a->At(x, y).AniTick = value;
      // Slots run column by column: cell (2, 5) is slot 2 * Size + 5.
      model[static_cast<std::size_t>(x) * CellGrid::Size + y].AniTick = value;
    } else if (action == 7) {
      b->CopyFrom(*a);  // snapshot
    } else if (action == 8) {
      a->CopyFrom(*b);  // undo
      std::memcpy(model.data(), std::as_const(*b).Data(), model.size() * sizeof(MapCell));
    } else {
      a->Clear();
      model.assign(model.size(), MapCell{});
    }
    ASSERT_EQ(std::memcmp(std::as_const(*a).Data(), model.data(), model.size() * sizeof(MapCell)), 0) << "round " << round;
  }
}

}  // namespace
}  // namespace tarnwick
