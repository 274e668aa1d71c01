/*
 * Checks the pixel rectangles CursorPreviewRects gives for the cell under the cursor: that one
 * cell, or a rectangle for each entry of the object set handed to SetFootprint. The tests cover
 * the fallback to one cell, the limit of 400 rectangles and offsets at the ends of int.
 */
#include "core/render/cursor_preview.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "core/objects/object_set.h"
#include "core/objects/object_set_footprint.h"
#include "core/render/view_state.h"

namespace tarnwick {
namespace {

ObjectSet SetWithObjectsAt(const std::vector<std::pair<int, int>>& offsets) {
  ObjectSet set;
  for (const auto& [dx, dy] : offsets) {
    ObjectSetEntry entry;
    entry.Dx = dx;
    entry.Dy = dy;
    entry.ObjectRef = 1;
    set.Entries.push_back(entry);
  }
  return set;
}

TEST(CursorPreview, SingleCellUnlessObjectSetModeWithAFootprint) {
  ViewState view;
  view.ZoomFactor = 0.4;
  const ObjectSet set = SetWithObjectsAt({{0, 0}, {1, -1}});
  SetFootprint(view, &set);
  // Cell (5, 3) at 0.4: corner (96, 38), cell 19 x 13 pixels.
  const std::vector<PreviewRect> single = {{96, 38, 115, 51}};
  // The second entry is cell (6, 2): 6 * 19.2 = 115.2 and 2 * 12.8 = 25.6 give the corner (115,
  // 25). Corners drop the fraction, while the height of 12.8 rounds to 13.
  const std::vector<PreviewRect> footprint = {{96, 38, 115, 51}, {115, 25, 134, 38}};

  struct Case {
    bool eraser, objectSetMode;
    const std::vector<PreviewRect>& expected;
  };
  const Case cases[] = {
      {false, true, footprint},
      {true, true, single},  // the Eraser always shows one cell
      {false, false, single},
      {true, false, single},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CursorPreviewRects(view, 5, 3, c.eraser, c.objectSetMode), c.expected)
        << c.eraser << c.objectSetMode;
  }

  // A set without entries falls back to the single cell even in object set mode.
  const ObjectSet tilesOnly;
  SetFootprint(view, &tilesOnly);
  EXPECT_EQ(CursorPreviewRects(view, 5, 3, false, true), single);
}

TEST(CursorPreview, FootprintOf450ObjectsShows400Cells) {
  std::vector<std::pair<int, int>> offsets;
  for (int i = 0; i < 450; ++i) offsets.emplace_back(i % 30, i / 30);
  const ObjectSet set = SetWithObjectsAt(offsets);
  ViewState view;
  view.ZoomFactor = 1.0;
  SetFootprint(view, &set);
  const std::vector<PreviewRect> rects = CursorPreviewRects(view, 0, 0, false, true);
  ASSERT_EQ(rects.size(), 400u);
  // 399 % 30 = 9 and 399 / 30 = 13, so the first 400 entries are kept in order and the last 50 are
  // left out.
  EXPECT_EQ(rects.back(), (PreviewRect{9 * 48, 13 * 32, 10 * 48, 14 * 32}));  // entry 399
}

TEST(CursorPreview, FarOffsetsFromAFileDoNotOverflow) {
  const ObjectSet set = SetWithObjectsAt({{std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}});
  ViewState view;
  view.ZoomFactor = 2.0;
  SetFootprint(view, &set);
  const std::vector<PreviewRect> rects = CursorPreviewRects(view, 998, 998, false, true);
  ASSERT_EQ(rects.size(), 1u);
  // 998 plus the largest int does not fit an int, nor does the top once scaled to pixels, so both
  // edges are held at the limits.
  EXPECT_EQ(rects[0].Left, std::numeric_limits<int>::max());
  EXPECT_EQ(rects[0].Top, std::numeric_limits<int>::min());
}

}  // namespace
}  // namespace tarnwick
