// Maps under a real git, set up with the lines git-setup prints, in a repository and a home of the
// test's own: the machine's git configuration is neither read nor written.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/compare/conflict_list.h"
#include "core/document/map_file.h"
#include "support/cli_runner.h"
#include "support/map_fixture.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::ProgramRun;
using testing::RunProgram;
using testing::TempDir;
using CellEdit = std::function<void(testing::MapSetup&)>;

// Builds a throwaway repository whose main branch holds one committed map, then has real git
// merge, diff and log that map through the tool. SetUp feeds the printed setup lines to a shell
// and to .gitattributes, and ends with the base commit the tests start from. WriteWorld rebuilds
// the base map before it applies an edit, so edits do not add up from call to call. MergeBranches
// chains these steps and returns git's own result, which the tests hold against the map, the
// conflict list and the repository's status.
class GitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    git = testing::FindProgram("git");
    shell = testing::FindProgram("sh");
    // The skip returns from SetUp and keeps the test body from running, so no test meets an empty
    // program path.
    if (git.empty() || shell.empty()) GTEST_SKIP() << "git or sh is not installed";
    fs::create_directories(home);
    fs::create_directories(repo / "maps");
    const char* path = std::getenv("PATH");
    environment = {"PATH=" + std::string(path ? path : ""),
                   "HOME=" + home.string(),
                   "XDG_CONFIG_HOME=" + (home / ".config").string(),
                   "GIT_CONFIG_NOSYSTEM=1",
                   "GIT_CONFIG_GLOBAL=" + (home / "gitconfig").string(),
                   "GIT_AUTHOR_NAME=Designer",
                   "GIT_AUTHOR_EMAIL=designer@example.invalid",
                   "GIT_COMMITTER_NAME=Designer",
                   "GIT_COMMITTER_EMAIL=designer@example.invalid",
                   "GIT_TERMINAL_PROMPT=0",
                   "LC_ALL=C"};
    ASSERT_EQ(Git({"init", "-q", "-b", "main"}).code, 0);

    // The program under a name the shell must be told is one word.
    fs::create_directories(dir / "my tools");
    fs::create_symlink(TARNWICK_CLI_PROGRAM, dir / "my tools" / "tarnwick-cli");
    const testing::CliRun setup = testing::RunTool({"git-setup", "--program", (dir / "my tools" / "tarnwick-cli").string()});
    ASSERT_EQ(setup.code, 0);
    std::istringstream lines(setup.out);
    std::string attributes;
    // Lines starting with "*." are gathered as attributes and those starting with "git config "
    // are run; others are passed over.
    for (std::string line; std::getline(lines, line);) {
      if (line.rfind("*.", 0) == 0) attributes += line + "\n";
      if (line.rfind("git config ", 0) != 0) continue;
      // eval has the shell parse the line's own quotes, as if it were typed. The lone "sh" fills
      // $0, which makes the repository $1 and the line $2.
      const ProgramRun configured = RunProgram(shell, {"-c", "cd \"$1\" && eval \"$2\"", "sh", repo.string(), line}, environment);
      ASSERT_EQ(configured.code, 0) << line << "\n" << configured.output;
    }
    testing::WriteBytes(repo / ".gitattributes", attributes);
    // An empty edit leaves the base map as it is. The attributes are already on disk, so the base
    // commit holds them and both branches inherit them.
    WriteWorld({});
    Commit("base");
  }

  ProgramRun Git(std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", repo.string()});
    return RunProgram(git, args, environment);
  }
  // git refuses a commit without changes, so the work tree must differ from the last commit or
  // this fails.
  void Commit(const std::string& message) {
    ASSERT_EQ(Git({"add", "-A"}).code, 0);
    const ProgramRun committed = Git({"commit", "-q", "-m", message});
    ASSERT_EQ(committed.code, 0) << committed.output;
  }
  // The base map with `edit` on it, as the work tree's maps/world.map.
  void WriteWorld(const CellEdit& edit) {
    MapValue map;
    {
      testing::MapSetup cells(map);
      cells.Size(12, 10).Word(0x2A2A)(0, 0).BackImage = 3;
      if (edit) edit(cells);
    }
    // Every version is written with the same last argument, so that value cannot make two of them
    // differ.
    ASSERT_TRUE(WriteMapFileAt(map, world, 46372.5));
  }
  // A failed read is recorded without stopping the caller, which still gets a map object to look
  // at.
  std::unique_ptr<MapValue> ReadWorld() {
    auto map = std::make_unique<MapValue>();
    EXPECT_TRUE(ReadMapFile(*map, world, false));
    return map;
  }
  // Two branches from the base, "left" with one edit and main with the other; main merges left.
  ProgramRun MergeBranches(const CellEdit& left, const CellEdit& main) {
    // main is checked out when the merge runs, so its edit is "ours" and left's is "theirs" in the
    // messages.
    EXPECT_EQ(Git({"checkout", "-q", "-b", "left"}).code, 0);
    WriteWorld(left);
    Commit("left");
    EXPECT_EQ(Git({"checkout", "-q", "main"}).code, 0);
    WriteWorld(main);
    Commit("main");
    // The exit code is left to the caller, since a conflict makes it nonzero. --no-edit keeps git
    // from opening an editor for the merge message.
    return Git({"merge", "--no-edit", "left"});
  }
  static void ExpectSaid(const ProgramRun& run, const std::string& text) {
    EXPECT_NE(run.output.find(text), std::string::npos) << text << "\n" << run.output;
  }

  // Members are initialised in this order, and the paths below are built from dir, so it has to
  // come first.
  TempDir dir;
  fs::path home = dir / "home";
  fs::path repo = dir / "repo";
  fs::path world = repo / "maps" / "world.map";
  fs::path conflicts = repo / "maps" / "world.map.conflicts.json";
  fs::path git;
  fs::path shell;
  std::vector<std::string> environment;
};

TEST_F(GitTest, BranchesThatEditedDifferentCellsMergeCleanly) {
  const ProgramRun merged =
      MergeBranches([](auto& cells) { cells(1, 1).MiddleImage = 4; }, [](auto& cells) { cells(8, 8).Light = 2; });
  EXPECT_EQ(merged.code, 0);
  // Only (1, 1) counts as taken from theirs: (8, 8) is main's own change and (0, 0) is the same on
  // both sides.
  ExpectSaid(merged, "Merged into maps/world.map: 1 cell took changes from theirs, no conflicts");
  const auto doc = ReadWorld();
  EXPECT_EQ(doc->MapGrid().At(1, 1).MiddleImage, 4);
  EXPECT_EQ(doc->MapGrid().At(8, 8).Light, 2);
  EXPECT_EQ(doc->MapGrid().At(0, 0).BackImage, 3);
  EXPECT_FALSE(fs::exists(conflicts));
  // An empty status shows that the merge was committed and left no stray file.
  EXPECT_EQ(Git({"status", "--porcelain"}).output, "");
}

TEST_F(GitTest, AConflictedMergeLeavesTheMapWrittenAndTheConflictsListed) {
  const ProgramRun merged = MergeBranches(
      [](auto& cells) {
        // Both sides change (5, 5), to 1 here and to 2 on main. Only this side sets the door, so
        // it must merge in spite of the conflict.
        cells(5, 5).Light = 1;
        cells(2, 7).DoorIndex = 3;
      },
      [](auto& cells) { cells(5, 5).Light = 2; });
  EXPECT_NE(merged.code, 0);
  ExpectSaid(merged, "conflict (5, 5) lights: base none, ours light 2, theirs light 1; kept ours");
  const auto doc = ReadWorld();
  EXPECT_EQ(doc->MapGrid().At(5, 5).Light, 2);
  EXPECT_EQ(doc->MapGrid().At(2, 7).DoorIndex, 3);
  ConflictList list;
  const Result read = ReadConflictList(conflicts, list);
  ASSERT_TRUE(read) << read.Reason();
  // The last three numbers are base 0, ours 2 and theirs 1, in the order of the message above.
  EXPECT_EQ(list.Conflicts, (std::vector<MergeConflict>{{5, 5, CellLayer::Light, 0, 2, 1}}));
  EXPECT_NE(Git({"status", "--porcelain"}).output.find("UU maps/world.map"), std::string::npos);
}

TEST_F(GitTest, DiffAndLogShowTheChangedCellsInWords) {
  WriteWorld([](auto& cells) {
    cells(0, 0).BackImage = 55;
    cells(3, 4).Light = 2;
  });
  const ProgramRun diff = Git({"diff"});
  EXPECT_EQ(diff.code, 0);
  // The stored value is one more than the image shown: 3 reads as image 2 and 55 as image 54,
  // which is piece 4 of set 1 at 50 pieces a set. The line breaks in each text make it match a
  // whole line.
  for (const char* line : {"\n-(0, 0) tiles: image 2 (set 0, piece 2)\n", "\n+(0, 0) tiles: image 54 (set 1, piece 4)\n",
                           "\n+(3, 4) lights: light 2\n"})
    ExpectSaid(diff, line);
  Commit("light");
  ExpectSaid(Git({"log", "-p", "-1"}), "\n+(3, 4) lights: light 2\n");
}

}  // namespace
}  // namespace tarnwick
