/*
 * Tests the sets command in both directions: printing a set file as JSON, and building a set file
 * from JSON with --from-json and -o. Commands run through RunTool on files in a temporary folder,
 * and results are compared as bytes or whole messages. The round trips go from a set file to JSON
 * and back and expect the same file. The refusals check that bad JSON gives code 2, names its
 * first bad place and leaves the output alone, while a missing file or a failed write gives code
 * 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/objects/object_set.h"
#include "cli/cli.h"
#include "core/objects/object_set_file.h"
#include "support/cli_runner.h"
#include "support/refusing_stream.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using Json = nlohmann::json;
using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

class SetsCommandTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) const { return (dir / name).string(); }

  TempDir dir;
};

// Lines before "NEW" are in the old format, where the object reference counts 10000 to a library
// and not 65535. So 10005, library 1 and image 5, is printed as 65535 + 5 = 65540.
TEST_F(SetsCommandTest, PrintsEveryEntryWithItsElevenKeys) {
  // An old-format line first: what is printed is what the reader made of it.
  WriteBytes(dir / "town.set",
             "[0]\r\n0 0 -1 10005 0 0 0 f 0 0 0 \r\n"
             "NEW\r\n[1]\r\n1 -2 7 65540 3 4 2 t 300 133 2 \r\n[2]\r\n[3]\r\n5 5\r\n");
  const auto run = RunTool({"sets", Path("town.set"), "--json"});
  ASSERT_EQ(run.code, 0) << run.err;
  // The light of 300 does not fit a byte and comes out as 300 - 256 = 44. The fifth number of a
  // line is Marks, although its key is printed last. Numbers absent from a short line are 0, and a
  // header without lines gives an empty list.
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
  // The reference 17 * 65535 + 65534 is the last one of library 17, next to the first of library
  // 18, so a slip in the split of the two parts would show.
  ObjectSetEntry e{-3, 2147483647, -1, 17 * 65535 + 65534};
  e.Frames = 255;
  e.Alpha = 1;
  e.DoorValue = 200;
  list.ReplaceObjectSet(0, ObjectSet{{e, ObjectSetEntry{0, 0, 0, 0}}});
  // The lowest int is written as a subtraction because 2147483648 alone does not fit an int.
  list.ReplaceObjectSet(1, ObjectSet{{ObjectSetEntry{-2147483647 - 1, 0, 4, -1}}});
  ASSERT_TRUE(SaveObjectSets(list, dir / "a.set"));

  const auto printed = RunTool({"sets", Path("a.set"), "--json"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  WriteBytes(dir / "a.json", printed.out);
  const auto written = RunTool({"sets", "--from-json", Path("a.json"), "-o", Path("b.set")});
  ASSERT_EQ(written.code, 0) << written.err;
  // Comparing the two set files covers both directions at once, as a value lost in either would
  // change the bytes.
  EXPECT_EQ(ReadBytes(dir / "b.set"), ReadBytes(dir / "a.set"));
}

TEST_F(SetsCommandTest, NullIsAnEmptySlot) {
  WriteBytes(dir / "in.json",
             R"({"sets": [[], null, [{"Dx": 1, "Dy": 2, "TileIndex": -1, "ObjectRef": 5, "Frames": 0, "Ticks": 0,
                 "Alpha": false, "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 2}]]})");
  const auto run = RunTool({"sets", "--from-json", Path("in.json"), "-o", Path("out.set")});
  ASSERT_EQ(run.code, 0) << run.err;
  // The empty list keeps its header, while null gets none but still uses up its index, so the
  // third set stays number 2.
  EXPECT_EQ(ReadBytes(dir / "out.set"), "NEW\r\n[0]\r\n[2]\r\n1 2 -1 5 2 0 0 f 0 0 0 \r\n");
}

TEST_F(SetsCommandTest, MissingFilesAreNamed) {
  const auto print = RunTool({"sets", Path("none.set"), "--json"});
  EXPECT_EQ(print.code, 1);
  EXPECT_NE(print.err.find(Path("none.set")), std::string::npos) << print.err;
  // A read that fails must not leave the beginning of a JSON text on standard output.
  EXPECT_TRUE(print.out.empty());

  const auto convert = RunTool({"sets", "--from-json", Path("none.json"), "-o", Path("out.set")});
  EXPECT_EQ(convert.code, 1);
  EXPECT_NE(convert.err.find(Path("none.json")), std::string::npos) << convert.err;
  EXPECT_FALSE(std::filesystem::exists(dir / "out.set"));
}

TEST_F(SetsCommandTest, JsonOfAnotherShapeNamesItsFirstBadPlace) {
  // Ten of the eleven keys, with Marks left out, so that each case can add its own value for it,
  // or none.
  const std::string good =
      R"("Dx": 0, "Dy": 0, "TileIndex": 0, "ObjectRef": 0, "Frames": 0, "Ticks": 0, "Alpha": false,
         "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0)";
  const struct {
    std::string json;
    // The place counts from 0, set first and entry second: sets[1][0].Marks is the first entry of
    // the second set. Some cases break several rules, and then the one met first in the text is
    // the one named, so a repeated "Dx" is reported before the missing keys.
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
      {"", "not JSON: "},
      {R"({"sets": []} [])", "not JSON: "},
      {"{\"s\xff\": 1}", "not JSON: "},
      {"{}", "expected an object with the key \"sets\""},
      {R"({"more": 1, "sets": []})", "expected an object with the key \"sets\", not \"more\""},
      {R"({"sets": [], "sets": []})", "\"sets\" given twice"},
      {R"({"sets": [[[]]]})", "sets[0][0]: expected an object with the keys of an entry"},
      {R"({"sets": [[{"Dx": 0, "Dx": 1}]]})", "sets[0][0]: \"Dx\" given twice"},
      {R"({"sets": [[{"Dx": {"a": 1}}]]})", "sets[0][0].Dx: expected an integer -2147483648..2147483647"},
      // Numbers beyond what the library holds are still numbers, wrong where they stand.
      {R"({"sets": [[{"Dx": 1e400}]]})", "sets[0][0].Dx: expected an integer -2147483648..2147483647"},
      {R"({"sets": [[{"Dx": -99999999999999999999999}]]})",
       "sets[0][0].Dx: expected an integer -2147483648..2147483647"},
      {R"({"sets": [[{)" + good + R"(, "Marks": -1e400}]]})", "sets[0][0].Marks: expected an integer 0..255"},
      {R"({"sets": [null, 1e400]})", "sets[1]: expected a list of entries or null"},
      {"1e400", "expected an object with the key \"sets\""},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "bad.json", c.json);
    const auto run = RunTool({"sets", "--from-json", Path("bad.json"), "-o", Path("out.set")});
    EXPECT_EQ(run.code, 2) << c.json;
    // Searching backwards from position 0 can only match at the start, so this tests a prefix.
    // What follows is left open, since for text that is not JSON it comes from the library.
    EXPECT_EQ(run.err.rfind("tarnwick-cli: " + Path("bad.json") + ": " + c.place, 0), 0u) << run.err;
    // The library starts its own messages with this tag, which must not reach the user.
    EXPECT_EQ(run.err.find("json.exception"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.set")) << c.json;
  }
}

// The keys are written as JSON escapes, so the parser turns them into real control characters.
// Printed raw, a terminal would act on them, so each must appear as \x and two hex digits.
TEST_F(SetsCommandTest, ControlCharactersOfKeysAreShownEscaped) {
  const struct {
    std::string json;
    std::string message;
  } cases[] = {
      {R"({"sets": [[{"\u001b]0;title\u0007": 1}]]})", "sets[0][0]: unexpected key \"\\x1B]0;title\\x07\""},
      {R"({"\u0000": 1})", "expected an object with the key \"sets\", not \"\\x00\""},
      {R"({"sets": [], "\u007f\n": 1})", "unexpected key \"\\x7F\\x0A\" beside \"sets\""},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "keys.json", c.json);
    const auto run = RunTool({"sets", "--from-json", Path("keys.json"), "-o", Path("out.set")});
    EXPECT_EQ(run.code, 2) << c.json;
    // The whole message is compared, so a key holding a zero byte must not cut it short.
    EXPECT_EQ(run.err, "tarnwick-cli: " + Path("keys.json") + ": " + c.message + "\n");
  }
}

TEST_F(SetsCommandTest, MessagesStayShortWhateverTheInput) {
  std::string longRun;
  // Each round adds 3 bytes, 900000 in all, without any value that would let the library start its
  // quote anew.
  for (int i = 0; i < 300000; ++i) longRun += "[],";
  const struct {
    std::string json;
    std::string start;
    std::string end;
  } cases[] = {
      // The library's message quotes all the brackets and commas it read since the last value.
      {R"({"sets": [)" + longRun + "x]}", "not JSON: parse error at line 1", "[],x'"},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "long.json", c.json);
    const auto run = RunTool({"sets", "--from-json", Path("long.json"), "-o", Path("out.set")});
    EXPECT_EQ(run.code, 2);
    const std::string prefix = "tarnwick-cli: " + Path("long.json") + ": ";
    // The limit of 500 applies to what follows the prefix, as the length of the folder's path
    // differs between machines.
    EXPECT_LT(run.err.size(), prefix.size() + 500) << run.err.substr(0, 1000);
    EXPECT_EQ(run.err.rfind(prefix + c.start, 0), 0u) << run.err.substr(0, 1000);
    // The cut is made in the middle: the start says where the error is and the end shows the
    // character that caused it.
    EXPECT_TRUE(run.err.ends_with(c.end + "\n")) << run.err.substr(0, 1000);
    EXPECT_NE(run.err.find("..."), std::string::npos) << run.err.substr(0, 1000);
  }
}

// The parser holds a token whole: a number, key or text of megabytes is refused where it starts,
// as JSON of another form, before it is held.
TEST_F(SetsCommandTest, ATokenOfMegabytesIsRefusedWhereItStarts) {
  // Stops just before the value of Marks, so each user of it adds that value and the closing
  // brackets.
  const std::string entry = R"({"Dx": 1, "Dy": 2, "TileIndex": -1, "ObjectRef": 5, "Frames": 0, "Ticks": 0, "Alpha": false,
               "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": )";
  const std::string start = R"({"sets": [[)" + entry;
  const struct {
    const char* name;
    std::string json;
    // The offset counts from 0 and points at the first byte of the token's content. For the key,
    // {"sets": [[{" takes bytes 0..12, so its first letter is byte 13; the text starts one past
    // its opening quote.
    std::size_t at;
  } cases[] = {
      {"a number", start + std::string(5'000'000, '7') + "}]]}", start.size()},
      {"a key", R"({"sets": [[{")" + std::string(5'000'000, 'k') + R"(": 1}]]})", 13},
      {"a text with escapes", start + "\"" + std::string(3'000'000, 'a') + "\\\"" + "\"}]]}", start.size() + 1},
  };
  for (const auto& c : cases) {
    WriteBytes(dir / "long.json", c.json);
    const auto run = RunTool({"sets", "--from-json", Path("long.json"), "-o", Path("out.set")});
    EXPECT_EQ(run.code, 2) << c.name;
    // Comparing the whole message makes the limit of 1024 bytes and the exact offset part of the
    // test.
    EXPECT_EQ(run.err, "tarnwick-cli: " + Path("long.json") + ": not JSON of sets: a value at byte " +
                           std::to_string(c.at) + " is longer than 1024 bytes\n")
        << c.name;
    EXPECT_FALSE(std::filesystem::exists(dir / "out.set")) << c.name;
  }
  // Long files of short tokens are no trouble.
  std::string many = R"({"sets": [)";
  // The result is over three million bytes long, yet no token in it is near the limit, so the
  // limit must apply to each token and not to the file.
  for (int i = 0; i < 20000; ++i) many += "[" + entry + "3}],";
  // Turns the comma after the last set into the bracket that closes the list.
  many.back() = ']';
  many += "}";
  WriteBytes(dir / "many.json", many);
  const auto run = RunTool({"sets", "--from-json", Path("many.json"), "-o", Path("out.set")});
  EXPECT_EQ(run.code, 0) << run.err;
}

TEST_F(SetsCommandTest, ABadPlaceAtTheEndLeavesTheOutputAsItWas) {
  // The first sets are good and would already be written by a converter that writes as it reads.
  std::string json = R"({"sets": [)";
  // With 2000 good sets in front, the bad value has index 2000, which is the place the message has
  // to name.
  for (int i = 0; i < 2000; ++i)
    json += R"([{"Dx": 1, "Dy": 2, "TileIndex": -1, "ObjectRef": 5, "Frames": 0, "Ticks": 0, "Alpha": false,
               "LightValue": 0, "DoorValue": 0, "DoorOffsetValue": 0, "Marks": 2}], )";
  json += "7]}";
  WriteBytes(dir / "late.json", json);
  WriteBytes(dir / "out.set", "NEW\r\n[0]\r\n");

  const auto run = RunTool({"sets", "--from-json", Path("late.json"), "-o", Path("out.set")});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "tarnwick-cli: " + Path("late.json") + ": sets[2000]: expected a list of entries or null\n");
  EXPECT_EQ(ReadBytes(dir / "out.set"), "NEW\r\n[0]\r\n");
  // The two files are the JSON and the old output.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()), 2)
      << "no temporary file is left";
}

TEST_F(SetsCommandTest, LargeFilesGoToJsonAndBackUnchanged) {
  // Far more text than one piece of reading or writing, every field with values of its range.
  ObjectSetList list;
  for (int s = 0; s < 30; ++s) {
    ObjectSet set;
    // Every field gets its own formula, so two fields that are swapped on the way do not pass
    // unseen.
    for (int i = 0; i < 100; ++i) {
      ObjectSetEntry e{s - 30, i * 7919 - 500000, i % 3 == 0 ? -1 : i, s * 65535 + i};
      e.Frames = static_cast<std::uint8_t>(i);
      e.Ticks = static_cast<std::uint8_t>(255 - i);
      e.Alpha = static_cast<std::uint8_t>(i % 2);
      e.LightValue = static_cast<std::uint8_t>(s);
      e.DoorValue = static_cast<std::uint8_t>(i + s);
      // Products above 255 wrap in the cast: entry 99 gives 297 - 256 = 41.
      e.DoorOffsetValue = static_cast<std::uint8_t>(i * 3);
      e.Marks = static_cast<std::uint8_t>(i % 4);
      set.Entries.push_back(e);
    }
    // The count is the next free index, so each set is appended. Sets 4, 14 and 24 are left empty,
    // to check that empty ones between full ones keep their places.
    list.ReplaceObjectSet(list.Count(), s % 10 == 4 ? ObjectSet{} : std::move(set));
  }
  ASSERT_TRUE(SaveObjectSets(list, dir / "a.set"));

  const auto printed = RunTool({"sets", Path("a.set"), "--json"});
  ASSERT_EQ(printed.code, 0) << printed.err;
  // The output is also parsed by the library here, because a round trip alone would not show a
  // mistake that writing and reading share.
  const Json tree = Json::parse(printed.out);
  ASSERT_EQ(tree["sets"].size(), 30u);
  EXPECT_EQ(tree["sets"][24].size(), 0u);
  const Json& last = tree["sets"][29][99];
  // Set 29 and entry 99 are the last of all, so these values also show that the end of the long
  // output is there: Dy is 283981 and ObjectRef 1900614.
  EXPECT_EQ(last["Dy"], 99 * 7919 - 500000);
  EXPECT_EQ(last["ObjectRef"], 29 * 65535 + 99);
  EXPECT_EQ(last["Alpha"], true);

  WriteBytes(dir / "a.json", printed.out);
  const auto written = RunTool({"sets", "--from-json", Path("a.json"), "-o", Path("b.set")});
  ASSERT_EQ(written.code, 0) << written.err;
  EXPECT_EQ(ReadBytes(dir / "b.set"), ReadBytes(dir / "a.set"));
}


// The set file is valid, so code 1 can only come from the output that refuses the text.
TEST_F(SetsCommandTest, APrintThatCannotBeWrittenFails) {
  WriteBytes(dir / "a.set", "NEW\r\n[0]\r\n1 2\r\n");
  testing::RefusingBuffer refusing;
  std::ostream out(&refusing);
  std::ostringstream err;
  // The test calls RunCli itself because it has to supply the output stream.
  EXPECT_EQ(cli::RunCli({"sets", Path("a.set"), "--json"}, out, err), 1);
  EXPECT_EQ(err.str(), "tarnwick-cli: standard output: write failed\n");
}

// Here a.set exists but a.json does not. A missing file gives code 1, so code 2 shows that the
// arguments are judged before the JSON is opened.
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
    // Only the prefix is fixed, so the wording for each mistake may change without touching this
    // test.
    EXPECT_EQ(run.err.rfind("tarnwick-cli: sets: ", 0), 0u) << run.err;
  }
}

}  // namespace
}  // namespace tarnwick
