#include <string>
#include <vector>

#include <QAction>
#include <QActionGroup>
#include <QButtonGroup>
#include <QLabel>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "core/document/map_cell.h"
#include "core/tools/tool_state.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/object_palette.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_palette.h"
#include "ui/palettes/tile_set_palette.h"

namespace tarnwick::testing {
namespace {

using MainWindowTest = EditorTest;

TEST_F(MainWindowTest, CreatesEveryWindowOnceInStartOrder) {
  Start();
  std::vector<std::string> classes;
  for (const QWidget* window : App().Windows()) classes.push_back(window->metaObject()->className());
  const std::vector<std::string> expected = {
      "tarnwick::TFrmMain",    "tarnwick::TFrmMainPal",  "tarnwick::TFrmObj",       "tarnwick::TFrmObjEdit",
      "tarnwick::TFrmObjSet",  "tarnwick::TFrmTile",     "tarnwick::TFrmMapSize",   "tarnwick::TFrmSegment",
      "tarnwick::TFrmSmTile",  "tarnwick::TFrmGetLight", "tarnwick::TFrmDoorDlg",   "tarnwick::TFrmScrollMap",
      "tarnwick::TFrmMoveObj", "tarnwick::TTAboutForm"};
  EXPECT_EQ(classes, expected);
  EXPECT_EQ(QApplication::applicationName(), "Tarnwick");
  EXPECT_EQ(Main().windowTitle(), "Tarnwick");
}

TEST_F(MainWindowTest, StartsWithTheDocumentAndViewDefaults) {
  Start();
  TFrmMain& main = Main();
  EXPECT_EQ(main.Label1->text(), "100:40");
  EXPECT_EQ(main.Label2->text(), "Zoom Ratio:");
  EXPECT_EQ(main.LbXY->text(), "Map Information: ");
  EXPECT_EQ(main.LbMapName->text(), "Untitled.map");
  EXPECT_EQ(main.MapPaintArea->size(), QSize(3841, 2561));
  EXPECT_DOUBLE_EQ(main.View().ZoomFactor, 0.4);
  EXPECT_EQ(Doc().MapWidth, 200);
  EXPECT_EQ(Doc().MapHeight, 200);
  EXPECT_FALSE(Doc().Modified());
  EXPECT_TRUE(Doc().MapFileName.empty());
  EXPECT_EQ(main.StartDirectory(), std::filesystem::current_path().string());

  EXPECT_TRUE(main.SpeedButton2->isChecked());
  EXPECT_EQ(main.Tools().Tool, ToolMode::Normal);
  EXPECT_EQ(main.Tools().Draw, DrawMode::BigTile);
  EXPECT_EQ(main.DrawModeItems->checkedAction(), nullptr);

  EXPECT_TRUE(main.ShowBackgroundTile1->isChecked());
  EXPECT_TRUE(main.ShowMiddleTile1->isChecked());
  EXPECT_TRUE(main.ShowObject1->isChecked());
  EXPECT_FALSE(main.ShowAttribMarks1->isChecked());
  EXPECT_TRUE(main.MiddleTransparent1->isChecked());
  EXPECT_FALSE(main.ObjectViewNormalSize());
  // Missing libraries are simply empty: nothing to warn about.
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(MainWindowTest, ToolBarCarriesTheButtonsAtTheirPlaces) {
  Start();
  TFrmMain& main = Main();
  struct Expected {
    QToolButton* button;
    const char* caption;
    QRect geometry;
  };
  const std::vector<Expected> buttons = {
      {main.SpeedButton1, "Auto", {8, 4, 80, 31}},         {main.SpeedButton2, "Normal", {89, 4, 80, 31}},
      {main.SpeedButton3, "Fill", {169, 4, 80, 31}},       {main.SpeedButton6, "Fill Attribute", {251, 4, 80, 31}},
      {main.SpeedButton4, "Attribute", {333, 3, 80, 31}},  {main.SpeedButton5, "Eraser", {415, 3, 80, 31}},
      {main.ZoomIn, "Zoom Out", {501, 3, 61, 31}},         {main.ZoomOut, "Zoom In", {562, 3, 61, 31}},
      {main.BtnLeftSeg, "<", {669, 3, 19, 31}},            {main.BtnUpSeg, "/\\", {689, 0, 25, 15}},
      {main.BtnDownSeg, "\\/", {689, 16, 25, 21}},         {main.BtnRightSeg, ">", {715, 3, 19, 31}}};
  for (const Expected& expected : buttons) {
    EXPECT_EQ(expected.button->text(), expected.caption);
    EXPECT_EQ(expected.button->geometry(), expected.geometry) << expected.caption;
  }
  EXPECT_EQ(main.Panel1->height(), 37);
}

TEST_F(MainWindowTest, ToolButtonsSetTheToolAndStayExclusive) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<QToolButton*, ToolMode>> table = {
      {main.SpeedButton1, ToolMode::Auto},          {main.SpeedButton3, ToolMode::Fill},
      {main.SpeedButton6, ToolMode::FillAttribute}, {main.SpeedButton4, ToolMode::Attribute},
      {main.SpeedButton5, ToolMode::Eraser},        {main.SpeedButton2, ToolMode::Normal}};
  for (const auto& [button, mode] : table) {
    button->click();
    EXPECT_EQ(main.Tools().Tool, mode) << button->text().toStdString();
    EXPECT_EQ(main.ToolButtons->checkedButton(), button);
  }
  // A palette click that selects the Normal tool shows its button pressed.
  main.SpeedButton3->click();
  main.ShowNormalToolPressed();
  EXPECT_TRUE(main.SpeedButton2->isChecked());
  EXPECT_EQ(main.Tools().Tool, ToolMode::Normal);
}

TEST_F(MainWindowTest, ToolsMenuItemsSetTheModeAndASecondClickUnchecksIt) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<QAction*, DrawMode>> table = {
      {main.DrawBigTile1, DrawMode::BigTile},     {main.DrawObject1, DrawMode::Object},
      {main.DrawObjectTileSet1, DrawMode::ObjectSet}, {main.DrawSmTile1, DrawMode::SmallTile},
      {main.SetLightEffect1, DrawMode::Light},    {main.UpdateDoor1, DrawMode::Door}};
  for (const auto& [item, mode] : table) {
    item->trigger();
    EXPECT_EQ(main.Tools().Draw, mode) << item->text().toStdString();
    EXPECT_EQ(main.DrawModeItems->checkedAction(), item);
  }
  main.DrawObject1->trigger();
  main.DrawObject1->trigger();
  EXPECT_FALSE(main.DrawObject1->isChecked());
  EXPECT_EQ(main.DrawModeItems->checkedAction(), nullptr);
  EXPECT_EQ(main.Tools().Draw, DrawMode::Object);
}

TEST_F(MainWindowTest, MenusCarryTheirCaptions) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<QAction*, const char*>> table = {
      {main.New1, "New"},
      {main.ClearEditSegments1, "Clear Segments"},
      {main.NewSegmentMap1, "New Segment Map"},
      {main.Resize1, "Resize"},
      {main.Open1, "Open"},
      {main.OpenOldFormatFile1, "Open Old Format"},
      {main.Save1, "Save"},
      {main.SaveAs1, "Save As"},
      {main.OldFromatBatchConvert1, "Old Batch Convert"},
      {main.SaveToBitmap1, "Save To BMP"},
      {main.Exit1, "Exit"},
      {main.Tile1, "Tile"},
      {main.TileDetail1, "Tile Details"},
      {main.ObjectSet1, "Object Sets"},
      {main.Object1, "Objects"},
      {main.SmallTile1, "Small Tiles"},
      {main.RunObjEditer1, "Object Editor"},
      {main.MapScroll1, "Map Scroll"},
      {main.CellMove1, "Cell Move"},
      {main.ObjectViewNormalSize1, "View Normal Object Size"},
      {main.N10, "About"}};
  for (const auto& [item, caption] : table) EXPECT_EQ(item->text(), caption);
}

TEST_F(MainWindowTest, ResizingKeepsTheScrollBoxAndLabelsInPlace) {
  Start();
  TFrmMain& main = Main();
  main.resize(900, 700 + main.menuBar()->height());
  QApplication::processEvents();
  ASSERT_EQ(main.centralWidget()->size(), QSize(900, 700));
  // The outer size counts the frame: 908 x 734.
  EXPECT_EQ(main.OuterSize(), QSize(908, 734));
  EXPECT_EQ(main.MainScroll->geometry(), QRect(8, 43, 888, 574));
  EXPECT_EQ(main.LbXY->y(), 623);
  EXPECT_EQ(main.LbMapName->y(), 642);
  EXPECT_EQ(main.Label1->y(), 661);
  EXPECT_EQ(main.Label2->y(), 661);
}

TEST_F(MainWindowTest, PaletteMenuShowsThePaletteWindows) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<QAction*, QWidget*>> table = {{main.Tile1, &App().FrmMainPal()},
                                                            {main.TileDetail1, &App().FrmTile()},
                                                            {main.ObjectSet1, &App().FrmObjSet()},
                                                            {main.Object1, &App().FrmObj()},
                                                            {main.SmallTile1, &App().FrmSmTile()}};
  for (const auto& [item, window] : table) {
    EXPECT_FALSE(window->isVisible()) << item->text().toStdString();
    item->trigger();
    EXPECT_TRUE(window->isVisible()) << item->text().toStdString();
  }
}

TEST_F(MainWindowTest, FirstShowSizesTheSetPalettesFromTheLibraries) {
  // 101 big tiles make three sets of 50 (the last one short); no small-tile library, no sets.
  WriteFixtureLibrary(Dir("Tiles.qbl"), std::vector<LibraryImage>(101, SolidImage(2, 2, FixGrey)));
  Start();
  EXPECT_EQ(App().FrmMainPal().SetCount(), 3);
  EXPECT_EQ(App().FrmSmTile().SetCount(), 0);
}

TEST_F(MainWindowTest, ViewSwitchesToggleTheirLayerAndRepaint) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<QAction*, bool ViewState::*>> table = {
      {main.ShowBackgroundTile1, &ViewState::ShowBackgroundTiles},
      {main.ShowMiddleTile1, &ViewState::ShowMiddleTiles},
      {main.ShowObject1, &ViewState::ShowObjects},
      {main.ShowAttribMarks1, &ViewState::ShowAttributes},
      {main.MiddleTransparent1, &ViewState::TransparentMiddle}};
  for (const auto& [item, flag] : table) {
    const bool before = main.View().*flag;
    main.MapPaintArea->repaint();
    const int repaints = main.MapPaintArea->FullRepaintCount();
    item->trigger();
    EXPECT_EQ(main.View().*flag, !before) << item->text().toStdString();
    EXPECT_EQ(item->isChecked(), !before);
    main.MapPaintArea->repaint();
    EXPECT_EQ(main.MapPaintArea->FullRepaintCount(), repaints + 1) << item->text().toStdString();
    item->trigger();
    EXPECT_EQ(main.View().*flag, before);
  }
  main.ObjectViewNormalSize1->trigger();
  EXPECT_TRUE(main.ObjectViewNormalSize());
  main.ObjectViewNormalSize1->trigger();
  EXPECT_FALSE(main.ObjectViewNormalSize());
}

TEST_F(MainWindowTest, ZoomButtonsWalkTheLadderBothWays) {
  Start();
  TFrmMain& main = Main();
  // "Zoom In" (the button named ZoomOut) up to the top and past it.
  const std::vector<std::pair<const char*, QSize>> up = {
      {"100:60", {5761, 3841}},   {"100:80", {7681, 5121}},   {"100:100", {9601, 6401}},
      {"100:120", {11521, 7681}}, {"100:140", {13441, 8961}}, {"100:160", {15361, 10241}},
      {"100:180", {17281, 11521}}, {"100:200", {19201, 12801}}, {"100:200", {19201, 12801}}};
  for (const auto& [label, size] : up) {
    main.ZoomOut->click();
    EXPECT_EQ(main.Label1->text(), label);
    EXPECT_EQ(main.MapPaintArea->size(), size) << label;
  }
  EXPECT_DOUBLE_EQ(main.View().ZoomFactor, 2.0);
  EXPECT_EQ(main.MainScroll->horizontalScrollBar()->singleStep(), 384);
  EXPECT_EQ(main.MainScroll->verticalScrollBar()->singleStep(), 256);

  // "Zoom Out" all the way down and past the bottom.
  const std::vector<const char*> down = {"100:180", "100:160", "100:140", "100:120", "100:100", "100:80", "100:60",
                                         "100:40",  "100:20",  "100:15",  "100:10",  "100:5",   "100:5"};
  for (const char* label : down) {
    main.ZoomIn->click();
    EXPECT_EQ(main.Label1->text(), label);
  }
  EXPECT_DOUBLE_EQ(main.View().ZoomFactor, 0.05);
  EXPECT_EQ(main.MapPaintArea->size(), QSize(481, 321));
  EXPECT_EQ(main.MainScroll->horizontalScrollBar()->singleStep(), 10);
  EXPECT_EQ(main.MainScroll->verticalScrollBar()->singleStep(), 6);

  main.ZoomOut->click();
  main.ZoomOut->click();
  main.ZoomOut->click();
  EXPECT_EQ(main.Label1->text(), "100:20");
  main.ZoomOut->click();
  EXPECT_EQ(main.Label1->text(), "100:40");
}

TEST_F(MainWindowTest, StatusLineNamesTheCellUnderThePointer) {
  Start();
  MapCell& cell = Doc().MapGrid.At(5, 3);
  cell.BackImage = 101;
  cell.FrontImage = 5;
  cell.ObjectLibrary = 2;
  cell.MiddleImage = 61;
  cell.Light = 3;
  // At zoom 0.4 the point (100, 50) lies in cell (5, 3).
  MoveMouse({100, 50});
  EXPECT_EQ(Main().LbXY->text(), "Map Information: 101(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
  EXPECT_TRUE(Main().View().PreviewShown);
  EXPECT_EQ(Main().View().PreviewCol, 5);
  EXPECT_EQ(Main().View().PreviewRow, 3);

  cell.BackImage = 101 | BackMark;
  MoveMouse({101, 50});
  EXPECT_EQ(Main().LbXY->text(), "Map Information: 32869(5)2D(101)2(61)Light:(3)AniFrame:(0)AniTick:(0)");
}

TEST_F(MainWindowTest, NameLabelFollowsTheTimerRule) {
  Start();
  TFrmMain& main = Main();
  struct Case {
    std::string fileName;
    bool modified;
    const char* label;
  };
  const std::vector<Case> table = {{"", false, "Map Name: "},
                                   {"", true, "Map Name: "},
                                   {"/maps/forest.map", false, "forest"},
                                   {"/maps/forest.map", true, "Map Name: forest"},
                                   {"/maps/a.map.map", false, "a"}};
  for (const Case& c : table) {
    Doc().MapFileName = c.fileName;
    Doc().SetModified(c.modified);
    main.Timer1Timer();
    EXPECT_EQ(main.LbMapName->text(), c.label) << c.fileName << " " << c.modified;
  }
  EXPECT_EQ(main.Timer1->interval(), 1000);
  EXPECT_TRUE(main.Timer1->isActive());
}

TEST_F(MainWindowTest, CtrlZAndCtrlF11UndoWhicheverControlHasTheKey) {
  Start();
  TFrmMain& main = Main();
  const std::vector<std::pair<int, QWidget*>> table = {{Qt::Key_Z, main.MapPaintArea},
                                                       {Qt::Key_F11, main.MainScroll},
                                                       {Qt::Key_Z, &main}};
  for (const auto& [key, target] : table) {
    Doc().MapGrid.At(2, 2).MiddleImage = 4;
    Doc().TakeUndoSnapshot();
    Doc().MapGrid.At(2, 2).MiddleImage = 9;
    PressKey(target, key, Qt::NoModifier);
    EXPECT_EQ(Doc().MapGrid.At(2, 2).MiddleImage, 9) << "without Ctrl nothing happens";
    PressKey(target, key, Qt::ControlModifier);
    EXPECT_EQ(Doc().MapGrid.At(2, 2).MiddleImage, 4) << key;
  }
  main.MapPaintArea->repaint();
  const int repaints = main.MapPaintArea->FullRepaintCount();
  PressKey(main.MapPaintArea, Qt::Key_F5, Qt::ShiftModifier);
  main.MapPaintArea->repaint();
  EXPECT_EQ(main.MapPaintArea->FullRepaintCount(), repaints + 1);
}

TEST_F(MainWindowTest, MousePressPaintsWithTheChosenToolAndMarksTheMap) {
  Start();
  // Normal tool with no tile chosen: the press still takes a snapshot and marks the map.
  PressMouse({100, 50});
  EXPECT_TRUE(Doc().Modified());
  // Negative positions address no cell.
  Doc().SetModified(false);
  PressMouse({-5, 50});
  EXPECT_FALSE(Doc().Modified());
}

}  // namespace
}  // namespace tarnwick::testing
