#include <gtest/gtest.h>

#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"
#include "core/render/overview_picture.h"
#include "core/render/picture_reach.h"
#include "core/render/scaled_image_cache.h"
#include "core/util/program_random.h"
#include "support/library_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {
namespace {

// Libraries whose objects reach far up and right of their cells, and a map with every layer
// filled, so that a changed cell's pictures overlap many others.
class OverviewPictureTest : public ::testing::Test {
 protected:
  OverviewPictureTest() {
    WriteRepaintLibraries(dir_.Path(), 200);
    libraries_.OpenAll(dir_.Path());
    doc_->NewMap(61, 47);
    ProgramRandom random;
    MapEdit edit = doc_->BeginEdit("fill");
    for (int x = 0; x < doc_->MapWidth(); ++x)
      for (int y = 0; y < doc_->MapHeight(); ++y) {
        if (x % 2 == 0 && y % 2 == 0) edit.SetBigTileBlock(x, y, random.Below(12) + 1);
        edit.SetMiddleImage(x, y, random.Below(60) + 1);
        if (random.Below(4) == 0) edit.SetObject(x, y, random.Below(5) + 1);
      }
  }

  PictureReach Reach() { return LibraryReach(libraries_, OverviewZoom); }
  Surface Fresh(int reduction) {
    return OverviewPicture::Reduce(RenderOverview(doc_->Map(), libraries_), reduction);
  }

  // Rewrites every layer of the cells with other pictures, which `variant` picks.
  void Change(const CellRect& cells, int variant) {
    MapEdit edit = doc_->BeginEdit("change");
    for (int x = cells.Left; x < cells.Right; ++x)
      for (int y = cells.Top; y < cells.Bottom; ++y) {
        if (x % 2 == 0 && y % 2 == 0) edit.SetBigTileBlock(x, y, (x + y + variant) % 12 + 1);
        edit.SetMiddleImage(x, y, (x * 3 + y + variant) % 60 + 1);
        edit.SetObject(x, y, (x + y + variant) % 3 == 0 ? 0 : (x + 2 * y + variant) % 5 + 1);
      }
  }

  static int DifferingPixels(const Surface& shown, const Surface& expected) {
    if (shown.Width() != expected.Width() || shown.Height() != expected.Height()) return -1;
    int differing = 0;
    for (int y = 0; y < shown.Height(); ++y)
      for (int x = 0; x < shown.Width(); ++x) differing += shown.Pixel(x, y) != expected.Pixel(x, y) ? 1 : 0;
    return differing;
  }

  TempDir dir_;
  ImageLibraries libraries_;
  std::unique_ptr<MapDocument> doc_ = std::make_unique<MapDocument>();
  ScaledImageCache cache_;
};

TEST_F(OverviewPictureTest, WholeDrawingIsTheExportReduced) {
  for (const int reduction : {1, 2, 5, 13}) {
    OverviewPicture picture;
    picture.Reset(OverviewCells(doc_->Map()), reduction, Reach());
    picture.DrawAll(doc_->Map(), libraries_, cache_);
    EXPECT_EQ(DifferingPixels(picture.Picture(), Fresh(reduction)), 0) << "reduction " << reduction;
  }
}

// After a change, drawing the announced cells alone leaves the picture a fresh one would be:
// objects of the rows below reach up into them, and theirs reach out over others.
TEST_F(OverviewPictureTest, ChangedCellsLeaveWhatAFreshDrawingShows) {
  struct Case {
    const char* what;
    CellRect cells;
  };
  const std::vector<Case> cases = {
      {"one cell", CellRect::OfCell(20, 20)},
      {"an Auto press's block", CellRect::OfSpan(30, 10, 1, 1)},
      {"the top-left corner", CellRect::OfSpan(0, 0, 3, 3)},
      {"the bottom-right corner, past the map", {55, 40, 70, 60}},
      {"a large fill", {3, 5, 43, 45}},
  };
  for (const int reduction : {1, 3, 8}) {
    OverviewPicture picture;
    picture.Reset(OverviewCells(doc_->Map()), reduction, Reach());
    picture.DrawAll(doc_->Map(), libraries_, cache_);
    for (const Case& change : cases) {
      Change(change.cells, reduction);
      const ClipRect drawn = picture.DrawCells(doc_->Map(), libraries_, cache_, {change.cells});
      EXPECT_LT(drawn.Left, drawn.Right) << change.what;
      EXPECT_EQ(DifferingPixels(picture.Picture(), Fresh(reduction)), 0)
          << change.what << ", reduction " << reduction;
    }
  }
}

TEST_F(OverviewPictureTest, ARegionOutsideTheMapDrawsNothing) {
  OverviewPicture picture;
  picture.Reset(OverviewCells(doc_->Map()), 2, Reach());
  picture.DrawAll(doc_->Map(), libraries_, cache_);
  const ClipRect drawn = picture.DrawCells(doc_->Map(), libraries_, cache_, {{70, 0, 80, 10}, {-10, -10, -1, -1}, {}});
  EXPECT_GE(drawn.Left, drawn.Right);
}

// The drawing made on another thread reads only the pictures gathered for it beforehand.
TEST_F(OverviewPictureTest, DrawingFromGatheredPicturesAloneGivesTheSamePicture) {
  ScaledImageCache gathered;
  ASSERT_TRUE(GatherOverviewPictures(doc_->Map(), libraries_, gathered));
  OverviewPicture picture;
  picture.Reset(OverviewCells(doc_->Map()), 3, Reach());
  ASSERT_TRUE(picture.DrawAll(doc_->Map(), gathered, std::stop_token()));
  EXPECT_EQ(DifferingPixels(picture.Picture(), Fresh(3)), 0);

  std::stop_source stopped;
  stopped.request_stop();
  EXPECT_FALSE(picture.DrawAll(doc_->Map(), gathered, stopped.get_token()));
}

// As the dock does it: one thread draws the whole picture from a copy of the map and the
// gathered pictures while this one goes on drawing changed cells from the libraries.
TEST_F(OverviewPictureTest, AWholeDrawingOnAnotherThreadLeavesTheEditorsOwnDrawingAlone) {
  const MapValue copy = doc_->Map();
  ScaledImageCache gathered;
  ASSERT_TRUE(GatherOverviewPictures(copy, libraries_, gathered));
  const Surface expected = Fresh(2);
  OverviewPicture elsewhere;
  elsewhere.Reset(OverviewCells(copy), 2, Reach());
  OverviewPicture here;
  here.Reset(OverviewCells(doc_->Map()), 2, Reach());
  here.DrawAll(doc_->Map(), libraries_, cache_);
  bool drawn = false;
  {
    std::jthread worker([&](std::stop_token stop) { drawn = elsewhere.DrawAll(copy, gathered, stop); });
    for (int step = 0; step < 10; ++step) {
      Change(CellRect::OfSpan(4 * step, 2 * step, 3, 3), step);
      here.DrawCells(doc_->Map(), libraries_, cache_, {CellRect::OfSpan(4 * step, 2 * step, 3, 3)});
    }
    // Waited for, not stopped: a busy machine may still be drawing it.
    worker.join();
  }
  EXPECT_TRUE(drawn);
  EXPECT_EQ(DifferingPixels(elsewhere.Picture(), expected), 0);
  EXPECT_EQ(DifferingPixels(here.Picture(), Fresh(2)), 0);
}

TEST(OverviewPictureFit, TheSmallestReductionThatFits) {
  struct Case {
    CellRect cells;
    int width;
    int height;
    int reduction;
  };
  // The exported picture is 6 x 4 pixels a cell.
  const std::vector<Case> cases = {
      {{0, 0, 20, 20}, 240, 180, 1},     // 120 x 80 fits as it is
      {{0, 0, 200, 200}, 240, 180, 5},   // 1200 x 800: the width decides
      {{0, 0, 200, 400}, 240, 180, 9},   // 1200 x 1600: the height decides
      {{0, 0, 999, 999}, 240, 180, 25},  // 5994 x 3996
      {{0, 0, 999, 999}, 0, 0, 5994},    // no room: one pixel
      {{0, 0, 0, 0}, 240, 180, 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(OverviewPicture::ReductionToFit(c.cells, c.width, c.height), c.reduction)
        << c.cells.Right << " x " << c.cells.Bottom << " into " << c.width << " x " << c.height;
}

TEST(OverviewPictureReduce, EachPixelIsTheMeanOfItsBlockCutAtTheEdges) {
  Surface full(5, 3, 0xFF000000u);
  full.Row(0)[0] = 0xFFFFFFFFu;  // one white of a 2 x 2 block
  full.Row(2)[4] = 0xFF0A1400u;  // alone in the last block
  const Surface reduced = OverviewPicture::Reduce(full, 2);
  ASSERT_EQ(reduced.Width(), 3);
  ASSERT_EQ(reduced.Height(), 2);
  EXPECT_EQ(reduced.Pixel(0, 0), 0xFF404040u);  // 255 / 4, rounded
  EXPECT_EQ(reduced.Pixel(1, 0), 0xFF000000u);
  EXPECT_EQ(reduced.Pixel(2, 1), 0xFF0A1400u);
}

}  // namespace
}  // namespace tarnwick::testing
