/*
 * Checks how a press, its modifier keys and the pointer's later cells turn into an edit of a cell
 * selection. The kind of edit is fixed when the drag is built, MoveTo then shifts its far end, and
 * Applied computes the resulting selection. Spans and moves both work in blocks of two by two
 * cells.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "core/regions/selection_drag.h"

namespace tarnwick {
namespace {

// A selection of one rectangle, 4..10 x 4..8.
CellSelection Selected() {
  CellSelection selection;
  selection.Replace({4, 4, 10, 8});
  return selection;
}

std::vector<CellRect> RectsOf(const CellSelection& selection) { return selection.Rects(); }

struct DragCase {
  const char* name;
  std::int32_t col0, row0;
  bool shift, ctrl;
  std::int32_t col1, row1;
  SelectionDrag::Kind kind;
  std::vector<CellRect> after;  // the selection's rectangles after the release
};

TEST(SelectionDrag, ThePressDecidesWhatTheDragDoes) {
  using Kind = SelectionDrag::Kind;
  // Spans grow outward to even cells: 13,1 to 15,2 touches columns 12 to 15 and rows 0 to 3,
  // giving {12, 0, 16, 4} with exclusive right and bottom edges.
  const DragCase cases[] = {
      {"a drag outside replaces", 13, 1, false, false, 15, 2, Kind::Replace, {{12, 0, 16, 4}}},
      {"a click spans its block", 13, 1, false, false, 13, 1, Kind::Replace, {{12, 0, 14, 2}}},
      {"backwards, snapped outward", 3, 3, false, false, 0, 0, Kind::Replace, {{0, 0, 4, 4}}},
      {"Shift adds beside", 10, 4, true, false, 11, 5, Kind::Add, {{4, 4, 10, 8}, {10, 4, 12, 6}}},
      {"Shift inside adds, not moves", 5, 5, true, false, 12, 5, Kind::Add, {{4, 6, 10, 8}, {4, 4, 14, 6}}},
      {"Ctrl takes out, even inside", 6, 4, false, true, 7, 5, Kind::Remove,
       {{4, 6, 10, 8}, {4, 4, 6, 6}, {8, 4, 10, 6}}},
      {"a plain drag inside moves", 5, 5, false, false, 8, 2, Kind::Move, {{6, 2, 12, 6}}},
  };
  for (const DragCase& c : cases) {
    const CellSelection selection = Selected();
    SelectionDrag drag(selection, c.col0, c.row0, c.shift, c.ctrl);
    // Asked before MoveTo, since the press alone must settle the kind.
    EXPECT_EQ(drag.What(), c.kind) << c.name;
    (void)drag.MoveTo(c.col1, c.row1);
    // The comparison includes the order of the rectangles: what remains of the old ones comes
    // first and an added one last, with no overlap between them.
    EXPECT_EQ(RectsOf(drag.Applied(selection)), c.after) << c.name;
  }
}

TEST(SelectionDrag, AMoveGoesByWholeBlocksTowardThePointer) {
  struct Case {
    std::int32_t toCol, toRow;
    std::int32_t dx, dy;
  };
  // Pressed at (6, 6): one cell either way is no move, two are a block.
  const Case cases[] = {{6, 6, 0, 0}, {7, 5, 0, 0}, {8, 6, 2, 0}, {5, 3, 0, -2},
                        {3, 9, -2, 2}, {2, 6, -4, 0}, {100, 6, 94, 0}};
  // Offsets round toward zero, not down: from row 6 to row 3 is -3 cells, which gives -2 rather
  // than -4.
  for (const Case& c : cases) {
    SelectionDrag drag(Selected(), 6, 6, false, false);
    ASSERT_EQ(drag.What(), SelectionDrag::Kind::Move);
    (void)drag.MoveTo(c.toCol, c.toRow);
    EXPECT_EQ(drag.Dx(), c.dx) << "to " << c.toCol << ", " << c.toRow;
    EXPECT_EQ(drag.Dy(), c.dy) << "to " << c.toCol << ", " << c.toRow;
  }
}

TEST(SelectionDrag, AMoveOfThePointerSaysWhetherWhatItMakesChanged) {
  SelectionDrag spanning(Selected(), 12, 0, false, false);
  EXPECT_FALSE(spanning.MoveTo(13, 1)) << "the same block";
  EXPECT_TRUE(spanning.MoveTo(14, 1)) << "one block wider";
  EXPECT_FALSE(spanning.MoveTo(15, 0));
  SelectionDrag moving(Selected(), 6, 6, false, false);
  EXPECT_FALSE(moving.MoveTo(7, 7));
  EXPECT_TRUE(moving.MoveTo(8, 7));
  // The result is compared with that of the previous call, not with the press, so returning to an
  // offset of zero from 2 counts as a change.
  EXPECT_TRUE(moving.MoveTo(6, 6)) << "back where it started";
}

}  // namespace
}  // namespace tarnwick
