/*
 * Sets cells of a map document, has MapPaintPaint paint it onto a recording canvas and compares
 * the recorded calls with lists worked out by hand or with the cells VisibleCells returns. The
 * fixture holds one document, one open edit and one view per test, so cells and view switches set
 * earlier stay in force for later paints. The canvas keeps its calls in order, which is how the
 * order of layers, marks and border is checked. VisibleCells is also tested by itself against a
 * separate pixel-to-cell calculation.
 */
#include "core/render/map_renderer.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/picture_reach.h"
#include "core/render/view_state.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"
#include "support/recording_canvas.h"

namespace tarnwick {
namespace {

using testing::CanvasCall;
using testing::RecordingCanvas;
using Kind = CanvasCall::Kind;

constexpr int Obj3 = ObjectLibraryId(3);

// The member order matters: edit is constructed from *doc, so doc must be declared first.
// Destruction runs in reverse, so the edit is gone before its document.
class MapRendererTest : public ::testing::Test {
 protected:
  // A view at the top-left of the map with a window large enough to show every cell drawn.
  ViewportGeometry Geometry(double zoom, int windowWidth = 2000, int windowHeight = 2000) const {
    const PixelSize paint = PaintAreaSize(doc->MapWidth(), doc->MapHeight(), zoom);
    return ViewportGeometry{0, 0, windowWidth, windowHeight, paint.Width, paint.Height};
  }

  // Writes the zoom into the view and builds the geometry from the same value, since the paint
  // area size depends on it. The other view switches stay as the test left them, and each call
  // starts with an empty canvas.
  RecordingCanvas Paint(double zoom) {
    view.ZoomFactor = zoom;
    RecordingCanvas canvas;
    MapPaintPaint(*doc, view, Geometry(zoom), canvas);
    return canvas;
  }

  // Image numbers are stored one higher than the picture they name: library 3, image 12 becomes 3
  // * ObjectNumberMultiplier + 13, and the canvas is then asked for image 12.
  void PutObject(int c, int r, int library, int image) { edit->SetObject(c, r, library * ObjectNumberMultiplier + image + 1); }
  // Writes the raw bytes of the cell. The high bit of the index shows as an x in the label and the
  // low bits as the number: 0x83 with offset 2 gives "Dx3/2", 0x03 gives "D3/2".
  void PutDoor(int c, int r, std::uint8_t index, std::uint8_t offset) {
    edit->CellAt(c, r)->DoorIndex = index;
    edit->CellAt(c, r)->DoorOffset = offset;
  }

  // The map gets its 10 x 10 size inside the initializer, so it is already sized when edit opens
  // on it.
  std::unique_ptr<MapDocument> doc = [] {
    auto d = std::make_unique<MapDocument>();
    (void)d->Resize(10, 10);
    return d;
  }();
  testing::OpenEdit edit{*doc};
  ViewState view;
};

// Drops the border lines, which a repaint draws besides the cells, and keeps the remaining calls
// in their recorded order, so that a test can list only what its cells produce.
std::vector<CanvasCall> WithoutLines(const RecordingCanvas& canvas) {
  std::vector<CanvasCall> calls;
  for (const CanvasCall& call : canvas.Calls) {
    if (call.What != Kind::Line) calls.push_back(call);
  }
  return calls;
}

TEST_F(MapRendererTest, FullRepaintDrawsEachLayerAtTruncatedCellCornersInPassOrder) {
  edit->SetBackImage(2, 4, 8);   // big tile 7 on an even/even cell
  edit->SetBackImage(3, 4, 9);   // odd column: never drawn by the full repaint
  edit->SetMiddleImage(3, 1, 6);
  // Set after the tile to its right, yet expected before it: the order within a pass follows the
  // position of the cells, not the order of the edits.
  edit->SetMiddleImage(1, 1, 5);
  PutObject(2, 3, 3, 12);
  // Yields the last expected call, picture 57 at Trunc(3 x 48 x 0.4) = 57 and Trunc(3 x 32 x 0.4)
  // = 38. It comes after the object although both cells are in row 3, because marks wait until the
  // layers are done.
  edit->SetLight(3, 3, 2);

  // At 0.4 the corners are fractional: 3 x 48 x 0.4 = 57.6 and 4 x 32 x 0.4 = 51.2.
  const RecordingCanvas canvas = Paint(0.4);
  const std::vector<CanvasCall> expected = {
      CanvasCall::Scaled(LibraryTiles, 38, 51, 7),
      CanvasCall::Transparent(LibrarySmTiles, 19, 12, 4),
      CanvasCall::Transparent(LibrarySmTiles, 57, 12, 5),
      CanvasCall::Transparent(Obj3, 38, 51, 12, false),  // bottom-left: Trunc(4 x 32 x 0.4)
      CanvasCall::Transparent(LibrarySmTiles, 57, 38, 57),
  };
  EXPECT_EQ(WithoutLines(canvas), expected);
  for (double zoom : canvas.Zooms) EXPECT_EQ(zoom, 0.4);
}

TEST_F(MapRendererTest, MarksOfOneCellFollowTheirOrderAfterAllLayers) {
  view.ShowAttributes = true;
  edit->SetBackImage(0, 0, 1);
  edit->SetMiddleImage(0, 0, 2);
  PutObject(0, 0, 0, 3);
  MapCell& cell = *edit->CellAt(0, 0);
  cell.ExtraImage = 4;
  // Joined with |= so that the bits already in FrontImage survive. The object is still expected as
  // image 3, so this mark does not enter the image number.
  cell.FrontImage |= FrontMark;
  cell.AniFrame = AniAlpha | 2;
  cell.Light = 1;
  PutDoor(0, 0, 0x83, 2);

  const RecordingCanvas canvas = Paint(1.0);
  const std::vector<CanvasCall> expected = {
      CanvasCall::Scaled(LibraryTiles, 0, 0, 0),
      CanvasCall::Transparent(LibrarySmTiles, 0, 0, 1),
      CanvasCall::Transparent(ObjectLibraryId(0), 0, 32, 3, false),
      CanvasCall::Transparent(LibrarySmTiles, 0, 0, 58),
      CanvasCall::Transparent(LibrarySmTiles, 0, 0, 59),
      CanvasCall::Text(0, 0, "*"),
      CanvasCall::Transparent(LibrarySmTiles, 0, 0, 57),
      CanvasCall::Text(0, 0, "Dx3/2"),
      CanvasCall::Line(0, 320, 480, 320),
      CanvasCall::Line(480, 320, 480, 0),
  };
  // Compares the lines too: the border closes the list after the door label, at 10 x 48 = 480 and
  // 10 x 32 = 320.
  EXPECT_EQ(canvas.Calls, expected);
}

TEST_F(MapRendererTest, WithAttributesOffLightAndDoorStillShow) {
  MapCell& cell = *edit->CellAt(1, 1);
  cell.ExtraImage = 1;
  // The mark stands here without an object number, and no object call is expected for it.
  cell.FrontImage = FrontMark;
  cell.AniFrame = 5;
  cell.Light = 3;
  PutDoor(1, 1, 0x05, 7);

  const std::vector<CanvasCall> expected = {
      CanvasCall::Transparent(LibrarySmTiles, 48, 32, 57),
      CanvasCall::Text(48, 32, "D5/7"),
  };
  EXPECT_EQ(WithoutLines(Paint(1.0)), expected);
}

TEST_F(MapRendererTest, ViewSwitchesChooseLayersAndMiddleOpacity) {
  edit->SetBackImage(0, 0, 1);
  edit->SetMiddleImage(0, 0, 2);
  PutObject(0, 0, 0, 3);

  // The first three cases each switch one layer off. The last shows all three but turns the
  // transparency off, which changes the middle tile from a Transparent call to a Scaled one and
  // leaves the object as it was.
  struct Case {
    bool background, middle, objects, transparent;
    std::vector<CanvasCall> expected;
  };
  const Case cases[] = {
      {false, true, true, true,
       {CanvasCall::Transparent(LibrarySmTiles, 0, 0, 1), CanvasCall::Transparent(ObjectLibraryId(0), 0, 32, 3, false)}},
      {true, false, true, true,
       {CanvasCall::Scaled(LibraryTiles, 0, 0, 0), CanvasCall::Transparent(ObjectLibraryId(0), 0, 32, 3, false)}},
      {true, true, false, true,
       {CanvasCall::Scaled(LibraryTiles, 0, 0, 0), CanvasCall::Transparent(LibrarySmTiles, 0, 0, 1)}},
      {true, true, true, false,
       {CanvasCall::Scaled(LibraryTiles, 0, 0, 0), CanvasCall::Scaled(LibrarySmTiles, 0, 0, 1),
        CanvasCall::Transparent(ObjectLibraryId(0), 0, 32, 3, false)}},
  };
  for (const Case& c : cases) {
    // All four switches are written for every case because the view carries over from one Paint to
    // the next.
    view.ShowBackgroundTiles = c.background;
    view.ShowMiddleTiles = c.middle;
    view.ShowObjects = c.objects;
    view.TransparentMiddle = c.transparent;
    EXPECT_EQ(WithoutLines(Paint(1.0)), c.expected)
        << c.background << c.middle << c.objects << c.transparent;
  }
}

TEST_F(MapRendererTest, BackMarkedBigTileAsksForAnImageNoLibraryHolds) {
  edit->SetBackImage(0, 0, 5);
  edit->CellAt(0, 0)->BackImage |= BackMark;
  const std::vector<CanvasCall> tiles = Paint(1.0).OfLibrary(LibraryTiles);
  ASSERT_EQ(tiles.size(), 1u);
  // The mark bit stays in the number when the image is worked out: 5 with the mark is 32768 + 5,
  // and one less is asked for. An object's FrontMark, by contrast, leaves its image number alone.
  EXPECT_EQ(tiles[0].Image, 32768 + 4);
}

TEST_F(MapRendererTest, DoorLabelsDependOnZoom) {
  PutDoor(1, 2, 0x83, 2);
  PutDoor(2, 2, 0x00, 9);  // no door
  struct Case {
    double zoom;
    std::vector<CanvasCall> full;
  };
  const Case cases[] = {
      {0.6, {}},
      {0.8, {}},
      {1.0, {CanvasCall::Text(48, 64, "Dx3/2")}},
      {2.0, {CanvasCall::Text(96, 128, "Dx3/2")}},
  };
  for (const Case& c : cases) EXPECT_EQ(Paint(c.zoom).OfKind(Kind::Text), c.full) << c.zoom;
  // The threshold itself, between ladder levels.
  EXPECT_EQ(Paint(0.9).OfKind(Kind::Text).size(), 1u);
  // Labels start at 0.9 inclusive, so 0.89 is the nearest zoom tried that must show none.
  EXPECT_TRUE(Paint(0.89).OfKind(Kind::Text).empty());

  // Same door without the high bit: only the x leaves the label.
  PutDoor(1, 2, 0x03, 2);
  EXPECT_EQ(Paint(1.0).OfKind(Kind::Text), std::vector<CanvasCall>{CanvasCall::Text(48, 64, "D3/2")});
}

// Objects that reach up into the map from the ten rows below it are drawn; tiles stop two rows
// past the map.
TEST_F(MapRendererTest, ObjectsOfTheTenRowsBelowTheMapAreDrawn) {
  (void)doc->Resize(doc->MapWidth(), 20);  // paint height 641: tile rows 0..22, object rows 0..30
  // Runs two rows past the last object row expected, so that a repaint that goes too far shows up
  // as extra images.
  for (int r = 20; r <= 32; ++r) {
    // Image and row are the same number here, and the middle tile's r + 1 comes back as image r,
    // so the images recorded below can be read as rows.
    PutObject(0, r, 1, r);
    edit->SetMiddleImage(1, r, r + 1);
  }
  // Objects 400 pixels tall: even those of row 30 reach up into the map.
  testing::TempDir dir;
  // The bottom of row 31 is at 32 x 32 = 1024, so a picture 400 pixels tall would start at 624,
  // still inside the paint height of 641. Row 31 is nevertheless not expected: the ten-row limit
  // ends the objects at row 30, not the height of the picture.
  testing::WriteFixtureLibrary(dir / "Objects2.qbl", {testing::PatternImage(48, 400)});
  ImageLibraries libraries;
  (void)libraries.OpenAll(dir.Path());
  view.ZoomFactor = 1.0;
  RecordingCanvas canvas;
  // The canvas holds only a pointer, so the libraries are declared before it and outlive it.
  canvas.Libraries = &libraries;
  MapPaintPaint(*doc, view, Geometry(1.0), canvas);
  std::vector<int> objectRows, tileRows;
  for (const CanvasCall& call : canvas.OfLibrary(ObjectLibraryId(1))) objectRows.push_back(call.Image);
  for (const CanvasCall& call : canvas.OfLibrary(LibrarySmTiles)) tileRows.push_back(call.Image);
  EXPECT_EQ(objectRows, (std::vector<int>{20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30}));
  EXPECT_EQ(tileRows, (std::vector<int>{20, 21, 22}));
}

TEST_F(MapRendererTest, TallObjectIsAnchoredAtTheBottomOfItsCell) {
  PutObject(4, 6, 17, 0);
  const std::vector<CanvasCall> objects = Paint(0.6).OfLibrary(ObjectLibraryId(17));
  // Trunc(4 x 48 x 0.6) = 115, Trunc(7 x 32 x 0.6) = 134.
  EXPECT_EQ(objects, std::vector<CanvasCall>{CanvasCall::Transparent(ObjectLibraryId(17), 115, 134, 0, false)});
}

// Every cell whose own area meets a pixel the view shows is drawn, from the view's real size
// and scroll position, and only a cell or two around them besides (pictures that reach further
// widen it by their reach). The cases include windows where the cells of a rule worked out from
// the window's outer size and whole-cell divisions of the scroll positions stopped short of the
// view's right edge (100:40 in a 1239 px window scrolled to 1055; 100:15 scrolled to 95), and
// the bottom rows of a 90-row map at 100:5.
TEST_F(MapRendererTest, VisibleCellsCoverEveryPixelTheViewShows) {
  struct Case {
    ViewportGeometry geometry;
    double zoom;
  };
  const Case cases[] = {
      {{480, 330, 480, 300, 48001, 32001}, 1.0},     {{1055, 300, 1213, 460, 2305, 1153}, 0.4},
      {{95, 0, 974, 600, 8641, 6481}, 0.15},          {{0, 0, 900, 480, 289, 145}, 0.05},
      {{47000, 31900, 9000, 9000, 48001, 32001}, 1.0}, {{13, 7, 301, 187, 95905, 63937}, 2.0},
  };
  // With no reach to widen the range, the limit of three surplus cells checked below can hold.
  const PictureReach none;
  for (const Case& c : cases) {
    const ViewportGeometry& g = c.geometry;
    const CellRange range = VisibleCells(g, c.zoom, none);
    // Turns a pixel into the cell whose area holds it, the reverse of the truncated corners used
    // for drawing. Scrolled to 1055 at 0.4 a column is 19.2 pixels wide, and 1055 / 19.2 = 54.9
    // gives column 54.
    const auto cellOf = [&](std::int64_t pixel, int cellPixels) {
      return static_cast<std::int64_t>(static_cast<double>(pixel) / (cellPixels * c.zoom));
    };
    // The last pixel shown, cut off at the paint area. For the window scrolled to 1055 it is
    // min(1055 + 1213, 2305) - 1 = 2267, which lies in column 118.
    const std::int64_t right = std::min<std::int64_t>(g.ScrollX + g.ViewWidth, g.PaintWidth) - 1;
    const std::int64_t bottom = std::min<std::int64_t>(g.ScrollY + g.ViewHeight, g.PaintHeight) - 1;
    // The cut at 998 matters for the view scrolled to 47000: its last pixel is 48000, which would
    // be column 1000.
    const std::int64_t firstCol = cellOf(g.ScrollX, CellWidth), lastCol = std::min<std::int64_t>(cellOf(right, CellWidth), 998);
    const std::int64_t firstRow = cellOf(g.ScrollY, CellHeight), lastRow = std::min<std::int64_t>(cellOf(bottom, CellHeight), 998);
    // These four checks demand that no shown cell is missing; the four after them keep the range
    // from growing needlessly.
    EXPECT_LE(range.FirstCol, firstCol) << c.zoom << " scroll " << g.ScrollX;
    EXPECT_GE(range.LastCol, lastCol) << c.zoom << " scroll " << g.ScrollX;
    EXPECT_LE(range.FirstRow, firstRow) << c.zoom << " scroll " << g.ScrollY;
    EXPECT_GE(range.LastRow, lastRow) << c.zoom << " scroll " << g.ScrollY;
    EXPECT_GE(range.FirstCol, std::max<std::int64_t>(0, firstCol - 3)) << c.zoom;
    EXPECT_LE(range.LastCol, lastCol + 3) << c.zoom;
    EXPECT_GE(range.FirstRow, std::max<std::int64_t>(0, firstRow - 3)) << c.zoom;
    EXPECT_LE(range.LastRow, lastRow + 3) << c.zoom;
    // Needed besides the surplus check, which would still let a range reach 1001 when the last
    // shown column is 998.
    EXPECT_LE(range.LastCol, 998);
    EXPECT_LE(range.LastRow, 998);
  }
}

TEST_F(MapRendererTest, FullRepaintDrawsTheCellsTheViewShows) {
  (void)doc->Resize(100, 100);
  for (int c = 0; c < 100; ++c) {
    // Gives every cell its own image, c * 100 + r, which is unique because r stays below 100. Cell
    // (10, 12) is recorded as 1012.
    for (int r = 0; r < 100; ++r) edit->SetMiddleImage(c, r, 1 + c * 100 + r);
  }
  view.ZoomFactor = 1.0;
  const PixelSize paint = PaintAreaSize(100, 100, 1.0);
  RecordingCanvas canvas;
  // Pixels 480..959 x 330..629: columns 10..19, rows 10..19; a canvas that knows no pictures
  // gets those and the cells next to them.
  const ViewportGeometry geometry{480, 330, 480, 300, paint.Width, paint.Height};
  MapPaintPaint(*doc, view, geometry, canvas);
  std::vector<int> cells;
  for (const CanvasCall& call : canvas.OfLibrary(LibrarySmTiles)) cells.push_back(call.Image);
  const CellRange range = VisibleCells(geometry, 1.0, PictureReach{});
  std::vector<int> expected;
  // Rows on the outside, columns on the inside: the comparison also fixes the order in which the
  // cells are drawn.
  for (std::int64_t r = range.FirstRow; r <= range.LastRow; ++r) {
    for (std::int64_t c = range.FirstCol; c <= range.LastCol; ++c) expected.push_back(static_cast<int>(c * 100 + r));
  }
  EXPECT_EQ(cells, expected);
  // The expected list comes from VisibleCells itself, so a range that is too narrow would match
  // it. These bounds tie the range to the pixels worked out above.
  EXPECT_LE(range.FirstCol, 10);
  EXPECT_GE(range.LastCol, 19);
  EXPECT_LE(range.FirstRow, 10);
  EXPECT_GE(range.LastRow, 19);
}

TEST_F(MapRendererTest, NothingIsDrawnBeyondRow998OrColumn998) {
  (void)doc->Resize(999, 999);
  view.ShowAttributes = true;
  // Lays a row and a column of tiles and extra images across the limit, so that a repaint going
  // past 998 would find something to draw there.
  for (int i = 996; i <= 1005; ++i) {
    edit->SetMiddleImage(i, 997, 1);
    edit->SetMiddleImage(997, i, 1);
    edit->CellAt(i, 998)->ExtraImage = 1;
    edit->CellAt(998, i)->ExtraImage = 1;
  }
  view.ZoomFactor = 1.0;
  const PixelSize paint = PaintAreaSize(999, 999, 1.0);
  // Starts 200 pixels before the end of the paint area and asks for far more than is left, which
  // puts the limit in both directions inside the view.
  const ViewportGeometry far{paint.Width - 200, paint.Height - 200, 4000, 4000, paint.Width, paint.Height};
  RecordingCanvas full;
  MapPaintPaint(*doc, view, far, full);
  // Without any recorded call the loop below would pass without checking anything.
  ASSERT_FALSE(full.OfLibrary(LibrarySmTiles).empty());
  for (const CanvasCall& call : full.OfLibrary(LibrarySmTiles)) {
    // The left edge of column 998 is allowed, 47904; a tile of column 999 would be at 47952.
    EXPECT_LE(call.X, 998 * 48);
    EXPECT_LE(call.Y, 998 * 32);
  }
}

TEST_F(MapRendererTest, FullRepaintDrawsTheBorderAndClearsThePreview) {
  view.PreviewShown = true;
  const RecordingCanvas canvas = Paint(0.4);
  // 10 x 10 cells at 0.4: 193 x 129 pixels.
  const std::vector<CanvasCall> expected = {CanvasCall::Line(0, 128, 192, 128), CanvasCall::Line(192, 128, 192, 0)};
  // The map is empty, so the border is the whole list. Its lines run on the last pixels of the
  // paint area, 192 and 128.
  EXPECT_EQ(canvas.Calls, expected);
  EXPECT_FALSE(view.PreviewShown);
}

TEST_F(MapRendererTest, ExtremeArgumentsDrawOnlyInsideTheGrid) {
  (void)doc->Resize(999, 999);
  // The only middle tile in the grid, in the last cell that can be drawn, so one small-tile call
  // is the most a correct repaint can make.
  edit->SetMiddleImage(998, 998, 1);
  constexpr int Max = std::numeric_limits<int>::max();
  constexpr int Min = std::numeric_limits<int>::min();
  const ViewportGeometry geometries[] = {
      {0, 0, Max, Max, Max, Max}, {Max, Max, Max, Max, 0, 0}, {Min, Min, 100, 100, 10, 10}, {0, 0, -500, -500, -1, -1}};
  // Besides usable zooms this tries zero, a negative one and NaN, each with scroll positions and
  // sizes at the ends of the int range, where scroll plus size no longer fits an int.
  for (double zoom : {0.05, 2.0, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN()}) {
    view.ZoomFactor = zoom;
    for (const ViewportGeometry& geometry : geometries) {
      RecordingCanvas canvas;
      MapPaintPaint(*doc, view, geometry, canvas);
      // At most one rather than exactly one, because whether the last cell is in view depends on
      // the geometry and zoom.
      EXPECT_LE(canvas.OfLibrary(LibrarySmTiles).size(), 1u);
    }
  }
}

}  // namespace
}  // namespace tarnwick
