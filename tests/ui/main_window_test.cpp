/*
 * Drives a whole editor by clicks, keys and menu actions and checks what its main window shows and
 * what the session and the document hold afterwards. Tool, draw mode and view switches live in the
 * session, while the tool bar, the menus and the palettes both change and display them, so many
 * tests change a value at one end and read it at the other. Libraries are written to disk before
 * Start, because they are read as the editor comes up. Answers to questions and file choices are
 * queued in the prompter before the action that asks for them. Results that arrive through the
 * event loop are awaited with WaitUntil.
 */
#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest/QTest>

#include "core/document/map_cell.h"
#include "core/tools/tool_state.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/dialogs/about_dialog.h"
#include "ui/shell/editor_tool_bar.h"
#include "ui/overview/overview_dock.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/view/map_view.h"

namespace tarnwick::testing {
namespace {

// Shortens the lookup by object name for the widget types used most below. An object name is not
// the caption and can even say the opposite: the button named ZoomIn reads "Zoom Out".
class MainWindowTest : public EditorTest {
 protected:
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  QToolButton* Button(const char* name) { return MainNamed<QToolButton>(name); }
  QLabel* Label(const char* name) { return MainNamed<QLabel>(name); }
  QActionGroup* DrawModeItems() { return Main().Menus().DrawModeItems(); }
};

TEST_F(MainWindowTest, CreatesEveryWindowOnceInStartOrder) {
  Start();
  std::vector<std::string> names;
  for (const QWidget* window : App().Windows()) names.push_back(window->objectName().toStdString());
  const std::vector<std::string> expected = {"TFrmMain",     "TFrmMainPal", "TFrmObj",       "TFrmObjEdit",
                                             "TFrmObjSet",   "TFrmTile",    "TFrmMapSize",   "TFrmSegment",
                                             "TFrmSmTile",   "TFrmGetLight", "TFrmDoorDlg",  "TFrmScrollMap",
                                             "TFrmMoveObj",  "TTAboutForm"};
  EXPECT_EQ(names, expected);
  EXPECT_EQ(QApplication::applicationName(), "Tarnwick");
  // The [*] is Qt's placeholder for the mark of an unsaved document. windowTitle() returns it as
  // written, though the title on screen shows a star or nothing in its place.
  EXPECT_EQ(Main().windowTitle(), "Untitled.map[*] - Tarnwick");
  // Dialogs are the main window's children, tool windows are inside it, in their docks.
  for (std::size_t i = 1; i < App().Windows().size(); ++i) {
    // Counting starts at 1 because window 0 is the main window itself. A dialog is a window of its
    // own and is asked for its parent; a tool window in a dock is not, so window() climbs to the
    // top-level widget around it.
    const QWidget* window = App().Windows()[i];
    EXPECT_EQ(window->isWindow() ? window->parentWidget() : window->window(), &Main()) << names[i];
  }
}

TEST_F(MainWindowTest, StartsWithTheDocumentAndViewDefaults) {
  Start();
  EXPECT_EQ(Label("Label1")->text(), "100:40");
  EXPECT_EQ(Label("Label2")->text(), "Zoom Ratio:");
  EXPECT_EQ(Label("LbXY")->text(), "Map Information: ");
  EXPECT_EQ(Label("LbMapName")->text(), "Untitled.map");
  // A cell is 48 x 32 pixels at full size and the picture has one pixel more each way: 200 x 48 x
  // 0.4 + 1 = 3841 and 200 x 32 x 0.4 + 1 = 2561.
  EXPECT_EQ(Paint().size(), QSize(3841, 2561));
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.4);
  EXPECT_EQ(Doc().MapWidth(), 200);
  EXPECT_EQ(Doc().MapHeight(), 200);
  EXPECT_FALSE(Doc().Modified());
  EXPECT_TRUE(Doc().MapFileName().empty());
  EXPECT_EQ(Session().Workspace().Folder(), std::filesystem::current_path().string());

  EXPECT_TRUE(Button("SpeedButton2")->isChecked());
  EXPECT_EQ(Session().Tools().State().Tool, ToolMode::Normal);
  EXPECT_EQ(Session().Tools().State().Draw, DrawMode::BigTile);
  EXPECT_EQ(DrawModeItems()->checkedAction(), Action("DrawBigTile1")) << "the Tools menu shows what is in force";
  EXPECT_EQ(Main().Menus().ToolItems()->checkedAction(), Action("ToolNormal1"));

  EXPECT_TRUE(Action("ShowBackgroundTile1")->isChecked());
  EXPECT_TRUE(Action("ShowMiddleTile1")->isChecked());
  EXPECT_TRUE(Action("ShowObject1")->isChecked());
  EXPECT_FALSE(Action("ShowAttribMarks1")->isChecked());
  EXPECT_TRUE(Action("MiddleTransparent1")->isChecked());
  EXPECT_FALSE(Action("ObjectViewNormalSize1")->isChecked());
  EXPECT_FALSE(Session().View().ObjectsAtNormalSize());
  // Missing libraries are simply empty: nothing to warn about.
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(MainWindowTest, UnusableLibrariesAreNamedInOneWarningAtStart) {
  // Two ways to be unusable: a file of five bytes, too short for a library, and a directory where
  // a file is expected. Both exist, unlike the missing libraries of the test above, which give no
  // warning.
  WriteBytes(Dir("Tiles.qbl"), "short");
  std::filesystem::create_directory(Dir("Objects5.qbl"));
  Start();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("Tiles.qbl")) << prompter.warnings[0].toStdString();
  EXPECT_TRUE(prompter.warnings[0].contains("Objects5.qbl"));
  // Hiding and showing sends a second show event, which must not repeat the warning.
  Main().hide();
  Main().show();
  EXPECT_EQ(prompter.warnings.size(), 1u) << "only on the first show";
}

TEST_F(MainWindowTest, AnImageTooLargeToDrawIsNamedOnceAndTheRestIsDrawn) {
  WriteFixtureLibrary(Dir("Tiles.qbl"), {SolidImage(96, 64, FixRed)});
  // The file is made long enough for 32767 x 32767 pixels of one byte, 1,073,676,289 bytes,
  // without writing them. The image is therefore refused for its measurements and not because the
  // file ends too early.
  WriteSparseLibrary(Dir("Objects.qbl"), 1084 + 12 + std::int64_t{32767} * 32767, 1, 32767, 32767);
  Start();
  {
    // The braces end the life of the edit before the map is repainted.
    MapEdit edit = Doc().BeginEdit("Test");
    edit.SetBigTileBlock(0, 0, 1);
    edit.SetObject(2, 2, 1);
  }
  // In the first round the wait ends when the warning arrives. In the second it ends at once, as
  // the list is no longer empty, and the 50 ms give a wrongly repeated warning time to turn up
  // before the count.
  for (int repaint = 0; repaint < 2; ++repaint) {
    Session().View().RepaintMap();
    ASSERT_TRUE(WaitUntil([&] { return !prompter.warnings.empty(); }));
    QTest::qWait(50);
  }
  ASSERT_EQ(prompter.warnings.size(), 1u) << "named once per opening";
  // The object placed as number 1 is image 0 of the library: the map's numbers start one higher
  // than the library's.
  EXPECT_EQ(prompter.warnings[0].toStdString(),
            Dir("Objects.qbl").string() + ": image 0 left out: larger than 4096 pixels a side: 32767 x 32767 pixels");
  EXPECT_EQ(Paint().grab().toImage().pixel(5, 5), FixtureColour(FixRed)) << "the tiles are still drawn";
}

TEST_F(MainWindowTest, ToolBarCarriesTheButtonsAtTheirPlaces) {
  Start();
  // At the design's width: the screen of the tests leaves less beside the overview.
  Main().Overview().hide();
  Main().resize(762, Main().height());
  // The new width reaches the central widget through the layout, so the geometries are compared
  // only after it has arrived.
  ASSERT_TRUE(WaitUntil([&] { return Main().centralWidget()->width() == 762; }));
  struct Expected {
    const char* name;
    const char* caption;
    QRect geometry;
  };
  // Each rectangle is x, y, width, height within the bar. The up and down arrows share one column:
  // the upper covers y 0 to 14 and the lower begins at 16. The other buttons stand side by side.
  const std::vector<Expected> buttons = {
      {"SpeedButton1", "Auto", {8, 4, 80, 31}},         {"SpeedButton2", "Normal", {89, 4, 80, 31}},
      {"SpeedButton3", "Fill", {169, 4, 80, 31}},       {"SpeedButton6", "Fill Attribute", {251, 4, 80, 31}},
      {"SpeedButton4", "Attribute", {333, 3, 80, 31}},  {"SpeedButton5", "Eraser", {415, 3, 80, 31}},
      {"ZoomIn", "Zoom Out", {501, 3, 61, 31}},         {"ZoomOut", "Zoom In", {562, 3, 61, 31}},
      {"BtnLeftSeg", "<", {669, 3, 19, 31}},            {"BtnUpSeg", "/\\", {689, 0, 25, 15}},
      {"BtnDownSeg", "\\/", {689, 16, 25, 21}},         {"BtnRightSeg", ">", {715, 3, 19, 31}}};
  for (const Expected& expected : buttons) {
    QToolButton* button = Button(expected.name);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), expected.caption);
    EXPECT_EQ(button->geometry(), expected.geometry) << expected.caption;
  }
  EXPECT_EQ(MainNamed<QWidget>("Panel1")->height(), 37);
}

TEST_F(MainWindowTest, ToolButtonsSetTheToolAndStayExclusive) {
  Start();
  // Normal is the tool in force at the start, so it comes last; in any earlier place but the
  // first, or in the first itself, its click could not show a change as clearly as the other rows
  // do.
  const std::vector<std::pair<const char*, ToolMode>> table = {
      {"SpeedButton1", ToolMode::Auto},          {"SpeedButton3", ToolMode::Fill},
      {"SpeedButton6", ToolMode::FillAttribute}, {"SpeedButton4", ToolMode::Attribute},
      {"SpeedButton5", ToolMode::Eraser},        {"SpeedButton2", ToolMode::Normal}};
  for (const auto& [name, mode] : table) {
    Button(name)->click();
    EXPECT_EQ(Session().Tools().State().Tool, mode) << name;
    // other == name compares pointers and not texts. That works because both come from rows of the
    // same table, so they are equal just for the button that was clicked.
    for (const auto& [other, otherMode] : table) EXPECT_EQ(Button(other)->isChecked(), other == name) << other;
  }
}

TEST_F(MainWindowTest, ToolBarFollowsTheSessionsTool) {
  Start();
  Button("SpeedButton3")->click();
  // The tool is changed in the session, past the buttons, so the bar can show it only if it is
  // told of the change.
  Session().Tools().SetToolMode(ToolMode::Eraser);
  EXPECT_TRUE(Button("SpeedButton5")->isChecked());
  EXPECT_FALSE(Button("SpeedButton3")->isChecked());
}

TEST_F(MainWindowTest, ATileClickInTheTilesPaletteMovesTheToolBarToNormal) {
  WriteFixtureLibrary(Dir("Tiles.qbl"), std::vector<LibraryImage>(10, SolidImage(2, 2, FixGrey)));
  Start();
  Button("SpeedButton3")->click();
  // Tool and draw mode are both moved away from their defaults first; otherwise the palette's
  // click would have nothing to set back and the checks below would pass without it.
  Action("DrawObject1")->trigger();
  ASSERT_EQ(Session().Tools().State().Draw, DrawMode::Object);

  TilePalette& tiles = App().Tiles();
  Action("TileDetail1")->trigger();
  PaletteGrid& grid = *tiles.Grid();
  const QPoint cell = grid.CellRect(1, 2).center();
  // The click goes to the viewport, because a scroll area receives its mouse events there and
  // CellRect is measured in the viewport's coordinates.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, cell);

  EXPECT_EQ(Session().Tools().State().Tool, ToolMode::Normal);
  EXPECT_TRUE(Button("SpeedButton2")->isChecked()) << "the tool bar heard of the palette's choice";
  EXPECT_FALSE(Button("SpeedButton3")->isChecked());
  EXPECT_EQ(Session().Tools().State().Draw, DrawMode::BigTile);
  EXPECT_EQ(DrawModeItems()->checkedAction(), Action("DrawBigTile1")) << "the Tools menu follows the palette";
  EXPECT_EQ(Main().Menus().ToolItems()->checkedAction(), Action("ToolNormal1"));
  EXPECT_EQ(Session().Tools().State().SelectedTile, 7) << "the palette wrote its choice into the tool state";
}

TEST_F(MainWindowTest, ToolsMenuItemsSetTheModeAndStayCheckedWhileItIsInForce) {
  Start();
  const std::vector<std::pair<const char*, DrawMode>> table = {
      {"DrawBigTile1", DrawMode::BigTile},           {"DrawObject1", DrawMode::Object},
      {"DrawObjectTileSet1", DrawMode::ObjectSet},   {"DrawSmTile1", DrawMode::SmallTile},
      {"SetLightEffect1", DrawMode::Light},          {"UpdateDoor1", DrawMode::Door}};
  for (const auto& [name, mode] : table) {
    Action(name)->trigger();
    EXPECT_EQ(Session().Tools().State().Draw, mode) << name;
    EXPECT_EQ(DrawModeItems()->checkedAction(), Action(name));
  }
  // Triggering a checkable item twice would normally switch it off again; in the exclusive group
  // the second time must change neither the check nor the mode.
  Action("DrawObject1")->trigger();
  Action("DrawObject1")->trigger();
  EXPECT_TRUE(Action("DrawObject1")->isChecked()) << "a second click keeps the mode, and so its check";
  EXPECT_EQ(Session().Tools().State().Draw, DrawMode::Object);
  // However the mode is chosen, the menu shows it; one no item names leaves none checked.
  Session().Tools().SetDrawMode(DrawMode::SmallTile);
  EXPECT_EQ(DrawModeItems()->checkedAction(), Action("DrawSmTile1"));
  // The cast makes a mode that stands in no row of the table. The item checked before has to be
  // released, or the menu would go on naming a mode that is no longer in force.
  Session().Tools().SetDrawMode(static_cast<DrawMode>(2));
  EXPECT_EQ(DrawModeItems()->checkedAction(), nullptr);
}

TEST_F(MainWindowTest, EveryToolHasAMenuItemAndAKeyThatFollowTheToolBar) {
  Start();
  struct Case {
    const char* item;
    const char* button;
    Qt::Key key;
    ToolMode mode;
  };
  // The keys follow the buttons from left to right and not the numbers in their names: "Fill
  // Attribute" stands fourth on the bar and has Ctrl+4, though its button is SpeedButton6.
  const Case table[] = {{"ToolAuto1", "SpeedButton1", Qt::Key_1, ToolMode::Auto},
                        {"ToolNormal1", "SpeedButton2", Qt::Key_2, ToolMode::Normal},
                        {"ToolFill1", "SpeedButton3", Qt::Key_3, ToolMode::Fill},
                        {"ToolFillAttribute1", "SpeedButton6", Qt::Key_4, ToolMode::FillAttribute},
                        {"ToolAttribute1", "SpeedButton4", Qt::Key_5, ToolMode::Attribute},
                        {"ToolEraser1", "SpeedButton5", Qt::Key_6, ToolMode::Eraser}};
  for (const Case& c : table) {
    SCOPED_TRACE(c.item);
    EXPECT_EQ(Action(c.item)->shortcut(), QKeySequence(QKeyCombination(Qt::ControlModifier, c.key)));
    // The key is typed into the map's paint area, so it has to work as a shortcut of the window
    // and not just while the tool bar or a menu has the focus.
    TypeKey(&Paint(), c.key, Qt::ControlModifier);
    EXPECT_EQ(Session().Tools().State().Tool, c.mode);
    EXPECT_TRUE(Button(c.button)->isChecked()) << "the tool bar follows the key";
    EXPECT_TRUE(Action(c.item)->isChecked());
  }
  // The first loop went from the key to the button and the item; this one goes the other way, from
  // the button to the item.
  for (const Case& c : table) {
    Button(c.button)->click();
    EXPECT_EQ(Main().Menus().ToolItems()->checkedAction(), Action(c.item)) << "the menu follows the tool bar";
  }
}

TEST_F(MainWindowTest, MenusCarryTheirCaptionsAndStandardKeys) {
  Start();
  struct Item {
    const char* name;
    const char* caption;
    const char* keys;
  };
  const std::vector<Item> table = {
      {"New1", "&New", "Ctrl+N"},
      {"ClearEditSegments1", "&Clear Segments", ""},
      {"NewSegmentMap1", "New Segment &Map", ""},
      {"Resize1", "&Resize", ""},
      {"Open1", "&Open", "Ctrl+O"},
      {"OpenOldFormatFile1", "Open Old &Format", ""},
      {"Save1", "&Save", "Ctrl+S"},
      {"SaveAs1", "Save &As", "Ctrl+Shift+S"},
      {"OldFromatBatchConvert1", "Old &Batch Convert", ""},
      {"SaveToBitmap1", "Save &To BMP", ""},
      {"Exit1", "E&xit", "Ctrl+Q"},
      {"Undo1", "&Undo", "Ctrl+Z"},
      {"Redo1", "&Redo", "Ctrl+Y"},
      {"Tile1", "&Tile", ""},
      {"TileDetail1", "Tile &Details", ""},
      {"ObjectSet1", "Object &Sets", ""},
      {"Object1", "&Objects", ""},
      {"SmallTile1", "S&mall Tiles", ""},
      {"RunObjEditer1", "Object &Editor", ""},
      {"ToolAuto1", "&Auto", "Ctrl+1"},
      {"ToolEraser1", "&Eraser", "Ctrl+6"},
      {"DrawBigTile1", "Draw Bi&g Tile", ""},
      {"UpdateDoor1", "&Update Door", ""},
      {"MapScroll1", "Map Sc&roll", ""},
      {"CellMove1", "&Cell Move", ""},
      {"ObjectViewNormalSize1", "View &Normal Object Size", ""},
      {"N10", "&About", ""}};
  for (const Item& item : table) {
    QAction* action = Action(item.name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), item.caption);
    EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(item.keys))) << item.name;
  }
  QStringList menus;
  // The menu bar lists its actions in the order shown, so the comparison checks the order of the
  // menus as well as their captions.
  for (const QAction* menu : Main().menuBar()->actions()) menus << menu->text();
  EXPECT_EQ(menus, QStringList({"&File", "&Edit", "&Palette", "&Objects", "&Tools", "&View", "Opt&ions", "&Help"}));
}

TEST_F(MainWindowTest, CtrlQClosesAfterTheSaveQuestion) {
  Start();
  MakeUnsavedWork(Doc());
  // The answers are used up in order: the first Ctrl+Q is cancelled and the window stays, the
  // second is answered No and it closes. Two recorded questions show that each attempt asked once.
  prompter.answers = {PromptAnswer::Cancel, PromptAnswer::No};
  TypeKey(&Main(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_TRUE(Main().isVisible());
  TypeKey(&Main(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_FALSE(Main().isVisible());
  EXPECT_EQ(prompter.questions.size(), 2u);
}

TEST_F(MainWindowTest, HelpAboutOpensTheAboutBoxWithTheVersion) {
  Start();
  auto handled = std::make_shared<bool>(false);
  QString name;
  QString version;
  // The handler has to be waiting before the action runs, because a modal dialog can hold
  // trigger() in an event loop of its own until OK is clicked. The texts are copied out while the
  // box is open and compared after it has closed.
  WhenModal<AboutDialog>(
      [&](AboutDialog& about) {
        EXPECT_EQ(about.windowTitle(), "About");
        name = Named<QLabel>(about, "AboutLabel")->text();
        version = Named<QLabel>(about, "VersionLabel")->text();
        Named<QPushButton>(about, "OKButton")->click();
      },
      true, handled);
  Action("N10")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return *handled; }));
  EXPECT_EQ(name, "Tarnwick");
  // QStringLiteral accepts nothing but a string literal, so the build has to define
  // TARNWICK_VERSION with its quotes.
  EXPECT_EQ(version, QStringLiteral("Version ") + QStringLiteral(TARNWICK_VERSION));
  EXPECT_FALSE(App().About().isVisible());
}

TEST_F(MainWindowTest, ResizingKeepsTheScrollBoxAndLabelsInPlace) {
  Start();
  // The client area alone: the overview beside it takes its own share of the width.
  Main().Overview().hide();
  Main().resize(900, 700 + Main().menuBar()->height() + Main().statusBar()->height());
  ASSERT_TRUE(WaitUntil([&] { return Main().centralWidget()->size() == QSize(900, 700); }));
  // The outer size counts the frame: 908 x 734.
  EXPECT_EQ(Main().OuterSize(), QSize(908, 734));
  // The scroll box takes what the 900 x 700 client leaves. 8 + 888 = 896 ends 4 pixels before the
  // right edge, and 43 + 574 = 617 ends 6 above the first label line at 623; the lines below
  // follow 19 apart.
  EXPECT_EQ(Main().View().geometry(), QRect(8, 43, 888, 574));
  EXPECT_EQ(Label("LbXY")->y(), 623);
  EXPECT_EQ(Label("LbMapName")->y(), 642);
  EXPECT_EQ(Label("Label1")->y(), 661);
  EXPECT_EQ(Label("Label2")->y(), 661);
}

TEST_F(MainWindowTest, EveryToolBarButtonStaysWholeAtEveryWidthWithTheOverviewBeside) {
  Start();
  Main().Overview().show();
  const QList<QToolButton*> buttons = Main().ToolBar().findChildren<QToolButton*>();
  // One more than the twelve buttons in the placement test above. The fixed count makes a button
  // added to the bar fail here until its behaviour at narrow widths has been considered.
  ASSERT_EQ(buttons.size(), 13);
  struct Case {
    int width;  // of the client area
    int rows;
  };
  // The design's width and more: one row; less, the zoom buttons with the arrows go on to the
  // next row, and narrower still the last three tools before them, then the zoom buttons and
  // the arrows on a third.
  for (const Case& c : {Case{1000, 1}, Case{742, 1}, Case{741, 2}, Case{503, 2}, Case{502, 2}, Case{498, 3},
                        Case{400, 3}}) {
    // 742 and 741 lie on either side of the step from one row to two, 502 and 498 on either side
    // of the step to three. In one row the last arrow ends at 715 + 19 = 734, which leaves 8
    // pixels at a width of 742.
    SCOPED_TRACE(c.width);
    // The window has to be wider than the client by whatever the overview beside it takes, so the
    // present difference is added: with a window of 1000 and a client of 742, asking for 741 gives
    // 999.
    Main().resize(c.width + Main().width() - Main().centralWidget()->width(), Main().height());
    ASSERT_TRUE(WaitUntil([&] { return Main().centralWidget()->width() == c.width; }));
    ASSERT_TRUE(Main().Overview().isVisible());
    // A row is 37 pixels high, so three rows make 111 and the map below must move down by as much.
    EXPECT_EQ(Main().ToolBar().height(), 37 * c.rows);
    const QRect client = Main().centralWidget()->geometry();
    const QRect overview = Main().Overview().geometry();
    for (const QToolButton* button : buttons) {
      const std::string name = button->objectName().toStdString();
      // Button, client and overview are brought into the main window's coordinates, since
      // rectangles measured from different parents cannot be compared.
      const QRect place(button->mapTo(&Main(), QPoint(0, 0)), button->size());
      EXPECT_TRUE(client.contains(place)) << name << " cut off by the client's edge";
      EXPECT_FALSE(place.intersects(overview)) << name << " under the overview";
      for (const QToolButton* other : buttons) {
        if (other == button) continue;
        EXPECT_FALSE(button->geometry().intersects(other->geometry())) << name;
      }
      EXPECT_FALSE(place.intersects(QRect(Main().View().mapTo(&Main(), QPoint(0, 0)), Main().View().size())))
          << name << " over the map";
    }
  }
}

TEST_F(MainWindowTest, PaletteMenuShowsThePaletteWindows) {
  Start();
  const std::vector<std::pair<const char*, const char*>> table = {{"Tile1", "TFrmMainPal"},
                                                                  {"TileDetail1", "TFrmTile"},
                                                                  {"ObjectSet1", "TFrmObjSet"},
                                                                  {"Object1", "TFrmObj"},
                                                                  {"SmallTile1", "TFrmSmTile"}};
  for (const auto& [item, windowName] : table) {
    QWidget* window = MainNamed<QWidget>(windowName);
    ASSERT_NE(window, nullptr);
    // The window must be hidden before its item is triggered; if it were open already, the check
    // after the trigger would prove nothing.
    EXPECT_FALSE(window->isVisible()) << item;
    Action(item)->trigger();
    EXPECT_TRUE(window->isVisible()) << item;
  }
}

// Every tool window shown from the menu takes the focus, so its keys work at once; Esc closes it
// and gives the focus back to the map.
TEST_F(MainWindowTest, AToolWindowShownFromTheMenuHasTheFocusAndEscClosesIt) {
  Start();
  const std::vector<std::pair<const char*, const char*>> table = {
      {"Tile1", "TFrmMainPal"}, {"TileDetail1", "TFrmTile"},       {"ObjectSet1", "TFrmObjSet"},
      {"Object1", "TFrmObj"},   {"SmallTile1", "TFrmSmTile"},     {"NewSegmentMap1", "TFrmSegment"},
      {"CellMove1", "TFrmMoveObj"}};
  for (const auto& [item, windowName] : table) {
    SCOPED_TRACE(windowName);
    // focusWidget() answers for the active window, so the main window is activated first. With the
    // focus then put on the map, finding it in the tool window afterwards shows that the menu item
    // moved it there.
    QApplication::setActiveWindow(&Main());
    Main().View().setFocus();
    Action(item)->trigger();
    QWidget* window = MainNamed<QWidget>(windowName);
    // A dock is named after the window inside it: TFrmTile sits in TFrmTileDock. The joined string
    // is a temporary that lasts until the end of the statement, long enough for the lookup.
    auto* dock = MainNamed<QDockWidget>((std::string(windowName) + "Dock").c_str());
    ASSERT_TRUE(window != nullptr && dock != nullptr);
    EXPECT_TRUE(window->isVisible());
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(window->isAncestorOf(focused)) << "the focus is in " << focused->objectName().toStdString();
    // Esc goes to whichever control has the focus, often one deep inside the window, and still has
    // to close the dock around it.
    QTest::keyClick(focused, Qt::Key_Escape);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), &Main().View());
  }
}

// A tool window floats above the main window only: no window of the editor stays above all, so
// a modal window (the object editor, maximised) is never covered.
TEST_F(MainWindowTest, NoToolWindowStaysAboveEveryWindow) {
  Start();
  for (const char* item : {"Tile1", "TileDetail1", "ObjectSet1", "Object1", "SmallTile1", "NewSegmentMap1", "CellMove1"})
    Action(item)->trigger();
  for (QDockWidget* dock : Main().findChildren<QDockWidget*>()) {
    SCOPED_TRACE(dock->objectName().toStdString());
    // A docked dock is an ordinary child widget. Only when it floats does it become a window with
    // a type and flags of its own, which is the state to be checked.
    dock->setFloating(true);
    EXPECT_EQ(dock->windowType(), Qt::Tool);
    EXPECT_EQ(dock->parentWidget(), &Main());
    EXPECT_FALSE(dock->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    for (const QWidget* inside : dock->findChildren<QWidget*>())
      EXPECT_FALSE(inside->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << inside->objectName().toStdString();
  }
  for (const QWidget* window : App().Windows())
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) << window->objectName().toStdString();
}

TEST_F(MainWindowTest, FirstShowSizesTheSetPalettesFromTheLibraries) {
  // 101 big tiles make three sets of 50 (the last one short); no small-tile library, no sets.
  WriteFixtureLibrary(Dir("Tiles.qbl"), std::vector<LibraryImage>(101, SolidImage(2, 2, FixGrey)));
  // The library has to be on disk by now, because the sets are counted when the window is first
  // shown.
  Start();
  EXPECT_EQ(App().TileSets().SetCount(), 3);
  EXPECT_EQ(App().SmallTiles().SetCount(), 0);
}

TEST_F(MainWindowTest, ViewSwitchesToggleTheirLayerAndRepaint) {
  Start();
  // The pointers to members let one loop read whichever flag of ViewState belongs to the item. The
  // object size switch is no such flag here, so it is checked by itself after the loop.
  const std::vector<std::pair<const char*, bool ViewState::*>> table = {
      {"ShowBackgroundTile1", &ViewState::ShowBackgroundTiles},
      {"ShowMiddleTile1", &ViewState::ShowMiddleTiles},
      {"ShowObject1", &ViewState::ShowObjects},
      {"ShowAttribMarks1", &ViewState::ShowAttributes},
      {"MiddleTransparent1", &ViewState::TransparentMiddle}};
  for (const auto& [name, flag] : table) {
    QAction* item = Action(name);
    const bool before = Session().View().State().*flag;
    // This repaint settles any redraw still pending, so the count is taken at rest. The one after
    // the trigger paints at once what the switch asked for, and the two together may add just one
    // full repaint.
    Paint().repaint();
    const int repaints = Paint().FullRepaintCount();
    item->trigger();
    EXPECT_EQ(Session().View().State().*flag, !before) << name;
    EXPECT_EQ(item->isChecked(), !before);
    Paint().repaint();
    EXPECT_EQ(Paint().FullRepaintCount(), repaints + 1) << name;
    // The second trigger puts the layer back, so each row starts from the default view.
    item->trigger();
    EXPECT_EQ(Session().View().State().*flag, before);
  }
  Action("ObjectViewNormalSize1")->trigger();
  EXPECT_TRUE(Session().View().ObjectsAtNormalSize());
  Action("ObjectViewNormalSize1")->trigger();
  EXPECT_FALSE(Session().View().ObjectsAtNormalSize());
}

TEST_F(MainWindowTest, ZoomButtonsWalkTheLadderBothWays) {
  Start();
  QToolButton* zoomInButton = Button("ZoomOut");
  QToolButton* zoomOutButton = Button("ZoomIn");
  // "Zoom In" (the button named ZoomOut) up to the top and past it.
  const std::vector<std::pair<const char*, QSize>> up = {
      {"100:60", {5761, 3841}},   {"100:80", {7681, 5121}},   {"100:100", {9601, 6401}},
      {"100:120", {11521, 7681}}, {"100:140", {13441, 8961}}, {"100:160", {15361, 10241}},
      {"100:180", {17281, 11521}}, {"100:200", {19201, 12801}}, {"100:200", {19201, 12801}}};
  // The ladder climbs by 20 from 100:40, and the sizes follow from the 9600 x 6400 pixels of the
  // whole map plus one: at 100:60, 5761 x 3841. The last row repeats 100:200, since a click at the
  // top must change nothing.
  for (const auto& [label, size] : up) {
    zoomInButton->click();
    EXPECT_EQ(Label("Label1")->text(), label);
    EXPECT_EQ(Paint().size(), size) << label;
  }
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 2.0);
  // A scroll step is four cells at the present zoom: 4 x 48 x 2.0 = 384 across and 4 x 32 x 2.0 =
  // 256 down. At 0.05 below, the same sum gives 9.6 and 6.4, rounded to 10 and 6.
  EXPECT_EQ(Main().View().horizontalScrollBar()->singleStep(), 384);
  EXPECT_EQ(Main().View().verticalScrollBar()->singleStep(), 256);

  // "Zoom Out" all the way down and past the bottom.
  const std::vector<const char*> down = {"100:180", "100:160", "100:140", "100:120", "100:100", "100:80", "100:60",
                                         "100:40",  "100:20",  "100:15",  "100:10",  "100:5",   "100:5"};
  // Under 100:20 the steps shrink from 20 to 5, and the repeated 100:5 is the click past the
  // bottom.
  for (const char* label : down) {
    zoomOutButton->click();
    EXPECT_EQ(Label("Label1")->text(), label);
  }
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.05);
  EXPECT_EQ(Paint().size(), QSize(481, 321));
  EXPECT_EQ(Main().View().horizontalScrollBar()->singleStep(), 10);
  EXPECT_EQ(Main().View().verticalScrollBar()->singleStep(), 6);

  // Going up uses the same rungs as going down: three clicks lead from 5 over 10 and 15 to 20, and
  // the next one is back to the wide step, 40.
  zoomInButton->click();
  zoomInButton->click();
  zoomInButton->click();
  EXPECT_EQ(Label("Label1")->text(), "100:20");
  zoomInButton->click();
  EXPECT_EQ(Label("Label1")->text(), "100:40");
}

TEST_F(MainWindowTest, StatusLineNamesTheCellUnderThePointer) {
  Start();
  {
    MapSetup setup{Doc()};
    MapCell& cell = setup(5, 3);
    cell.BackImage = 101;
    cell.FrontImage = 5;
    cell.ObjectLibrary = 2;
    cell.MiddleImage = 61;
    cell.Light = 3;
  }
  // At zoom 0.4 the point (100, 50) lies in cell (5, 3).
  MoveMouse({100, 50});
  // At this zoom a cell measures 19.2 x 12.8 pixels, so 100 / 19.2 = 5.2 and 50 / 12.8 = 3.9 give
  // column 5 and row 3, whose values the line then lists.
  EXPECT_EQ(Label("LbXY")->text(), "Map Information: 101(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
  EXPECT_TRUE(Session().View().State().PreviewShown);
  EXPECT_EQ(Session().View().State().PreviewCol, 5);
  EXPECT_EQ(Session().View().State().PreviewRow, 3);

  // BackMark is a single high bit: 101 + 32768 = 32869. The first number shows the stored value
  // with the mark, the one in brackets after D the image number without it.
  MapSetup{Doc()}(5, 3).BackImage = 101 | BackMark;
  // One pixel further is still cell (5, 3), so the line has to be read afresh from the map on a
  // move within the same cell too.
  MoveMouse({101, 50});
  EXPECT_EQ(Label("LbXY")->text(), "Map Information: 32869(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
}

TEST_F(MainWindowTest, NameLabelFollowsTheTimerRule) {
  Start();
  struct Case {
    std::string fileName;
    bool modified;
    const char* label;
  };
  // A saved map shows its bare name and one with unsaved work gets "Map Name: " in front. The
  // folder goes, and so does a doubled ending: "/maps/a.map.map" becomes "a".
  const std::vector<Case> table = {{"", false, "Map Name: "},
                                   {"", true, "Map Name: "},
                                   {"/maps/forest.map", false, "forest"},
                                   {"/maps/forest.map", true, "Map Name: forest"},
                                   {"/maps/a.map.map", false, "a"}};
  for (const Case& c : table) {
    Doc().SetFileName(c.fileName);
    if (c.modified) {
      MakeUnsavedWork(Doc());
    } else {
      Doc().MarkSaved();
    }
    // Called directly so that the rows need not wait for the timer, whose pace of one second is
    // checked after the loop.
    Main().RefreshMapName();
    EXPECT_EQ(Label("LbMapName")->text(), c.label) << c.fileName << " " << c.modified;
  }
  auto* timer = MainNamed<QTimer>("Timer1");
  EXPECT_EQ(timer->interval(), 1000);
  EXPECT_TRUE(timer->isActive());
}

TEST_F(MainWindowTest, NameLabelShowsUntitledUntilTheNextTickAndMarksAnEditAtOnce) {
  Start();
  EXPECT_EQ(Label("LbMapName")->text(), "Untitled.map");
  // The first tick replaces the starting text; 3000 ms leave ample room for a timer of 1000.
  EXPECT_TRUE(WaitUntil([&] { return Label("LbMapName")->text() == "Map Name: "; }, 3000));
  Doc().SetFileName("/maps/forest.map");
  Main().RefreshMapName();
  Session().Tools().ChooseTile(0);
  // The press paints the chosen tile and so modifies the map. The label is read right after it,
  // with no wait in between in which a tick could do the work.
  PressMouse({100, 50});
  EXPECT_EQ(Label("LbMapName")->text(), "Map Name: forest") << "no wait for the tick";
}

// As a user sees it: sampled each time the event loop is left alone, the label changes only
// when the map's name or its unsaved state does, whatever ticks, moves and redraws come between.
TEST_F(MainWindowTest, TheNameLabelChangesOnlyWithTheMap) {
  WriteMarkedMap(Dir("forest.map"), 30, 20);
  Start();
  QLabel* label = Label("LbMapName");
  std::vector<std::string> shown;
  // Notes the text only where it differs from the last one noted. A flicker caught by any look
  // therefore leaves extra entries, and the single comparison at the end fails.
  const auto look = [&] {
    QApplication::processEvents();
    const std::string now = label->text().toStdString();
    if (shown.empty() || shown.back() != now) shown.push_back(now);
  };
  // Ticks of the label's timer, the pointer over the map, a zoom and a repaint: nothing the label names.
  const auto meanwhile = [&] {
    for (int i = 0; i < 2; ++i) {
      look();
      Main().RefreshMapName();
      look();
      MoveMouse({60 + 10 * i, 40});
      look();
    }
    // The zoom is taken back again, so the later press at (100, 50) meets the same cell as before.
    Session().View().ZoomIn();
    TypeKey(&Paint(), Qt::Key_F5, Qt::NoModifier);
    Session().View().ZoomOut();
    look();
  };
  meanwhile();
  App().Commands().OpenFile(QDir("forest.map"));
  meanwhile();
  Session().Tools().ChooseTile(0);
  PressMouse({100, 50});
  meanwhile();
  // Undoing the one edit must also clear the unsaved state, or the label would keep its "Map Name:
  // " in front.
  Action("Undo1")->trigger();  // back to the file as read
  meanwhile();
  Action("Redo1")->trigger();
  meanwhile();
  prompter.saveChoices = {QDir("forest.map")};
  Action("Save1")->trigger();
  meanwhile();
  // In order: the start, the first refresh, the opened file, the painted tile, Undo, Redo and the
  // save. The calls of meanwhile between them add nothing.
  EXPECT_EQ(shown, (std::vector<std::string>{"Untitled.map", "Map Name: ", "forest", "Map Name: forest", "forest",
                                             "Map Name: forest", "forest"}));
}

TEST_F(MainWindowTest, UndoAndRepaintKeysWorkWhicheverControlHasTheFocus) {
  Start();
  struct Case {
    Qt::Key key;
    Qt::KeyboardModifiers keys;
    bool undoes;
  };
  const std::vector<Case> table = {
      {Qt::Key_Z, Qt::ControlModifier, true},
      {Qt::Key_F11, Qt::ControlModifier, true},
      {Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier, true},
      {Qt::Key_F11, Qt::ControlModifier | Qt::ShiftModifier, true},
      {Qt::Key_F11, Qt::ControlModifier | Qt::AltModifier, true},
      {Qt::Key_Z, Qt::NoModifier, false},
      {Qt::Key_F11, Qt::NoModifier, false},
      {Qt::Key_Z, Qt::ShiftModifier, false},
  };
  for (QWidget* target : {static_cast<QWidget*>(&Paint()), static_cast<QWidget*>(&Main().View()),
                          static_cast<QWidget*>(&Main())}) {
    for (const Case& c : table) {
      // The cell is set to 4 and then edited to 9, so it reads 4 if the key undid the edit and 9
      // if not. Writing the 4 anew each round clears away what a key that does not undo left
      // behind.
      MapSetup{Doc()}(2, 2).MiddleImage = 4;
      Doc().BeginEdit("Test").SetMiddleImage(2, 2, 9);
      TypeKey(target, c.key, c.keys);
      EXPECT_EQ(Doc().MapGrid().At(2, 2).MiddleImage, c.undoes ? 4 : 9)
          << target->objectName().toStdString() << " " << QKeySequence(QKeyCombination(c.keys, c.key)).toString().toStdString();
    }
  }
  // F5 repaints whichever of these modifiers is held, unlike Z and F11, which need Ctrl to undo.
  for (const Qt::KeyboardModifiers keys : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ShiftModifier),
                                           Qt::KeyboardModifiers(Qt::ControlModifier | Qt::AltModifier)}) {
    Paint().repaint();
    const int repaints = Paint().FullRepaintCount();
    TypeKey(&Paint(), Qt::Key_F5, keys);
    Paint().repaint();
    EXPECT_EQ(Paint().FullRepaintCount(), repaints + 1);
  }
}

TEST_F(MainWindowTest, MousePressPaintsWithTheChosenToolAndMarksTheMap) {
  Start();
  // Normal tool with no tile chosen: the press changes nothing, so nothing is marked.
  PressMouse({100, 50});
  EXPECT_FALSE(Doc().Modified());
  Session().Tools().ChooseTile(3);
  PressMouse({100, 50});
  // The point lies in cell (5, 3), but a big tile covers two cells each way and starts at even
  // ones, so it is stored at (4, 2).
  EXPECT_EQ(Doc().GetBackImage(4, 2), 3);
  EXPECT_TRUE(Doc().Modified());
  // Negative positions address no cell.
  Doc().MarkSaved();
  // The map was marked as saved just before, so any change this press made would show in
  // Modified().
  PressMouse({-5, 50});
  EXPECT_FALSE(Doc().Modified());
}

TEST_F(MainWindowTest, ClosingFollowsTheAnswerToTheSaveQuestion) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    bool chooseSaveFile;
    bool closes;
  };
  const std::vector<Case> table = {
      {"cancel keeps it open", PromptAnswer::Cancel, false, false},
      {"yes then cancelled save keeps it open", PromptAnswer::Yes, false, false},
      {"no closes", PromptAnswer::No, false, true},
      {"yes and saved closes", PromptAnswer::Yes, true, true},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // A new editor for each row, since the rows that close the window would leave the next one
    // nothing to work with.
    Start();
    MakeUnsavedWork(Doc());
    prompter.answers = {c.answer};
    // Without a queued file the save dialog counts as cancelled. A Yes then saves nothing, and the
    // window has to stay open so that the work is not lost.
    if (c.chooseSaveFile) prompter.saveChoices = {QDir("closing.map")};
    EXPECT_EQ(Main().close(), c.closes);
    EXPECT_EQ(Main().isVisible(), !c.closes);
    if (c.chooseSaveFile) {
      EXPECT_TRUE(std::filesystem::exists(Dir("closing.map")));
    }
  }
  Start();
  EXPECT_TRUE(Main().close()) << "an unmodified map closes without a question";
}

TEST_F(MainWindowTest, OpenThroughTheMenuShowsTheMapAndItsName) {
  WriteMarkedMap(Dir("forest.map"), 30, 20);
  Start();
  prompter.openChoices = {{QDir("forest.map")}};
  Action("Open1")->trigger();
  EXPECT_EQ(Label("LbMapName")->text(), "forest");
  // 30 x 20 cells at the starting zoom: 30 x 19.2 + 1 = 577 and 20 x 12.8 + 1 = 257.
  EXPECT_EQ(Paint().size(), QSize(577, 257));
}

TEST_F(MainWindowTest, ADamagedMapOverAModifiedOneLeavesItShownAndSaysWhy) {
  WriteMarkedMap(Dir("forest.map"), 30, 20);
  // The file exists and is as long as a map's header, so it is turned down for its content and not
  // because it cannot be found.
  WriteBytes(Dir("damaged.map"), std::string(MapHeaderSize, '\0'));
  Start();
  prompter.openChoices = {{QDir("forest.map")}};
  Action("Open1")->trigger();
  // This edit makes the open map a modified one, and the light of 4 serves as a trace of it in the
  // checks below.
  Doc().BeginEdit("Light").CellAt(2, 2)->Light = 4;

  for (const char* item : {"Open1", "OpenOldFormatFile1"}) {
    SCOPED_TRACE(item);
    prompter.warnings.clear();
    // No gives up the unsaved work, yet the old map must survive when the new one cannot be read.
    // The document may therefore be replaced only after the chosen file has been read
    // successfully.
    prompter.answers = {PromptAnswer::No};
    prompter.openChoices = {{QDir("damaged.map")}};
    Action(item)->trigger();
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(prompter.warnings[0].contains("damaged.map"));
    // The 7 comes from forest.map and the 4 from the edit, so both the file's content and the
    // unsaved change on top of it must still be there.
    EXPECT_EQ(Doc().MapGrid().At(1, 1).BackImage, 7);
    EXPECT_EQ(Doc().MapGrid().At(2, 2).Light, 4);
    EXPECT_TRUE(Doc().Modified());
    EXPECT_EQ(Paint().size(), QSize(577, 257));
    Main().RefreshMapName();
    EXPECT_EQ(Label("LbMapName")->text(), "Map Name: forest");
  }
}

}  // namespace
}  // namespace tarnwick::testing
