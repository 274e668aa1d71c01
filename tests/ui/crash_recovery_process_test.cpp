// Crash recovery across processes: an editor killed after its recovery write is recovered by the
// next one, and a running editor's recovery file is offered to no one.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "support/child_process.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"
#include "support/ui_waits.h"

namespace tarnwick::testing {
namespace {

namespace fs = std::filesystem;

// A child under the sanitizers takes seconds to start; these only bound a failure.
constexpr int ChildWaitMs = 60'000;
// Short, so that the test waits for the write rather than a minute; should the setting not be
// read, the minute-long default outlasts the wait and the test fails.
constexpr int IntervalMs = 150;

struct ChildRun {
  int exitCode = -1;
  std::vector<std::string> questions;
  std::vector<std::string> warnings;
  std::string fileName;
  bool modified = false;
};

class CrashRecoveryProcessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* folder : {"config/Tarnwick", "data", "runtime", "maps", "out"}) fs::create_directories(dir_ / folder);
    fs::permissions(dir_ / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    WriteBytes(dir_ / "config/Tarnwick/Tarnwick.conf", "[recovery]\nintervalMs=" + std::to_string(IntervalMs) + "\n");

    // A map with something in every cell, scrambled, so that the recovered cells and word show.
    MapValue map;
    {
      testing::MapSetup setup{map};
      setup.Size(20, 15).Word(0x1234);
      for (int x = 0; x < map.MapWidth(); ++x)
        for (int y = 0; y < map.MapHeight(); ++y) {
          MapCell& cell = setup(x, y);
          cell.BackImage = static_cast<std::uint16_t>(1 + (x + y) % 3);
          cell.MiddleImage = static_cast<std::uint16_t>(x * y % 4);
          cell.FrontImage = static_cast<std::uint16_t>(1 + x % 2);
        }
    }
    ASSERT_TRUE(WriteMapFile(map, MapPath()));
  }

  fs::path MapPath() const { return dir_ / "maps/forest.map"; }
  fs::path RecoveryFolder() const { return dir_ / "data/Tarnwick/Tarnwick/recovery"; }

  std::unique_ptr<QProcess> StartChild(const QStringList& arguments, bool unprivileged = false) const {
    auto child = std::make_unique<QProcess>();
    if (unprivileged) {
      child->setChildProcessModifier([] {
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(UnprivilegedId) != 0 || ::setuid(UnprivilegedId) != 0))
          ::_exit(100);
      });
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QPath(dir_ / "config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QPath(dir_ / "data"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QPath(dir_ / "runtime"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child->setProcessEnvironment(environment);
    child->setWorkingDirectory(QPath(dir_.Path()));
    child->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child->start(QStringLiteral(TARNWICK_RECOVERY_CHILD), arguments);
    EXPECT_TRUE(child->waitForStarted(ChildWaitMs));
    return child;
  }

  // An editor that has opened the map, edited it, and written its recovery file.
  std::unique_ptr<QProcess> StartEditedEditor() {
    std::unique_ptr<QProcess> editor = StartChild({QStringLiteral("edit"), QPath(MapPath()), QPath(dir_ / "expected.map")});
    EXPECT_TRUE(WaitUntil([&] { return editor->canReadLine() || editor->state() == QProcess::NotRunning; }, ChildWaitMs));
    EXPECT_EQ(editor->readLine().trimmed().toStdString(), "edited");
    EXPECT_TRUE(WaitUntil([&] { return !Files(".map").empty(); }, ChildWaitMs)) << "no recovery file was written";
    return editor;
  }

  ChildRun Recover(const char* answer, bool unprivileged = false) const {
    std::unique_ptr<QProcess> child =
        StartChild({QStringLiteral("recover"), QString::fromLatin1(answer), QPath(dir_ / "out/out.map")}, unprivileged);
    ChildRun run;
    EXPECT_TRUE(child->waitForFinished(ChildWaitMs));
    run.exitCode = child->exitCode();
    while (child->canReadLine()) {
      const std::string line = child->readLine().trimmed().toStdString();
      const std::string key = line.substr(0, line.find(' '));
      const std::string value = line.size() > key.size() ? line.substr(key.size() + 1) : std::string();
      if (key == "question") run.questions.push_back(value);
      if (key == "warning") run.warnings.push_back(value);
      if (key == "file") run.fileName = value;
      if (key == "modified") run.modified = value == "1";
    }
    return run;
  }

  static void Kill(QProcess& editor) {
    editor.kill();
    EXPECT_TRUE(editor.waitForFinished(ChildWaitMs));
  }

  // The names of the recovery folder's files that end in `suffix`.
  std::set<std::string> Files(const std::string& suffix) const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(RecoveryFolder(), error)) {
      const std::string name = entry.path().filename().string();
      if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
        names.insert(name);
    }
    return names;
  }

  // A map file's cells and the header fields that describe them (size and word), without its save time.
  static std::string MapContent(const fs::path& path) {
    const std::string bytes = ReadBytes(path);
    if (bytes.size() < MapHeaderSize) return {};
    return bytes.substr(21, 6) + bytes.substr(MapHeaderSize);
  }

  fs::path Dir(const std::string& name) const { return dir_ / name; }

  // Lets a user other than root into the test's folders, the recovery folder read-only; answers
  // false when the child program cannot be run by that user at all.
  bool OpenToAnotherUser() {
    for (fs::path open = RecoveryFolder(); open != dir_.Path().parent_path(); open = open.parent_path())
      OpenToOthers(open);
    OpenToOthers(Dir("out"), true);
    for (const auto& entry : fs::recursive_directory_iterator(dir_.Path())) {
      if (entry.is_directory()) {
        OpenToOthers(entry.path(), entry.path() == Dir("out"));
      } else {
        fs::permissions(entry.path(), fs::perms::others_read | fs::perms::group_read, fs::perm_options::add);
      }
    }
    // Qt wants a runtime folder of the user's own.
    if (::geteuid() == 0 && ::chown(Dir("runtime").c_str(), UnprivilegedId, UnprivilegedId) != 0) return false;
    fs::permissions(Dir("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    fs::permissions(RecoveryFolder(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                                          fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::replace);
    return RunUnprivileged([] { return ::access(TARNWICK_RECOVERY_CHILD, X_OK) == 0 ? 0 : 1; }) == 0;
  }

 private:
  static QString QPath(const fs::path& path) { return QString::fromStdString(path.string()); }

  TempDir dir_;
};

TEST_F(CrashRecoveryProcessTest, AKilledEditorsWorkIsRecoveredMarkedModifiedUnderItsOwnName) {
  std::unique_ptr<QProcess> editor = StartEditedEditor();
  Kill(*editor);
  ASSERT_NE(MapContent(Dir("expected.map")), MapContent(MapPath())) << "the edits changed nothing";
  // The user's folder holds the user's map alone.
  std::set<std::string> mapsFolder;
  for (const auto& entry : fs::directory_iterator(Dir("maps"))) mapsFolder.insert(entry.path().filename().string());
  EXPECT_EQ(mapsFolder, std::set<std::string>{"forest.map"});

  const ChildRun run = Recover("yes");
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.questions.size(), 1u);
  EXPECT_NE(run.questions[0].find("Recover \"forest\" from "), std::string::npos) << run.questions[0];
  EXPECT_TRUE(run.warnings.empty()) << run.warnings.front();
  EXPECT_EQ(run.fileName, MapPath().string());
  EXPECT_TRUE(run.modified);
  EXPECT_EQ(MapContent(Dir("out/out.map")), MapContent(Dir("expected.map")));
  // That editor exited cleanly: nothing of either stays behind.
  EXPECT_TRUE(Files("").empty()) << *Files("").begin();
}

TEST_F(CrashRecoveryProcessTest, ARunningEditorsFileIsOfferedToNoOneAndNoDeletesItOnceItIsGone) {
  std::unique_ptr<QProcess> editor = StartEditedEditor();
  const std::set<std::string> kept = Files(".map");

  const ChildRun whileRunning = Recover("yes");
  EXPECT_EQ(whileRunning.exitCode, 0);
  EXPECT_TRUE(whileRunning.questions.empty()) << whileRunning.questions.front();
  EXPECT_FALSE(whileRunning.modified);
  EXPECT_EQ(Files(".map"), kept);

  Kill(*editor);
  const ChildRun declined = Recover("no");
  EXPECT_EQ(declined.questions.size(), 1u);
  EXPECT_FALSE(declined.modified);
  EXPECT_TRUE(Files(".map").empty());
  EXPECT_TRUE(Recover("yes").questions.empty());
}

TEST_F(CrashRecoveryProcessTest, AKilledEditorsWorkInAFolderThatCannotBeWrittenIsStillOfferedWithAWarning) {
  std::unique_ptr<QProcess> editor = StartEditedEditor();
  Kill(*editor);
  const std::set<std::string> left = Files("");
  if (!OpenToAnotherUser()) GTEST_SKIP() << "the child program cannot be run by another user from this build folder";

  const ChildRun run = Recover("yes", true);
  fs::permissions(RecoveryFolder(), fs::perms::owner_all, fs::perm_options::replace);
  EXPECT_EQ(run.exitCode, 0);
  ASSERT_EQ(run.questions.size(), 1u);
  EXPECT_NE(run.questions[0].find("Recover \"forest\" from "), std::string::npos) << run.questions[0];
  ASSERT_EQ(run.warnings.size(), 1u);
  EXPECT_NE(run.warnings[0].find("Unsaved work cannot be kept for recovery in"), std::string::npos) << run.warnings[0];
  EXPECT_TRUE(run.modified);
  EXPECT_EQ(MapContent(Dir("out/out.map")), MapContent(Dir("expected.map")));
  EXPECT_EQ(Files(""), left) << "read where it is, and left there";
}

}  // namespace
}  // namespace tarnwick::testing
