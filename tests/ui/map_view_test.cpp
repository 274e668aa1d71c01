#include <cstdint>
#include <vector>

#include <QAction>
#include <QScrollArea>
#include <QScrollBar>

#include "core/document/map_cell.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"

namespace tarnwick::testing {
namespace {

class MapViewTest : public EditorTest {
 protected:
  // Big tile 0 is red.
  void WriteTiles() {
    std::vector<LibraryImage> images(100, SolidImage(2, 2, FixGrey));
    images[0] = SolidImage(96, 64, FixRed);
    images[99] = SolidImage(96, 64, FixBlue);
    WriteFixtureLibrary(Dir("Tiles.qbl"), images);
  }

  // A full repaint now, as the platform's paint would do it.
  void PaintNow() {
    Session().View().RepaintMap();
    Paint().repaint();
  }

  std::uint32_t Backing(int x, int y) { return Paint().BackingImage().pixel(x, y); }

  // Text is anti-aliased: count the pixels that are nearly black.
  int DarkPixels(const QRect& area) {
    const QImage& image = Paint().BackingImage();
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
      for (int x = area.left(); x <= area.right(); ++x) count += qGray(image.pixel(x, y)) < 80 ? 1 : 0;
    return count;
  }
};

TEST_F(MapViewTest, FullRepaintDrawsTilesOverTheMapsOwnBackground) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(0, 0).BackImage = 1;
  PaintNow();
  const QImage& image = Paint().BackingImage();
  EXPECT_EQ(image.size(), Main().View().viewport()->size());
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(Backing(5, 5), FixtureColour(FixRed));
  const QColor window = Main().View().viewport()->palette().color(QPalette::Window);
  const QColor map = MapPaint::MapBackground(Paint());
  EXPECT_NE(map.rgb(), window.rgb()) << "an empty map shows where it ends";
  EXPECT_EQ(Backing(200, 100), map.rgb() | 0xFF000000u) << "a place without an image";
}

// Presses of the Auto tool on big and on small tiles, a Ctrl-drag among them, over a map with
// objects, lights and door labels: right after each, the view shows what a full repaint shows.
// At 100:40 cells lie at fractional positions; at 100:120 door labels are written too.
TEST_F(MapViewTest, AnEditShowsAtOnceWhatAFullRepaintShows) {
  WriteUnevenLibraries();
  Start();
  {
    MapEdit setup = Doc().BeginEdit("Setup");
    for (int x = 0; x < 40; ++x) {
      for (int y = 0; y < 40; ++y) {
        if ((x + 3 * y) % 7 == 0) setup.SetObject(x, y, 1 + (x + y) % 2);
        MapCell& cell = *setup.CellAt(x, y);
        cell.Light = static_cast<std::uint8_t>((x * 7 + y) % 11 == 0);
        if ((x + 2 * y) % 7 == 0) {
          cell.DoorIndex = static_cast<std::uint8_t>(1 + x % 5);
          cell.DoorOffset = 1;
        }
      }
    }
  }
  Session().Tools().SetToolMode(ToolMode::Auto);
  struct Edit {
    DrawMode draw;
    QPoint at;
    Qt::KeyboardModifiers keys;
  };
  const Edit edits[] = {{DrawMode::BigTile, {120, 90}, {}},
                        {DrawMode::BigTile, {10, 200}, Qt::ControlModifier},
                        {DrawMode::SmallTile, {200, 60}, {}},
                        {DrawMode::SmallTile, {290, 110}, Qt::ControlModifier}};
  for (const int zoomIns : {0, 4}) {
    for (int i = 0; i < zoomIns; ++i) Session().View().ZoomIn();
    // Zooming keeps the view's centre: the edits are made at the top-left corner.
    Main().View().horizontalScrollBar()->setValue(0);
    Main().View().verticalScrollBar()->setValue(0);
    PaintNow();
    for (const Edit& edit : edits) {
      Session().Tools().SetDrawMode(edit.draw);
      const QImage before = Paint().BackingImage().copy();
      if (edit.keys == Qt::ControlModifier) {
        MoveMouse(edit.at, Qt::LeftButton, edit.keys);
      } else {
        PressMouse(edit.at, Qt::LeftButton, edit.keys);
      }
      const QImage shown = Paint().BackingImage().copy();
      ASSERT_NE(shown, before) << "the edit at " << edit.at.x() << "," << edit.at.y() << " shows at once";
      PaintNow();
      ASSERT_EQ(shown, Paint().BackingImage()) << "zoom " << Session().View().State().ZoomFactor << " at " << edit.at.x()
                                               << "," << edit.at.y();
    }
  }
}

// Left alone, the view draws the tiles of the zooms next to its own around what it shows, and
// the whole map at the smallest zoom; a zoom there then copies tiles and draws none.
TEST_F(MapViewTest, WhileIdleTheNextZoomsTilesAreDrawnAndAZoomThereCopiesThem) {
  WriteUnevenLibraries();
  Start();
  {
    MapEdit setup = Doc().BeginEdit("Setup");
    for (int x = 0; x < 120; ++x)
      for (int y = 0; y < 90; ++y) {
        if (x % 2 == 0 && y % 2 == 0) setup.SetBackImage(x, y, 1 + (x + y) % 7);
        setup.SetMiddleImage(x, y, 1 + (x * 3 + y) % 50);
        if ((x + 2 * y) % 5 == 0) setup.SetObject(x, y, 1 + x % 2);
      }
  }
  (void)Doc().Resize(120, 90);
  Session().View().RepaintMap();
  PaintNow();
  ASSERT_TRUE(QTest::qWaitFor([&] { return Paint().Tiles() != nullptr && Paint().Tiles()->TilesAdopted() > 0 && !Paint().WarmingUp(); }, 20000));
  for (const bool in : {true, false, false}) {
    const std::uint64_t drawn = Paint().Tiles()->TilesDrawn();
    const std::uint64_t reused = Paint().Tiles()->TilesReused();
    if (in) {
      Session().View().ZoomIn();
    } else {
      Session().View().ZoomOut();
    }
    Paint().repaint();
    EXPECT_EQ(Paint().Tiles()->TilesDrawn(), drawn) << "zoom " << Session().View().State().ZoomFactor;
    EXPECT_GT(Paint().Tiles()->TilesReused(), reused) << "zoom " << Session().View().State().ZoomFactor;
    ASSERT_EQ(Paint().BackingImage(), Paint().RenderedAfresh(MapPaint::MapBackground(Paint())));
    // Each zoom warms its own neighbours in turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !Paint().WarmingUp(); }, 20000));
  }
}

TEST_F(MapViewTest, DoorLabelsAreWrittenOnTheMap) {
  Start();
  for (int i = 0; i < 3; ++i) Session().View().ZoomIn();  // zoom 1.0
  // Zooming keeps the view's centre: back to the top-left corner.
  Main().View().horizontalScrollBar()->setValue(0);
  Main().View().verticalScrollBar()->setValue(0);
  const QRect label(144, 96, 30, 12);
  PaintNow();
  EXPECT_EQ(DarkPixels(label), 0);
  {
    MapSetup setup{Doc()};
    setup(3, 3).DoorIndex = 0x83;
    setup(3, 3).DoorOffset = 2;
  }
  PaintNow();
  EXPECT_GT(DarkPixels(label), 10) << "Dx3/2 at the cell's corner";

  // At 0.8 nothing is written, neither by a full repaint nor after the cell changed.
  Session().View().ZoomOut();
  PaintNow();
  const QRect cellArea(115, 76, 38, 25);
  const QRect above(115 + 16, 76 - 26, 20, 12);
  EXPECT_EQ(DarkPixels(cellArea.united(above)), 0);
  Doc().BeginEdit("Door").CellAt(3, 3)->DoorOffset = 3;
  EXPECT_EQ(DarkPixels(cellArea.united(above)), 0);
}

TEST_F(MapViewTest, CursorPreviewIsAnOverlayOverTheBacking) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(4, 2).BackImage = 1;
  PaintNow();
  MoveMouse({100, 50});  // cell (5, 3) at zoom 0.4: x 96, y 38, 19 x 13
  ASSERT_TRUE(Session().View().State().PreviewShown);
  const QImage shown = Paint().grab(QRect(0, 0, 200, 120)).toImage().convertToFormat(QImage::Format_RGB32);
  const QImage& backing = Paint().BackingImage();
  int changedOnFrame = 0;
  for (int x = 96; x < 115; ++x) changedOnFrame += shown.pixel(x, 38) != backing.pixel(x, 38) ? 1 : 0;
  EXPECT_GT(changedOnFrame, 4);
  EXPECT_EQ(shown.pixel(105, 44), backing.pixel(105, 44)) << "inside the frame nothing changes";
  EXPECT_EQ(shown.pixel(150, 100), backing.pixel(150, 100));
}

TEST_F(MapViewTest, SaveToBitmapWritesTheOverviewInTheWorkingDirectory) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(0, 0).BackImage = 1;
  MainNamed<QAction>("SaveToBitmap1")->trigger();
  EXPECT_TRUE(prompter.warnings.empty());
  const std::string bytes = ReadBytes(Dir("map.bmp"));
  ASSERT_GE(bytes.size(), 26u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  const auto word = [&bytes](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
  };
  EXPECT_EQ(word(18), 1200u);
  EXPECT_EQ(word(22), 800u);
}

}  // namespace
}  // namespace tarnwick::testing
