// The recovery folder: slots of running editors are left alone, those of editors that are gone
// are taken over, and a slot's files go together.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/util/file_access.h"
#include "core/util/file_lock.h"
#include "support/child_process.h"
#include "support/temp_dir.h"
#include "ui/recovery/recovery_store.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

// Keeps the order of the slots, so the tests can check newest first as well as which ones were
// taken.
std::vector<std::string> IdsOf(const std::vector<std::unique_ptr<RecoverySlot>>& held) {
  std::vector<std::string> ids;
  for (const auto& slot : held) ids.push_back(slot->Id());
  return ids;
}

// What a killed editor leaves: a lock file nobody holds. Its text, if any, says nothing: here it
// names this very process, as a lock written by process id would in a sandbox where every
// editor starts with the same id.
void WriteLockOfGoneProcess(const fs::path& folder, const std::string& id) {
  WriteBytes(folder / (id + ".lock"), std::to_string(::getpid()) + "\nTarnwick\nlocalhost\n");
}

class RecoveryStoreTest : public ::testing::Test {
 protected:
  // EXPECT is used because GoogleTest's fatal assertions cannot be used in a constructor. The
  // members are already built when this body runs.
  RecoveryStoreTest() { EXPECT_TRUE(store.Prepare()); }

  // What an editor's write leaves: the map and its side file.
  static void WriteEntry(const RecoverySlot& slot) {
    WriteBytes(slot.MapPath(), "map bytes");
    WriteBytes(slot.InfoPath(), "{}");
  }

  TempDir dir;
  // Declared after dir because its path is made from it.
  RecoveryStore store{dir / "data/recovery"};
};

TEST_F(RecoveryStoreTest, ASlotHeldByARunningEditorIsNotTakenOverAndOneLetGoIs) {
  std::unique_ptr<RecoverySlot> running = store.NewSlot();
  ASSERT_NE(running, nullptr);
  WriteEntry(*running);
  const std::string id = running->Id();

  // Holding the slot in this same process is enough to keep it from being taken over. Anything
  // taken here would be let go at the end of the statement, with the temporary result.
  EXPECT_TRUE(store.TakeOverLeftovers().Slots.empty());
  EXPECT_EQ(RecoverySlot::Lock(store.Folder(), id), nullptr);

  // Destroying the slot lets go of its lock but leaves its files, which is the state an editor
  // leaves when it is gone.
  running.reset();
  // Kept in a variable because the slots hold their locks: while it lives, a second call finds
  // nothing to take over.
  std::vector<std::unique_ptr<RecoverySlot>> taken = store.TakeOverLeftovers().Slots;
  EXPECT_EQ(IdsOf(taken), std::vector<std::string>{id});
  // Now this editor holds it.
  EXPECT_TRUE(store.TakeOverLeftovers().Slots.empty());
  ASSERT_FALSE(taken.empty());
  EXPECT_TRUE(taken[0]->HasMap());
}

TEST_F(RecoveryStoreTest, TheLockOfAKilledEditorIsTakenOverWhateverProcessItNames) {
  WriteLockOfGoneProcess(store.Folder(), "killed");
  WriteBytes(store.Folder() / "killed.map", "map bytes");
  EXPECT_EQ(IdsOf(store.TakeOverLeftovers().Slots), std::vector<std::string>{"killed"});
}

TEST_F(RecoveryStoreTest, ALockHeldOpenIsARunningEditorsWhoeverHoldsIt) {
  WriteBytes(store.Folder() / "running.map", "map bytes");
  FileLock held;
  std::string reason;
  ASSERT_EQ(held.TryLock(store.Folder() / "running.lock", FileLock::Create::IfMissing, reason), FileLock::Outcome::Taken);
  EXPECT_TRUE(store.TakeOverLeftovers().Slots.empty());
  // Only the lock is let go. The map stays, and the next call takes the slot over.
  held.Release();
  EXPECT_EQ(IdsOf(store.TakeOverLeftovers().Slots), std::vector<std::string>{"running"});
}

TEST_F(RecoveryStoreTest, WhatIsNotARegularFileInASlotsPlaceIsNamedAndLeftAlone) {
  const fs::path folder = store.Folder();
  const fs::path outside = dir / "outside.map";
  WriteBytes(outside, "someone else's map");
  fs::create_symlink(outside, folder / "linked.map");
  fs::create_directory(folder / "folder.map");
  // Here the map is a regular file and its lock is not. The slot is refused because of the lock,
  // and the map stays out of the result.
  fs::create_symlink(outside, folder / "lockless.lock");
  WriteBytes(folder / "lockless.map", "map bytes");

  const RecoveryStore::Leftovers leftovers = store.TakeOverLeftovers();
  EXPECT_TRUE(leftovers.Slots.empty());
  // The names come back sorted, not in the order they were made: linked.map was created before
  // folder.map.
  EXPECT_EQ(leftovers.Refused, (std::vector<std::string>{"folder.map: a folder, not a regular file",
                                                         "linked.map: a symbolic link, not a regular file",
                                                         "lockless.lock: a symbolic link, not a regular file"}));
  // symlink_status looks at the link itself, so a link counts as kept without following it to its
  // target.
  for (const char* kept : {"linked.map", "folder.map", "lockless.lock", "lockless.map"})
    EXPECT_TRUE(fs::exists(fs::symlink_status(folder / kept))) << kept;
  EXPECT_EQ(ReadBytes(outside), "someone else's map");
}

TEST_F(RecoveryStoreTest, LeftoversComeNewestFirstAndThoseWithoutAMapAreClearedAway) {
  const fs::path folder = store.Folder();
  const auto now = fs::file_time_type::clock::now();
  WriteBytes(folder / "older.map", "map bytes");
  // Times are set by hand because files written moments apart could carry equal or nearly equal
  // times, which would leave the order to chance.
  fs::last_write_time(folder / "older.map", now - std::chrono::hours(2));
  WriteBytes(folder / "newer.map", "map bytes");
  WriteBytes(folder / "newer.json", "{}");
  fs::last_write_time(folder / "newer.map", now - std::chrono::hours(1));
  // An editor killed before its first write, and one killed between its two files.
  WriteLockOfGoneProcess(folder, "unwritten");
  WriteBytes(folder / "halfway.json", "{}");
  WriteBytes(folder / "notes.txt", "not ours");

  EXPECT_EQ(IdsOf(store.TakeOverLeftovers().Slots), (std::vector<std::string>{"newer", "older"}));
  // The test never writes halfway.lock. Taking over a slot that has no lock file may create one,
  // and that must go along with the rest.
  for (const char* gone : {"unwritten.lock", "halfway.json", "halfway.lock"})
    EXPECT_FALSE(fs::exists(folder / gone)) << gone;
  EXPECT_TRUE(fs::exists(folder / "notes.txt"));
}

TEST_F(RecoveryStoreTest, AFolderThatCannotBeWrittenStillGivesItsLeftoversToReadWhereTheyAre) {
  const fs::path folder = store.Folder();
  const auto now = fs::file_time_type::clock::now();
  WriteBytes(folder / "gone.map", "map bytes");
  WriteLockOfGoneProcess(folder, "gone");
  WriteBytes(folder / "lockless.map", "map bytes");
  // An hour older than gone.map, which fixes the order of the two slots expected below.
  fs::last_write_time(folder / "lockless.map", now - std::chrono::hours(1));
  WriteBytes(folder / "held.map", "map bytes");
  FileLock held;
  std::string reason;
  ASSERT_EQ(held.TryLock(folder / "held.lock", FileLock::Create::IfMissing, reason), FileLock::Outcome::Taken);
  // Walks up from the recovery folder through data to the temporary folder and stops at its
  // parent, since another user must be able to pass through each of these to reach the files.
  for (fs::path open = folder; open != dir.Path().parent_path(); open = open.parent_path()) OpenToOthers(open);
  for (const char* name : {"gone.map", "gone.lock", "lockless.map", "held.map", "held.lock"})
    fs::permissions(folder / name, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);

  // Each return value stands for one failed check, so the number in the failure message tells
  // which. 0 means that all of them held.
  const int outcome = RunUnprivileged([&] {
    if (store.Writable()) return 1;
    const RecoveryStore::Leftovers leftovers = store.TakeOverLeftovers();
    if (IdsOf(leftovers.Slots) != std::vector<std::string>{"gone", "lockless"}) return 2;
    // The slot "gone" has a lock file that can be locked even here. "lockless" has none and none
    // can be made in this folder, so it is offered without a lock.
    if (!leftovers.Slots[0]->Locked() || leftovers.Slots[1]->Locked()) return 3;
    std::string why;
    if (store.NewSlot(&why) != nullptr || why.empty()) return 4;
    return 0;
  });
  // Write permission is given back before the checks, so that the folder's contents can be removed
  // again whatever they find.
  fs::permissions(folder, fs::perms::owner_all);
  EXPECT_EQ(outcome, 0);
  for (const char* kept : {"gone.map", "gone.lock", "lockless.map", "held.map"})
    EXPECT_TRUE(fs::exists(folder / kept)) << kept;
}

TEST_F(RecoveryStoreTest, RemovingASlotsFilesTakesWritesCutShortAndLeavesOtherSlotsAlone) {
  const std::unique_ptr<RecoverySlot> mine = store.NewSlot();
  const std::unique_ptr<RecoverySlot> theirs = store.NewSlot();
  ASSERT_TRUE(mine && theirs);
  WriteEntry(*mine);
  WriteEntry(*theirs);
  std::string cutShort = TemporaryNamePattern(mine->MapPath());
  // The pattern ends in six characters to be filled in. Putting letters and digits there gives the
  // name of a temporary file from a write that never finished.
  cutShort.replace(cutShort.size() - 6, 6, "a1B2c3");
  WriteBytes(store.Folder() / cutShort, "half a map");

  mine->RemoveFiles();
  for (const fs::path& gone : {mine->MapPath(), mine->InfoPath(), store.Folder() / cutShort})
    EXPECT_FALSE(fs::exists(gone)) << gone;
  // The slot is still held after its files are removed, so its lock file must stay.
  for (const fs::path& kept : {mine->LockPath(), theirs->MapPath(), theirs->InfoPath()})
    EXPECT_TRUE(fs::exists(kept)) << kept;
}

}  // namespace
}  // namespace tarnwick::testing
