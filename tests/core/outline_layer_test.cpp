/*
 * Compares the pixels an outline layer holds with the same view drawn from nothing by
 * DrawOutlines. One test drives a single layer through 200 random steps, so each step builds on
 * the pixels the last one left. The other covers the layer before its first Show, after Forget and
 * after Release. A change of marks on a shown layer is followed by CellsChanged before the next
 * Show.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "core/compare/outline_layer.h"
#include "core/util/program_random.h"

namespace tarnwick {
namespace {

constexpr std::array<std::uint32_t, 3> Colours = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};

// The oracle: the view's outlines drawn whole on a clear picture.
Surface DrawnAfresh(const OutlinedCells& cells, const OutlineLayer::View& view) {
  Surface picture(view.Width, view.Height, 0);
  DrawOutlines(picture, cells, Colours, {view.Zoom, view.Left, view.Top}, {0, 0, view.Width, view.Height});
  return picture;
}

// The sizes are compared first, so std::equal does not read past the end of a smaller b.
bool SamePixels(const Surface& a, const Surface& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() &&
         std::equal(a.Data(), a.Data() + static_cast<std::size_t>(a.Width()) * a.Height(), b.Data());
}

// Scrolls of every size and direction, zooms, new sizes and changes of marks in any order leave
// the pixels a drawing of the whole view makes; what CellsChanged answers holds every pixel
// that changed.
TEST(OutlineLayer, EveryStepLeavesWhatAWholeDrawingMakes) {
  ProgramRandom random;
  OutlinedCells cells(60, 50);
  for (std::int32_t x = 0; x < 60; ++x)
    for (std::int32_t y = 0; y < 50; ++y)
      if (random.Below(3) == 0) cells.Mark(x, y, static_cast<std::uint8_t>(1 + random.Below(3)));
  OutlineLayer layer;
  OutlineLayer::View view{0.4, 0, 0, 300, 200};
  constexpr double Zooms[] = {0.05, 0.15, 0.4, 1.0, 2.0};
  for (int step = 0; step < 200; ++step) {
    switch (random.Below(4)) {
      case 0: {  // a scroll of a pixel or a few, or now and then further than the view is wide
        const bool small = random.Below(2) == 0;
        // Small steps are -3 to 3. Left stops at 0 but has no upper limit, so the view may move
        // beyond the last cell.
        view.Left = std::max<std::int64_t>(0, view.Left + (small ? random.Below(7) - 3 : random.Below(401) - 200));
        view.Top = std::max<std::int64_t>(0, view.Top + (small ? random.Below(7) - 3 : random.Below(241) - 120));
        break;
      }
      case 1:
        view.Zoom = Zooms[random.Below(5)];
        break;
      case 2:
        view.Width = 50 + random.Below(300);
        view.Height = 40 + random.Below(200);
        break;
      default: {
        // Matters when step 0 lands here: with nothing shown yet, the loops below would have no
        // pixels to compare. Later steps find this view already shown.
        layer.Show(cells, Colours, view);
        // A copy, since CellsChanged alters the layer's own pixels.
        const Surface before = layer.Pixels();
        const std::int32_t x = random.Below(60), y = random.Below(50);
        // Right and Bottom are exclusive and may pass the grid: x = 59 with a width of 4 gives
        // Right = 63 on 60 columns.
        const CellRect rect{x, y, x + 1 + random.Below(4), y + 1 + random.Below(3)};
        for (std::int32_t cx = rect.Left; cx < rect.Right; ++cx)
          for (std::int32_t cy = rect.Top; cy < rect.Bottom; ++cy) cells.Mark(cx, cy, static_cast<std::uint8_t>(random.Below(4)));
        const PixelRect drawn = layer.CellsChanged(cells, Colours, rect);
        for (int py = 0; py < before.Height(); ++py) {
          for (int px = 0; px < before.Width(); ++px) {
            if (before.Pixel(px, py) == layer.Pixels().Pixel(px, py)) continue;
            // Checks one direction only: the answer may also hold pixels that stayed the same.
            ASSERT_TRUE(px >= drawn.Left && px < drawn.Right && py >= drawn.Top && py < drawn.Bottom) << "step " << step;
          }
        }
        break;
      }
    }
    layer.Show(cells, Colours, view);
    ASSERT_TRUE(layer.Shows(view));
    ASSERT_TRUE(SamePixels(layer.Pixels(), DrawnAfresh(cells, view))) << "step " << step << " zoom " << view.Zoom
                                                                       << " at " << view.Left << ", " << view.Top;
  }
}

TEST(OutlineLayer, NothingIsDrawnWhileNothingIsShown) {
  OutlinedCells cells(4, 4);
  cells.Mark(1, 1, 1);
  OutlineLayer layer;
  EXPECT_TRUE(layer.CellsChanged(cells, Colours, {0, 0, 4, 4}).Empty());
  const OutlineLayer::View view{1.0, 0, 0, 100, 80};
  layer.Show(cells, Colours, view);
  layer.Forget();
  EXPECT_FALSE(layer.Shows(view));
  EXPECT_TRUE(layer.CellsChanged(cells, Colours, {0, 0, 4, 4}).Empty()) << "forgotten marks are drawn whole by the next Show";
  // Marked without a CellsChanged call: after Forget, Show alone has to bring this mark into the
  // picture.
  cells.Mark(2, 2, 2);
  layer.Show(cells, Colours, view);
  EXPECT_TRUE(SamePixels(layer.Pixels(), DrawnAfresh(cells, view)));
  layer.Release();
  EXPECT_EQ(layer.Pixels().Width(), 0);
}

}  // namespace
}  // namespace tarnwick
