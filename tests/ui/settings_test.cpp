// What the editor remembers from one run to the next, in the test run's own settings folder,
// and where its windows go.
#include <filesystem>
#include <memory>
#include <vector>

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QtTest/QTest>

#include "editor_fixture.h"
#include "ui/shell/editor_tool_bar.h"
#include "ui/common/language.h"
#include "ui/common/prompter.h"
#include "ui/common/settings_store.h"
#include "ui/shell/window_places.h"
#include "ui/palettes/small_tile_palette.h"
#include "ui/palettes/tile_set_palette.h"

namespace tarnwick::testing {
namespace {

class SettingsTest : public EditorTest {
 protected:
  QAction* Action(const char* name) { return MainNamed<QAction>(name); }
  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
};

TEST_F(SettingsTest, TheViewAndTheWindowsComeBackAsTheyWereLeft) {
  Start();
  Session().View().ZoomIn();
  Action("ShowAttribMarks1")->trigger();
  Action("ShowMiddleTile1")->trigger();
  Action("ObjectViewNormalSize1")->trigger();
  Action("PaintWhileDragging1")->trigger();
  App().Languages().Apply(Language::English);
  Main().resize(700, 500);
  Main().move(20, 30);
  Action("Tile1")->trigger();
  App().TileSets().move(600, 200);
  const QRect paletteGeometry = App().TileSets().geometry();
  const QRect mainGeometry = Main().geometry();
  ASSERT_TRUE(Main().close());

  Start();
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.6);
  EXPECT_EQ(MainNamed<QLabel>("Label1")->text(), "100:60");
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
  EXPECT_TRUE(App().TileSets().isVisible());
  EXPECT_EQ(App().TileSets().geometry(), paletteGeometry);
  EXPECT_FALSE(App().SmallTiles().isVisible()) << "closed windows stay closed";
}

TEST_F(SettingsTest, AStoredZoomOffTheLadderOrAWindowLargerThanTheScreenIsNotTakenAsItIs) {
  {
    EditorSettings settings;
    settings.SetZoom(0.7);
    QMainWindow large;
    large.setGeometry(QRect(QPoint(0, 0), Available().size() + QSize(600, 400)));
    settings.SetMainWindow(large.saveGeometry(), QByteArray());
    settings.SetToolWindow(QStringLiteral("TFrmMainPal"), {QRect(5000, 5000, 181, 220), true});
  }
  Start();
  EXPECT_DOUBLE_EQ(Session().View().State().ZoomFactor, 0.4);
  EXPECT_TRUE(Available().contains(Main().frameGeometry())) << "fits the screen";
  EXPECT_TRUE(Available().contains(App().TileSets().geometry())) << "brought back onto the screen";
}

// Places anyone may have written: a main window too small for its widgets, a tool window of no
// size in the screen's far corner.
TEST_F(SettingsTest, JunkPlacesInTheSettingsGiveWindowsThatAreWholeAndOnTheScreen) {
  Start();
  const QSize smallestClient = Main().centralWidget()->minimumSize();
  ASSERT_GT(smallestClient.height(), 200);
  {
    EditorSettings settings;
    QMainWindow tiny;
    tiny.setGeometry(QRect(10, 10, 374, 107));
    settings.SetMainWindow(tiny.saveGeometry(), QByteArray());
    settings.SetToolWindow(QStringLiteral("TFrmMainPal"), {QRect(Available().right() - 20, Available().bottom() - 20, 0, 0), true});
    settings.SetToolWindow(QStringLiteral("TFrmSmTile"), {QRect(-100000, 40, -5, -5), true});
  }
  Start();
  EXPECT_GE(Main().centralWidget()->width(), smallestClient.width());
  EXPECT_GE(Main().centralWidget()->height(), smallestClient.height()) << "the labels and the map do not overlap";
  EXPECT_TRUE(Available().contains(Main().frameGeometry()));
  for (const QWidget* window : {static_cast<QWidget*>(&App().TileSets()), static_cast<QWidget*>(&App().SmallTiles())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_TRUE(window->isVisible());
    EXPECT_GT(window->width(), 100);
    EXPECT_TRUE(Available().contains(window->geometry())) << "whole and on the screen";
  }
}

TEST_F(SettingsTest, ToolWindowsFirstOpenBesideTheMapBelowTheToolBar) {
  Start();
  Action("Tile1")->trigger();
  Action("SmallTile1")->trigger();
  const QWidget& toolBar = Main().ToolBar();
  const int toolBarBottom = toolBar.mapToGlobal(QPoint(0, toolBar.height())).y();
  for (const QWidget* window : {static_cast<QWidget*>(&App().TileSets()), static_cast<QWidget*>(&App().SmallTiles())}) {
    SCOPED_TRACE(window->objectName().toStdString());
    EXPECT_TRUE(Available().contains(window->frameGeometry()));
    EXPECT_GE(window->frameGeometry().top(), toolBarBottom) << "the menu bar and tool bar stay visible";
  }
  EXPECT_NE(App().TileSets().frameGeometry().topLeft(), App().SmallTiles().frameGeometry().topLeft())
      << "one does not hide the other";
}

TEST(WindowPlaceTest, ToolWindowsGoRightOfTheMainWindowWhenTheScreenHasRoom) {
  const QRect screen(0, 0, 1920, 1050);
  const QRect mainFrame(100, 100, 770, 620);
  EXPECT_EQ(FirstToolWindowPlace(mainFrame, QSize(190, 250), screen, 160, 0), QPoint(870, 100));
  EXPECT_EQ(FirstToolWindowPlace(mainFrame, QSize(190, 250), screen, 160, 2), QPoint(870, 164)) << "stacked";
  // No room on the right: inside the screen, at its right edge, under the tool bar.
  const QRect wideMain(0, 0, 1900, 1000);
  EXPECT_EQ(FirstToolWindowPlace(wideMain, QSize(190, 250), screen, 60, 0), QPoint(1730, 60));
  // A window taller than the room under the tool bar still starts below it when it can.
  EXPECT_EQ(FirstToolWindowPlace(wideMain, QSize(190, 1000), screen, 60, 0).y(), 60);
}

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
  FileDialogTest() {
    ForgetSettings();
    prompter.SetFolders(&settings, [this] { return QString::fromStdString(workspace.Path().string()); });
  }
  ~FileDialogTest() override { ForgetSettings(); }

  static QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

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
    WhenModal<QFileDialog>([&seen, choose](QFileDialog& dialog) {
      seen = {dialog.directory().absolutePath(), dialog.nameFilters()};
      if (choose.isEmpty()) {
        dialog.reject();
      } else {
        dialog.selectFile(choose);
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
