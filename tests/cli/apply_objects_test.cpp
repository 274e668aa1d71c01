/*
 * Runs the command-line tool on short edit scripts and checks its exit code, its error text and
 * the map it writes. The fixture first saves a set file beside the script; each test then calls
 * Apply, and those that expect a map read it back through Result. Two outcomes are kept apart: a
 * beep is reported while the run goes on with code 0, whereas a bad line or an unloadable set file
 * ends with code 1 and no output map.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/document/map_document.h"
#include "core/document/map_file.h"
#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

// Scripts of object, set, light and door lines run on a new 40 x 40 map.
class ApplyObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(dir / "scripts");
    ObjectSetList list;
    // Set 0: an object with a light beside a door cell; set 1: a tile with its object.
    ObjectSetEntry lamp{1, 0, -1, 65535 + 3};
    // With its column offset of 1, the lamp lands on cell 11,10 when the set is placed at 10,10,
    // next to the door.
    lamp.LightValue = 5;
    ObjectSetEntry door{0, 0, -1, -1};
    door.DoorValue = 2 | DoorCore;
    door.DoorOffsetValue = 3;
    list.ReplaceObjectSet(0, ObjectSet{{door, lamp}});
    list.ReplaceObjectSet(1, ObjectSet{{ObjectSetEntry{0, 0, 120, 9}}});
    EXPECT_TRUE(SaveObjectSets(list, dir / "scripts" / "village.set"));
  }

  // Sets scriptPath, which the tests need for the expected messages, so it must run before they
  // are built.
  testing::CliRun Apply(const std::string& text) {
    const auto script = dir / "scripts" / "edit.txt";
    WriteBytes(script, text);
    scriptPath = script.string();
    return RunTool({"apply", "--new", "40x40", scriptPath, "-o", (dir / "out.map").string()});
  }
  // A failed read marks the test failed but still returns the map, so check the exit code first.
  std::unique_ptr<MapValue> Result() {
    auto map = std::make_unique<MapValue>();
    EXPECT_TRUE(ReadMapFile(*map, dir / "out.map", false));
    return map;
  }

  TempDir dir;
  std::string scriptPath;
};

TEST_F(ApplyObjectsTest, ObjectsAreChosenPlacedAndErased) {
  const auto run = Apply("object 65540\nplace-object 3 3 ctrl\nplace-object 4 3\nplace-object 4 3 alt\n"
                         "object -1\nplace-object 5 3\n");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto doc = Result();
  EXPECT_EQ(doc->GetObjectNumber(3, 3), 65540);
  EXPECT_EQ(doc->GetFrontMark(3, 3), FrontMark);
  EXPECT_EQ(doc->GetObjectNumber(4, 3), -1) << "erased with alt";
  EXPECT_EQ(doc->GetObjectNumber(5, 3), -1) << "no object chosen";
}

// No set line precedes the first placement, so set 0 is the one in use at the start. Choosing the
// empty row 2 and placing it gives neither a beep nor an error.
TEST_F(ApplyObjectsTest, SetsFromBesideTheScriptAreStamped) {
  const auto run = Apply("sets village.set\nplace-set 10 10\nset 1\nplace-set 7 3\nset 2\nplace-set 20 20\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(run.err.empty()) << run.err;
  const auto doc = Result();
  EXPECT_EQ(doc->GetObjectNumber(11, 10), 65535 + 3);
  EXPECT_EQ(int{doc->MapGrid().At(11, 10).Light}, 5);
  EXPECT_EQ(int{doc->MapGrid().At(10, 10).DoorIndex}, 2 | DoorCore);
  EXPECT_EQ(doc->GetBackImage(6, 2), 120) << "the tile at the even anchor";
  EXPECT_EQ(doc->GetObjectNumber(7, 3), 9);
  EXPECT_EQ(doc->GetObjectNumber(20, 20), -1) << "row 2 holds no set";
}

TEST_F(ApplyObjectsTest, BeepsAreReportedAndTheRunGoesOn) {
  const auto run = Apply("sets village.set\nplace-set 10 10\nplace-set 10 10\nlight 2 2 3 alt\n"
                         "light 2 2 300\nlight 2 2 6 alt\n");
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.err, scriptPath + ":3: beep: the set is refused: a cell it puts an object on holds one\n" +
                         scriptPath + ":4: beep: no light to edit on this cell\n");
  const auto doc = Result();
  EXPECT_EQ(int{doc->MapGrid().At(2, 2).Light}, 6) << "300 keeps 44, then the Alt edit gives 6";
}

// The offset is kept in one byte, so 300 is read back as 300 - 256 = 44, while 200 fits unchanged.
TEST_F(ApplyObjectsTest, DoorDialogOkAndCancel) {
  const auto run = Apply("door 4 4 5 2 core\ndoor 6 6 200 300\ndoor 4 4 cancel\n");
  ASSERT_EQ(run.code, 0) << run.err;
  const auto doc = Result();
  EXPECT_EQ(int{doc->MapGrid().At(4, 4).DoorIndex}, 5 | DoorCore) << "cancel keeps it";
  EXPECT_EQ(int{doc->MapGrid().At(4, 4).DoorOffset}, 2);
  EXPECT_EQ(int{doc->MapGrid().At(6, 6).DoorIndex}, 200);
  EXPECT_EQ(int{doc->MapGrid().At(6, 6).DoorOffset}, 44);
}

TEST_F(ApplyObjectsTest, ASetFileThatCannotBeLoadedStopsTheRun) {
  const auto run = Apply("object 1\nplace-object 1 1\nsets missing.set\n");
  EXPECT_EQ(run.code, 1);
  const std::string missing = (dir / "scripts" / "missing.set").string();
  EXPECT_EQ(run.err, scriptPath + ":3: " + missing + ": no such file\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "out.map"));
}

TEST_F(ApplyObjectsTest, BadObjectLinesNameTheirLine) {
  const char* const cases[] = {
      "object 1179630",       "object x",           "object",           "place-object 1 1 shift",
      "place-set 1 1 ctrl",   "light 1 1",          "light 1 1 x",      "light 1 1 2 ctrl",
      "door 1 1 5",           "door 1 1 cancel core", "door 1 1 x 2",   "door 1 1 5 2 core core",
      "sets",                 "sets a.set b.set",   "set -1",           "set",
      "place-object 1",
  };
  // The leading comment line counts, so the bad line is number 2. Only the start of the message is
  // compared, leaving its wording free.
  for (const char* line : cases) {
    const auto run = Apply(std::string("# first\n") + line + "\n");
    EXPECT_EQ(run.code, 1) << line;
    EXPECT_EQ(run.err.rfind(scriptPath + ":2: ", 0), 0u) << line << ": " << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.map")) << line;
  }
}

}  // namespace
}  // namespace tarnwick
