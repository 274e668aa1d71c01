#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/objects/object_set.h"
#include "core/objects/object_set_file.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

class SetsCommandTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  TempDir dir;
};

TEST_F(SetsCommandTest, PrintsEveryEntryWithItsElevenKeys) {
  // An old-format line first: what is printed is what the reader made of it.
  WriteBytes(dir / "town.set",
             "[0]\r\n0 0 -1 10005 0 0 0 f 0 0 0 \r\n"
             "NEW\r\n[1]\r\n1 -2 7 65540 3 4 2 t 300 133 2 \r\n[2]\r\n[3]\r\n5 5\r\n");
  const auto run = RunTool({"sets", Path("town.set"), "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\"sets\":["
            "[{\"Dx\":0,\"Dy\":0,\"TileIndex\":-1,\"ObjectRef\":65540,\"Frames\":0,\"Ticks\":0,\"Alpha\":false,"
            "\"LightValue\":0,\"DoorValue\":0,\"DoorOffsetValue\":0,\"Marks\":0}],"
            "[{\"Dx\":1,\"Dy\":-2,\"TileIndex\":7,\"ObjectRef\":65540,\"Frames\":4,\"Ticks\":2,\"Alpha\":true,"
            "\"LightValue\":44,\"DoorValue\":133,\"DoorOffsetValue\":2,\"Marks\":3}],"
            "[],"
            "[{\"Dx\":5,\"Dy\":5,\"TileIndex\":0,\"ObjectRef\":0,\"Frames\":0,\"Ticks\":0,\"Alpha\":false,"
            "\"LightValue\":0,\"DoorValue\":0,\"DoorOffsetValue\":0,\"Marks\":0}]"
            "]}\n");
  EXPECT_TRUE(run.err.empty());
}

TEST_F(SetsCommandTest, JsonBackToAFileGivesTheSameSets) {
  ObjectSetList list;
  ObjectSetEntry e{-3, 2147483647, -1, 17 * 65535 + 65534};
  e.Frames = 255;
  e.Alpha = 1;
  e.DoorValue = 200;
  list.ReplaceObjectSet(0, ObjectSet{{e, ObjectSetEntry{0, 0, 0, 0}}});
  list.ReplaceObjectSet(1, ObjectSet{{ObjectSetEntry{-2147483647 - 1, 0, 4, -1}}});
  ASSERT_TRUE(SaveObjectSets(list, dir / "a.set"));

  const auto printed = RunTool({"sets", Path("a.set"), "--json"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  WriteBytes(dir / "a.json", printed.out);
  const auto written = RunTool({"sets", "--from-json", Path("a.json"), "-o", Path("b.set")});
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(ReadBytes(dir / "b.set"), ReadBytes(dir / "a.set"));
}

TEST_F(SetsCommandTest, NullIsAnEmptySlot) {
  WriteBytes(dir / "in.json",
             R"({"sets": [[], null, [{"Dx": 1, "Dy": 2, "TileIndex": -1, "ObjectRef": 5, "Frames": 0, "Ticks": 0,
                 "Alpha": false, "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 2}]]})");
  const auto run = RunTool({"sets", "--from-json", Path("in.json"), "-o", Path("out.set")});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(ReadBytes(dir / "out.set"), "NEW\r\n[0]\r\n[2]\r\n1 2 -1 5 2 0 0 f 0 0 0 \r\n");
}

TEST_F(SetsCommandTest, MissingFilesAreNamed) {
  const auto print = RunTool({"sets", Path("none.set"), "--json"});
  EXPECT_EQ(print.code, 1);
  EXPECT_NE(print.err.find(Path("none.set")), std::string::npos) << print.err;
  EXPECT_TRUE(print.out.empty());

  const auto convert = RunTool({"sets", "--from-json", Path("none.json"), "-o", Path("out.set")});
  EXPECT_EQ(convert.code, 1);
  EXPECT_NE(convert.err.find(Path("none.json")), std::string::npos) << convert.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.set"));
}

TEST_F(SetsCommandTest, JsonOfAnotherShapeNamesItsFirstBadPlace) {
  const std::string good =
      R"("Dx": 0, "Dy": 0, "TileIndex": 0, "ObjectRef": 0, "Frames": 0, "Ticks": 0, "Alpha": false,
         "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0)";
  const struct {
    std::string json;
    const char* place;
  } cases[] = {
      {"[]", "expected an object with the key \"sets\""},
      {R"({"set": []})", "expected an object with the key \"sets\""},
      {R"({"sets": [], "more": 1})", "unexpected key \"more\" beside \"sets\""},
      {R"({"sets": {}})", "sets: expected a list"},
      {R"({"sets": [[], 3]})", "sets[1]: expected a list of entries or null"},
      {R"({"sets": [[{}]]})", "sets[0][0]: missing \"Dx\""},
      {R"({"sets": [[{)" + good + "}]]}", "sets[0][0]: missing \"Marks\""},
      {R"({"sets": [[{)" + good + R"(, "Marks": 0, "Mark": 1}]]})", "sets[0][0]: unexpected key \"Mark\""},
      {R"({"sets": [null, [{)" + good + R"(, "Marks": 256}]]})", "sets[1][0].Marks: expected an integer 0..255"},
      {R"({"sets": [[{)" + good + R"(, "Marks": -1}]]})", "sets[0][0].Marks: expected an integer 0..255"},
      {R"({"sets": [[{)" + good + R"(, "Marks": 1.5}]]})", "sets[0][0].Marks: expected an integer 0..255"},
      {R"({"sets": [[{)" + good + R"(, "Marks": "2"}]]})", "sets[0][0].Marks: expected an integer 0..255"},
      {R"({"sets": [[{"Dx": 2147483648, "Dy": 0, "TileIndex": 0, "ObjectRef": 0, "Frames": 0, "Ticks": 0,
           "Alpha": false, "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 0}]]})",
       "sets[0][0].Dx: expected an integer -2147483648..2147483647"},
      {R"({"sets": [[{"Dx": 0, "Dy": 0, "TileIndex": 0, "ObjectRef": 18446744073709551615, "Frames": 0,
           "Ticks": 0, "Alpha": false, "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 0}]]})",
       "sets[0][0].ObjectRef: expected an integer -2147483648..2147483647"},
      {R"({"sets": [[{"Dx": 0, "Dy": 0, "TileIndex": 0, "ObjectRef": 0, "Frames": 0, "Ticks": 0, "Alpha": 1,
           "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 0}]]})",
       "sets[0][0].Alpha: expected true or false"},
      {R"({"sets": [[{)" + good + R"(, "Marks": 0}, 7]]})", "sets[0][1]: expected an object with the keys of an entry"},
      {R"({"sets": [)", "not JSON: "},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "bad.json", c.json);
    const auto run = RunTool({"sets", "--from-json", Path("bad.json"), "-o", Path("out.set")});
    EXPECT_EQ(run.code, 2) << c.json;
    EXPECT_EQ(run.err.rfind("tarnwick-cli: " + Path("bad.json") + ": " + c.place, 0), 0u) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.set")) << c.json;
  }
}

TEST_F(SetsCommandTest, UsageErrors) {
  WriteBytes(dir / "a.set", "NEW\r\n");
  const std::vector<std::vector<std::string>> cases = {
      {"sets"},
      {"sets", Path("a.set")},
      {"sets", Path("a.set"), Path("a.set"), "--json"},
      {"sets", Path("a.set"), "--json", "-o", Path("b.set")},
      {"sets", "--from-json", Path("a.json")},
      {"sets", "--from-json", Path("a.json"), "-o", Path("b.set"), "--json"},
      {"sets", Path("a.set"), "--from-json", Path("a.json"), "-o", Path("b.set")},
      {"sets", Path("a.set"), "--yaml"},
  };
  for (const auto& args : cases) {
    const auto run = RunTool(args);
    EXPECT_EQ(run.code, 2) << args.size();
    EXPECT_EQ(run.err.rfind("tarnwick-cli: sets: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace tarnwick
