// Crash recovery inside one editor: when the recovery file is written and deleted, and what the
// answers to the recovery question do. An editor that goes without EndCleanly is one that
// crashed; the next one started with the same folder finds what it left.

#include <QLabel>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "core/segments/plan_file.h"
#include "core/segments/segment_plan.h"
#include "editor_fixture.h"
#include "ui/commands/document_commands.h"
#include "ui/recovery/crash_recovery.h"
#include "core/recovery/recovery_info.h"
#include "ui/recovery/recovery_store.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

// Short, so that a test waits for writes rather than minutes.
constexpr int ShortIntervalMs = 20;
// Both sides of a cell comparison are encoded with this one time, so the bytes differ only where
// the maps do.
constexpr double SaveTime = 45000.5;

// Holds one editor at a time and outlives it: a test restarts the editor on the same folder while
// prompter and the paths already taken stay in the test's hands.
class CrashRecoveryTest : public EditorTest {
 protected:
  // A fresh editor keeping its work in `folder`; the editor before it, if any, ends as in a crash.
  void StartKeeping(const std::string& folder = "recovery", int intervalMs = ShortIntervalMs) {
    Start();
    // The recovery question, if there is one, is asked and answered before this returns, so a test
    // queues its answer in prompter.answers first.
    App().StartCrashRecovery(RecoverySettings{Dir(folder), intervalMs});
  }

  // Needs StartKeeping first. It is looked up on each call, so it follows the editor that was
  // started last.
  CrashRecovery& Recovery() { return *App().Recovery(); }

  // A change of cells through the mouse: the attribute brush marks the cell under `at`.
  void Mark(QPoint at) {
    Session().Tools().SetToolMode(ToolMode::Attribute);
    PressMouse(at);
  }

  // The count is a running total, so a test asks for 2 after its second change. A write that was
  // refused counts as finished too, which the link and FIFO test relies on.
  bool WaitForWrites(int writes) {
    return WaitUntil([&] { return Recovery().WritesFinished() >= writes && !Recovery().Writing(); });
  }

  // No write comes of looking at the map now.
  void ExpectNoWrite(const char* when) {
    // A write begun by WriteIfChanged shows either as still running or as a higher count, so both
    // are checked. No write may be under way when this is called.
    const int writes = Recovery().WritesFinished();
    Recovery().WriteIfChanged();
    EXPECT_FALSE(Recovery().Writing()) << when;
    EXPECT_EQ(Recovery().WritesFinished(), writes) << when;
  }

  // The map's cells, size and word, as a map file holds them.
  std::string Cells() {
    std::string bytes;
    EXPECT_TRUE(EncodeMapFile(Doc().Map(), SaveTime, bytes));
    return bytes;
  }

  // Decodes the file and encodes it again with SaveTime, because the file's raw bytes also carry
  // the time it was saved and would not match Cells().
  std::string FileCells(const fs::path& path) {
    MapValue map;
    std::string bytes;
    EXPECT_TRUE(ReadMapFile(map, path, false));
    EXPECT_TRUE(EncodeMapFile(map, SaveTime, bytes));
    return bytes;
  }

  // Opens a map of the user's through the File menu.
  void OpenMap(const std::string& name) {
    // Meant for an editor without changes: with some, Open would ask the save question before it
    // came to the queued path.
    WriteMarkedMap(Dir(name), 30, 20);
    prompter.openChoices.push_back({QDir(name)});
    App().Commands().Open();
    ASSERT_EQ(Doc().MapFileName(), Dir(name).string());
  }
};

TEST_F(CrashRecoveryTest, TheMapIsWrittenAnIntervalAfterAChangeAndNotWhileNothingChanges) {
  StartKeeping();
  OpenMap("forest.map");
  EXPECT_FALSE(Recovery().Watching()) << "nothing to keep yet";

  Mark({100, 50});
  EXPECT_TRUE(Recovery().Watching());
  // Nothing calls WriteIfChanged before this, so the first write has to come from the interval
  // itself. The second one below is asked for directly.
  ASSERT_TRUE(WaitForWrites(1));
  const fs::path file = Recovery().MapPath();
  EXPECT_EQ(file.parent_path(), Dir("recovery"));
  EXPECT_EQ(FileCells(file), Cells());

  ExpectNoWrite("nothing changed");
  Session().View().RepaintMap();
  ExpectNoWrite("a repaint that changed nothing");

  Mark({200, 100});
  Recovery().WriteIfChanged();
  ASSERT_TRUE(WaitForWrites(2));
  // The later write goes to the same path, so the one taken after the first write still names the
  // current file.
  EXPECT_EQ(FileCells(file), Cells());
}

TEST_F(CrashRecoveryTest, ASaveNoAtTheSaveQuestionAndACleanExitDeleteTheFileAnyOtherEndLeavesIt) {
  struct Case {
    const char* name;
    std::function<void()> act;
    bool kept;
  };
  const std::vector<Case> table = {
      {"save", [this] {
         // This map was never opened from a file and has no name, so Save takes its path from the
         // prompter.
         prompter.saveChoices.push_back(QDir("saved.map"));
         App().Commands().Save();
       }, false},
      {"No, then the open cancelled", [this] {
         // No path is queued for the file dialog, which stands for cancelling it. The deletion
         // therefore comes from the No alone, not from another map being opened.
         prompter.answers.push_back(PromptAnswer::No);
         App().Commands().Open();
       }, false},
      {"clean exit", [this] { App().EndCleanly(); }, false},
      {"Cancel at the save question", [this] {
         prompter.answers.push_back(PromptAnswer::Cancel);
         App().Commands().Open();
       }, true},
      {"crash", [this] { Start(); }, true},
  };
  for (const Case& c : table) {
    // A folder for each case, so that a file one case leaves behind is not offered to the editor
    // of the next.
    StartKeeping(c.name);
    Mark({100, 50});
    ASSERT_TRUE(WaitForWrites(1)) << c.name;
    // Taken before the action, since the crash case replaces the editor that Recovery() would ask.
    const fs::path file = Recovery().MapPath();
    ASSERT_TRUE(fs::exists(file)) << c.name;
    c.act();
    EXPECT_EQ(fs::exists(file), c.kept) << c.name;
    // The side file has the map's name with .json in place of .map, and the two must stay or go
    // together. One without the other would be offered as damaged or nameless work.
    EXPECT_EQ(fs::exists(fs::path(file).replace_extension(".json")), c.kept) << c.name;
  }
}

TEST_F(CrashRecoveryTest, WorkGivenUpButStillOnScreenIsWrittenAgainOnlyOnceItChanges) {
  StartKeeping();
  Mark({100, 50});
  ASSERT_TRUE(WaitForWrites(1));
  prompter.answers.push_back(PromptAnswer::No);
  App().Commands().Open();  // and the file dialog cancelled
  // The cancelled open leaves the changed map on screen, so being modified is not reason enough to
  // write. If it were, the work just given up would be offered again after a crash.
  ASSERT_TRUE(Doc().Modified());
  ExpectNoWrite("the map as it was given up");
  EXPECT_FALSE(fs::exists(Recovery().MapPath()));

  Mark({200, 100});
  Recovery().WriteIfChanged();
  ASSERT_TRUE(WaitForWrites(2));
  EXPECT_EQ(FileCells(Recovery().MapPath()), Cells());
}

TEST_F(CrashRecoveryTest, TheAnswerToTheRecoveryQuestionDecidesWhatBecomesOfTheWork) {
  struct Case {
    PromptAnswer answer;
    bool recovered;
    bool kept;
  };
  const std::vector<Case> table = {
      {PromptAnswer::Yes, true, true},
      {PromptAnswer::No, false, false},
      {PromptAnswer::Cancel, false, true},
  };
  for (const Case& c : table) {
    // Named after the answer's number, so the file that Yes or Cancel keeps cannot raise a second
    // question in another case.
    const std::string folder = "recovery" + std::to_string(static_cast<int>(c.answer));
    StartKeeping(folder);
    OpenMap("forest.map");
    Mark({100, 50});
    ASSERT_TRUE(WaitForWrites(1));
    const std::string edited = Cells();
    const fs::path file = Recovery().MapPath();

    prompter.questions.clear();
    prompter.answers = {c.answer};
    // The same folder without EndCleanly before it: the first editor counts as crashed, and this
    // one finds its file.
    StartKeeping(folder);
    ASSERT_EQ(prompter.questions.size(), 1u);
    const QString question = prompter.questions[0];
    EXPECT_TRUE(question.startsWith("Tarnwick did not exit cleanly and left unsaved work.\nRecover \"forest\" from "))
        << question.toStdString();
    EXPECT_EQ(Doc().Modified(), c.recovered);
    // Without recovery the fresh map is 200 cells wide and the edited one 30 x 20, so the bytes
    // cannot match by chance.
    EXPECT_EQ(Cells() == edited, c.recovered);
    EXPECT_EQ(Doc().MapFileName(), c.recovered ? Dir("forest.map").string() : std::string());
    EXPECT_EQ(fs::exists(file), c.kept);
    // The recovered file is now this editor's own: it stays as it is until the map changes.
    EXPECT_EQ(Recovery().MapPath() == file, c.recovered);
    if (c.recovered) {
      Main().RefreshMapName();
      // The label shows the name of the user's map, not that of the recovery file the cells were
      // read from.
      EXPECT_EQ(Named<QLabel>(Main(), "LbMapName")->text(), "Map Name: forest");
      ExpectNoWrite("just recovered");
    }
    App().EndCleanly();
  }
}

// What a crash, a full disk or another program can leave in the recovery folder, and what the
// next start makes of it.
TEST_F(CrashRecoveryTest, DamagedRecoveryFilesAreNamedForWhatTheyAreAndNeverTakeTheMapsName) {
  struct Case {
    const char* folder;
    std::function<void(const fs::path& folder)> leave;
    bool asked;
    const char* questionPart;   // in the question, when there is one
    const char* warningPart;    // in the one warning, when there is one
    bool opened;                // Yes opened what the file holds
    int width;
    bool keepsFile;
  };
  const std::string intact = Dir("forest.map").string();
  // Writes the side file that pairs with left.map by its stem. The path in it is only a name here:
  // no forest.map exists in this test.
  const auto describe = [&](const fs::path& folder) {
    RecoveryInfo info;
    info.FileName = intact;
    info.MapName = "forest";
    info.WrittenAtMs = 1'700'000'000'000;
    WriteBytes(folder / "left.json", RecoveryInfoJson(info));
  };
  const std::vector<Case> table = {
      {"unreadable", [&](const fs::path& folder) {
         WriteBytes(folder / "left.map", "not a map");
         describe(folder);
       }, false, "", "The recovery file of \"forest\" from ", false, 200, false},
      {"no-side-file", [&](const fs::path& folder) { WriteMarkedMap(folder / "left.map", 30, 20); },
       true, "Recover \"Untitled.map\" from ", "", true, 30, true},
      {"cut-short", [&](const fs::path& folder) {
         WriteMarkedMap(folder / "left.map", 30, 20);
         // 30 x 20 is 600 cells of 15 bytes, 9000 in all. Of the 1000 bytes kept, 54 come before
         // the cells, which leaves the 946 that the question reports.
         fs::resize_file(folder / "left.map", 1000);
         describe(folder);
       }, true, "its recovery copy is damaged: it holds 946 of the 9000 bytes of a 30 x 20 map", "", true, 30, true},
      {"huge-side-file", [&](const fs::path& folder) {
         WriteMarkedMap(folder / "left.map", 30, 20);
         // Twice the limit of 65536 bytes that the question quotes. The map beside it is intact,
         // so it is still offered, only without its name.
         WriteBytes(folder / "left.json", std::string(MaxRecoveryInfoBytes * 2, '{'));
       }, true, "(larger than 65536 bytes) and is set aside", "", true, 30, true},
  };
  for (const Case& c : table) {
    const fs::path folder = Dir(c.folder);
    fs::create_directories(folder);
    c.leave(folder);
    prompter.questions.clear();
    prompter.warnings.clear();
    // Assigned rather than appended, because the unreadable case asks nothing and leaves its Yes
    // unused.
    prompter.answers = {PromptAnswer::Yes};
    StartKeeping(c.folder);

    ASSERT_EQ(prompter.questions.size(), c.asked ? 1u : 0u) << c.folder;
    if (c.asked) {
      EXPECT_TRUE(prompter.questions[0].contains(c.questionPart)) << prompter.questions[0].toStdString();
    }
    ASSERT_EQ(prompter.warnings.size(), std::string(c.warningPart).empty() ? 0u : 1u) << c.folder;
    if (!prompter.warnings.empty()) {
      EXPECT_TRUE(prompter.warnings[0].contains(c.warningPart)) << prompter.warnings[0].toStdString();
    }
    EXPECT_EQ(Doc().Modified(), c.opened) << c.folder;
    EXPECT_EQ(Doc().MapWidth(), c.width) << c.folder;
    // With the name taken over, a plain Save could put damaged cells in place of the user's good
    // map.
    EXPECT_TRUE(Doc().MapFileName().empty()) << c.folder << ": the intact map's name is never taken";
    // Has to come before EndCleanly, which deletes a recovered file as this editor's own.
    EXPECT_EQ(fs::exists(folder / "left.map"), c.keepsFile) << c.folder;
    App().EndCleanly();
  }
}

TEST_F(CrashRecoveryTest, RecoveryFilesThatAreLinksOrFifosAreNeitherReadNorWrittenThrough) {
  const fs::path folder = Dir("links");
  fs::create_directories(folder);
  StartKeeping("links");
  Mark({100, 50});
  ASSERT_TRUE(WaitForWrites(1));
  const fs::path map = Recovery().MapPath();
  const fs::path info = fs::path(map).replace_extension(".json");
  // Another program puts a link where the map goes and a FIFO where its side file goes.
  const fs::path outside = Dir("outside.map");
  WriteBytes(outside, "someone else's file");
  // Each file is removed first, as neither a link nor a FIFO can be created where a name already
  // exists.
  fs::remove(map);
  fs::create_symlink(outside, map);
  fs::remove(info);
  // Opening a FIFO for writing normally blocks until someone reads from it, and nobody does here,
  // so a plain open would hang the write.
  ASSERT_EQ(::mkfifo(info.c_str(), 0600), 0);

  prompter.warnings.clear();
  Mark({200, 100});
  Recovery().WriteIfChanged();
  ASSERT_TRUE(WaitForWrites(2)) << "a FIFO in the side file's place must not hold up the write";
  EXPECT_EQ(ReadBytes(outside), "someone else's file");
  ASSERT_EQ(prompter.warnings.size(), 1u);
  EXPECT_TRUE(prompter.warnings[0].contains("a FIFO, not a regular file")) << prompter.warnings[0].toStdString();
  // While the FIFO is there, the one warning is about it. Taking it away lets the next write get
  // as far as the link.
  fs::remove(info);
  // No new change is made before this: the refused write did not count the map as kept, so the
  // same cells are due again and a third write follows.
  Recovery().WriteIfChanged();
  ASSERT_TRUE(WaitForWrites(3));
  EXPECT_EQ(ReadBytes(outside), "someone else's file") << "the link is refused, never written through";
  EXPECT_TRUE(fs::is_symlink(map)) << "and left alone";
  App().EndCleanly();
  EXPECT_TRUE(fs::is_symlink(map)) << "even by a clean exit";
}

TEST_F(CrashRecoveryTest, ASegmentWindowIsRecoveredWithSegmentEditingWhereItWasWhileItsPlanIsThere) {
  for (const bool planKept : {true, false}) {
    const std::string folder = planKept ? "recovery-plan" : "recovery-no-plan";
    const fs::path plans = Dir(folder + "-plans");
    fs::create_directories(plans);
    PlanFile planFile;
    planFile.Ident = "A";
    planFile.Cols = 5;
    planFile.Rows = 4;
    ASSERT_TRUE(WritePlanFile(plans / "island.mp", planFile));

    StartKeeping(folder);
    SegmentPlan& plan = Session().Map().Segments();
    ASSERT_TRUE(plan.OpenPlan(plans / "island.mp"));
    // Column 1 and row 2 differ, so swapping them on recovery would show in the checks below.
    ASSERT_TRUE(plan.EditWindow(1, 2));
    Mark({100, 50});
    ASSERT_TRUE(WaitForWrites(1));
    const std::string edited = Cells();
    // Cells and names are copied now, because the plan belongs to the editor that the next
    // StartKeeping replaces.
    const SegmentPlan::Names names = plan.WindowNames();
    // Removed between the last write and the restart, so the recovery file still refers to a plan
    // that is gone. The cells must come back all the same, with one warning and without segment
    // editing.
    if (!planKept) fs::remove(plans / "island.mp");

    prompter.warnings.clear();
    prompter.answers = {PromptAnswer::Yes};
    StartKeeping(folder);
    EXPECT_EQ(Cells(), edited) << planKept;
    EXPECT_TRUE(Doc().Modified()) << planKept;
    EXPECT_EQ(Doc().SegmentEditing(), planKept);
    EXPECT_EQ(prompter.warnings.size(), planKept ? 0u : 1u);
    // The rest looks at the window's place in the plan and saves into it, which needs the plan
    // open.
    if (!planKept) continue;
    EXPECT_EQ(Session().Map().Segments().LeftColumn(), 1);
    EXPECT_EQ(Session().Map().Segments().TopRow(), 2);
    EXPECT_EQ(Session().Map().Segments().WindowNames(), names);

    // Saving the segments writes the plan's files and ends the recovery file.
    ASSERT_TRUE(App().Commands().SaveSegments());
    EXPECT_TRUE(fs::exists(plans / (names[0][0] + ".sem")));
    EXPECT_FALSE(fs::exists(Recovery().MapPath()));
    App().EndCleanly();
  }
}

}  // namespace
}  // namespace tarnwick::testing
