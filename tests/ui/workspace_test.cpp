// The workspace: which folder the libraries, "quorv.set" and "Tile.Atr" come from, File > Open
// Workspace..., the file named at start, and the command line.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <QAction>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QtTest/QTest>

#include "core/document/map_document.h"
#include "core/segments/segment_plan.h"
#include "editor_fixture.h"
#include "support/library_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/common/settings_store.h"
#include "ui/shell/start_options.h"
#include "ui/models/workspace_folder.h"
#include "ui/objects/object_set_window.h"
#include "ui/palettes/palette_grid.h"
#include "ui/palettes/tile_set_palette.h"
#include "ui/segments/segment_window.h"

namespace tarnwick::testing {
namespace {

// Both texts follow one pattern, a header line and then one numbered section per object set. The
// tests tell by the count, 1 or 2, which folder's "quorv.set" was read.
const char* const OneSetFile = "NEW\r\n[0]\r\n0 0 -1 5 0 0 0 f 0 0 0 \r\n";
const char* const TwoSetsFile = "NEW\r\n[0]\r\n0 0 -1 5 0 0 0 f 0 0 0 \r\n[1]\r\n1 0 -1 6 0 0 0 f 0 0 0 \r\n";

// A folder with a one-colour big-tile library, its object sets and its tile flags.
void WriteWorkspace(const std::filesystem::path& folder, std::uint8_t tileColour, const char* sets,
                    const char* attributes) {
  // Succeeds on a folder that is already there, so the tests can also pass the current directory.
  std::filesystem::create_directories(folder);
  // The library holds a single image of 96 x 64, which is 2 x 2 map cells of 48 x 32. The tests
  // therefore expect a big-tile set count of 1, and the colour tells one folder's library from
  // another's.
  WriteFixtureLibrary(folder / "Tiles.qbl", {SolidImage(96, 64, tileColour)});
  WriteBytes(folder / "quorv.set", sets);
  // One line for each flag, counted from 0: "0\r\n1\r\n" leaves 0 clear and flags 1.
  WriteBytes(folder / "Tile.Atr", attributes);
}

class WorkspaceTest : public EditorTest {
 protected:
  QString Workspace() { return QString::fromStdString(Session().Workspace().Folder()); }
  // Asks for a repaint before grabbing, so that the pixel comes from the library now loaded. The
  // point (5, 5) lies inside the top-left cell even when zoomed out: at 0.4 a cell still covers
  // about 19 x 12 pixels.
  std::uint32_t MapPixel() {
    Session().View().RepaintMap();
    return Paint().grab().toImage().pixel(5, 5);
  }
  void PressF1InPalette() {
    PaletteGrid& grid = *App().TileSets().Grid();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Sent straight to the grid, so the key needs no focus and has been handled when this returns.
    // The caller can read "Tile.Atr" at once.
    QApplication::sendEvent(&grid, &press);
  }
};

TEST(WorkspaceFolderTest, LibrariesAreFoundWhateverTheCaseOfTheirNames) {
  struct Case {
    const char* name;
    std::vector<std::string> files;
    bool holds;
  };
  // The index alone is enough to count as holding libraries, while the small-tile library alone is
  // not. A folder can thus be accepted with "Tiles.qbl" itself missing, and the start then has to
  // report that.
  const std::vector<Case> table = {
      {"library and index", {"Tiles.qbl", "Tiles.QBX"}, true},
      {"other case", {"TILES.QBL"}, true},
      {"index only", {"tiles.qbx"}, true},
      {"small tiles only", {"SmTiles.Qbl", "SmTiles.QBX"}, false},
      {"nothing", {}, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // A new folder for each row, or the files of one row would still be there for the next.
    TempDir dir;
    // The content is a mere "x": the answer depends on the names of the files, not on whether they
    // can be read as libraries.
    for (const std::string& file : c.files) WriteBytes(dir / file, "x");
    EXPECT_EQ(HoldsLibraries(dir.Path()), c.holds);
  }
  TempDir folderNamedLikeALibrary;
  std::filesystem::create_directory(folderNamedLikeALibrary / "Tiles.qbl");
  EXPECT_FALSE(HoldsLibraries(folderNamedLikeALibrary.Path())) << "a folder is no library";
}

TEST(WorkspaceFolderTest, TheFirstCandidateHoldingLibrariesIsTheWorkspace) {
  TempDir empty, first, second;
  WriteBytes(first / "Tiles.qbl", "x");
  WriteBytes(second / "Tiles.qbl", "x");
  // The order decides: the unset path and the folder without libraries are passed over, then the
  // first match wins although the one after it would do as well.
  const StartWorkspace found = ChooseStartWorkspace({{}, empty.Path(), first.Path(), second.Path()}, empty.Path());
  EXPECT_EQ(found.Folder, first.Path());
  EXPECT_TRUE(found.HoldsLibraries);
  // Without a match the result still names a folder, the one given as the second argument, and the
  // flag is what tells the caller that no libraries are there.
  const StartWorkspace none = ChooseStartWorkspace({{}, empty.Path()}, empty.Path());
  EXPECT_EQ(none.Folder, empty.Path());
  EXPECT_FALSE(none.HoldsLibraries);
}

TEST(StartOptionsTest, CommandLine) {
  // Parsing neither prints nor exits. It returns the text, the stream and the exit code for the
  // caller to act on, which is why refused command lines can be tested inside this process.
  struct Case {
    QStringList arguments;
    bool exitNow;
    // 0 when the user asked for the text, 2 when the command line is refused. In this table the
    // text goes to standard error exactly in the rows with 2.
    int exitCode;
    const char* textPart;
    bool toStandardError;
  };
  const std::vector<Case> table = {
      {{"tarnwick", "--help"}, true, 0, "Usage: tarnwick [options] [MAP | PLAN.mp]", false},
      {{"tarnwick", "-h"}, true, 0, "--version", false},
      {{"tarnwick", "--version"}, true, 0, "tarnwick " TARNWICK_VERSION "\n", false},
      {{"tarnwick", "--frobnicate"}, true, 2, "frobnicate", true},
      {{"tarnwick", "a.map", "b.map"}, true, 2, "one file at most", true},
      {{"tarnwick", "--help"}, true, 0, "--language <LANGUAGE>", false},
      {{"tarnwick", "--language", "klingon"}, true, 2, "--language takes \"original\" or \"english\", not \"klingon\"", true},
      {{"tarnwick", "--language"}, true, 2, "language", true},
      {{"tarnwick"}, false, 0, "", false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    const StartOptions options = ParseStartOptions(c.arguments);
    EXPECT_EQ(options.exitNow, c.exitNow);
    EXPECT_EQ(options.exitCode, c.exitCode);
    EXPECT_TRUE(options.text.contains(QString::fromUtf8(c.textPart))) << options.text.toStdString();
    EXPECT_EQ(options.toStandardError, c.toStandardError);
    // Holds for the row with two maps too: a refused command line hands over neither of them.
    EXPECT_TRUE(options.file.isEmpty());
  }
  const StartOptions withFile = ParseStartOptions({"tarnwick", "maps/demo.map"});
  EXPECT_FALSE(withFile.exitNow);
  EXPECT_EQ(withFile.file, QDir::current().absoluteFilePath("maps/demo.map")) << "made absolute at once";
  // No choice is kept apart from choosing Original, so the caller can still pick a language by
  // other means.
  EXPECT_EQ(withFile.language, std::nullopt);
  // The first element fixes the type as a pair of const char* and Language, which lets the second
  // be a bare braced list.
  for (const auto& [key, language] : {std::pair{"english", Language::English}, {"original", Language::Original}}) {
    const StartOptions chosen = ParseStartOptions({"tarnwick", "--language", key, "maps/demo.map"});
    EXPECT_FALSE(chosen.exitNow) << key;
    EXPECT_EQ(chosen.language, language) << key;
    EXPECT_EQ(chosen.file, QDir::current().absoluteFilePath("maps/demo.map"));
  }
}

TEST_F(WorkspaceTest, AStartFolderWithLibrariesIsTheWorkspaceAndIsRemembered) {
  WriteWorkspace(std::filesystem::current_path(), FixRed, OneSetFile, "1\r\n");
  Start();
  EXPECT_EQ(Session().Workspace().BigTileSetCount(), 1);
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 1);
  EXPECT_TRUE(App().TileSets().Attributes().IsFlagged(0));
  // The folder may be stored only after Start() has returned, once events run, so the test waits
  // for it before comparing.
  ASSERT_TRUE(WaitUntil([&] { return !App().Settings().LastWorkspace().isEmpty(); }));
  EXPECT_EQ(App().Settings().LastWorkspace(), Workspace());
  EXPECT_TRUE(prompter.yesNoQuestions.empty()) << "nothing to offer";
}

TEST_F(WorkspaceTest, WithoutLibrariesTheEditorSaysSoAndOffersToChoose) {
  const std::filesystem::path elsewhere = Dir("game");
  WriteWorkspace(elsewhere, FixRed, TwoSetsFile, "0\r\n1\r\n");
  // The answers are queued before the start because the editor makes its offer unasked: yes to the
  // offer, then the folder to choose.
  prompter.yesNoAnswers = {true};
  prompter.folderChoices = {QString::fromStdString(elsewhere.string())};
  Start();
  // Waits for the offer to be made; indexing the questions before that would read past their end.
  ASSERT_TRUE(WaitUntil([&] { return !prompter.yesNoQuestions.empty(); }));
  const QString& offer = prompter.yesNoQuestions[0];
  EXPECT_TRUE(offer.contains(QString::fromStdString(std::filesystem::current_path().string())))
      << offer.toStdString();
  EXPECT_TRUE(offer.contains("tarnwick-cli demo DIR")) << offer.toStdString();
  // The start folder has no big tiles, so a count of 1 can come only from the chosen folder.
  ASSERT_TRUE(WaitUntil([&] { return Session().Workspace().BigTileSetCount() == 1; }));
  EXPECT_EQ(std::filesystem::path(Session().Workspace().Folder()), elsewhere);
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 2);
  EXPECT_TRUE(App().TileSets().Attributes().IsFlagged(1));
  EXPECT_EQ(App().Settings().LastWorkspace(), QString::fromStdString(elsewhere.string()));
}

// As the command line names them: a workspace whose "Tiles.qbl" is missing or unusable says so.
TEST_F(WorkspaceTest, AMissingOrUnusableTilesLibraryIsNamedAtStart) {
  struct Case {
    const char* name;
    // Puts the row's fault into the folder. The link in the second row has a relative target,
    // resolved in the link's own folder, so it points at itself.
    std::function<void(const std::filesystem::path&)> make;
    const char* said;  // after "Tiles.qbl: "
  };
  const std::vector<Case> table = {
      {"only its index", [](const std::filesystem::path& at) { WriteBytes(at / "Tiles.QBX", std::string(8, '\0')); },
       "no such library"},
      {"a loop of links", [](const std::filesystem::path& at) { std::filesystem::create_symlink("Tiles.qbl", at / "Tiles.qbl"); },
       "a loop of symbolic links"},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path folder = Dir(std::string("ws-") + c.name);
    std::filesystem::create_directories(folder);
    // A good library beside the faulty one, so the folder is not simply empty and the warning has
    // to single out "Tiles.qbl".
    WriteFixtureLibrary(folder / "Objects.qbl", {SolidImage(48, 32, FixRed)});
    c.make(folder);
    // A warning left from the row before would end the wait below at once and be checked in place
    // of the new one.
    prompter.warnings.clear();
    // The map does not exist; naming it serves to make its folder the workspace.
    Start(QString::fromStdString((folder / "none.map").string()));
    ASSERT_TRUE(WaitUntil([&] { return !prompter.warnings.empty(); }));
    // Looks at the first warning, so the library has to be reported ahead of anything said about
    // the missing map.
    EXPECT_TRUE(prompter.warnings[0].contains(QString::fromStdString((folder / "Tiles.qbl").string()) + ": " + c.said))
        << prompter.warnings[0].toStdString();
  }
}

TEST_F(WorkspaceTest, TheNextStartOpensTheWorkspaceUsedLast) {
  const std::filesystem::path game = Dir("game");
  WriteWorkspace(game, FixBlue, OneSetFile, "");
  Start();
  prompter.folderChoices = {QString::fromStdString(game.string())};
  Named<QAction>(Main(), "OpenWorkspace1")->trigger();
  ASSERT_EQ(std::filesystem::path(Session().Workspace().Folder()), game);

  // Drops what the first start asked, since the start folder has no libraries. The check at the
  // end then covers the second start alone.
  prompter = FakePrompter();
  Start();
  EXPECT_EQ(std::filesystem::path(Session().Workspace().Folder()), game);
  EXPECT_EQ(Session().Workspace().BigTileSetCount(), 1);
  // An offer would come some time after the start, so it gets 50 ms to appear. Checking at once
  // could pass too early.
  QTest::qWait(50);
  EXPECT_TRUE(prompter.yesNoQuestions.empty()) << "the remembered workspace has libraries";
}

TEST_F(WorkspaceTest, OpenWorkspaceReadsEverythingAgainFromTheChosenFolder) {
  WriteWorkspace(std::filesystem::current_path(), FixRed, TwoSetsFile, "1\r\n");
  const std::filesystem::path other = Dir("other");
  WriteWorkspace(other, FixBlue, OneSetFile, "0\r\n");
  Start();
  // Puts the first image of "Tiles.qbl" in the corner of the map. The cell keeps its number when
  // the workspace changes, so the pixel turns from red to blue only if the new library is drawn.
  Doc().BeginEdit("Test").SetBigTileBlock(0, 0, 1);
  ASSERT_EQ(MapPixel(), FixtureColour(FixRed));
  ASSERT_EQ(Session().Workspace().ObjectSets().Count(), 2);

  prompter.folderChoices = {QString::fromStdString(other.string())};
  Named<QAction>(Main(), "OpenWorkspace1")->trigger();

  EXPECT_EQ(std::filesystem::path(Session().Workspace().Folder()), other);
  EXPECT_EQ(MapPixel(), FixtureColour(FixBlue)) << "no picture of the old library is kept";
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 1);
  // Flag 0 was set in the first folder and is clear in this one. F1 below then turns it on, which
  // changes the file from "0" to "1".
  EXPECT_FALSE(App().TileSets().Attributes().IsFlagged(0));
  // What the editor writes into its workspace follows it too.
  PressF1InPalette();
  EXPECT_EQ(ReadBytes(other / "Tile.Atr"), "1\r\n");
  EXPECT_EQ(ReadBytes(Dir("Tile.Atr")), "1\r\n") << "the old workspace's flags are left alone";
  App().Commands().SaveToBitmap();
  EXPECT_TRUE(std::filesystem::exists(other / "map.bmp"));
  EXPECT_FALSE(std::filesystem::exists(Dir("map.bmp")));
}

TEST_F(WorkspaceTest, AFolderWithoutLibrariesIsRefusedAndChangedSetsAreAskedAbout) {
  WriteWorkspace(std::filesystem::current_path(), FixRed, TwoSetsFile, "");
  std::filesystem::create_directory(Dir("empty"));
  Start();
  const QString before = Workspace();

  prompter.folderChoices = {QDir("empty")};
  Named<QAction>(Main(), "OpenWorkspace1")->trigger();
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains(QDir("empty"))) << prompter.warnings[0].toStdString();
  EXPECT_EQ(Workspace(), before);

  // Changed sets would be replaced by the new workspace's: Cancel keeps everything.
  WriteWorkspace(Dir("other"), FixBlue, OneSetFile, "");
  // Stands in for an edit of the sets; this is what makes the editor ask before it switches.
  Session().Workspace().ObjectSets().SetModified(true);
  // This folder does hold libraries, so it is the Cancel that stops the switch and not the refusal
  // seen above.
  prompter.folderChoices = {QDir("other")};
  prompter.answers = {PromptAnswer::Cancel};
  Named<QAction>(Main(), "OpenWorkspace1")->trigger();
  // Counts the whole test: the refused folder raised no question, and the untouched map adds none
  // here.
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(Workspace(), before);
  EXPECT_EQ(Session().Workspace().ObjectSets().Count(), 2);
}

TEST_F(WorkspaceTest, TheFileNamedAtStartOpensAndItsFolderIsTheWorkspace) {
  const std::filesystem::path game = Dir("game");
  WriteWorkspace(game, FixRed, OneSetFile, "");
  WriteMarkedMap(game / "forest.map", 30, 20);
  const QString map = QString::fromStdString((game / "forest.map").string());
  Start(map);
  EXPECT_EQ(std::filesystem::path(Session().Workspace().Folder()), game);
  // The map may open after Start() returns. Its width of 30 shows that it has replaced the map the
  // editor starts with.
  ASSERT_TRUE(WaitUntil([&] { return Doc().MapWidth() == 30; }));
  EXPECT_EQ(QString::fromStdString(Doc().MapFileName()), map);
  EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(WorkspaceTest, APlanNamedAtStartOpensInTheSegmentWindow) {
  WriteWorkspace(std::filesystem::current_path(), FixRed, OneSetFile, "");
  const std::filesystem::path maps = Dir("maps");
  std::filesystem::create_directory(maps);
  {
    // The plan is made with a document of its own, and both are gone before the editor starts, so
    // the window can know the values only from the file.
    MapDocument scratch;
    SegmentPlan plan(scratch);
    ASSERT_TRUE(plan.SavePlan(maps / "big.mp", "Q", "4", "2"));
  }
  Start(QString::fromStdString((maps / "big.mp").string()));
  ASSERT_TRUE(WaitUntil([&] { return App().Segments().isVisible(); }));
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdIdent")->text(), "Q");
  EXPECT_EQ(Named<QLineEdit>(App().Segments(), "EdCol")->text(), "4");
  // Unlike a map in a folder with libraries, the plan does not move the workspace, which stays at
  // the start folder.
  EXPECT_EQ(std::filesystem::path(Session().Workspace().Folder()), std::filesystem::current_path())
      << "the plan's folder holds no libraries";
}

}  // namespace
}  // namespace tarnwick::testing
