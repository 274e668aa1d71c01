// A save that is killed at any moment leaves the old file or the whole new one, and the
// temporary files of killed saves are recognised and cleared by the next successful save.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/bmp_writer.h"
#include "core/render/overview_export.h"
#include "core/util/file_access.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

constexpr double SaveTime = 46372.25;
// A map of the size of a new one, every layer filled. The property does not depend on the size:
// every size goes through the same temporary file and rename. What matters is that both files
// take many steps, so that kills land inside either, between them and at the renames: the map
// is 600 KB and the picture (1200 x 800) goes out in 13 bands. Its save takes milliseconds
// even under the sanitizers, so the kills can be many.
constexpr int MapSide = 200;
constexpr int Kills = 60;

class SaveKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using namespace testing;
    fs::create_directory(libs);
    WriteFixtureLibrary(libs / "Tiles.qbl", {SolidImage(96, 64, FixRed), PatternImage(96, 64)});
    WriteFixtureLibrary(libs / "SmTiles.Qbl", {PatternImage(48, 32), SolidImage(48, 32, FixBlack)});
    WriteFixtureLibrary(libs / "Objects.qbl", {SolidImage(48, 96, FixGreen), PatternImage(30, 20)});
    libraries.OpenAll(libs);

    // Every cell of the map holds something in every layer.
    {
      testing::MapSetup setup(savedMap);
      setup.Size(MapSide, MapSide);
      for (int x = 0; x < savedMap.MapWidth(); ++x)
        for (int y = 0; y < savedMap.MapHeight(); ++y) {
          MapCell& cell = setup(x, y);
          cell.BackImage = static_cast<std::uint16_t>(1 + (x / 2 + y / 2) % 2);
          cell.MiddleImage = static_cast<std::uint16_t>(1 + (x + y) % 2);
          cell.FrontImage = static_cast<std::uint16_t>(1 + (x * y) % 2);
          cell.Light = static_cast<std::uint8_t>(x);
          cell.AniTick = static_cast<std::uint8_t>(y);
        }
    }
    ASSERT_TRUE(EncodeMapFile(savedMap, SaveTime, newMap));
    picture = RenderOverview(savedMap, libraries);
    newPicture = EncodeBmp24(picture);

    MapValue old;
    old.SetSize(10, 10);
    ASSERT_TRUE(EncodeMapFile(old, 1.0, oldMap));
    oldPicture = EncodeBmp24(Surface(7, 3, ColourBlack));
  }

  // The save the editor makes: the map, then the picture of it. The picture is drawn once,
  // beforehand: drawing touches no file, so a kill while drawing is one between the two files,
  // and every kill is spent on the writing.
  pid_t StartSave() {
    const pid_t child = ::fork();
    if (child == 0) {
      const bool saved = WriteMapFileAt(savedMap, mapPath, SaveTime).Ok() && WritePicture(picture, picturePath).Ok();
      ::_exit(saved ? 0 : 1);
    }
    return child;
  }

  void PutOldFiles() {
    WriteBytes(mapPath, oldMap);
    WriteBytes(picturePath, oldPicture);
  }

  // Each target must be wholly old or wholly new; every other file must be a temporary file of
  // one of them. Answers how many temporary files there are.
  int CheckFolder(const std::string& when) {
    const std::string map = ReadBytes(mapPath);
    EXPECT_TRUE(map == oldMap || map == newMap) << when << ": the map is neither old nor new, " << map.size() << " bytes";
    const std::string picture = ReadBytes(picturePath);
    EXPECT_TRUE(picture == oldPicture || picture == newPicture)
        << when << ": the picture is neither old nor new, " << picture.size() << " bytes";
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(saves)) {
      const std::string name = entry.path().filename().string();
      if (entry.path() == mapPath || entry.path() == picturePath) continue;
      EXPECT_TRUE(IsTemporaryFileOf(name, mapPath) || IsTemporaryFileOf(name, picturePath))
          << when << ": an unrecognised file " << name;
      ++leftovers;
    }
    return leftovers;
  }

  static bool HasTemporaryFile(const fs::path& folder, const fs::path& target) {
    for (const auto& entry : fs::directory_iterator(folder))
      if (IsTemporaryFileOf(entry.path().filename().string(), target)) return true;
    return false;
  }

  // Starts saves until one is caught with a temporary file of `target` and killed.
  bool KillWhileWriting(const fs::path& target) {
    for (int attempt = 0; attempt < 20; ++attempt) {
      const pid_t child = StartSave();
      int status = 0;
      while (!HasTemporaryFile(saves, target)) {
        if (::waitpid(child, &status, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
      }
      if (::kill(child, SIGKILL) == 0) {
        ExitOf(child);
        if (HasTemporaryFile(saves, target)) return true;
      }
    }
    return false;
  }

  static int ExitOf(pid_t child) {
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child);
    return status;
  }

  TempDir dir;
  const fs::path libs = dir / "libs";
  const fs::path saves = [this] {
    fs::create_directory(dir / "saves");
    return dir / "saves";
  }();
  const fs::path mapPath = saves / "world.map";
  const fs::path picturePath = saves / "map.bmp";
  ImageLibraries libraries;
  MapValue savedMap;
  Surface picture;
  std::string newMap, oldMap, newPicture, oldPicture;
};

TEST_F(SaveKillTest, AKilledSaveLeavesTheOldFileOrTheWholeNewOne) {
  // Saves run to their end set the pace of the kills: the quickest of three, so that on a busy
  // machine most kills still land before a save ends.
  Clock::duration whole = Clock::duration::max();
  for (int run = 0; run < 3; ++run) {
    PutOldFiles();
    const Clock::time_point start = Clock::now();
    const int status = ExitOf(StartSave());
    whole = std::min(whole, Clock::now() - start);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(ReadBytes(mapPath), newMap);
    ASSERT_EQ(ReadBytes(picturePath), newPicture);
  }

  int killedMidway = 0;
  int mostLeftovers = 0;
  // A busy machine may let a sleep run past a save's end: rounds go on, spread over the save
  // again, until most of Kills kills have landed inside one, or four times as many were tried.
  for (int kill = 0; kill < 4 * Kills && (kill < Kills || killedMidway <= Kills / 2); ++kill) {
    PutOldFiles();
    const pid_t child = StartSave();
    std::this_thread::sleep_for(whole * (kill % Kills + 0.5) / Kills);
    ::kill(child, SIGKILL);
    const int killed = ExitOf(child);
    killedMidway += WIFSIGNALED(killed) ? 1 : 0;
    mostLeftovers = std::max(mostLeftovers, CheckFolder("kill " + std::to_string(kill)));
  }

  // Twice more, killed while a temporary file of each target is being written, for certain.
  for (const fs::path& target : {mapPath, picturePath}) {
    EXPECT_TRUE(KillWhileWriting(target)) << target;
    mostLeftovers = std::max(mostLeftovers, CheckFolder("kill while writing " + target.filename().string()));
  }
  EXPECT_TRUE(HasTemporaryFile(saves, mapPath) || HasTemporaryFile(saves, picturePath));
  EXPECT_GT(killedMidway, Kills / 2) << "most kills should land before the save ends";
  EXPECT_GT(mostLeftovers, 0);

  // The next successful save of each file clears what the killed ones left.
  ASSERT_EQ(ExitOf(StartSave()), 0);
  EXPECT_EQ(CheckFolder("after a save"), 0);
  EXPECT_EQ(ReadBytes(mapPath), newMap);
  EXPECT_EQ(ReadBytes(picturePath), newPicture);
}

}  // namespace
}  // namespace tarnwick
