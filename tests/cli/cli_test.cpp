#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/document/map_file.h"
#include "support/map_fixture.h"
#include "support/cli_runner.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::CliRun;
using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;
using Json = nlohmann::json;

class CliTest : public ::testing::Test {
 protected:
  TempDir dir;

  std::string WriteSmallMap(const std::string& name, std::uint16_t word) {
    auto doc = std::make_unique<MapDocument>();
    {
      testing::MapSetup setup(*doc);
      setup.Size(3, 2).Word(word);
      setup(0, 0).BackImage = 101;
      setup(0, 1).MiddleImage = 5;
      setup(2, 1).FrontImage = 0x8000 | 3;
      setup(2, 1).ObjectLibrary = 2;
      setup(2, 1).Light = 4;
      setup(1, 0).DoorIndex = 0x83;
      setup(1, 0).DoorOffset = 2;
      setup(5, 5).MiddleImage = 5;  // outside the map: never counted
    }
    const auto path = dir / name;
    EXPECT_TRUE(WriteMapFileAt(*doc, path, 46372.5));
    return path.string();
  }
};

TEST_F(CliTest, HelpAndUsageErrors) {
  const CliRun help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"info", "convert-old", "demo", "export", "apply", "sets FILE --json", "--from-json"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;

  const std::vector<std::vector<std::string>> usageErrors = {
      {}, {"bogus"}, {"info"}, {"info", "a.map", "b.map"}, {"info", "a.map", "--cells"},
      {"info", "--nope", "a.map"}, {"convert-old"}};
  for (const auto& args : usageErrors) {
    const CliRun run = RunTool(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "(nothing)" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
}

TEST_F(CliTest, InfoPrintsJsonWithCountsAndCells) {
  const std::string path = WriteSmallMap("town.map", 0x5A5A);
  const CliRun run = RunTool({"info", path, "--json", "--cells"});
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_EQ(run.out.back(), '\n');
  const Json info = Json::parse(run.out);
  EXPECT_EQ(info["width"], 3);
  EXPECT_EQ(info["height"], 2);
  EXPECT_EQ(info["xorWord"], 0x5A5A);
  EXPECT_EQ(info["saveTime"], "2026-12-16T12:00:00");
  EXPECT_EQ(info["counts"], Json::parse(R"({"bigTiles":1,"smallTiles":1,"objects":1,"lights":1,"doors":1})"));
  // Cells inside the map that hold anything, column by column, every field named.
  const Json cell = {{"x", 0},          {"y", 0},         {"BackImage", 0},  {"ExtraImage", 0}, {"MiddleImage", 0},
                     {"FrontImage", 0}, {"DoorIndex", 0}, {"DoorOffset", 0}, {"AniFrame", 0},   {"AniTick", 0},
                     {"ObjectLibrary", 0}, {"Light", 0}, {"Trailer", 10}};
  const auto with = [&](Json fields) {
    Json expected = cell;
    expected.update(fields);
    return expected;
  };
  const Json cells = Json::array({with({{"BackImage", 101}}), with({{"y", 1}, {"MiddleImage", 5}}),
                                  with({{"x", 1}, {"DoorIndex", 131}, {"DoorOffset", 2}}),
                                  with({{"x", 2}, {"y", 1}, {"FrontImage", 32771}, {"ObjectLibrary", 2}, {"Light", 4}})});
  EXPECT_EQ(info["cells"], cells);
  EXPECT_EQ(info.size(), 6u);

  const CliRun plain = RunTool({"info", path, "--json"});
  const Json head = Json::parse(plain.out);
  EXPECT_FALSE(head.contains("cells"));
  EXPECT_EQ(head, [&] {
    Json without = info;
    without.erase("cells");
    return without;
  }());

  const CliRun text = RunTool({"info", path});
  EXPECT_EQ(text.code, 0);
  EXPECT_NE(text.out.find("width:       3"), std::string::npos);
  EXPECT_NE(text.out.find("saveTime:    2026-12-16T12:00:00"), std::string::npos);
}

TEST_F(CliTest, InfoJsonOfAFullMapStreamsEveryCell) {
  auto doc = std::make_unique<MapDocument>();
  {
    testing::MapSetup setup(*doc);
    setup.Size(120, 80);
    for (int x = 0; x < 120; ++x)
      for (int y = 0; y < 80; ++y) setup(x, y).AniTick = static_cast<std::uint8_t>(x + y + 1);
  }
  const auto path = dir / "full.map";
  ASSERT_TRUE(WriteMapFileAt(*doc, path, 1e300));  // a save time that names no date
  const CliRun run = RunTool({"info", path.string(), "--json", "--cells"});
  ASSERT_EQ(run.code, 0);
  const Json info = Json::parse(run.out);
  EXPECT_EQ(info["saveTime"], "");
  ASSERT_EQ(info["cells"].size(), 9600u);
  EXPECT_EQ(info["cells"][119 * 80 + 79]["x"], 119);
  EXPECT_EQ(info["cells"][119 * 80 + 79]["y"], 79);
  EXPECT_EQ(info["cells"][119 * 80 + 79]["AniTick"], 119 + 79 + 1);
}

TEST_F(CliTest, InfoNamesTheFileThatCannotBeRead) {
  const auto path = (dir / "broken.map").string();
  WriteBytes(path, "short");
  const CliRun run = RunTool({"info", path, "--json"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err, "tarnwick-cli: " + path + ": the file is shorter than a map header\n");
}

TEST_F(CliTest, ConvertOldConvertsEachReadableFileAndSkipsTheRest) {
  // An old file: only row 0 is scrambled, and FrontMark / ObjectLibrary carry no meaning.
  auto doc = std::make_unique<MapDocument>();
  {
    testing::MapSetup setup(*doc);
    setup.Size(1, 2);
    setup(0, 0).MiddleImage = 7 ^ 0x0101;
    setup(0, 1).MiddleImage = 9;
    setup(0, 1).FrontImage = 0x8004;
    setup(0, 1).ObjectLibrary = 9;
  }
  const auto first = dir / "first.map";
  ASSERT_TRUE(WriteMapFile(*doc, first));
  std::string bytes = ReadBytes(first);
  bytes[23] = 0x01;  // the stored word, with the width and height scrambled to match
  bytes[24] = 0x01;
  bytes[21] ^= 0x01;
  bytes[22] ^= 0x01;
  bytes[25] ^= 0x01;
  bytes[26] ^= 0x01;
  WriteBytes(first, bytes);
  const auto second = dir / "zero-width.map";
  WriteBytes(second, std::string(54, '\0'));
  const auto third = dir / "third.map";
  WriteBytes(third, bytes);

  const CliRun run = RunTool({"convert-old", first.string(), second.string(), third.string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, first.string() + ": converted\n" + second.string() + ": skipped\n" + third.string() +
                         ": converted\n2 converted, 1 skipped\n");
  EXPECT_NE(run.err.find(second.string()), std::string::npos);

  auto converted = std::make_unique<MapDocument>();
  ASSERT_TRUE(ReadMapFile(*converted, third, false));
  EXPECT_EQ(converted->XorWord(), 0x0101) << "written back with the file's own word";
  EXPECT_EQ(converted->MapGrid().At(0, 0).MiddleImage, 7);
  EXPECT_EQ(converted->MapGrid().At(0, 1).MiddleImage, 9);
  EXPECT_EQ(converted->MapGrid().At(0, 1).FrontImage, 4);
  EXPECT_EQ(converted->MapGrid().At(0, 1).ObjectLibrary, 0);

  const CliRun clean = RunTool({"convert-old", first.string()});
  EXPECT_EQ(clean.code, 0);
}

}  // namespace
}  // namespace tarnwick
