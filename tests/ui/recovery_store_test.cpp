// The recovery folder: slots of running editors are left alone, those of editors that are gone
// are taken over, and a slot's files go together.

#include <QLockFile>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/util/file_access.h"
#include "support/temp_dir.h"
#include "ui/recovery/recovery_info.h"
#include "ui/recovery/recovery_store.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

// Runs the recovery store on real files in a temporary folder and takes the side file's text
// through writing and parsing. A running editor is played by a slot held in this process, a killed
// one by a lock file that names an ended process. Takeover goes by locks, so a test controls what
// is found by keeping a slot alive, destroying it or writing the lock by hand. The side file tests
// need no store: they compare whole values, so a lost or half-written field shows.
std::vector<std::string> IdsOf(const std::vector<std::unique_ptr<RecoverySlot>>& held) {
  std::vector<std::string> ids;
  for (const auto& slot : held) ids.push_back(slot->Id());
  return ids;
}

// The process number of a process that has ended.
qint64 GonePid() {
  // The child ends at once and is waited for below. Without the wait it would stay a zombie, whose
  // number still counts as a live process, and the lock would not look abandoned.
  const pid_t child = ::fork();
  // _exit skips the exit handlers and the buffered output that the child copied from the test
  // process.
  if (child == 0) ::_exit(0);
  int status = 0;
  ::waitpid(child, &status, 0);
  return child;
}

// A lock as QLockFile writes it, but of a process that is gone: what a killed editor leaves.
void WriteLockOfGoneProcess(const fs::path& folder, const std::string& id) {
  // The model is read while its lock is held, because QLockFile removes the file when the lock
  // goes out of scope.
  const fs::path model = folder / "model.lock";
  {
    QLockFile lock(QString::fromStdString(model.string()));
    ASSERT_TRUE(lock.tryLock(0));
    std::string bytes = ReadBytes(model);
    // Only the first line, the process number, is swapped. For a model starting with "4711" and a
    // newline, find gives 4, and substr(4) keeps that newline and everything after it, so the host
    // name still matches this machine.
    WriteBytes(folder / (id + ".lock"), std::to_string(GonePid()) + bytes.substr(bytes.find('\n')));
  }
  ASSERT_FALSE(fs::exists(model));
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  // EXPECT and not ASSERT, since a fatal assertion returns from its function in a way a
  // constructor does not allow.
  RecoveryStoreTest() { EXPECT_TRUE(store.Prepare()); }

  // What an editor's write leaves: the map and its side file.
  static void WriteEntry(const RecoverySlot& slot) {
    WriteBytes(slot.MapPath(), "map bytes");
    WriteBytes(slot.InfoPath(), "{}");
  }

  TempDir dir;
  // Declared after dir because members are built in order and this path needs dir; on destruction
  // the store goes first.
  RecoveryStore store{dir / "data/recovery"};
};

TEST_F(RecoveryStoreTest, ASlotHeldByARunningEditorIsNotTakenOverAndOneLetGoIs) {
  std::unique_ptr<RecoverySlot> running = store.NewSlot();
  ASSERT_NE(running, nullptr);
  WriteEntry(*running);
  const std::string id = running->Id();

  // The holder is this very process, so a slot has to count as taken even when its lock carries
  // the caller's own process number.
  EXPECT_TRUE(store.TakeOverLeftovers().empty());
  EXPECT_EQ(RecoverySlot::Lock(store.Folder(), id), nullptr);

  // Destroying the slot lets go of its lock but leaves its files, as HasMap confirms at the end.
  running.reset();
  // The result is kept in a variable because its slots hold the locks; dropping it would make the
  // id a leftover again for the next call.
  std::vector<std::unique_ptr<RecoverySlot>> taken = store.TakeOverLeftovers();
  EXPECT_EQ(IdsOf(taken), std::vector<std::string>{id});
  // Now this editor holds it.
  EXPECT_TRUE(store.TakeOverLeftovers().empty());
  ASSERT_FALSE(taken.empty());
  EXPECT_TRUE(taken[0]->HasMap());
}

TEST_F(RecoveryStoreTest, TheLockOfAKilledEditorIsTakenOver) {
  WriteLockOfGoneProcess(store.Folder(), "killed");
  // There is a map but no side file, which is enough for the slot to be handed over.
  WriteBytes(store.Folder() / "killed.map", "map bytes");
  EXPECT_EQ(IdsOf(store.TakeOverLeftovers()), std::vector<std::string>{"killed"});
}

TEST_F(RecoveryStoreTest, LeftoversComeNewestFirstAndThoseWithoutAMapAreClearedAway) {
  const fs::path folder = store.Folder();
  const auto now = fs::file_time_type::clock::now();
  WriteBytes(folder / "older.map", "map bytes");
  // The times are set by hand, an hour apart, so the order does not hang on how finely the file
  // system records two quick writes.
  fs::last_write_time(folder / "older.map", now - std::chrono::hours(2));
  WriteBytes(folder / "newer.map", "map bytes");
  WriteBytes(folder / "newer.json", "{}");
  fs::last_write_time(folder / "newer.map", now - std::chrono::hours(1));
  // An editor killed before its first write, and one killed between its two files.
  WriteLockOfGoneProcess(folder, "unwritten");
  // Neither "unwritten", which has just a lock, nor "halfway", which has just a side file, has a
  // map to recover.
  WriteBytes(folder / "halfway.json", "{}");
  WriteBytes(folder / "notes.txt", "not ours");

  EXPECT_EQ(IdsOf(store.TakeOverLeftovers()), (std::vector<std::string>{"newer", "older"}));
  // The test never writes halfway.lock. It is listed because looking into a slot may lock it, and
  // clearing the slot away must not leave that lock behind.
  for (const char* gone : {"unwritten.lock", "halfway.json", "halfway.lock"})
    EXPECT_FALSE(fs::exists(folder / gone)) << gone;
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(RecoveryStoreTest, RemovingASlotsFilesTakesWritesCutShortAndLeavesOtherSlotsAlone) {
  const std::unique_ptr<RecoverySlot> mine = store.NewSlot();
  const std::unique_ptr<RecoverySlot> theirs = store.NewSlot();
  ASSERT_TRUE(mine && theirs);
  WriteEntry(*mine);
  WriteEntry(*theirs);
  std::string cutShort = TemporaryNamePattern(mine->MapPath());
  // The last six characters of the pattern are the part that varies. In a pattern of 20
  // characters, those from index 14 on are replaced, giving a name such as an interrupted write
  // leaves.
  cutShort.replace(cutShort.size() - 6, 6, "a1B2c3");
  WriteBytes(store.Folder() / cutShort, "half a map");

  // The lock has to outlast this call: the slot is still held, and without its lock file another
  // editor could claim the same id.
  mine->RemoveFiles();
  for (const fs::path& gone : {mine->MapPath(), mine->InfoPath(), store.Folder() / cutShort})
    EXPECT_FALSE(fs::exists(gone)) << gone;
  for (const fs::path& kept : {mine->LockPath(), theirs->MapPath(), theirs->InfoPath()})
    EXPECT_TRUE(fs::exists(kept)) << kept;
}

TEST(RecoveryInfoTest, TheSideFileKeepsWhatItDescribes) {
  RecoveryInfo plain;
  plain.FileName = QString::fromUtf8("/maps/森林 forest.map");
  plain.MapName = QString::fromUtf8("森林 forest");
  // The odd 123 milliseconds would be lost if the time were written in whole seconds, and the
  // comparison below would fail.
  plain.WrittenAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);

  RecoveryInfo segments = plain;
  RecoveredSegmentWindow window;
  window.PlanFolder = QStringLiteral("/plans/island");
  window.Ident = "岛";
  window.Columns = 5;
  window.Rows = 4;
  window.LeftColumn = 2;
  window.TopRow = 1;
  // The window starts at row 1, column 2, so its first name is 100 + 1 and 100 + 2: 101102. Its
  // last is two further each way, 103104, which is the final cell of a plan of 4 rows and 5
  // columns.
  window.Names[0][0] = "岛101102";
  window.Names[2][2] = "岛103104";
  segments.Segments = window;

  for (const RecoveryInfo& info : {plain, segments}) {
    RecoveryInfo read;
    ASSERT_TRUE(ParseRecoveryInfo(RecoveryInfoJson(info), read)) << RecoveryInfoJson(info).toStdString();
    EXPECT_EQ(read, info) << RecoveryInfoJson(info).toStdString();
  }
}

TEST(RecoveryInfoTest, DamagedSideFilesAreRefusedAndChangeNothing) {
  const std::string good = R"("fileName": "/maps/a.map", "mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z")";
  const std::string window = R"("planFolder": "/p", "ident": "A", "columns": 3, "rows": 3, "leftColumn": 0, "topRow": 0)";
  const std::string names = R"([["A100100","A101100","A102100"],["A100101","A101101","A102101"],["A100102","A101102","A102102"]])";
  // The damage ranges from text that is not JSON, through an array in place of an object and
  // missing or mistyped fields, to counts that are valid JSON numbers but fit no int, such as 3.5
  // and 1e300.
  const std::vector<std::string> table = {
      "",
      "not json",
      "[]",
      R"({"mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z"})",
      R"({"fileName": 7, "mapName": "a", "writtenAt": "2024-05-01T12:00:00.000Z"})",
      R"({"fileName": "/maps/a.map", "mapName": "a", "writtenAt": "yesterday"})",
      "{" + good + R"(, "segments": 3})",
      "{" + good + R"(, "segments": {)" + window + "}}",
      "{" + good + R"(, "segments": {)" + window + R"(, "names": [["A100100"]]}})",
      "{" + good + R"(, "segments": {"planFolder": "/p", "ident": "A", "columns": 3.5, "rows": 3, "leftColumn": 0, "topRow": 0, "names": )" + names + "}}",
      "{" + good + R"(, "segments": {"planFolder": "/p", "ident": "A", "columns": 1e300, "rows": 3, "leftColumn": 0, "topRow": 0, "names": )" + names + "}}",
  };
  RecoveryInfo untouched;
  // A value that is not the default shows up a parser that clears or half fills its output before
  // it refuses.
  untouched.MapName = QStringLiteral("kept");
  for (const std::string& text : table) {
    RecoveryInfo info = untouched;
    EXPECT_FALSE(ParseRecoveryInfo(QByteArray::fromStdString(text), info)) << text;
    EXPECT_EQ(info, untouched) << text;
  }
  // The same with a whole window reads.
  RecoveryInfo info;
  // This joins the same pieces undamaged, so the refusals above come from the damage and not from
  // a mistake in the shared text.
  EXPECT_TRUE(ParseRecoveryInfo(QByteArray::fromStdString("{" + good + R"(, "segments": {)" + window + R"(, "names": )" + names + "}}"), info));
  ASSERT_TRUE(info.Segments);
  EXPECT_EQ(info.Segments->Names[1][2], "A102101");
}

}  // namespace
}  // namespace tarnwick::testing
