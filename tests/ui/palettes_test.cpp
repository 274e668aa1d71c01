/*
 * Drives the editor's palette windows with synthetic mouse and key events, then checks the shared
 * tool state, the Tile.Atr file and the pixels drawn. The PalettesTest fixture makes a temporary
 * folder the working directory before it starts a session, and keeps references into that
 * session's libraries and tool state. A typical test writes a library with OpenFixture, builds a
 * palette on the session, sizes or shows it, sends input and reads the state back. Row counts are
 * settled at set moments, so the order of opening, sizing and showing matters. The last test
 * covers a child widget stretching with its window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest/QTest>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/imagelib/tqb_images.h"
#include "core/tools/tile_palette_rules.h"
#include "core/tools/tool_state.h"
#include "support/fake_prompter.h"
#include "support/library_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_waits.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/models/editor_session.h"
#include "ui/objects/object_editor_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/object_strip.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/common/window_setup.h"
#include "ui/placement/door_dialog.h"
#include "ui/placement/light_dialog.h"

namespace tarnwick {
namespace {

using testing::FixBlue;
using testing::FixGreen;
using testing::FixGrey;
using testing::FixRed;
using testing::FixtureColour;
using testing::ReadBytes;
using testing::SolidImage;
using testing::TempDir;
using testing::WriteBytes;

// Runs the test in its own working directory, where the "Palette" window looks for Tile.Atr.
class WorkingDirectory {
 public:
  // The old directory is saved in the initializer, before the body changes it.
  // current_path(folder) throws on failure, so a test cannot go on in the wrong directory.
  explicit WorkingDirectory(const std::filesystem::path& folder) : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingDirectory() {
    // The overload taking an error_code does not throw for a failed change, which matters here
    // because an exception leaving a destructor ends the program.
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
  }

 private:
  std::filesystem::path previous_;
};

// An ASSERT here returns from this helper only, so the calling test carries on after a failure.
// The function can be called again on the same library with another path, as the recount test does
// to swap 1001 images for 3.
void OpenFixture(TQbImages& library, const std::filesystem::path& qbl, const std::vector<LibraryImage>& images) {
  testing::WriteFixtureLibrary(qbl, images);
  library.FileName = qbl.string();
  ASSERT_TRUE(library.OpenLibrary());
  ASSERT_EQ(library.ImageCount(), static_cast<std::int32_t>(images.size()));
}

// Images of one pixel: enough for counting rows and sets.
std::vector<LibraryImage> TinyImages(int count) { return std::vector<LibraryImage>(count, SolidImage(1, 1, FixGrey)); }

// The scroll bar's value is taken as a row number. Qt clamps it to the bar's range, so a row near
// the end may land below the top of the view instead of at it.
void ScrollToRow(PaletteGrid& grid, int row) { grid.verticalScrollBar()->setValue(row); }

// Clicks the middle of a cell by sending the press and the release straight to the viewport, where
// a scroll area gets its mouse events. sendEvent returns after the handlers have run, so the
// caller can check the outcome at once.
void ClickCell(PaletteGrid& grid, int row, int column) {
  ScrollToRow(grid, row);
  ASSERT_GE(row, grid.TopRow()) << "row not scrolled into view";
  // Asked for only after the scroll, because the rectangle is in viewport coordinates and moves
  // with the top row.
  const QPointF at = grid.CellRect(row, column).center();
  QMouseEvent press(QEvent::MouseButtonPress, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &press);
  // On a release, the set of buttons still held no longer includes the one let go, hence NoButton
  // where the press had LeftButton.
  QMouseEvent release(QEvent::MouseButtonRelease, at, grid.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(grid.viewport(), &release);
}

// The events go directly to the target, so the widget needs neither the keyboard focus nor an
// active window.
void PressKey(QWidget& target, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QApplication::sendEvent(&target, &release);
}

// Format_RGB32 makes pixel() report full opacity, so the values compare directly with plain
// colours. grab() renders the widget afresh instead of copying the screen.
QImage GridPicture(PaletteGrid& grid) { return grid.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32); }

// How many visible pixels of the cell differ from `colour`.
int PixelsOtherThan(const QImage& picture, const QRect& wholeCell, std::uint32_t colour) {
  // A cell may reach past the viewport's edge, and pixel() is not valid outside the image, so only
  // the part inside the picture is counted.
  const QRect cell = wholeCell & picture.rect();
  // An empty intersection would give a count of 0, which callers read as "all of that colour".
  // This turns such a case into a failure.
  EXPECT_FALSE(cell.isEmpty());
  int count = 0;
  // QRect's bottom() and right() are the last pixels inside the rectangle, so both loops include
  // their end value.
  for (int y = cell.top(); y <= cell.bottom(); ++y)
    for (int x = cell.left(); x <= cell.right(); ++x)
      if (picture.pixel(x, y) != colour) ++count;
  return count;
}

// The palettes on a session of their own, without the rest of the editor.
class PalettesTest : public ::testing::Test {
 protected:
  // Declaration order matters for the members that follow: the folder must exist before it becomes
  // the working directory, and the session is built after that. Destruction runs backwards, so the
  // working directory is restored before this member goes.
  TempDir dir;
  WorkingDirectory cwd{dir.Path()};
  EditorSession session{dir.Path().string()};
  // References into the session, so they must be declared after it and are good only while it
  // lives.
  TQbImages& tileLibrary = session.Workspace().Libraries().Tiles();
  TQbImages& smallTileLibrary = session.Workspace().Libraries().SmTiles();
  // Bound once and read after each action: it follows the session's live state, so tests need not
  // fetch it again.
  const ToolState& tools = session.Tools().State();
  QSignalSpy repaints{&session.View(), &ViewModel::repaintRequested};
  testing::FakePrompter prompter;
  // Parent of the windows under test. Those are locals of the test body and are destroyed before
  // the fixture, so they take themselves off this widget's child list before it could delete them.
  QWidget mainWindow;
};

TEST_F(PalettesTest, PaletteClickChoosesBigTilesAndTheSet) {
  OpenFixture(tileLibrary, dir / "Tiles.qbl", TinyImages(1000));
  TileSetPalette palette(session, &mainWindow);
  palette.show();
  PaletteGrid& grid = *palette.Grid();

  session.Tools().SetDrawMode(DrawMode::Object);
  // Set 7 is a value no click in this test would give, so finding it unchanged shows that the
  // click on an unsized grid chose no set while still switching the draw mode.
  session.Tools().SelectTileSet(7);
  ClickCell(grid, 0, 1);  // not sized yet: no set to choose
  EXPECT_EQ(tools.Draw, DrawMode::BigTile);
  EXPECT_EQ(tools.SelectedTileSet, 7);

  // 1000 images make 20 sets of 50. The grid has one row more than there are sets, hence 21 rows,
  // and row 20 stands for no set.
  palette.SetSetCount(SetCountFor(TileSetKind::Big, tileLibrary.ImageCount()));
  EXPECT_EQ(palette.SetCount(), 20);
  EXPECT_EQ(grid.RowCount(), 21);
  EXPECT_EQ(grid.ColumnCount(), 3);

  const ToolMode toolBefore = tools.Tool;
  for (const int row : {3, 19}) {
    // Reset before each click so that BigTile afterwards can only come from that click. Rows 3 and
    // 19 are a middle set and the last real one.
    session.Tools().SetDrawMode(DrawMode::Light);
    ClickCell(grid, row, 2);
    EXPECT_EQ(tools.Draw, DrawMode::BigTile);
    EXPECT_EQ(tools.SelectedTileSet, row);
  }
  session.Tools().SetDrawMode(DrawMode::Light);
  ClickCell(grid, 20, 0);  // the extra last row
  EXPECT_EQ(tools.Draw, DrawMode::BigTile);
  // Still 19 from the loop's last click: the extra row changes the draw mode but not the chosen
  // set.
  EXPECT_EQ(tools.SelectedTileSet, 19);
  EXPECT_EQ(tools.Tool, toolBefore);
}

TEST_F(PalettesTest, TilesClickSelectsTheNormalToolAndAnswersTheTile) {
  // Only full rows of five count: 12 images give 12 / 5 = 2 rows, and images 10 and 11 get none.
  OpenFixture(tileLibrary, dir / "Tiles.qbl", TinyImages(12));
  TilePalette tiles(session, &mainWindow);
  PaletteGrid& grid = *tiles.Grid();
  EXPECT_EQ(grid.ColumnCount(), 5);
  EXPECT_EQ(grid.RowCount(), 1);  // counted when shown
  tiles.show();
  EXPECT_EQ(grid.RowCount(), 2);

  int chosen = 0;
  QObject::connect(&tiles, &TilePalette::tileChosen, [&] { ++chosen; });
  // Made before the tool is set to Fill, so the spy records that change as well as the one the
  // click causes.
  QSignalSpy toolChanges(&session.Tools(), &ToolController::toolModeChanged);
  session.Tools().SetToolMode(ToolMode::Fill);
  session.Tools().SetDrawMode(DrawMode::SmallTile);
  ClickCell(grid, 1, 4);
  EXPECT_EQ(tools.Tool, ToolMode::Normal);
  EXPECT_EQ(tools.Draw, DrawMode::BigTile);
  ASSERT_EQ(toolChanges.count(), 2) << "the Fill set by the test, then Normal";
  EXPECT_EQ(toolChanges.last().at(0).value<ToolMode>(), ToolMode::Normal);
  EXPECT_EQ(chosen, 1);
  // The tile is row x 5 + column: 1 x 5 + 4 = 9.
  EXPECT_EQ(tiles.SelectedTile(), 9);

  // Images 10 and 11 sit in a row the grid does not have.
  PressKey(grid, Qt::Key_Down);
  // Row 1 is the last row, so Down moves nothing. It also sends no tileChosen: the count reaches 2
  // only with the Left key that follows.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(tiles.SelectedTile(), 9);
  // Arrow keys choose too.
  PressKey(grid, Qt::Key_Left);
  EXPECT_EQ(tiles.SelectedTile(), 8);
  EXPECT_EQ(chosen, 2);
}

TEST_F(PalettesTest, TilesRecountsRowsEachTimeItIsShown) {
  OpenFixture(tileLibrary, dir / "Tiles.qbl", TinyImages(1001));
  TilePalette tiles(session, &mainWindow);
  tiles.show();
  // 1001 / 5 = 200 full rows; the one image left over gets no row.
  EXPECT_EQ(tiles.Grid()->RowCount(), 200);

  // The palette must be hidden first, since the rows are counted again on being shown and not when
  // the library changes.
  tiles.hide();
  OpenFixture(tileLibrary, dir / "Few.qbl", TinyImages(3));
  tiles.show();
  // Three images fill no row, yet the grid keeps at least one. Column 4 of that row would be image
  // 4, past the last image 2, so the answer for it is -1.
  EXPECT_EQ(tiles.Grid()->RowCount(), 1);
  EXPECT_EQ(tiles.Grid()->Row(), 0);
  ClickCell(*tiles.Grid(), 0, 4);
  EXPECT_EQ(tiles.SelectedTile(), -1);
}

TEST_F(PalettesTest, SmallTileClickChoosesSmallTilesAndTheSet) {
  OpenFixture(smallTileLibrary, dir / "SmTiles.Qbl", TinyImages(600));
  SmallTilePalette smallTiles(session, &mainWindow);
  PaletteGrid& grid = *smallTiles.Grid();
  // Small tiles come 60 to a set: 600 images give 10 sets, and again one extra row. The count is
  // given before the window is shown, and showing it leaves the 11 rows as they are.
  smallTiles.SetSetCount(SetCountFor(TileSetKind::Small, smallTileLibrary.ImageCount()));
  EXPECT_EQ(smallTiles.SetCount(), 10);
  EXPECT_EQ(grid.RowCount(), 11);
  smallTiles.show();
  EXPECT_EQ(grid.RowCount(), 11);

  // The eraser is expected to survive both clicks. Unlike the tile palette, which goes back to the
  // normal tool, this one changes only the draw mode and the set.
  session.Tools().SetToolMode(ToolMode::Eraser);
  session.Tools().SetDrawMode(DrawMode::BigTile);
  ClickCell(grid, 4, 0);
  EXPECT_EQ(tools.Draw, DrawMode::SmallTile);
  EXPECT_EQ(tools.SelectedSmallTileSet, 4);

  session.Tools().SetDrawMode(DrawMode::BigTile);
  ClickCell(grid, 10, 1);  // the extra last row
  EXPECT_EQ(tools.Draw, DrawMode::SmallTile);
  EXPECT_EQ(tools.SelectedSmallTileSet, 4);
  EXPECT_EQ(tools.Tool, ToolMode::Eraser);
  // Big and small sets are chosen separately, so clicks here leave the big set at its starting
  // value.
  EXPECT_EQ(tools.SelectedTileSet, 0);
}

TEST_F(PalettesTest, F1TogglesTheRowsFlagAndRewritesTileAtr) {
  // One line per set. A line that is not a number, such as "yes", reads as 0, and the next write
  // replaces it with a digit.
  WriteBytes(dir / "tile.atr", "1\r\n0\r\nyes\r\n1\r\n");
  TileSetPalette palette(session, &mainWindow);
  EXPECT_EQ(palette.Attributes().Flags(), (std::vector<std::uint8_t>{1, 0, 0, 1}));
  palette.SetSetCount(20);
  palette.show();
  PaletteGrid& grid = *palette.Grid();

  ClickCell(grid, 2, 0);
  PressKey(grid, Qt::Key_F1);
  // Twenty sets make 21 entries, the extra row included: the four read from the file, with entry 2
  // flipped from 0 to 1, and 17 new zeros.
  std::string expected = "1\r\n0\r\n1\r\n1\r\n";
  for (int k = 0; k < 17; ++k) expected += "0\r\n";
  EXPECT_EQ(ReadBytes(dir / "tile.atr"), expected);
  EXPECT_FALSE(std::filesystem::exists(dir / "Tile.Atr")) << "one file, whatever its casing";

  PressKey(grid, Qt::Key_F1);
  // An entry takes three characters, a digit and the line end, so the digit of entry 2 is at 2 x 3
  // = 6.
  expected[6] = '0';
  EXPECT_EQ(ReadBytes(dir / "tile.atr"), expected);

  // A fresh palette reads back what F1 wrote.
  TileSetPalette reopened(session, &mainWindow);
  EXPECT_EQ(reopened.Attributes().Count(), 21);
  EXPECT_TRUE(reopened.Attributes().IsFlagged(3));
  EXPECT_FALSE(reopened.Attributes().IsFlagged(2));
}

TEST_F(PalettesTest, WithoutTileAtrTheFirstF1CreatesIt) {
  TileSetPalette palette(session, &mainWindow);
  EXPECT_EQ(palette.Attributes().Count(), 0);
  palette.show();
  PaletteGrid& grid = *palette.Grid();
  PressKey(grid, Qt::Key_F1);  // no entries yet: nothing to flip, nothing written
  EXPECT_FALSE(std::filesystem::exists(dir / "Tile.Atr"));

  palette.SetSetCount(2);
  ClickCell(grid, 1, 1);
  PressKey(grid, Qt::Key_F1);
  // Two sets give three entries, and only the one for the clicked row 1 is flipped.
  EXPECT_EQ(ReadBytes(dir / "Tile.Atr"), "0\r\n1\r\n0\r\n");
}

TEST_F(PalettesTest, F5RepaintsTheMapAndLeavesThePaletteAlone) {
  TileSetPalette palette(session, &mainWindow);
  palette.SetSetCount(4);
  palette.show();
  PaletteGrid& grid = *palette.Grid();
  ClickCell(grid, 2, 1);
  // Set after the click, because the click itself chooses the big tile mode. Door still being
  // there afterwards shows that F5 chose nothing.
  session.Tools().SetDrawMode(DrawMode::Door);
  PressKey(grid, Qt::Key_F5);
  // The spy has listened since the fixture was built, so a total of 1 also means that sizing,
  // showing and clicking asked for no repaint.
  EXPECT_EQ(repaints.count(), 1);
  EXPECT_EQ(tools.Draw, DrawMode::Door);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_FALSE(std::filesystem::exists(dir / "Tile.Atr"));
}

TEST_F(PalettesTest, PaletteDrawsTheSetImagesAndMarksFlaggedSets) {
  // Image 50r + 22 red, 50r green, 50r + 21 blue: columns 0, 1, 2 of row r.
  std::vector<LibraryImage> images(100, SolidImage(96, 64, FixGrey));
  // For set 0 the images are 22, 0 and 21; for set 1 they are 72, 50 and 71. The others stay grey,
  // so drawing a wrong image would show up as differing pixels.
  for (const int set : {0, 1}) {
    images[50 * set + 22] = SolidImage(96, 64, FixRed);
    images[50 * set] = SolidImage(96, 64, FixGreen);
    images[50 * set + 21] = SolidImage(96, 64, FixBlue);
  }
  OpenFixture(tileLibrary, dir / "Tiles.qbl", images);
  WriteBytes(dir / "Tile.Atr", "1\r\n0\r\n");
  TileSetPalette palette(session, &mainWindow);
  palette.SetSetCount(2);
  palette.show();
  PaletteGrid& grid = *palette.Grid();
  grid.SetCurrentCell(2, 2);  // keep the current-cell frame off the checked cells

  const QImage picture = GridPicture(grid);
  // The images are solid colours, so in a flagged set's first cell differing pixels can only come
  // from the mark. Set 1 is not flagged and must match exactly.
  EXPECT_GT(PixelsOtherThan(picture, grid.CellRect(0, 0), FixtureColour(FixRed)), 0) << "no '#' on set 0";
  EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(1, 0), FixtureColour(FixRed)), 0);
  for (const int row : {0, 1}) {
    EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(row, 1), FixtureColour(FixGreen)), 0) << row;
    EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(row, 2), FixtureColour(FixBlue)), 0) << row;
  }
  const QColor empty = grid.palette().color(QPalette::Base);
  EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(2, 0), empty.rgb()), 0) << "the extra row draws nothing";
}

TEST_F(PalettesTest, SmallTileDrawsItsSetImagesAtFullSize) {
  std::vector<LibraryImage> images(60, SolidImage(48, 32, FixGrey));
  // Columns 0, 1 and 2 of a small set show its images 33, 0 and 17. Sixty images make exactly one
  // set, so these are also their numbers in the library.
  images[33] = SolidImage(48, 32, FixRed);
  images[0] = SolidImage(48, 32, FixGreen);
  images[17] = SolidImage(48, 32, FixBlue);
  OpenFixture(smallTileLibrary, dir / "SmTiles.Qbl", images);
  SmallTilePalette smallTiles(session, &mainWindow);
  smallTiles.SetSetCount(1);
  smallTiles.show();
  PaletteGrid& grid = *smallTiles.Grid();
  // Row 1 is the extra row, so the frame of the current cell stays off the cells compared below.
  grid.SetCurrentCell(1, 2);

  const QImage picture = GridPicture(grid);
  EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(0, 0), FixtureColour(FixRed)), 0);
  EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(0, 1), FixtureColour(FixGreen)), 0);
  EXPECT_EQ(PixelsOtherThan(picture, grid.CellRect(0, 2), FixtureColour(FixBlue)), 0);
}

TEST_F(PalettesTest, GridKeysMoveWithinTheGrid) {
  OpenFixture(tileLibrary, dir / "Tiles.qbl", TinyImages(1000));
  TilePalette tiles(session, &mainWindow);
  tiles.show();
  PaletteGrid& grid = *tiles.Grid();
  PressKey(grid, Qt::Key_Up);
  PressKey(grid, Qt::Key_Left);
  EXPECT_EQ(grid.Row(), 0);
  EXPECT_EQ(grid.Col(), 0);
  EXPECT_EQ(tools.Tool, ToolMode::Auto) << "a key that moves nothing chooses nothing";

  PressKey(grid, Qt::Key_End);
  // How many rows a page moves depends on the grid's height, so the checks below ask only that the
  // row moved and is not above the view, and work out the tile from wherever it landed.
  PressKey(grid, Qt::Key_PageDown);
  EXPECT_EQ(grid.Col(), 4);
  EXPECT_GT(grid.Row(), 0);
  EXPECT_GE(grid.Row(), grid.TopRow());
  EXPECT_EQ(tiles.SelectedTile(), grid.Row() * 5 + 4);
}

TEST_F(PalettesTest, WindowsAreMadeHiddenWithTheirCaptions) {
  const struct {
    // std::function lets makers that capture the session or the prompter share one table with
    // those that need only the parent.
    std::function<std::unique_ptr<QWidget>(QWidget*)> make;
    const char* caption;
  } cases[] = {
      {[&](QWidget* p) { return std::make_unique<TileSetPalette>(session, p); }, "Palette"},
      {[&](QWidget* p) { return std::make_unique<TilePalette>(session, p); }, "Tiles"},
      {[&](QWidget* p) { return std::make_unique<SmallTilePalette>(session, p); }, "Small Tile"},
      {[&](QWidget* p) { return std::make_unique<ObjectPalette>(session, p); }, "Objects"},
      {[&](QWidget* p) { return std::make_unique<ObjectEditorWindow>(session, prompter, p); }, "???????     (+[Ctrl] ???\?)"},
      {[](QWidget* p) { return std::make_unique<LightDialog>(p); }, "Edit Light"},
      {[](QWidget* p) { return std::make_unique<DoorDialog>(p); }, "FrmDoorDlg"},
      {[](QWidget* p) { return std::make_unique<AboutDialog>(p); }, "About"},
  };
  // Shown first, so that a window found invisible below is hidden in its own right and not because
  // its parent is.
  mainWindow.show();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.caption);
    const std::unique_ptr<QWidget> window = c.make(&mainWindow);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_TRUE(window->isWindow());
    EXPECT_EQ(window->parentWidget(), &mainWindow) << "stays on top of the main window";
    EXPECT_FALSE(window->isVisible());
  }
}

TEST_F(PalettesTest, ObjectPaletteAnswersTheObjectOfTheChosenLibraryAndColumn) {
  std::vector<LibraryImage> images = TinyImages(30);
  testing::WriteFixtureLibrary(dir / "Objects3.qbl", images);
  testing::WriteFixtureLibrary(dir / "Objects.qbl", TinyImages(4));
  (void)session.Workspace().Libraries().OpenAll(dir.Path());
  ObjectPalette objects(session, &mainWindow);
  auto* list = testing::Named<QComboBox>(objects, "CbQblIndexList");
  ASSERT_EQ(list->count(), 7);
  EXPECT_EQ(list->itemText(0), "0~9999  Objects.qbl");
  EXPECT_TRUE(list->itemText(6).startsWith("60000~69999  Objects")) << list->itemText(6).toStdString();
  objects.show();
  ObjectStrip& strip = *objects.Strip();
  EXPECT_EQ(strip.geometry(), QRect(8, 35, 449, 122));
  EXPECT_EQ(strip.ColumnCount(), 4);
  EXPECT_EQ(strip.ColumnWidth(), 24);
  EXPECT_EQ(strip.RowHeight(), 118);

  // The third item shows "Objects3.qbl"; column 17 is object 2 x 65535 + 17.
  list->setCurrentIndex(2);
  // Changing the index from code does not send activated, which Qt keeps for a choice made by the
  // user, so the test sends it itself.
  emit list->activated(2);
  EXPECT_EQ(objects.LibraryIndex(), 2);
  EXPECT_EQ(strip.ColumnCount(), 30);
  session.Tools().SetDrawMode(DrawMode::Light);
  for (int i = 0; i < 17; ++i) PressKey(strip, Qt::Key_Right);
  // Seventeen steps from column 0 reach column 17 of library 2: 2 x 65535 + 17 = 131087.
  EXPECT_EQ(objects.SelectedObject(), 2 * 65535 + 17);
  EXPECT_EQ(tools.Draw, DrawMode::Object) << "keys that choose an object choose the object tool";

  // Back to the first library, of four images: the current column is kept inside it.
  list->setCurrentIndex(0);
  emit list->activated(0);
  // Column 17 does not exist among four images, so the current column becomes the last one, 3, and
  // the object is 0 x 65535 + 3.
  EXPECT_EQ(objects.SelectedObject(), 3);

  // A library that is missing shows one empty column and chooses nothing.
  list->setCurrentIndex(4);
  emit list->activated(4);
  EXPECT_EQ(strip.ColumnCount(), 1);
  EXPECT_EQ(objects.SelectedObject(), -1);

  // A click anywhere, even on no image, chooses the object tool.
  session.Tools().SetDrawMode(DrawMode::BigTile);
  // Far to the right of the strip's single column, so no cell lies under the pointer.
  const QPointF at(300, 60);
  QMouseEvent press(QEvent::MouseButtonPress, at, strip.viewport()->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(strip.viewport(), &press);
  EXPECT_EQ(tools.Draw, DrawMode::Object);
}

TEST_F(PalettesTest, ObjectPaletteFollowsViewNormalObjectSize) {
  std::vector<LibraryImage> images(3, SolidImage(48, 96, FixRed));
  images[1] = SolidImage(48, 96, FixBlue);
  testing::WriteFixtureLibrary(dir / "Objects.qbl", images);
  (void)session.Workspace().Libraries().OpenAll(dir.Path());
  ObjectPalette objects(session, &mainWindow);
  objects.show();
  ObjectStrip& strip = *objects.Strip();
  // Half size: 24 x 48 of red, the rest of the cell its background.
  QImage picture = strip.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QRect first = strip.CellRect(0);
  // At half size the image covers 24 x 48 pixels of the cell, so (20, 40) lies on it and (20, 60)
  // lies below it. At normal size it is 96 high and covers both.
  EXPECT_EQ(picture.pixel(first.left() + 20, first.top() + 40), FixtureColour(FixRed));
  EXPECT_NE(picture.pixel(first.left() + 20, first.top() + 60), FixtureColour(FixRed));

  // The scale follows at the next redraw, the column width when the window is shown again.
  session.View().SetObjectsAtNormalSize(true);
  picture = strip.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(picture.pixel(first.left() + 20, first.top() + 60), FixtureColour(FixRed));
  EXPECT_EQ(strip.ColumnWidth(), 24);
  objects.hide();
  objects.show();
  EXPECT_EQ(strip.ColumnWidth(), 48);
  picture = strip.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // Asked for again because the columns are now 48 wide and the second cell has moved. Its point
  // (40, 90) is inside a 48 x 96 image but outside a half-size one, and blue tells it from its red
  // neighbours.
  const QRect second = strip.CellRect(1);
  EXPECT_EQ(picture.pixel(second.left() + 40, second.top() + 90), FixtureColour(FixBlue));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
  int count = 0;

 protected:
  // Returning false passes the event on, so the watched widget still paints as usual.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;
  }
};

TEST_F(PalettesTest, ViewNormalObjectSizeRepaintsNothingAtOnce) {
  testing::WriteFixtureLibrary(dir / "Objects.qbl", std::vector<LibraryImage>(3, SolidImage(48, 96, FixRed)));
  (void)session.Workspace().Libraries().OpenAll(dir.Path());
  ObjectPalette objects(session, &mainWindow);
  objects.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&objects));
  ObjectStrip& strip = *objects.Strip();
  auto* libraryList = objects.findChild<QComboBox*>(QStringLiteral("CbQblIndexList"));
  ASSERT_NE(libraryList, nullptr);
  // Installed after the window is exposed, to leave out the paint events already delivered while
  // it was being shown. The strip draws on its viewport, so that is the widget to watch.
  PaintCounter stripPaints(*strip.viewport());
  PaintCounter listPaints(*libraryList);

  session.View().SetObjectsAtNormalSize(true);
  // A repaint of the window's next frame that the strip would have been part of.
  libraryList->update();
  // A count of zero proves little unless a paint could have happened. Waiting until the list in
  // the same window has painted gives the strip its chance too.
  ASSERT_TRUE(testing::WaitUntil([&] { return listPaints.count > 0; }));
  EXPECT_EQ(stripPaints.count, 0);
  EXPECT_EQ(strip.ColumnWidth(), 24) << "the width follows at the next show";
  objects.hide();
  objects.show();
  EXPECT_EQ(strip.ColumnWidth(), 48);
}

TEST_F(PalettesTest, PaletteWindowGeometry) {
  TileSetPalette palette(session, &mainWindow);
  TilePalette tiles(session, &mainWindow);
  // Read without showing the windows, so these are the sizes they get when they are made.
  EXPECT_EQ(palette.size(), QSize(181, 220));
  EXPECT_EQ(palette.Grid()->geometry(), QRect(8, 8, 163, 204));
  EXPECT_EQ(tiles.size(), QSize(280, 275));
  EXPECT_EQ(tiles.Grid()->geometry(), QRect(8, 8, 263, 257));
}

TEST_F(PalettesTest, AboutBoxOkCloses) {
  AboutDialog about(&mainWindow);
  using testing::Named;
  EXPECT_EQ(Named<QLabel>(about, "AboutLabel")->text(), "Tarnwick");
  EXPECT_EQ(Named<QPushButton>(about, "OKButton")->text(), "&OK");
  // Wide enough for a title bar to show its title whole beside its buttons.
  EXPECT_GE(about.width(), about.fontMetrics().horizontalAdvance(about.windowTitle()) + 200);
  EXPECT_FALSE(Named<QLabel>(about, "AboutImage")->pixmap().isNull());
  about.show();
  // Makes sure the box was really open, or the check after the click would pass without the button
  // doing anything.
  ASSERT_TRUE(about.isVisible());
  Named<QPushButton>(about, "OKButton")->click();
  EXPECT_FALSE(about.isVisible());
}

// A grid made for a fixed window keeps its margins as a dock resizes the window, down to the
// grid's own smallest size, which the window's smallest size allows for.
TEST(WindowSetupTest, AChildStretchesWithItsWindowInTheDirectionsAskedOnly) {
  // One resize of the window, with the size expected of the child and the smallest size the window
  // may report for those directions.
  struct Case {
    const char* name;
    Qt::Orientations directions;
    QSize window;
    QSize child;
    QSize smallestWindow;
  };
  // The child, 100 x 50 at (10, 20) in 300 x 200, can be as small as 30 x 20.
  const std::vector<Case> table = {
      {"both ways", Qt::Horizontal | Qt::Vertical, {400, 300}, {200, 150}, {230, 170}},
      {"down only", Qt::Vertical, {400, 300}, {100, 150}, {300, 170}},
      {"across only", Qt::Horizontal, {400, 300}, {200, 50}, {230, 200}},
      {"smaller", Qt::Horizontal | Qt::Vertical, {250, 180}, {50, 30}, {230, 170}},
      {"smaller than it can be", Qt::Horizontal | Qt::Vertical, {100, 60}, {30, 20}, {230, 170}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    QWidget window;
    window.resize(300, 200);
    QWidget child(&window);
    child.setGeometry(10, 20, 100, 50);
    child.setMinimumSize(30, 20);
    // Called while window and child have their starting sizes, from which the margins follow: 300
    // - 100 = 200 across and 200 - 50 = 150 down. A window of 400 x 300 then gives a child of 200
    // x 150.
    StretchWithWindow(child, c.directions);
    // In a stretched direction this is the margins plus the child's minimum: 200 + 30 = 230 and
    // 150 + 20 = 170. In a direction not asked for it stays at the window's starting 300 or 200.
    EXPECT_EQ(SmallestSize(window), c.smallestWindow);
    // Shown before the resize, because Qt puts off a hidden widget's resize event until it is
    // shown.
    window.show();
    window.resize(c.window);
    EXPECT_EQ(child.geometry(), QRect(QPoint(10, 20), c.child));
  }
}

}  // namespace
}  // namespace tarnwick
