// The advisory lock that tells a running editor's recovery slot from one a dead editor left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/util/file_lock.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteBytes;

TEST(FileLockTest, OneOpenHoldsTheLockUntilItLetsGo) {
  TempDir dir;
  const fs::path path = dir / "slot.lock";
  std::string reason;
  FileLock first;
  FileLock second;
  ASSERT_EQ(first.TryLock(path, FileLock::Create::IfMissing, reason), FileLock::Outcome::Taken);
  EXPECT_TRUE(fs::is_regular_file(path)) << "made when missing";
  EXPECT_EQ(second.TryLock(path, FileLock::Create::IfMissing, reason), FileLock::Outcome::HeldElsewhere);
  EXPECT_FALSE(second.Held());
  first.Release();
  EXPECT_EQ(second.TryLock(path, FileLock::Create::IfMissing, reason), FileLock::Outcome::Taken);
}

TEST(FileLockTest, WhatALockFileSaysDoesNotMatterOnlyWhetherItIsHeld) {
  // A process id lock of this very process, as a sandbox that starts every editor with the same
  // id would leave it: nobody holds the file, so it is free.
  TempDir dir;
  WriteBytes(dir / "slot.lock", std::to_string(::getpid()) + "\nTarnwick\nlocalhost\n");
  FileLock lock;
  std::string reason;
  EXPECT_EQ(lock.TryLock(dir / "slot.lock", FileLock::Create::Never, reason), FileLock::Outcome::Taken);
}

TEST(FileLockTest, OnlyARegularFileAtThePathItselfIsLocked) {
  TempDir dir;
  WriteBytes(dir / "elsewhere", "");
  fs::create_symlink(dir / "elsewhere", dir / "link.lock");
  fs::create_directory(dir / "folder.lock");
  struct Case {
    const char* name;
    FileLock::Create create;
    FileLock::Outcome outcome;
  };
  for (const Case& c : {Case{"link.lock", FileLock::Create::IfMissing, FileLock::Outcome::Failed},
                        Case{"folder.lock", FileLock::Create::IfMissing, FileLock::Outcome::Failed},
                        Case{"missing.lock", FileLock::Create::Never, FileLock::Outcome::Absent}}) {
    FileLock lock;
    std::string reason;
    EXPECT_EQ(lock.TryLock(dir / c.name, c.create, reason), c.outcome) << c.name;
    EXPECT_FALSE(lock.Held()) << c.name;
  }
  EXPECT_FALSE(fs::exists(dir / "missing.lock"));
}

}  // namespace
}  // namespace tarnwick
