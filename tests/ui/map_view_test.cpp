#include <cstdint>
#include <vector>

#include <QAction>
#include <QScrollArea>

#include "core/document/map_cell.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"

namespace tarnwick::testing {
namespace {

class MapViewTest : public EditorTest {
 protected:
  // Big tile 0 is red, 99 (drawn by partial redraws on cells that start no tile) blue.
  void WriteTiles() {
    std::vector<LibraryImage> images(100, SolidImage(2, 2, FixGrey));
    images[0] = SolidImage(96, 64, FixRed);
    images[99] = SolidImage(96, 64, FixBlue);
    WriteFixtureLibrary(Dir("Tiles.qbl"), images);
  }

  // A full repaint now, as the platform's paint would do it.
  void PaintNow() {
    Session().RepaintMap();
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

TEST_F(MapViewTest, FullRepaintDrawsTilesOverTheScrollBoxBackground) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(0, 0).BackImage = 1;
  PaintNow();
  const QImage& image = Paint().BackingImage();
  EXPECT_EQ(image.size(), Main().View().viewport()->size());
  EXPECT_EQ(image.format(), QImage::Format_RGB32);
  EXPECT_EQ(Backing(5, 5), FixtureColour(FixRed));
  const QColor background = Main().View().viewport()->palette().color(QPalette::Window);
  EXPECT_EQ(Backing(200, 100), background.rgb() | 0xFF000000u) << "a place without an image";
}

TEST_F(MapViewTest, PartialRedrawStaysUntilTheNextFullRepaint) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(0, 0).BackImage = 1;
  PaintNow();
  // Cell (1, 0) starts no tile: a partial redraw of it shows image 99 there.
  Paint().RedrawCells(1, 0, 0, 0);
  EXPECT_EQ(Backing(25, 5), FixtureColour(FixBlue));
  Paint().repaint();
  EXPECT_EQ(Backing(25, 5), FixtureColour(FixBlue)) << "an ordinary paint shows the backing as it is";
  PaintNow();
  EXPECT_EQ(Backing(25, 5), FixtureColour(FixRed));
}

TEST_F(MapViewTest, DoorLabelsAreWrittenOnTheMap) {
  Start();
  for (int i = 0; i < 3; ++i) Session().ZoomIn();  // zoom 1.0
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

  // At 0.8 the full repaint writes nothing; a partial redraw writes the short mark above.
  Session().ZoomOut();
  PaintNow();
  const QRect cellArea(115, 76, 38, 25);
  const QRect shortMark(115 + 16, 76 - 26, 20, 12);
  EXPECT_EQ(DarkPixels(cellArea.united(shortMark)), 0);
  Paint().RedrawCells(3, 3, 0, 0);
  EXPECT_GT(DarkPixels(shortMark), 5);
}

TEST_F(MapViewTest, CursorPreviewIsAnOverlayOverTheBacking) {
  WriteTiles();
  Start();
  MapSetup{Doc()}(4, 2).BackImage = 1;
  PaintNow();
  MoveMouse({100, 50});  // cell (5, 3) at zoom 0.4: x 96, y 38, 19 x 13
  ASSERT_TRUE(Session().View().PreviewShown);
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
