// The document commands on a session, with no window: every question and dialog is answered by
// the fakes, and what the windows would show is read from the session's signals.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/fake_command_dialogs.h"
#include "support/fake_prompter.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"
#include "ui/commands/document_commands.h"
#include "ui/models/editor_session.h"
#include "core/segments/segment_plan.h"

namespace tarnwick::testing {
namespace {

// Puts DocumentCommands to work on a real EditorSession and checks each command from three sides:
// what the prompter and the dialogs recorded, what the document holds afterwards, and which
// DocumentModel signals came. A test first queues answers, file choices and sizes in the fakes,
// then runs the command, which takes them in order; a queue that has run out counts as a cancelled
// dialog. Files are written to a temporary folder and read back from there. Many tests plant a
// marker value in one cell, so that a kept map can be told from a replaced one.
const QString SaveQuestion = QString::fromUtf8("文件以被更新，是否保存?");

// The constructor body runs once every member exists, so ResetMap already has a session to work
// on. Tests rely on this start: the map counts as saved, has no file name, and the batch test
// reads a width of 200 that it does not set itself.
class DocumentCommandsTest : public ::testing::Test {
 protected:
  DocumentCommandsTest() { commands.ResetMap(); }

  MapDocument& Doc() { return session.Map().Document(); }
  std::filesystem::path Dir(const std::string& name) const { return dir / name; }
  QString QDir(const std::string& name) const { return QString::fromStdString((dir / name).string()); }


  // The name label's text once the names were announced; none when they were not.
  QString LastShownName(const QSignalSpy& shown) const {
    // The spy tells only whether a signal came; the text is read from the model at the time of the
    // call. Ask for it before anything else changes the label, or the answer is the later text.
    return shown.isEmpty() ? QString() : session.Map().NameLabel();
  }

  // The order of these members matters: the session is built from the folder's path, and the
  // commands from the session and both fakes. Members are destroyed in reverse, so the commands go
  // before what they were given.
  TempDir dir;
  EditorSession session{dir.Path().string()};
  FakePrompter prompter;
  FakeCommandDialogs dialogs;
  DocumentCommands commands{session, prompter, dialogs};
};

// The one save question of the map, the segments and the object sets.
TEST(AskToSaveFirstTest, GoesOnStopsOrSavesByTheAnswer) {
  // Asked, saved and goesOn are checked apart because they vary on their own: a failed save was
  // asked for and called, yet stops the command.
  struct Case {
    const char* name;
    bool unsaved;
    PromptAnswer answer;
    bool saves;   // what the save answers when called
    bool asked;
    bool saved;   // whether the save was called
    bool goesOn;
  };
  // The first row queues Cancel although no question may come. Were it asked all the same, that
  // answer would stop the command and goesOn would be false.
  const Case cases[] = {
      {"nothing unsaved", false, PromptAnswer::Cancel, true, false, false, true},
      {"yes, saved", true, PromptAnswer::Yes, true, true, true, true},
      {"yes, the save failed or was cancelled", true, PromptAnswer::Yes, false, true, true, false},
      {"no", true, PromptAnswer::No, true, true, false, true},
      {"cancel", true, PromptAnswer::Cancel, true, true, false, false},
  };
  for (const Case& c : cases) {
    FakePrompter prompter;
    prompter.answers = {c.answer};
    bool saved = false;
    // The callback notes that it was called apart from what it returns, so the row with the
    // failing save can expect saved true and goesOn false.
    const bool goesOn = AskToSaveFirst(prompter, QStringLiteral("Save?"), c.unsaved, [&] {
      saved = true;
      return c.saves;
    });
    EXPECT_EQ(prompter.questions.size(), c.asked ? 1u : 0u) << c.name;
    EXPECT_EQ(saved, c.saved) << c.name;
    EXPECT_EQ(goesOn, c.goesOn) << c.name;
  }
}

TEST_F(DocumentCommandsTest, SegmentMessagesAreToldByTheirKind) {
  // "进行编辑" without a plan is a notice; the segment window's press that does nothing says nothing.
  commands.Report(session.Map().Segments().EditWindow(0, 0));
  // Comparing the whole vector checks the text and that it was told once.
  EXPECT_EQ(prompter.notices, std::vector<QString>{QString::fromUtf8(SaveProjectFirstText)});
  commands.Report(session.Map().Segments().MoveWindowLeft());
  // This result and the one before it must both pass in silence: the count below is still the
  // single notice from EditWindow.
  commands.Report(session.Map().Segments().NewPlan("A", "0", "3"));
  EXPECT_EQ(prompter.notices.size(), 1u);
  EXPECT_TRUE(prompter.warnings.empty());
  // A failure goes to the warnings instead of the notices, with its text unchanged.
  commands.Report(Result::Failure("the disk is full"));
  EXPECT_EQ(prompter.warnings, std::vector<QString>{"the disk is full"});
}

TEST_F(DocumentCommandsTest, UnmodifiedMapAsksNothing) {
  // True means the command may go on. No answer is queued, since a map without changes must not
  // reach the question.
  EXPECT_TRUE(commands.AskToSave());
  EXPECT_TRUE(prompter.questions.empty());
}

// How New ends for each answer to the save question (and the save dialog after Yes).
TEST_F(DocumentCommandsTest, NewFollowsTheAnswerToTheSaveQuestion) {
  struct Case {
    const char* name;
    PromptAnswer answer;
    bool chooseSaveFile;
    bool sizeDialogShown;
    bool savedFileExists;
  };
  // The size dialog shows in the first and third rows, where the save question let the command go
  // on. In the second row the answer is Yes, but the save dialog is cancelled, and that must stop
  // New just as Cancel does.
  const std::vector<Case> table = {
      {"yes and saved", PromptAnswer::Yes, true, true, true},
      {"yes but save cancelled", PromptAnswer::Yes, false, false, false},
      {"no", PromptAnswer::No, false, true, false},
      {"cancel", PromptAnswer::Cancel, false, false, false},
  };
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    // Each case has a file name of its own, so the file written by the first row cannot satisfy or
    // spoil the exists check of a later one.
    const std::filesystem::path saved = Dir(std::string(c.name) + ".map");
    (void)Doc().Resize(200, 200);
    MakeUnsavedWork(Doc());
    // This marker decides the outcome below: 0 in the cell means a new map took over, 8 means the
    // old one stayed.
    MapSetup{Doc()}(3, 3).MiddleImage = 8;
    prompter.questions.clear();
    prompter.answers = {c.answer};
    // Left empty, the queue makes the save dialog end as cancelled, which is what the second row
    // needs.
    prompter.saveChoices.clear();
    if (c.chooseSaveFile) prompter.saveChoices = {QString::fromStdString(saved.string())};
    dialogs.sizeDialogs = 0;
    dialogs.sizes = {MapSize{30, 12}};
    // Both spies are made after the set-up, so the signals of Resize and of the marked work are
    // not counted.
    QSignalSpy replaced(&session.Map(), &DocumentModel::mapReplaced);
    QSignalSpy shown(&session.Map(), &DocumentModel::namesChanged);

    commands.New();

    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0], SaveQuestion);
    // The size is asked for after the save question has let the command go on, so a stopped New
    // must leave this count at 0.
    EXPECT_EQ(dialogs.sizeDialogs, c.sizeDialogShown ? 1 : 0);
    EXPECT_EQ(std::filesystem::exists(saved), c.savedFileExists);
    if (c.sizeDialogShown) {
      EXPECT_EQ(Doc().MapWidth(), 30);
      EXPECT_EQ(Doc().MapHeight(), 12);
      EXPECT_FALSE(Doc().Modified());
      // In the first row the map has just been saved under a name. The new map must not inherit
      // it, or a later save could point at the old file.
      EXPECT_TRUE(Doc().MapFileName().empty());
      EXPECT_EQ(Doc().MapGrid().At(3, 3).MiddleImage, 0);
      EXPECT_EQ(LastShownName(shown), "Untitled.map");
      EXPECT_EQ(replaced.count(), 1) << "the view is sized and repainted once";
    } else {
      EXPECT_TRUE(Doc().Modified()) << "the unsaved work stays";
      EXPECT_EQ(Doc().MapGrid().At(3, 3).MiddleImage, 8);
      EXPECT_EQ(replaced.count(), 0);
    }
  }
}

TEST_F(DocumentCommandsTest, NewKeepsTheScrambleWordAndCancelledSizeChangesNothing) {
  MapSetup{Doc()}.Word(0x1234);
  // The first New is given 0 x 0, which it takes as a size like any other; the second is given
  // nullopt, a cancelled dialog.
  dialogs.sizes = {MapSize{0, 0}, std::nullopt};
  commands.New();
  EXPECT_EQ(Doc().MapWidth(), 0);
  // New replaces the cells and the size but carries the word over from the map before.
  EXPECT_EQ(Doc().XorWord(), 0x1234);
  // The map is 0 x 0 now, so this cell lies outside it, yet the grid still holds it. A New that
  // cleared the grid before learning of the cancel would lose the 3.
  MapSetup{Doc()}(0, 0).Light = 3;
  commands.New();
  EXPECT_EQ(Doc().MapGrid().At(0, 0).Light, 3);
}

TEST_F(DocumentCommandsTest, OpenReadsTheMapAndNamesIt) {
  // Without a fourth argument the file carries 7 as BackImage of cell (1, 1), the value looked for
  // below.
  WriteMarkedMap(Dir("forest.map"), 30, 20);
  QSignalSpy shown(&session.Map(), &DocumentModel::namesChanged);
  QSignalSpy renamed(&session.Map(), &DocumentModel::fileNameChanged);
  // The choices are a list of lists: each inner list is what one open dialog returns, as the batch
  // command can be given several files at once.
  prompter.openChoices = {{QDir("forest.map")}};
  commands.Open();
  EXPECT_EQ(Doc().MapWidth(), 30);
  EXPECT_EQ(Doc().MapHeight(), 20);
  EXPECT_EQ(Doc().MapGrid().At(1, 1).BackImage, 7);
  EXPECT_EQ(LastShownName(shown), "forest");
  ASSERT_EQ(renamed.count(), 1);
  EXPECT_EQ(renamed.last().at(0).toString(), QDir("forest.map"));
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(Doc().MapFileName(), Dir("forest.map").string());
  EXPECT_EQ(session.Map().NameLabel(), "forest");
  // The label has two forms, the bare name while the map is saved and one with "Map Name: " in
  // front once it has changes. It must follow the change without another open.
  MakeUnsavedWork(Doc());
  EXPECT_EQ(session.Map().NameLabel(), "Map Name: forest");
}

TEST_F(DocumentCommandsTest, OpenOldFormatConvertsTheCells) {
  WriteMarkedMap(Dir("old.map"), 10, 10, 3);
  {
    // An old map gave FrontMark and ObjectLibrary no meaning.
    MapValue map;
    // The file is read, changed and written again to plant the two values that the conversion has
    // to treat.
    ASSERT_TRUE(ReadMapFile(map, Dir("old.map"), false));
    MapSetup{map}(0, 0).FrontImage = 0x8001;
    MapSetup{map}(0, 0).ObjectLibrary = 4;
    ASSERT_TRUE(WriteMapFile(map, Dir("old.map")));
  }
  prompter.openChoices = {{QDir("old.map")}};
  commands.OpenOldFormat();
  EXPECT_EQ(Doc().MapWidth(), 10);
  // The conversion drops the top bit of FrontImage, so 0x8001 becomes 1, and clears ObjectLibrary,
  // so 4 becomes 0.
  EXPECT_EQ(Doc().MapGrid().At(0, 0).FrontImage, 1);
  EXPECT_EQ(Doc().MapGrid().At(0, 0).ObjectLibrary, 0);
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(DocumentCommandsTest, MapThatCannotBeOpenedIsNamedInAWarning) {
  // Five bytes end inside the header, whose width field alone reaches to byte 22. The loop thus
  // covers a file that exists but is too short, and one that is not there.
  testing::WriteBytes(Dir("broken.map"), "short");
  for (const char* name : {"broken.map", "missing.map"}) {
    prompter.warnings.clear();
    prompter.openChoices = {{QDir(name)}};
    QSignalSpy shown(&session.Map(), &DocumentModel::namesChanged);
    commands.Open();
    ASSERT_EQ(prompter.warnings.size(), 1u) << name;
    EXPECT_TRUE(prompter.warnings[0].contains(name)) << prompter.warnings[0].toStdString();
    EXPECT_TRUE(shown.isEmpty()) << "the name stays";
    // The map had no name before, so a name here would mean the failed file's path was taken over
    // too early.
    EXPECT_TRUE(Doc().MapFileName().empty());
  }
}

// Open reads into a map of its own: a file that cannot be read leaves the open, modified
// map as it was (cells, size, word, name, Modified and undo) and says why. A file read as far as
// it is sound still opens.
TEST_F(DocumentCommandsTest, AFailedOpenKeepsTheOpenMapItsNameAndItsUndo) {
  {
    MapValue good;
    // The non-zero word matters: it makes the bytes in the file differ from the values in memory,
    // so the checks below also show which word was used.
    testing::MapSetup{good}.Size(30, 20).Word(0x1234)(1, 1).BackImage = 7;
    ASSERT_TRUE(WriteMapFile(good, Dir("forest.map")));
  }
  const std::string sound = testing::ReadBytes(Dir("forest.map"));
  std::string wide = sound.substr(0, MapHeaderSize);
  // The width is stored low byte first and each byte is combined with its half of the word. 1000
  // is 0x03E8, so the file gets 0xE8 ^ 0x34 = 0xDC and then 0x03 ^ 0x12 = 0x11.
  wide[21] = static_cast<char>(0xE8 ^ 0x34);  // width 1000 under the word 0x1234
  wide[22] = static_cast<char>(0x03 ^ 0x12);
  testing::WriteBytes(Dir("short.map"), "short");
  testing::WriteBytes(Dir("zero.map"), std::string(MapHeaderSize, '\0'));
  testing::WriteBytes(Dir("wide.map"), wide);
  // Cells are stored column by column, 20 to a column here. The 22 whole records are column 0 and
  // rows 0 and 1 of column 1, so cell (1, 1), at index 1 * 20 + 1 = 21, is the last one complete.
  // Cell (2, 2), at index 42, is missing, and the 7 bytes are a torn record.
  testing::WriteBytes(Dir("cut.map"), sound.substr(0, MapHeaderSize + CellRecordSize * 22 + 7));
  // A folder with a map's name exists, so a check for existence alone would let it through;
  // reading it has to fail.
  std::filesystem::create_directory(Dir("folder.map"));

  const struct {
    const char* file;
    bool opens;
  } cases[] = {{"short.map", false}, {"zero.map", false}, {"wide.map", false}, {"missing.map", false},
               {"folder.map", false}, {"cut.map", true}};
  for (const bool oldFormat : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.file) + (oldFormat ? " old format" : ""));
      // Opening forest.map again gives every case the same start: its cells, its name and an empty
      // history. The No is there for a map that an earlier case left modified.
      prompter.openChoices = {{QDir("forest.map")}};
      prompter.answers = {PromptAnswer::No};
      commands.Open();
      ASSERT_EQ(Doc().MapWidth(), 30);
      // This one edit supplies all that a failed open could lose: a changed cell, the Modified
      // mark and a single undo step.
      Doc().BeginEdit("Light").CellAt(2, 2)->Light = 4;
      prompter.warnings.clear();
      // The map is modified now, so the open under test asks first. No lets it go on without
      // writing, which leaves forest.map as it was for the next case.
      prompter.answers = {PromptAnswer::No};
      prompter.openChoices = {{QDir(c.file)}};
      QSignalSpy replaced(&session.Map(), &DocumentModel::mapReplaced);
      QSignalSpy shown(&session.Map(), &DocumentModel::namesChanged);

      oldFormat ? commands.OpenOldFormat() : commands.Open();

      if (c.opens) {
        EXPECT_TRUE(prompter.warnings.empty());
        // The cut file takes over as a normal open does, with name, clean state and history. Under
        // the old format cell (1, 1) is in row 1 and stays scrambled, so it reads 7 ^ 0x1234 =
        // 0x1233.
        EXPECT_EQ(Doc().MapFileName(), Dir(c.file).string());
        EXPECT_FALSE(Doc().Modified());
        // The old format unscrambles row 0 of each column only.
        EXPECT_EQ(Doc().MapGrid().At(1, 1).BackImage, oldFormat ? 7 ^ 0x1234 : 7);
        EXPECT_EQ(Doc().MapGrid().At(2, 2).Light, 0) << "the cells the file lacks are empty";
        EXPECT_EQ(Doc().History().Count(), 0u) << "the history goes with the old map";
        EXPECT_EQ(replaced.count(), 1);
        continue;
      }
      ASSERT_EQ(prompter.warnings.size(), 1u);
      EXPECT_TRUE(prompter.warnings[0].contains(c.file)) << prompter.warnings[0].toStdString();
      EXPECT_EQ(Doc().MapWidth(), 30);
      EXPECT_EQ(Doc().MapHeight(), 20);
      // The word is checked along with the size because it comes from the header, which is read
      // before the cells; a reader working on the open map would have changed it by now.
      EXPECT_EQ(Doc().XorWord(), 0x1234);
      EXPECT_EQ(Doc().MapGrid().At(1, 1).BackImage, 7);
      EXPECT_EQ(Doc().MapGrid().At(2, 2).Light, 4);
      EXPECT_EQ(Doc().MapFileName(), Dir("forest.map").string());
      EXPECT_TRUE(Doc().Modified());
      EXPECT_EQ(replaced.count(), 0);
      EXPECT_TRUE(shown.isEmpty());
      // The count is asserted first, so that Undo runs on the step made above and takes Light from
      // 4 back to 0.
      ASSERT_EQ(Doc().History().Count(), 1u);
      ASSERT_TRUE(Doc().Undo());
      EXPECT_EQ(Doc().MapGrid().At(2, 2).Light, 0) << "the step still undoes";
    }
  }
}

TEST_F(DocumentCommandsTest, SaveThatFailsIsNamedInAWarningAndChangesNothing) {
  MakeUnsavedWork(Doc());
  // The folder in this path does not exist, so the file cannot be created.
  const QString target = QDir("no-such-folder/out.map");
  prompter.saveChoices = {target};
  EXPECT_FALSE(commands.SaveAs());
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("out.map"));
  EXPECT_TRUE(Doc().Modified());
  EXPECT_TRUE(Doc().MapFileName().empty());

  // Through the save question, a failed save stops the command.
  prompter.answers = {PromptAnswer::Yes};
  prompter.saveChoices = {target};
  // The map still has no name, so Yes leads to the save dialog and the same impossible target.
  // False tells the calling command not to replace the map.
  EXPECT_FALSE(commands.AskToSave());
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheMapAndNamesIt) {
  MakeUnsavedWork(Doc());
  MapSetup{Doc()}(4, 4).MiddleImage = 12;
  QSignalSpy shown(&session.Map(), &DocumentModel::namesChanged);
  prompter.saveChoices = {QDir("castle.map")};
  // Save goes through the save dialog here, so the file is the one queued above.
  commands.Save();
  EXPECT_EQ(prompter.saveDialogs, 1);
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(LastShownName(shown), "castle");

  auto reread = std::make_unique<MapDocument>();
  // The file is read into a second document, so the check sees what reached the disk and not the
  // cells still in memory.
  ASSERT_TRUE(ReadMapFile(*reread, Dir("castle.map"), false));
  EXPECT_EQ(reread->MapGrid().At(4, 4).MiddleImage, 12);
}

TEST_F(DocumentCommandsTest, SegmentEditingRefusesTheWholeMapCommands) {
  Doc().SetSegmentEditing(true);
  commands.New();
  commands.Open();
  commands.OpenOldFormat();
  commands.OldBatchConvert();
  commands.Save();
  // Five commands, five equal notices. The dialog counts below show that each was refused before
  // it asked for a file or a size.
  EXPECT_EQ(prompter.notices, std::vector<QString>(5, "Use Segment Tool"));
  EXPECT_EQ(prompter.openDialogs, 0);
  EXPECT_EQ(prompter.saveDialogs, 0);
  EXPECT_EQ(dialogs.sizeDialogs, 0);
  // Save As, Resize and Save To BMP still run.
  prompter.saveChoices = {QDir("seg.map")};
  EXPECT_TRUE(commands.SaveAs());
}

TEST_F(DocumentCommandsTest, NewWithSegmentsAsksFirstSavesTheSegmentsThenRefuses) {
  SegmentPlan& plan = session.Map().Segments();
  ASSERT_TRUE(plan.NewPlan("S", "2", "2"));
  // The plan has to be saved before a window can be edited: without a plan, EditWindow gives a
  // notice instead, as the test on segment messages shows. The segment files then go beside s.mp.
  ASSERT_TRUE(plan.SavePlan(Dir("s.mp"), "S", "2", "2"));
  ASSERT_TRUE(plan.EditWindow(0, 0));
  MakeUnsavedWork(Doc());
  prompter.answers = {PromptAnswer::Yes};
  // Order is the point here. The save question comes before the refusal, so the segments are on
  // disk even though New itself does not run.
  commands.New();
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.saveDialogs, 0) << "segments are saved into their files, not through Save As";
  EXPECT_TRUE(std::filesystem::exists(Dir("S100100.sem")));
  EXPECT_EQ(prompter.notices, std::vector<QString>{"Use Segment Tool"});
}

TEST_F(DocumentCommandsTest, ASegmentSaveThatFailsStopsTheCommand) {
  SegmentPlan& plan = session.Map().Segments();
  ASSERT_TRUE(plan.NewPlan("S", "1", "1"));
  ASSERT_TRUE(plan.SavePlan(Dir("s.mp"), "S", "1", "1"));
  ASSERT_TRUE(plan.EditWindow(0, 0));
  std::filesystem::create_directory(Dir("S100100.sem"));  // a folder where the file must go
  MakeUnsavedWork(Doc());
  prompter.answers = {PromptAnswer::Yes};
  EXPECT_FALSE(commands.AskToSave());
  ASSERT_EQ(prompter.warnings.size(), 1u);
  // The warning names the segment's file, so the user can tell which one did not get written; the
  // map must stay modified, as nothing was saved.
  EXPECT_TRUE(prompter.warnings[0].contains("S100100"));
  EXPECT_TRUE(Doc().Modified());
}

TEST_F(DocumentCommandsTest, BatchConvertSkipsUnreadableFilesAndReportsDone) {
  WriteMarkedMap(Dir("a.map"), 10, 10, 0x8005);
  // This file cannot be read as a map. It stands second so that the batch has to go on past it.
  testing::WriteBytes(Dir("b.map"), std::string(54, '\0'));
  WriteMarkedMap(Dir("c.map"), 12, 8, 0x8005);
  WriteMarkedMap(Dir("d.map"), 6, 6, 0x8005);
  MapSetup{Doc()}(2, 2).MiddleImage = 42;
  MakeUnsavedWork(Doc());
  // The open map has changes, and the batch command asks about them first; No lets it run without
  // saving.
  prompter.answers = {PromptAnswer::No};
  const std::string before = testing::ReadBytes(Dir("b.map"));
  prompter.openChoices = {{QDir("a.map"), QDir("b.map"), QDir("c.map"), QDir("d.map")}};
  QSignalSpy replaced(&session.Map(), &DocumentModel::mapReplaced);
  commands.OldBatchConvert();
  EXPECT_EQ(prompter.notices, std::vector<QString>{QString::fromUtf8("转换完成!!")});
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_EQ(testing::ReadBytes(Dir("b.map")), before);
  // Four files give five reports: 0 of 4 at the start, then one after each file. The skipped b.map
  // counts as well, or the progress would end at 3 of 4.
  const std::vector<std::pair<int, int>> progress = {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}};
  EXPECT_EQ(dialogs.progress, progress);
  // The open map stays as it was: a later Save must not write another file's cells.
  EXPECT_EQ(Doc().MapWidth(), 200);
  EXPECT_EQ(Doc().MapGrid().At(2, 2).MiddleImage, 42);
  EXPECT_TRUE(Doc().Modified());
  EXPECT_EQ(replaced.count(), 0);
  // One file before the skipped one and one after it. The top bit of 0x8005 must survive in
  // BackImage, although the conversion drops it from FrontImage.
  for (const char* name : {"a.map", "c.map"}) {
    auto reread = std::make_unique<MapDocument>();
    ASSERT_TRUE(ReadMapFile(*reread, Dir(name), false)) << name;
    EXPECT_EQ(reread->MapGrid().At(1, 1).BackImage, 0x8005) << name;
  }
}

TEST_F(DocumentCommandsTest, BatchConvertNamesFilesItCouldNotWriteBack) {
  WriteMarkedMap(Dir("locked.map"), 4, 4);
  // The folder loses its write permission while the file's own mode is not touched. Reading still
  // works; what fails is creating, renaming or removing an entry in the folder.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  prompter.openChoices = {{QDir("locked.map")}};
  commands.OldBatchConvert();
  // The permissions come back before any check, so a failed assertion cannot leave a folder that
  // TempDir is unable to empty.
  std::filesystem::permissions(dir.Path(), std::filesystem::perms::owner_all);
  // As root the folder's mode does not stop the write; then there is nothing to name.
  if (!prompter.warnings.empty()) {
    ASSERT_EQ(prompter.warnings.size(), 1u);
    EXPECT_TRUE(prompter.warnings[0].contains("locked.map"));
  }
  // The closing notice comes whether or not a file could be written back.
  EXPECT_EQ(prompter.notices.size(), 1u);
}

TEST_F(DocumentCommandsTest, BulkCommandsMarkTheMapAndRepaint) {
  // Cell (150, 150) lies inside a 200 x 200 map and outside a 100 x 100 one, so the first Resize
  // hides it and the second shows it again.
  MapSetup{Doc()}(150, 150).MiddleImage = 3;
  QSignalSpy replaced(&session.Map(), &DocumentModel::mapReplaced);
  dialogs.sizes = {MapSize{100, 100}, MapSize{200, 200}};
  commands.Resize();
  EXPECT_EQ(Doc().MapWidth(), 100);
  EXPECT_TRUE(Doc().Modified());
  commands.Resize();
  EXPECT_EQ(Doc().MapGrid().At(150, 150).MiddleImage, 3) << "growing back restores the hidden cells";
  EXPECT_EQ(replaced.count(), 2);

  // Marking the map saved clears the flag, so the next check speaks of the next command alone. The
  // same is done before each step below.
  Doc().MarkSaved();
  commands.Resize();  // cancelled
  EXPECT_FALSE(Doc().Modified());

  // The shift adds to both coordinates: the marker moves from (150, 150) to (150 + 2, 150 + 1) =
  // (152, 151).
  dialogs.shifts = {MapShift{2, 1}};
  commands.MapScroll();
  EXPECT_EQ(Doc().MapGrid().At(152, 151).MiddleImage, 3);
  EXPECT_TRUE(Doc().Modified());

  Doc().MarkSaved();
  MapSetup{Doc()}(5, 5).FrontImage = 8;
  // The commands count pictures from 0 while FrontImage counts from 1, with 0 for none, so 7 means
  // the cells holding 8. The second argument moves them down: from row 5 to row 5 + 2 = 7.
  commands.MoveObjects(7, 2);
  EXPECT_EQ(Doc().MapGrid().At(5, 7).FrontImage, 8);
  EXPECT_TRUE(Doc().Modified());
  Doc().MarkSaved();
  commands.RemoveObjects(7);
  EXPECT_EQ(Doc().MapGrid().At(5, 7).FrontImage, 0);
  EXPECT_TRUE(Doc().Modified());
  Doc().MarkSaved();
  commands.RemoveObjects(-1);
  EXPECT_FALSE(Doc().Modified()) << "a command that changes nothing leaves the map unmodified";
}

TEST_F(DocumentCommandsTest, SaveToBitmapWritesTheOverviewOrSaysWhyNot) {
  // The picture goes to the working directory, which belongs to the whole process. The earlier one
  // is kept here and put back below, before the temporary folder is removed.
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  (void)Doc().Resize(4, 4);
  commands.SaveToBitmap();
  EXPECT_TRUE(std::filesystem::exists(Dir("map.bmp")));
  EXPECT_TRUE(prompter.warnings.empty());
  ASSERT_EQ(prompter.told.size(), 1u) << "where it went, in the status bar";
  EXPECT_EQ(prompter.told[0], QStringLiteral("The overview was written to \"%1\".").arg(QString::fromStdString(Dir("map.bmp").string())));
  // The file must go first, as a folder cannot be made where a file stands. With the folder in its
  // place the second write has to fail.
  std::filesystem::remove(Dir("map.bmp"));
  std::filesystem::create_directory(Dir("map.bmp"));
  commands.SaveToBitmap();
  std::filesystem::current_path(previous);
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("map.bmp"));
  EXPECT_EQ(prompter.told.size(), 1u) << "a failure is no passing word";
}

}  // namespace
}  // namespace tarnwick::testing
