#include <filesystem>
#include <string>
#include <vector>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "editor_fixture.h"
#include "ui/app/map_size_dialog.h"

namespace tarnwick::testing {
namespace {

using DocumentCommandsTest = EditorTest;

const QString SaveQuestion = QString::fromUtf8("文件以被更新，是否保存?");

TEST_F(DocumentCommandsTest, UnmodifiedMapAsksNothing) {
  Start();
  EXPECT_TRUE(Main().AskToSave());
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
  const std::vector<Case> table = {
      {"yes and saved", PromptAnswer::Yes, true, true, true},
      {"yes but save cancelled", PromptAnswer::Yes, false, false, false},
      {"no", PromptAnswer::No, false, true, false},
      {"cancel", PromptAnswer::Cancel, false, false, false},
  };
  Start();
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path saved = Dir(std::string(c.name) + ".map");
    Doc().SetModified(true);
    Doc().MapGrid.At(3, 3).MiddleImage = 8;
    prompter.questions.clear();
    prompter.answers = {c.answer};
    prompter.saveChoices.clear();
    if (c.chooseSaveFile) prompter.saveChoices = {QString::fromStdString(saved.string())};
    bool sizeDialogShown = false;
    WhenModal<TFrmMapSize>([&sizeDialogShown](TFrmMapSize& dialog) {
      sizeDialogShown = true;
      EXPECT_EQ(dialog.EdWidth->text(), "20");
      EXPECT_EQ(dialog.EdHeight->text(), "20");
      dialog.EdWidth->setText("30");
      dialog.EdHeight->setText("12");
      dialog.BitBtn1->click();
    }, c.sizeDialogShown);
    Main().New1Click();
    // Finish the dialog watch, so it cannot answer the next case's dialog.
    for (int i = 0; i < 60; ++i) QApplication::processEvents();

    ASSERT_EQ(prompter.questions.size(), 1u);
    EXPECT_EQ(prompter.questions[0], SaveQuestion);
    EXPECT_EQ(sizeDialogShown, c.sizeDialogShown);
    EXPECT_EQ(std::filesystem::exists(saved), c.savedFileExists);
    if (c.sizeDialogShown) {
      EXPECT_EQ(Doc().MapWidth, 30);
      EXPECT_EQ(Doc().MapHeight, 12);
      EXPECT_FALSE(Doc().Modified());
      EXPECT_EQ(Doc().MapGrid.At(3, 3).MiddleImage, 0);
      EXPECT_EQ(Main().LbMapName->text(), "Untitled.map");
      EXPECT_EQ(Main().MapPaintArea->size(), QSize(577, 155));
      Doc().MapWidth = 200;
      Doc().MapHeight = 200;
    } else {
      EXPECT_TRUE(Doc().Modified()) << "the unsaved work stays";
      EXPECT_EQ(Doc().MapGrid.At(3, 3).MiddleImage, 8);
    }
  }
}

TEST_F(DocumentCommandsTest, ClosingFollowsTheAnswerToTheSaveQuestion) {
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
    Start();
    Doc().SetModified(true);
    prompter.answers = {c.answer};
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

TEST_F(DocumentCommandsTest, OpenShowsTheMapAndItsName) {
  WriteMap(Dir("forest.map"), 30, 20);
  Start();
  prompter.openChoices = {{QDir("forest.map")}};
  Main().Open1Click();
  EXPECT_EQ(Doc().MapWidth, 30);
  EXPECT_EQ(Doc().MapHeight, 20);
  EXPECT_EQ(Doc().MapGrid.At(1, 1).BackImage, 7);
  EXPECT_EQ(Main().LbMapName->text(), "forest");
  EXPECT_EQ(Main().MapPaintArea->size(), QSize(577, 257));
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(Doc().MapFileName, Dir("forest.map").string());
  Main().Timer1Timer();
  EXPECT_EQ(Main().LbMapName->text(), "forest");
  Doc().SetModified(true);
  Main().Timer1Timer();
  EXPECT_EQ(Main().LbMapName->text(), "Map Name: forest");
}

TEST_F(DocumentCommandsTest, OpenOldFormatConvertsTheCells) {
  WriteMap(Dir("old.map"), 10, 10);
  Start();
  prompter.openChoices = {{QDir("old.map")}};
  Main().OpenOldFormatFile1Click();
  EXPECT_EQ(Doc().MapWidth, 10);
  EXPECT_EQ(Main().LbMapName->text(), "old");
  EXPECT_TRUE(prompter.warnings.empty());
}

TEST_F(DocumentCommandsTest, MapThatCannotBeOpenedIsNamedInAWarning) {
  WriteBytes(Dir("broken.map"), "short");
  Start();
  for (const char* name : {"broken.map", "missing.map"}) {
    prompter.warnings.clear();
    prompter.openChoices = {{QDir(name)}};
    Main().Open1Click();
    ASSERT_EQ(prompter.warnings.size(), 1u) << name;
    EXPECT_TRUE(prompter.warnings[0].contains(name)) << prompter.warnings[0].toStdString();
    EXPECT_EQ(Main().LbMapName->text(), "Untitled.map");
    EXPECT_TRUE(Doc().MapFileName.empty());
  }
}

TEST_F(DocumentCommandsTest, SaveThatFailsIsNamedInAWarningAndChangesNothing) {
  Start();
  Doc().SetModified(true);
  const QString target = QDir("no-such-folder/out.map");
  prompter.saveChoices = {target};
  EXPECT_FALSE(Main().SaveAs1Click());
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("out.map"));
  EXPECT_TRUE(Doc().Modified());
  EXPECT_TRUE(Doc().MapFileName.empty());

  // And through the save question, a failed save stops the command.
  prompter.answers = {PromptAnswer::Yes};
  prompter.saveChoices = {target};
  EXPECT_FALSE(Main().close());
  EXPECT_TRUE(Main().isVisible());
}

TEST_F(DocumentCommandsTest, SaveAsWritesTheMapAndNamesIt) {
  Start();
  Doc().SetModified(true);
  Doc().MapGrid.At(4, 4).MiddleImage = 12;
  prompter.saveChoices = {QDir("castle.map")};
  Main().Save1Click();
  EXPECT_EQ(prompter.saveDialogs, 1);
  EXPECT_FALSE(Doc().Modified());
  EXPECT_EQ(Main().LbMapName->text(), "castle");

  auto reread = std::make_unique<MapDocument>();
  ASSERT_TRUE(ReadMapFile(*reread, Dir("castle.map"), false));
  EXPECT_EQ(reread->MapGrid.At(4, 4).MiddleImage, 12);
}

TEST_F(DocumentCommandsTest, SegmentEditingRefusesTheWholeMapCommands) {
  Start();
  Doc().SegmentEditing = true;
  Main().New1Click();
  Main().Open1Click();
  Main().OpenOldFormatFile1Click();
  Main().OldFromatBatchConvert1Click();
  Main().Save1Click();
  EXPECT_EQ(prompter.notices, std::vector<QString>(5, "Use Segment Tool"));
  EXPECT_EQ(prompter.openDialogs, 0);
  EXPECT_EQ(prompter.saveDialogs, 0);
}

TEST_F(DocumentCommandsTest, BatchConvertSkipsUnreadableFilesAndReportsDone) {
  WriteMap(Dir("a.map"), 10, 10, 0x8005);
  WriteBytes(Dir("b.map"), std::string(54, '\0'));
  WriteMap(Dir("c.map"), 12, 8, 0x8005);
  WriteMap(Dir("d.map"), 6, 6, 0x8005);
  Start();
  Doc().MapGrid.At(2, 2).MiddleImage = 42;
  Doc().SetModified(true);
  prompter.answers = {PromptAnswer::No};
  const std::string before = ReadBytes(Dir("b.map"));
  // Four files: a progress dialog is shown on the way.
  prompter.openChoices = {{QDir("a.map"), QDir("b.map"), QDir("c.map"), QDir("d.map")}};
  Main().OldFromatBatchConvert1Click();
  EXPECT_EQ(prompter.notices, std::vector<QString>{QString::fromUtf8("转换完成!!")});
  EXPECT_TRUE(prompter.warnings.empty());
  EXPECT_EQ(ReadBytes(Dir("b.map")), before);
  // The open map stays as it was: a later Save must not write another file's cells.
  EXPECT_EQ(Doc().MapWidth, 200);
  EXPECT_EQ(Doc().MapGrid.At(2, 2).MiddleImage, 42);
  EXPECT_TRUE(Doc().Modified());
  EXPECT_EQ(Main().LbMapName->text(), "Untitled.map");
  for (const char* name : {"a.map", "c.map"}) {
    auto reread = std::make_unique<MapDocument>();
    ASSERT_TRUE(ReadMapFile(*reread, Dir(name), false)) << name;
    EXPECT_EQ(reread->MapGrid.At(1, 1).BackImage, 0x8005) << name;
  }
}

TEST_F(DocumentCommandsTest, NewWithSegmentsAsksFirstThenRefuses) {
  Start();
  Doc().SegmentEditing = true;
  Doc().SetModified(true);
  prompter.answers = {PromptAnswer::Yes};
  Main().New1Click();
  EXPECT_EQ(prompter.questions.size(), 1u);
  EXPECT_EQ(prompter.saveDialogs, 0) << "segments are saved by the segment window, not Save As";
  EXPECT_EQ(prompter.notices, std::vector<QString>{"Use Segment Tool"});
}

}  // namespace
}  // namespace tarnwick::testing
