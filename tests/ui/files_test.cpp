// Files: the title, Open Recent, dropped files, the save dialog's suggestion, Save Overview As,
// and files that are not maps.
#include <filesystem>
#include <string>
#include <vector>

#include <QAction>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "support/fake_command_dialogs.h"
#include "support/library_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/shell/file_drop.h"
#include "ui/commands/recent_files_list.h"
#include "ui/shell/recent_files_menu.h"
#include "ui/common/settings_store.h"
#include "ui/objects/object_set_window.h"
#include "ui/segments/segment_window.h"
#include "core/segments/segment_plan.h"

namespace tarnwick::testing {
namespace {

// Checks file handling on two levels. FilesTest starts the whole editor and looks at its title,
// menus and windows, while FileCommandsTest runs the commands alone on a session with fakes. In
// the running editor a dropped or recent file is opened after the event has returned, so those
// tests wait for a result instead of checking at once. Start begins with no remembered settings,
// and a second Start in the same test shows what outlives a run.
QString PathText(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

class FilesTest : public EditorTest {
 protected:
  // The menu is looked up by name on every call, because a second Start builds a new main window
  // and a kept pointer would belong to the old one.
  QMenu* RecentMenu() { return MainNamed<QMenu>("OpenRecent1"); }
  QStringList RecentItems() {
    QStringList items;
    for (const QAction* item : RecentMenu()->actions()) items << item->text();
    return items;
  }
  // Plays a drop as a window receives it, the drag entering first and then the drop. The data
  // lives until this method returns, while the files open later, so the window has to take the
  // paths out in time. A failed assertion here leaves only this method; the test itself goes on.
  void Drop(const std::vector<std::filesystem::path>& files) {
    QList<QUrl> urls;
    for (const std::filesystem::path& file : files) urls << QUrl::fromLocalFile(PathText(file));
    QMimeData data;
    data.setUrls(urls);
    const QPointF at(100, 100);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Main(), &enter);
    ASSERT_TRUE(enter.isAccepted()) << "local files may be dropped";
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&Main(), &drop);
  }
};

TEST_F(FilesTest, TheTitleNamesTheMapAndMarksUnsavedChanges) {
  WriteMarkedMap(Dir("demo.map"), 10, 10);
  Start();
  // The "[*]" is Qt's own placeholder: windowTitle returns it as it stands, and the window shows
  // an asterisk there while it is marked as modified. The text and the mark are therefore checked
  // apart.
  EXPECT_EQ(Main().windowTitle(), "Untitled.map[*] - Tarnwick");
  EXPECT_FALSE(Main().isWindowModified());
  App().Commands().OpenFile(QDir("demo.map"));
  EXPECT_EQ(Main().windowTitle(), "demo.map[*] - Tarnwick");
  EXPECT_FALSE(Main().isWindowModified());
  testing::MakeUnsavedWork(Doc());
  EXPECT_TRUE(Main().isWindowModified()) << "shown as demo.map* - Tarnwick";
  // Save goes through the dialog even though the map has a file, so the title takes the name
  // chosen there and not demo.map.
  prompter.saveChoices = {QDir("renamed.map")};
  App().Commands().Save();
  EXPECT_EQ(Main().windowTitle(), "renamed.map[*] - Tarnwick");
  EXPECT_FALSE(Main().isWindowModified());
}

TEST_F(FilesTest, OpenRecentListsTheLastMapsAndOpensThem) {
  WriteMarkedMap(Dir("first.map"), 11, 10);
  WriteMarkedMap(Dir("second.map"), 12, 10);
  Start();
  // An empty list still shows one entry, so the menu is not blank.
  EXPECT_EQ(RecentItems(), QStringList{"&No recent files"});
  prompter.openChoices = {{QDir("first.map")}, {QDir("second.map")}};
  Named<QAction>(Main(), "Open1")->trigger();
  Named<QAction>(Main(), "Open1")->trigger();
  EXPECT_EQ(RecentItems(), (QStringList{"&1 second.map", "&2 first.map"}));

  // The numbers are places in the list, not fixed files: first.map is second at this point. The
  // widths 11 and 12 tell which map is open.
  Named<QAction>(*RecentMenu(), "RecentFile2")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return Doc().MapWidth() == 11; }));
  EXPECT_EQ(QString::fromStdString(Doc().MapFileName()), QDir("first.map"));
  EXPECT_EQ(RecentItems(), (QStringList{"&1 first.map", "&2 second.map"}));

  // A file that has gone is taken off the list, with a word, and the open map stays.
  std::filesystem::remove(Dir("second.map"));
  // Opening first.map moved it to the top, so the second place now belongs to second.map, the file
  // just removed.
  Named<QAction>(*RecentMenu(), "RecentFile2")->trigger();
  ASSERT_TRUE(WaitUntil([&] { return !prompter.notices.empty(); }));
  EXPECT_TRUE(prompter.notices[0].contains("second.map")) << prompter.notices[0].toStdString();
  EXPECT_EQ(RecentItems(), QStringList{"&1 first.map"});
  EXPECT_EQ(Doc().MapWidth(), 11);

  // The list outlives the run.
  Start();
  EXPECT_EQ(RecentItems(), QStringList{"&1 first.map"});
}

TEST_F(FilesTest, TheRecentListKeepsTenMapsTheLastFirstAndEachOnce) {
  Start();
  RecentFiles& recent = App().Recent();
  // None of these files exist; Add takes a path without looking for it. Of map0 to map11 the last
  // ten stay, so map0 and map1 drop out.
  for (int i = 0; i < 12; ++i) recent.Add(QDir("map" + std::to_string(i) + ".map"));
  // Adding a listed file again moves it to the front without a second entry: the order becomes 5,
  // 11, 10, 9, 8, 7, 6, 4, 3, 2, still ten, and nothing more is pushed out.
  recent.Add(QDir("map5.map"));
  const QStringList files = recent.Files();
  ASSERT_EQ(files.size(), RecentFiles::Capacity);
  EXPECT_EQ(files[0], QDir("map5.map"));
  EXPECT_EQ(files[1], QDir("map11.map"));
  EXPECT_EQ(files.count(QDir("map5.map")), 1);
  EXPECT_FALSE(files.contains(QDir("map1.map"))) << "the oldest went";
  EXPECT_EQ(RecentMenu()->actions().size(), RecentFiles::Capacity);
}

TEST(RecentFileCaptionsTest, ANameTwoFilesShareIsFollowedByItsFolder) {
  const QString home = QDir::homePath();
  struct Case {
    QStringList files;
    QStringList captions;
  };
  // The folder is added to names that occur twice and to no others: in the second row forest.map
  // stays bare between the two demo.map entries. A folder under the home directory is shortened
  // with "~".
  const std::vector<Case> table = {
      {{"/maps/a/demo.map", "/maps/b/forest.map"}, {"&1 demo.map", "&2 forest.map"}},
      {{"/maps/a/demo.map", "/maps/b/forest.map", "/maps/b/demo.map"},
       {"&1 demo.map (/maps/a)", "&2 forest.map", "&3 demo.map (/maps/b)"}},
      {{home + "/demo.map", home + "/old/demo.map"}, {"&1 demo.map (~)", "&2 demo.map (~/old)"}},
      // Names that differ in case are different files here.
      {{"/a/Demo.map", "/b/demo.map"}, {"&1 Demo.map", "&2 demo.map"}},
      // An ampersand in a name is shown as one, not taken for a mnemonic.
      {{"/r&d/a&b.map", "/x/a&b.map"}, {"&1 a&&b.map (/r&&d)", "&2 a&&b.map (/x)"}},
  };
  for (const Case& c : table) EXPECT_EQ(RecentFileCaptions(c.files), c.captions) << c.files.join(' ').toStdString();
  QStringList eleven;
  for (int i = 0; i < 11; ++i) eleven << QStringLiteral("/maps/m%1.map").arg(i);
  const QStringList captions = RecentFileCaptions(eleven);
  // The ampersand makes the digit a key for the entry. Index 8 is the ninth file and gets "&9";
  // the tenth would need two digits, so it has a plain number.
  EXPECT_EQ(captions[8], "&9 m8.map");
  EXPECT_EQ(captions[9], "10 m9.map") << "past the ninth, no number key";
}

TEST_F(FilesTest, ADroppedMapOpensAfterTheSaveQuestion) {
  WriteMarkedMap(Dir("dropped.map"), 13, 9);
  Start();
  testing::MakeUnsavedWork(Doc());
  // One answer for each of the two drops: the first is cancelled, the second goes on without
  // saving.
  prompter.answers = {PromptAnswer::Cancel, PromptAnswer::No};
  Drop({Dir("dropped.map")});
  // A cancelled drop changes nothing that could be waited for, so the test waits for the question
  // and then checks that the width is still 200.
  ASSERT_TRUE(WaitUntil([&] { return prompter.questions.size() == 1; }));
  EXPECT_EQ(Doc().MapWidth(), 200) << "Cancel keeps the open map";
  Drop({Dir("dropped.map")});
  ASSERT_TRUE(WaitUntil([&] { return Doc().MapWidth() == 13; }));
  EXPECT_EQ(QString::fromStdString(Doc().MapFileName()), QDir("dropped.map"));
  EXPECT_FALSE(Doc().Modified());
}

TEST_F(FilesTest, ADroppedPlanOpensInTheSegmentWindowAndADroppedSetFileLoads) {
  {
    MapDocument scratch;
    // The plan is written with a document of its own before the editor starts, so the editor can
    // know of it only through the dropped file. The ending is in capitals on purpose: it must be
    // recognised in either case.
    SegmentPlan plan(scratch);
    ASSERT_TRUE(plan.SavePlan(Dir("world.MP"), "W", "5", "3"));
  }
  // Three numbered sets, the middle one with no cells. The count of 3 awaited below shows that an
  // empty set is kept and not passed over.
  WriteBytes(Dir("more.set"), "NEW\r\n[0]\r\n0 0 -1 5 0 0 0 f 0 0 0 \r\n[1]\r\n[2]\r\n0 0 -1 7 0 0 0 f 0 0 0 \r\n");
  Start();
  // One drop carries two kinds of file, and each must reach its own window.
  Drop({Dir("world.MP"), Dir("more.set")});
  ASSERT_TRUE(WaitUntil([&] { return Session().Workspace().ObjectSets().Count() == 3; }));
  EXPECT_TRUE(App().Segments().isVisible());
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdIdent")->text(), "W");
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdCol")->text(), "5");
  EXPECT_TRUE(App().ObjectSets().isVisible());
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(FilesTest, SaveOverviewAsWritesTheChosenPicture) {
  // The library is written before Start, as the editor is to find it when it comes up.
  WriteFixtureLibrary(Dir("Tiles.qbl"), {SolidImage(96, 64, FixRed)});
  Start();
  Doc().BeginEdit("Test").SetBigTileBlock(0, 0, 1);
  prompter.saveChoices = {QDir("overview.png")};
  Named<QAction>(Main(), "SaveOverviewAs1")->trigger();
  EXPECT_EQ(prompter.fileKinds.back(), FileKind::Picture);
  // The ending of the chosen name decides the format. A PNG file begins with one byte that is not
  // text, then the letters "PNG", hence the offset of 1; a bitmap begins with "BM" at once.
  EXPECT_EQ(ReadBytes(Dir("overview.png")).substr(1, 3), "PNG");
  EXPECT_FALSE(std::filesystem::exists(Dir("map.bmp"))) << "Save To BMP's file is another";
  // This command asks for no name: it writes map.bmp to the working directory, which the fixture
  // has set to the test's folder.
  Named<QAction>(Main(), "SaveToBitmap1")->trigger();
  EXPECT_EQ(ReadBytes(Dir("map.bmp")).substr(0, 2), "BM");
}

// The document commands alone, with fake dialogs.
class FileCommandsTest : public ::testing::Test {
 protected:
  FileCommandsTest() { commands.ResetMap(); }

  TempDir dir;
  EditorSession session{dir.Path().string()};
  FakePrompter prompter;
  FakeCommandDialogs dialogs;
  DocumentCommands commands{session, prompter, dialogs};
};

TEST_F(FileCommandsTest, SaveAsOffersTheMapsOwnFile) {
  // No choice is queued, so the dialog is cancelled and the map stays unnamed, but the suggestion
  // it was opened with is still recorded.
  commands.SaveAs();
  WriteMarkedMap(dir / "demo.map", 10, 10);
  commands.OpenFile(PathText(dir / "demo.map"));
  commands.SaveAs();
  ASSERT_EQ(prompter.saveSuggestions.size(), 2u);
  EXPECT_TRUE(prompter.saveSuggestions[0].isEmpty()) << "an unnamed map suggests nothing";
  EXPECT_EQ(prompter.saveSuggestions[1], PathText(dir / "demo.map"));
}

TEST_F(FileCommandsTest, SaveOverviewAsShowsItsProgressAndSaysWhenItFails) {
  // Two choices for three calls: the first can be written, the second lies in a folder that does
  // not exist, and the third call finds the queue empty and counts as cancelled.
  prompter.saveChoices = {PathText(dir / "overview.bmp"), PathText(dir / "missing" / "overview.bmp")};
  commands.SaveOverviewAs();
  EXPECT_TRUE(std::filesystem::exists(dir / "overview.bmp"));
  EXPECT_EQ(dialogs.exportProgress, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}}));
  EXPECT_TRUE(prompter.warnings.empty());
  commands.SaveOverviewAs();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("missing")) << prompter.warnings[0].toStdString();
  commands.SaveOverviewAs();
  // Two reports came from the first export and two from the one that failed, which draws before
  // its file is found unwritable. The cancelled call adds none.
  EXPECT_EQ(dialogs.exportProgress.size(), 4u) << "a cancelled dialog draws nothing";
}

TEST_F(FileCommandsTest, AFileThatIsNotAMapIsNamedSoOrOpenedOnlyWhenTheUserSaysSo) {
  WriteMarkedMap(dir / "real.map", 30, 20);
  // The map's header with its title spoilt: the reading rules would still read it.
  std::string untitled = ReadBytes(dir / "real.map");
  // The changed byte is in the title, while the size fields stay as they were. That is why the
  // question can still name 30 x 20.
  untitled[1] = 'X';
  WriteBytes(dir / "untitled.map", untitled);
  WriteBytes(dir / "Tile.Atr", "1\r\n0\r\n1\r\n");
  struct Case {
    const char* file;
    std::deque<bool> answers;
    bool asked;
    bool warned;
    bool opened;
  };
  // The middle rows differ in the answer alone, and that decides whether the map opens. The last
  // row queues a yes that must stay unused: a file that cannot be read as a map at all is refused
  // without a question.
  const std::vector<Case> table = {
      {"real.map", {}, false, false, true},
      {"untitled.map", {false}, true, false, false},
      {"untitled.map", {true}, true, false, true},
      {"Tile.Atr", {true}, false, true, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::string(c.file) + (c.answers.empty() || !c.answers.front() ? "" : ", yes"));
    // An earlier row may have opened a map, so the name and the width are put back by hand. 200
    // differs from the 30 of the files, which lets the width show whether the file was opened.
    commands.ResetMap();
    session.Map().Document().SetFileName({});
    testing::MapSetup{session.Map().Document()}.Size(200, session.Map().Document().MapHeight());
    // The fake is assigned anew rather than replaced by another object, since the commands were
    // built with this one. Assigning clears its records and queues together.
    prompter = FakePrompter();
    prompter.yesNoAnswers = c.answers;
    commands.OpenFile(PathText(dir / c.file));
    EXPECT_EQ(prompter.yesNoQuestions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_TRUE(prompter.yesNoQuestions[0].contains("not a map file")) << prompter.yesNoQuestions[0].toStdString();
      EXPECT_TRUE(prompter.yesNoQuestions[0].contains("30 x 20")) << "says what it would become";
    }
    // Asserted, not merely expected, because the next check reads the first element.
    ASSERT_EQ(prompter.warnings.size(), c.warned ? 1u : 0u);
    if (c.warned) {
      EXPECT_TRUE(prompter.warnings[0].contains("is not a map file")) << prompter.warnings[0].toStdString();
    }
    EXPECT_EQ(session.Map().Document().MapWidth(), c.opened ? 30 : 200);
    EXPECT_EQ(session.Map().Document().MapFileName().empty(), !c.opened);
  }
}

// What cannot be opened is named for what it is: a missing map is no "not a map file", a loop of
// links in the recent list has not gone away.
TEST_F(FileCommandsTest, FilesThatCannotBeOpenedAreNamedForWhatTheyAre) {
  // The target is relative and is looked up in the link's own folder, so the link points to
  // itself. It exists as an entry, but following it does not end at a file.
  std::filesystem::create_symlink("loop.map", dir / "loop.map");
  struct Case {
    const char* file;
    bool recent;
    const char* said;
  };
  // The same two files are tried both ways. The looping link gets the same words from either,
  // while a missing file is told differently when it comes from the recent list.
  const Case table[] = {
      {"missing.map", false, "could not be opened.\nno such file"},
      {"loop.map", false, "could not be opened.\na loop of symbolic links"},
      {"loop.map", true, "could not be opened.\na loop of symbolic links"},
      {"missing.map", true, "no longer exists"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(std::string(c.file) + (c.recent ? " from the recent list" : ""));
    prompter = FakePrompter();
    if (c.recent) {
      commands.OpenRecent(PathText(dir / c.file));
    } else {
      commands.OpenFile(PathText(dir / c.file));
    }
    // A recent file that has gone is told as a notice; the other three cases are warnings. Looking
    // in the wrong list would find it empty and fail at the count.
    const std::vector<QString>& said = c.recent && std::string(c.said) == "no longer exists" ? prompter.notices : prompter.warnings;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said[0].contains(c.said)) << said[0].toStdString();
    EXPECT_FALSE(said[0].contains("not a map file")) << said[0].toStdString();
  }
}

}  // namespace
}  // namespace tarnwick::testing
