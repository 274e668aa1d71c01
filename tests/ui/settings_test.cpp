// What the editor remembers from one run to the next, in the test run's own settings folder,
// and where its windows go.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QtTest/QTest>

#include "editor_fixture.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/common/settings_keys.h"
#include "ui/common/settings_store.h"
#include "ui/overview/overview_dock.h"
#include "ui/shell/window_places.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/segments/segment_window.h"

namespace tarnwick::testing {
namespace {

// Every tool window, by the menu item that shows it and its own name.
struct ToolWindowItem {
  const char* item;
  const char* window;
};
constexpr ToolWindowItem ToolWindowItems[] = {
    {"Tile1", "TFrmMainPal"},         {"TileDetail1", "TFrmTile"},     {"ObjectSet1", "TFrmObjSet"},
    {"Object1", "TFrmObj"},           {"SmallTile1", "TFrmSmTile"},   {"NewSegmentMap1", "TFrmSegment"},
    {"CellMove1", "TFrmMoveObj"},
};

class SettingsTest : public EditorTest {
 protected:
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  QDockWidget* Dock(const char* window) { return MainNamed<QDockWidget>((std::string(window) + "Dock").c_str()); }
  bool Placed(QDockWidget* dock) { return Main().dockWidgetArea(dock) != Qt::NoDockWidgetArea; }
  // Where an earlier version kept a tool window of its own.
  static void StoreOldPlace(const char* window, const QRect& geometry, bool open) {
    QSettings settings;
    settings.setValue(settings_keys::ToolWindow(QString::fromLatin1(window), "geometry"), geometry);
    settings.setValue(settings_keys::ToolWindow(QString::fromLatin1(window), "open"), open);
  }
  static bool OldPlacesKept() { return QSettings().childGroups().contains(settings_keys::ToolWindows()); }
};

TEST_F(SettingsTest, TheViewAndTheWindowsComeBackAsTheyWereLeft) {
  Start();
  Session().View().ZoomIn();
  Action("ShowAttribMarks1")->trigger();
  Action("ShowMiddleTile1")->trigger();
  Action("ObjectViewNormalSize1")->trigger();
  Action("PaintWhileDragging1")->trigger();
  App().Languages().Choose(Language::English);
  Main().resize(760, 560);
  Main().move(20, 30);
  // The palettes tabbed beside the map, one of them closed, the set window floating, the
  // objects moved to the left.
  for (const char* item : {"Tile1", "TileDetail1", "SmallTile1", "ObjectSet1", "Object1"}) Action(item)->trigger();
  Dock("TFrmSmTile")->close();
  Dock("TFrmObjSet")->setFloating(true);
  Dock("TFrmObjSet")->setGeometry(600, 200, 200, 400);
  Main().addDockWidget(Qt::LeftDockWidgetArea, Dock("TFrmObj"));
  const QRect setsGeometry = Dock("TFrmObjSet")->geometry();
  const QRect mainGeometry = Main().geometry();
  ASSERT_TRUE(Main().close());

  Start();
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.6);
  EXPECT_EQ(Named<QLabel>(*Main().centralWidget(), "Label1")->text(), "100:60");
  EXPECT_TRUE(Session().View().State().ShowAttributes);
  EXPECT_TRUE(Action("ShowAttribMarks1")->isChecked());
  EXPECT_FALSE(Session().View().State().ShowMiddleTiles);
  EXPECT_FALSE(Action("ShowMiddleTile1")->isChecked());
  EXPECT_TRUE(Session().View().ObjectsAtNormalSize());
  EXPECT_TRUE(Action("ObjectViewNormalSize1")->isChecked());
  EXPECT_TRUE(Session().Tools().State().PaintWhileDragging);
  EXPECT_TRUE(Action("PaintWhileDragging1")->isChecked());
  EXPECT_EQ(App().Languages().Current(), Language::English);
  EXPECT_EQ(Main().geometry(), mainGeometry);

  EXPECT_EQ(Main().dockWidgetArea(Dock("TFrmMainPal")), Qt::RightDockWidgetArea);
  EXPECT_FALSE(Dock("TFrmMainPal")->isHidden());
  EXPECT_TRUE(Main().tabifiedDockWidgets(Dock("TFrmMainPal")).contains(Dock("TFrmTile"))) << "still tabbed";
  EXPECT_TRUE(Placed(Dock("TFrmSmTile")));
  EXPECT_TRUE(Dock("TFrmSmTile")->isHidden()) << "closed windows stay closed";
  EXPECT_TRUE(Dock("TFrmObjSet")->isFloating());
  EXPECT_FALSE(Dock("TFrmObjSet")->isHidden());
  EXPECT_EQ(Dock("TFrmObjSet")->geometry(), setsGeometry);
  EXPECT_EQ(Main().dockWidgetArea(Dock("TFrmObj")), Qt::LeftDockWidgetArea);
  EXPECT_FALSE(Placed(Dock("TFrmSegment"))) << "never shown";

  // A closed one opens where it was.
  Action("SmallTile1")->trigger();
  EXPECT_TRUE(Main().tabifiedDockWidgets(Dock("TFrmMainPal")).contains(Dock("TFrmSmTile")));
}

// The first start: every tool window opened one after another docks beside or under the map, and
// none covers another, the map or the overview. What is never shown is never stored.
TEST_F(SettingsTest, ToolWindowsFirstDockWhereTheyCoverNothingAndANeverShownOneStoresNoPlace) {
  Start();
  for (const ToolWindowItem& tool : ToolWindowItems) EXPECT_FALSE(Placed(Dock(tool.window))) << tool.window;
  ASSERT_TRUE(Main().close());
  EXPECT_FALSE(OldPlacesKept());

  Start();
  for (const ToolWindowItem& tool : ToolWindowItems) {
    SCOPED_TRACE(tool.window);
    EXPECT_FALSE(Placed(Dock(tool.window))) << "nothing stored for a window never shown";
    Action(tool.item)->trigger();
    EXPECT_TRUE(Placed(Dock(tool.window)));
    EXPECT_FALSE(Dock(tool.window)->isFloating());
    EXPECT_TRUE(Dock(tool.window)->isVisible());
  }
  QCoreApplication::sendPostedEvents();
  Main().layout()->activate();
  // Of docks tabbed together, the one in front shows.
  std::vector<QDockWidget*> shown;
  for (QDockWidget* dock : Main().findChildren<QDockWidget*>()) {
    if (dock->isVisible() && !dock->visibleRegion().isEmpty()) shown.push_back(dock);
  }
  ASSERT_GE(shown.size(), 3u) << "the overview, the palettes beside the map and the wide windows under it";
  const QRect map(Main().centralWidget()->mapTo(&Main(), QPoint(0, 0)), Main().centralWidget()->size());
  for (QDockWidget* dock : shown) {
    SCOPED_TRACE(dock->objectName().toStdString());
    EXPECT_FALSE(dock->geometry().intersects(map)) << "covers the map";
    for (QDockWidget* other : shown)
      EXPECT_TRUE(other == dock || !dock->geometry().intersects(other->geometry())) << "covers " << other->objectName().toStdString();
  }
  EXPECT_FALSE(Main().Overview().visibleRegion().isEmpty()) << "the overview is not tabbed away";
  EXPECT_TRUE(Available().contains(Main().frameGeometry()));
}

// Places an earlier version kept for tool windows of their own: an open one floats where it was;
// a closed one had a place even if it was never shown, and is left for the first show to dock.
TEST_F(SettingsTest, ToolWindowsOpenAtTheirOldPlacesFloatAndTheOldPlacesGoOnceRead) {
  const QRect palette(Available().left() + 300, Available().top() + 200, 181, 220);
  StoreOldPlace("TFrmMainPal", palette, true);
  StoreOldPlace("TFrmSmTile", QRect(0, 0, 178, 301), false);
  Start();
  EXPECT_TRUE(Dock("TFrmMainPal")->isFloating());
  EXPECT_TRUE(Dock("TFrmMainPal")->isVisible());
  EXPECT_EQ(Dock("TFrmMainPal")->geometry(), palette);
  EXPECT_FALSE(Placed(Dock("TFrmSmTile")));
  Action("SmallTile1")->trigger();
  EXPECT_FALSE(Dock("TFrmSmTile")->isFloating()) << "not at the screen's corner";
  ASSERT_TRUE(Main().close());
  EXPECT_FALSE(OldPlacesKept());

  Start();
  EXPECT_TRUE(Dock("TFrmMainPal")->isFloating()) << "kept in the main window's state now";
  EXPECT_EQ(Dock("TFrmMainPal")->geometry(), palette);
}

TEST_F(SettingsTest, TheSegmentWindowLeftOpenShowsItsPlanAgain) {
  Start();
  Action("NewSegmentMap1")->trigger();
  SegmentWindow& segments = App().Segments();
  Named<QLineEdit>(segments, "EdIdent")->setText("W");
  Named<QLineEdit>(segments, "EdCol")->setText("5");
  prompter.saveChoices = {QDir("world.mp")};
  Named<QPushButton>(segments, "BtnSave")->click();
  ASSERT_TRUE(Main().close());

  Start();
  ASSERT_TRUE(App().Segments().isVisible());
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdIdent")->text(), "W");
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdCol")->text(), "5");
  EXPECT_EQ(Named<QTableWidget>(App().Segments(), "SegGrid")->item(0, 4)->text(), "W100104");
  EXPECT_TRUE(Session().Map().Segments().HasPlanFolder()) << "ready for editing, as after opening it";

  // Closed, or showing a plan never saved, it opens as it always did.
  Named<QPushButton>(App().Segments(), "BtnNew")->click();
  ASSERT_TRUE(Main().close());
  Start();
  EXPECT_TRUE(App().Segments().isVisible());
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdIdent")->text(), "A");
  EXPECT_FALSE(Session().Map().Segments().HasPlanFolder());
  App().Segments().close();
  ASSERT_TRUE(Main().close());
  Start();
  EXPECT_FALSE(App().Segments().isVisible());
}

TEST_F(SettingsTest, AStoredZoomOffTheLadderOrAWindowLargerThanTheScreenIsNotTakenAsItIs) {
  {
    EditorSettings settings;
    settings.SetZoom(0.7);
    QMainWindow large;
    large.setGeometry(QRect(QPoint(0, 0), Available().size() + QSize(600, 400)));
    settings.SetMainWindow(large.saveGeometry(), QByteArray());
  }
  StoreOldPlace("TFrmMainPal", QRect(5000, 5000, 181, 220), true);
  Start();
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.4);
  EXPECT_TRUE(Available().contains(Main().frameGeometry())) << "fits the screen";
  EXPECT_TRUE(Available().contains(Dock("TFrmMainPal")->geometry())) << "brought back onto the screen";
}

// Places anyone may have written: a main window too small for its widgets, tool windows of no
// size in the screen's far corner or far off it.
TEST_F(SettingsTest, JunkPlacesInTheSettingsGiveWindowsThatAreWholeAndOnTheScreen) {
  Start();
  const QSize smallestClient = Main().centralWidget()->minimumSize();
  ASSERT_GT(smallestClient.height(), 200);
  {
    EditorSettings settings;
    QMainWindow tiny;
    tiny.setGeometry(QRect(10, 10, 374, 107));
    settings.SetMainWindow(tiny.saveGeometry(), QByteArray("not a state"));
  }
  StoreOldPlace("TFrmMainPal", QRect(Available().right() - 20, Available().bottom() - 20, 0, 0), true);
  StoreOldPlace("TFrmSmTile", QRect(-100000, 40, -5, -5), true);
  Start();
  EXPECT_GE(Main().centralWidget()->width(), smallestClient.width());
  EXPECT_GE(Main().centralWidget()->height(), smallestClient.height()) << "the labels and the map do not overlap";
  EXPECT_TRUE(Available().contains(Main().frameGeometry()));
  for (const char* window : {"TFrmMainPal", "TFrmSmTile"}) {
    SCOPED_TRACE(window);
    EXPECT_TRUE(Dock(window)->isVisible());
    EXPECT_GT(Dock(window)->width(), 100);
    EXPECT_TRUE(Available().contains(Dock(window)->geometry())) << "whole and on the screen";
  }
}

// A frame is first cut to the available size and then shifted inside. In the scale 2 row the
// height 620 shrinks to 516 and the top moves from -27 to 0, while x stays at 95 because 95 + 770
// is below 960. In the next row only x changes, to 960 - 300 = 660.
TEST(WindowPlaceTest, AWindowIsFittedIntoTheScreen) {
  struct Case {
    const char* name;
    QRect frame;
    QRect available;
    QRect fitted;
  };
  // 1920 x 1080 at a scale factor of 2 is 960 x 540, less a panel.
  const std::vector<Case> table = {
      {"fits already", {10, 20, 300, 200}, {0, 0, 960, 516}, {10, 20, 300, 200}},
      {"first start at scale 2", {95, -27, 770, 620}, {0, 0, 960, 516}, {95, 0, 770, 516}},
      {"off to the right", {900, 100, 300, 200}, {0, 0, 960, 516}, {660, 100, 300, 200}},
      {"larger both ways", {-50, -50, 2000, 2000}, {0, 24, 960, 516}, {0, 24, 960, 516}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitInto(c.frame, c.available), c.fitted);
  }
}

TEST(WindowPlaceTest, APlaceFromTheSettingsIsCheckedAgainstTheScreens) {
  const std::vector<QRect> screens = {{0, 0, 1920, 1050}, {1920, 0, 1280, 1000}};
  const QSize own(181, 220);
  const QSize smallest(100, 100);
  const QSize largest(4000, 4000);
  struct Case {
    const char* name;
    QRect stored;
    QRect checked;
  };
  const std::vector<Case> table = {
      {"as it was", {100, 100, 300, 200}, {100, 100, 300, 200}},
      {"no size in the far corner", {1900, 1000, 0, 0}, {1739, 830, 181, 220}},
      {"a size below none", {50, 50, -5, -9}, {50, 50, 181, 220}},
      {"too small", {50, 50, 20, 10}, {50, 50, 100, 100}},
      {"on the second screen", {2000, 100, 300, 200}, {2000, 100, 300, 200}},
      {"mostly on the second", {1800, 100, 300, 200}, {1920, 100, 300, 200}},
      {"on no screen", {5000, 5000, 300, 200}, {1620, 850, 300, 200}},
      {"far to the left", {-100000, 40, 300, 200}, {0, 40, 300, 200}},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CheckedPlace(c.stored, own, smallest, largest, screens), c.checked);
  }
}

// The result is an optional. The -1 given to value_or is no ladder level, so a missing level shows
// up as a failed comparison.
TEST(ZoomSettingTest, OnlyLadderLevelsAreZooms) {
  EXPECT_DOUBLE_EQ(ZoomLadderLevel(0.05).value_or(-1), 0.05);
  EXPECT_DOUBLE_EQ(ZoomLadderLevel(1.4).value_or(-1), 1.4);
  EXPECT_DOUBLE_EQ(ZoomLadderLevel(2.0).value_or(-1), 2.0);
  for (const double notALevel : {0.0, 0.3, 0.7, 2.2, -1.0, 1e300})
    EXPECT_FALSE(ZoomLadderLevel(notALevel).has_value()) << notALevel;
}

// The real file dialogs, answered as a person would.
class FileDialogTest : public ::testing::Test {
 protected:
  // The settings are cleared before and after each test, so a folder remembered by one test cannot
  // decide where a dialog opens in the next.
  FileDialogTest() {
    ForgetSettings();
    prompter.SetFolders(&settings, [this] { return QString::fromStdString(workspace.Path().string()); });
  }
  ~FileDialogTest() override { ForgetSettings(); }

  static QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

  // The prompter holds a pointer to settings and a callback that reads workspace. Members are
  // destroyed in reverse order, so it has to stay declared after both.
  TempDir workspace;
  TempDir maps;
  EditorSettings settings;
  QtPrompter prompter;
};

TEST_F(FileDialogTest, DialogsListTheirOwnKindFirstAndStartWhereTheLastOneOfTheKindWasChosen) {
  WriteBytes(maps / "demo.map", "x");
  struct Seen {
    QString folder;
    QStringList filters;
  };
  const auto look = [](Seen& seen, const QString& choose) {
    // The handler runs later, while the prompter's call is waiting in its dialog. So look must
    // come before that call, seen must outlive it, and choose is copied because the argument may
    // be a temporary.
    WhenModal<QFileDialog>([&seen, choose](QFileDialog& dialog) {
      seen = {dialog.directory().absolutePath(), dialog.nameFilters()};
      if (choose.isEmpty()) {
        dialog.reject();
      } else {
        dialog.selectFile(choose);
        // QFileDialog declares accept as protected while QDialog has it public. The call is
        // virtual, so the file dialog's own version still runs.
        static_cast<QDialog&>(dialog).accept();
      }
    });
  };
  Seen map, again, plan;
  look(map, PathText(maps / "demo.map"));
  EXPECT_EQ(prompter.ChooseOpenFiles(FileKind::Map), QStringList{PathText(maps / "demo.map")});
  EXPECT_EQ(map.folder, PathText(workspace.Path())) << "the workspace before any map was chosen";
  EXPECT_EQ(map.filters, (QStringList{"Map files (*.map)", "All files (*)"}));
  EXPECT_EQ(settings.LastFolder(FileKind::Map), PathText(maps.Path()));

  // Cancelling returns an empty list, but the dialog already opens in the folder of the map chosen
  // before.
  look(again, {});
  EXPECT_TRUE(prompter.ChooseOpenFiles(FileKind::Map).isEmpty());
  EXPECT_EQ(again.folder, PathText(maps.Path()));
  look(plan, {});
  EXPECT_TRUE(prompter.ChooseOpenFiles(FileKind::Plan).isEmpty());
  EXPECT_EQ(plan.folder, PathText(workspace.Path())) << "each kind has its own folder";
  EXPECT_EQ(plan.filters, (QStringList{"Segment plan files (*.mp)", "All files (*)"}));

  Seen sets, pictures;
  look(sets, {});
  (void)prompter.ChooseSaveFile(FileKind::ObjectSets);
  EXPECT_EQ(sets.filters, (QStringList{"Object set files (*.set)", "All files (*)"}));
  look(pictures, {});
  (void)prompter.ChooseSaveFile(FileKind::Picture);
  EXPECT_EQ(pictures.filters, (QStringList{"BMP pictures (*.bmp)", "PNG pictures (*.png)"}));
}

TEST_F(FileDialogTest, SaveOffersTheMapsOwnFileAndAsksBeforeReplacingAnother) {
  const QString own = PathText(maps / "demo.map");
  const QString other = PathText(maps / "forest.map");
  WriteBytes(maps / "demo.map", "x");
  WriteBytes(maps / "forest.map", "x");

  // Enter in the dialog as it opens saves over the map's own file, without a question.
  WhenModal<QFileDialog>([](QFileDialog& dialog) {
    QLineEdit* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), "demo.map");
    QTest::keyClick(name, Qt::Key_Return);
  });
  EXPECT_EQ(prompter.ChooseSaveFile(FileKind::Map, own, own), own);

  // Another existing file: the question comes first; No goes back to the dialog.
  auto replaced = std::make_shared<bool>(false);
  WhenModal<QFileDialog>([other, replaced](QFileDialog& dialog) {
    WhenModal<QMessageBox>([other, replaced](QMessageBox& box) {
      EXPECT_TRUE(box.text().contains("forest.map")) << box.text().toStdString();
      WhenModal<QFileDialog>([](QFileDialog& dialogAgain) { dialogAgain.reject(); }, true, replaced);
      box.button(QMessageBox::No)->click();
    });
    dialog.selectFile(other);
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_TRUE(prompter.ChooseSaveFile(FileKind::Map, own, own).isEmpty());
  EXPECT_TRUE(*replaced) << "the dialog came back after No";
  EXPECT_EQ(ReadBytes(maps / "forest.map"), "x");

  WhenModal<QFileDialog>([other](QFileDialog& dialog) {
    WhenModal<QMessageBox>([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); });
    dialog.selectFile(other);
    static_cast<QDialog&>(dialog).accept();
  });
  EXPECT_EQ(prompter.ChooseSaveFile(FileKind::Map, own, own), other);
}

}  // namespace
}  // namespace tarnwick::testing
