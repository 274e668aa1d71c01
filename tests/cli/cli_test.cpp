/*
 * Tests the command line tool as a whole: help and usage, export, info, convert-old, and how
 * failures are reported. Most tests call it through a helper that returns exit code, output and
 * errors, while one passes in a stream that refuses writes and one spawns the real program with a
 * closed pipe. Input files are made in a temporary directory, either with the map helpers or by
 * patching raw bytes. Exit codes follow one scheme throughout: 0 for success, 1 when a file or the
 * output fails, 2 for wrong usage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "cli/cli.h"
#include "core/document/map_file.h"
#include "support/map_fixture.h"
#include "support/cli_runner.h"
#include "support/refusing_stream.h"
#include "support/pipe_capture.h"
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
    MapValue map;
    {
      // The helper lives in its own block, so it is gone before the map is written below.
      testing::MapSetup setup(map);
      setup.Size(3, 2).Word(word);
      // The filled cells give one item of each kind that info counts, so every count in the JSON
      // should be 1.
      setup(0, 0).BackImage = 101;
      setup(0, 1).MiddleImage = 5;
      // The top bit is set on purpose: info has to print the raw 32771, not the image number 3.
      setup(2, 1).FrontImage = 0x8000 | 3;
      setup(2, 1).ObjectLibrary = 2;
      setup(2, 1).Light = 4;
      setup(1, 0).DoorIndex = 0x83;
      setup(1, 0).DoorOffset = 2;
      setup(5, 5).MiddleImage = 5;  // outside the map: never counted
    }
    const auto path = dir / name;
    // The fraction .5 of the save time is noon, which info shows as 12:00:00.
    EXPECT_TRUE(WriteMapFileAt(map, path, 46372.5));
    return path.string();
  }
};

TEST_F(CliTest, HelpAndUsageErrors) {
  const CliRun help = RunTool({"--help"});
  EXPECT_EQ(help.code, 0);
  for (const char* command : {"info", "convert-old", "demo", "export", "apply", "sets FILE --json", "--from-json"})
    EXPECT_NE(help.out.find(command), std::string::npos) << command;

  // No a.map exists, yet the code must be 2, so usage is checked before files are opened.
  // "--cells" without "--json" counts as wrong usage.
  const std::vector<std::vector<std::string>> usageErrors = {
      {}, {"bogus"}, {"info"}, {"info", "a.map", "b.map"}, {"info", "a.map", "--cells"},
      {"info", "--nope", "a.map"}, {"convert-old"}};
  for (const auto& args : usageErrors) {
    const CliRun run = RunTool(args);
    EXPECT_EQ(run.code, 2) << (args.empty() ? "(nothing)" : args[0]);
    EXPECT_FALSE(run.err.empty());
  }
}

// Every way of asking for help or the version, with its exit code and first line. A command's
// help is its part of the full help, word for word, one "Usage:" block per form.
TEST_F(CliTest, HelpVersionAndTheHelpOfEachCommand) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string firstLine;
    // Zero skips the block checks, as for the full help, the version and the refused requests.
    int forms;  // "Usage:" blocks, for a command's help
  };
  const std::string fullHelp = "tarnwick-cli - the headless companion of the Tarnwick map editor";
  // Passed to export together with --help; the last check makes sure that asking for help wrote no
  // picture.
  const std::string gif = (dir / "x.gif").string();
  // A help flag wins wherever it stands after a known command, even behind a map name or -o. The
  // word "help" is stricter: after it only command names are accepted, so "help info town.map" is
  // refused.
  const Case cases[] = {
      {{"--help"}, 0, fullHelp, 0},
      {{"-h"}, 0, fullHelp, 0},
      {{"help"}, 0, fullHelp, 0},
      {{"help", "--help"}, 0, fullHelp, 0},
      {{"--version"}, 0, "tarnwick-cli " TARNWICK_VERSION, 0},
      {{"info", "--help"}, 0, "Usage: tarnwick-cli info MAP [--json] [--cells]", 1},
      {{"convert-old", "-h"}, 0, "Usage: tarnwick-cli convert-old MAP...", 1},
      {{"demo", "--help"}, 0, "Usage: tarnwick-cli demo DIR", 1},
      {{"export", "town.map", "-o", gif, "--help"}, 0, "Usage: tarnwick-cli export MAP [-o FILE] [--libs DIR]", 1},
      {{"apply", "--help"}, 0, "Usage: tarnwick-cli apply (MAP | --new WxH) SCRIPT -o OUT.map", 1},
      {{"sets", "--help"}, 0, "Usage: tarnwick-cli sets FILE --json", 2},
      {{"plan", "--help"}, 0, "Usage: tarnwick-cli plan new PLAN.mp --ident ID --cols C --rows R", 5},
      {{"plan", "diff", "--help"}, 0, "Usage: tarnwick-cli plan diff A.mp B.mp [--json]", 1},
      {{"diff", "a.map", "--help"}, 0, "Usage: tarnwick-cli diff A B [--json] [--picture OUT.png [--libs DIR]]", 1},
      {{"help", "merge"}, 0,
       "Usage: tarnwick-cli merge BASE OURS THEIRS -o OUT [--json] [--name NAME] [--conflicts FILE] [--picture OUT.png "
       "[--libs DIR]]",
       1},
      {{"cells", "-h"}, 0, "Usage: tarnwick-cli cells FILE", 1},
      {{"git-setup", "--help"}, 0, "Usage: tarnwick-cli git-setup [--program PATH]", 1},
      {{"plan", "join", "--help"}, 0, "Usage: tarnwick-cli plan join PLAN.mp -o OUT.map", 1},
      {{"help", "export"}, 0, "Usage: tarnwick-cli export MAP [-o FILE] [--libs DIR]", 1},
      {{"--help", "plan", "info"}, 0, "Usage: tarnwick-cli plan info PLAN.mp [--json]", 1},
      {{"help", "bogus"}, 2, "", 0},
      {{"help", "plan", "bogus"}, 2, "", 0},
      {{"help", "info", "town.map"}, 2, "", 0},
      {{"bogus", "--help"}, 2, "", 0},
  };
  const std::string full = RunTool({"--help"}).out;
  for (const Case& c : cases) {
    const CliRun run = RunTool(c.args);
    const std::string shown = ::testing::PrintToString(c.args);
    EXPECT_EQ(run.code, c.code) << shown;
    // With no output, find returns npos and substr gives an empty string, which matches the empty
    // firstLine of the refused requests.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.firstLine) << shown;
    // Errors must be empty exactly when the code is 0, so a refusal has to say something and a
    // success has to stay silent.
    EXPECT_EQ(run.err.empty(), c.code == 0) << shown << run.err;
    if (c.forms == 0) continue;
    // Blocks apart by blank lines; the last names the exit codes.
    std::vector<std::string> blocks;
    for (std::size_t at = 0; at < run.out.size();) {
      // The last block has no blank line after it; find then returns npos, and the minimum turns
      // that into the end of the text.
      const std::size_t end = std::min(run.out.find("\n\n", at), run.out.size());
      // The extra character keeps the block's own line end, which the search in the full help
      // relies on.
      blocks.push_back(run.out.substr(at, end - at + 1));
      // Steps over both line ends, so the next block starts with its first letter.
      at = end + 2;
    }
    // One block more than the forms, for the closing paragraph on exit codes. The test stops here
    // on a mismatch because the loop below indexes the blocks by form.
    ASSERT_EQ(static_cast<int>(blocks.size()), c.forms + 1) << run.out;
    EXPECT_EQ(blocks.back(), "Exit codes: 0 success, 1 a file failed, 2 wrong usage; diff, plan diff and merge as they say.\n");
    for (int form = 0; form < c.forms; ++form) {
      std::string block = blocks[static_cast<std::size_t>(form)];
      const std::string usage = "Usage: tarnwick-cli ";
      ASSERT_EQ(block.rfind(usage, 0), 0u) << block;
      // The full help indents a form by two spaces where a command's help writes "Usage:
      // tarnwick-cli ", so the prefix is swapped before the text is looked up.
      block.replace(0, usage.size(), "  ");
      // The line end in front ties the match to the start of a line. The block already ends in
      // one, so the one added behind demands a blank line, and a form cut short would not match.
      EXPECT_NE(full.find("\n" + block + "\n"), std::string::npos) << block;
    }
  }
  EXPECT_FALSE(std::filesystem::exists(gif));
}

// -o names the picture's type by its extension: BMP and PNG are written, whatever the case of
// the extension, and no extension means BMP; another type is refused before anything is read.
// A FIFO has no type of its own and gets BMP, whatever its name.
TEST_F(CliTest, ExportWritesOnlyThePictureTypesItKnows) {
  MapValue town;
  town.SetSize(3, 2);
  const std::string map = (dir / "town.map").string();
  ASSERT_TRUE(WriteMapFile(town, map));
  // The temporary directory doubles as the library directory, so the export does not depend on
  // libraries installed on the machine.
  const std::string libs = dir.Path().string();
  const std::string fifo = (dir / "pipe.gif").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Held open for reading, so that the export's open never waits; the small picture fits in the
  // pipe's buffer and is read after the run, and a refusal leaves nothing to wait for.
  const int fifoReader = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
  ASSERT_GE(fifoReader, 0);
  // The descriptor was opened for writing too, so read never reports an end of file. Thanks to
  // O_NONBLOCK an empty pipe returns -1 instead, which ends the loop rather than hanging the test.
  const auto drainFifo = [&] {
    std::string bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fifoReader, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(n));
    return bytes;
  };

  struct Case {
    std::string name;
    int code;
    std::string start;  // the first bytes written; "" when nothing is
  };
  // Only the last extension counts, so "x.bmp.txt" is refused. The FIFO keeps its .gif name and
  // still has to receive BMP.
  const Case cases[] = {
      {"x.gif", 2, ""},        {"x.JPEG", 2, ""},   {"x.bmp.txt", 2, ""},       {"picture.Bmp", 0, "BM"},
      {"picture.PNG", 0, "\x89PNG"}, {"picture", 0, "BM"}, {"pipe.gif", 0, "BM"},
  };
  for (const Case& c : cases) {
    const std::filesystem::path output = dir / c.name;
    const CliRun run = RunTool({"export", map, "--libs", libs, "-o", output.string()});
    EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err;
    // The FIFO has to go through its own reader: what the export wrote is waiting in the pipe, not
    // in a file.
    const std::string written = output == fifo ? drainFifo() : ReadBytes(output);
    EXPECT_EQ(written.substr(0, c.start.size()), c.start) << c.name;
    if (c.code == 0) {
      EXPECT_EQ(run.err, "") << c.name;
      continue;
    }
    // Reached by the refused types alone; the successful cases have left the loop body above.
    EXPECT_FALSE(std::filesystem::exists(output)) << c.name;
    // One line end means one message. It must name the file, the quoted extension as typed, such
    // as ".JPEG", and both types that would work.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    const std::string extension = output.extension().string();
    for (const std::string& named : {output.string(), "\"" + extension + "\"", std::string(".bmp"), std::string(".png")})
      EXPECT_NE(run.err.find(named), std::string::npos) << run.err;
  }
  ::close(fifoReader);
  // Refused as wrong usage before the map is looked at.
  EXPECT_EQ(RunTool({"export", (dir / "missing.map").string(), "-o", (dir / "x.gif").string()}).code, 2);
}

// A press beyond the map's width or height is named with its line and the map's size; the
// run goes on and the presses after it take effect.
TEST_F(CliTest, ApplyWarnsOfPressesOutsideTheMapAndGoesOn) {
  const std::filesystem::path script = dir / "edit.txt";
  WriteBytes(script, "tile 77\nnormal 9 7\nnormal\t10 0\n\nnormal 0 8\nerase 998 998 ctrl\nnormal 2 2\n");
  const std::filesystem::path out = dir / "out.map";
  const CliRun run = RunTool({"apply", "--new", "10x8", script.string(), "-o", out.string()});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string name = script.string();
  // The tab in the script comes back as a single space: the message is put together from the words
  // of the line, not copied from it.
  EXPECT_EQ(run.err, name + ":3: normal 10 0: outside the map 10 x 8\n" +  //
                         name + ":5: normal 0 8: outside the map 10 x 8\n" +  //
                         name + ":6: erase 998 998 ctrl: outside the map 10 x 8\n");
  MapValue edited;
  ASSERT_TRUE(ReadMapFile(edited, out, false));
  EXPECT_EQ(edited.GetBackImage(2, 2) & 0x7FFF, 77);
  // Large tiles sit on even cells, so the press at (9, 7) is found at (8, 6).
  EXPECT_EQ(edited.GetBackImage(8, 6) & 0x7FFF, 77) << "the block of the corner cell (9, 7)";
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
  // Takes the blank cell by copy and overrides the given fields, so each expected cell still lists
  // every field and a missing one fails the comparison.
  const auto with = [&](Json fields) {
    Json expected = cell;
    expected.update(fields);
    return expected;
  };
  // The order is by x and then by y: (0, 0), (0, 1), (1, 0), (2, 1). The cell at (5, 5) must not
  // appear, as it lies outside the 3 x 2 map.
  const Json cells = Json::array({with({{"BackImage", 101}}), with({{"y", 1}, {"MiddleImage", 5}}),
                                  with({{"x", 1}, {"DoorIndex", 131}, {"DoorOffset", 2}}),
                                  with({{"x", 2}, {"y", 1}, {"FrontImage", 32771}, {"ObjectLibrary", 2}, {"Light", 4}})});
  EXPECT_EQ(info["cells"], cells);
  // Width, height, xorWord, saveTime, counts and cells; a further key would have to be added here.
  EXPECT_EQ(info.size(), 6u);

  const CliRun plain = RunTool({"info", path, "--json"});
  const Json head = Json::parse(plain.out);
  EXPECT_FALSE(head.contains("cells"));
  // Leaving out --cells must change nothing but the "cells" key, so the full object without it has
  // to equal the short one.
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
  MapValue map;
  {
    testing::MapSetup setup(map);
    setup.Size(120, 80);
    // The + 1 keeps cell (0, 0) from being blank, since blank cells are not listed. The largest
    // value is 119 + 79 + 1 = 199, which still fits in a byte.
    for (int x = 0; x < 120; ++x)
      for (int y = 0; y < 80; ++y) setup(x, y).AniTick = static_cast<std::uint8_t>(x + y + 1);
  }
  const auto path = dir / "full.map";
  ASSERT_TRUE(WriteMapFileAt(map, path, 1e300));  // a save time that names no date
  const CliRun run = RunTool({"info", path.string(), "--json", "--cells"});
  ASSERT_EQ(run.code, 0);
  const Json info = Json::parse(run.out);
  EXPECT_EQ(info["saveTime"], "");
  ASSERT_EQ(info["cells"].size(), 9600u);
  // Cells come column by column, 80 to a column, so the last one is at 119 * 80 + 79 = 9599.
  EXPECT_EQ(info["cells"][119 * 80 + 79]["x"], 119);
  EXPECT_EQ(info["cells"][119 * 80 + 79]["y"], 79);
  EXPECT_EQ(info["cells"][119 * 80 + 79]["AniTick"], 119 + 79 + 1);
}

TEST_F(CliTest, InfoNamesTheFileThatCannotBeRead) {
  const auto path = (dir / "broken.map").string();
  // Five bytes, too few for a header, so reading fails before any map data is reached.
  WriteBytes(path, "short");
  const CliRun run = RunTool({"info", path, "--json"});
  EXPECT_EQ(run.code, 1);
  EXPECT_TRUE(run.out.empty());
  EXPECT_EQ(run.err, "tarnwick-cli: " + path + ": the file is shorter than a map header\n");
}


// Every command that prints checks that its output got through.
TEST_F(CliTest, OutputThatCannotBeWrittenFailsEveryCommand) {
  const std::string map = WriteSmallMap("small.map", 0);
  // The plan has to exist first; otherwise the plan commands would fail for want of a file and not
  // because of the output.
  ASSERT_EQ(RunTool({"plan", "new", (dir / "p.mp").string(), "--ident", "P", "--cols", "2", "--rows", "2"}).code, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"info", map},
      {"info", map, "--json"},
      {"info", map, "--json", "--cells"},
      {"plan", "info", (dir / "p.mp").string()},
      {"plan", "info", (dir / "p.mp").string(), "--json"},
      {"--version"},
      {"--help"},
  };
  for (const auto& args : commands) {
    // The stream is made anew for each command, because a stream that has failed stays failed.
    testing::RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // Calls the entry point directly, since the test has to supply the output stream itself.
    EXPECT_EQ(cli::RunCli(args, out, err), 1) << args[0];
    EXPECT_EQ(err.str(), "tarnwick-cli: standard output: write failed\n") << args[0];
  }
}

// The program itself: a reader that went away before the first byte leaves a failed write.
TEST_F(CliTest, ThePipeClosedEarlyIsAFailureOfTheProgram) {
  const std::string map = WriteSmallMap("small.map", 0);
  int output[2];
  // The reading end is closed before the child starts. Were it still open, the child would inherit
  // it and its writes could succeed into the pipe's buffer.
  ASSERT_EQ(::pipe(output), 0);
  ::close(output[0]);  // nobody will read
  testing::PipeCapture errors;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Standard output becomes the pipe without a reader, while errors go to a separate pipe, so that
  // the message can still be collected.
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors.WriteEnd(), STDERR_FILENO);
  std::vector<std::string> args = {TARNWICK_CLI_PROGRAM, "info", map, "--json"};
  std::vector<char*> argv;
  // The pointers refer into the strings of `args`, which must stay unchanged until the spawn; the
  // list has to end with a null pointer.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // No search of PATH takes place, so the first argument must be the path of the program.
  ASSERT_EQ(::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  int status = 0;
  // Waiting before the errors are read is fine for one short message, which fits in the pipe and
  // cannot block the child.
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  const std::string said = errors.Finish();
  // By default a write to such a pipe kills the process with SIGPIPE. This check demands an
  // ordinary exit, so the program has to see the failed write itself and report it.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(said, "tarnwick-cli: standard output: write failed\n");
}

// Outside text reaches standard error with every control character escaped.
TEST_F(CliTest, MessagesShowControlCharactersOfNamesEscaped) {
  struct Case {
    const char* name;
    std::string fileName;
    std::string shown;
  };
  const Case cases[] = {
      {"ESC", "a\x1b[2Jb.map", "a\\x1B[2Jb.map"},
      {"C1 CSI", "a\xc2\x9b" "2Jb.map", "a\\u009B2Jb.map"},
      {"C1 NEL", "a\xc2\x85" "b.map", "a\\u0085b.map"},
      {"a raw 8-bit CSI byte", "a\x9b" "2Jb.map", "a\\x9B2Jb.map"},
      {"DEL", "a\x7f" "b.map", "a\\x7Fb.map"},
      {"text that is not control", "森林 é.map", "森林 é.map"},
  };
  for (const Case& c : cases) {
    const std::string path = (dir / c.fileName).string();
    // None of these files exists; the failure is wanted, because its message repeats the name.
    const CliRun run = RunTool({"info", path});
    EXPECT_EQ(run.code, 1) << c.name;
    EXPECT_EQ(run.err, "tarnwick-cli: " + dir.Path().string() + "/" + c.shown + ": no such file\n") << c.name;
  }
}

TEST_F(CliTest, ConvertOldConvertsEachReadableFileAndSkipsTheRest) {
  // An old file: only row 0 is scrambled, and FrontMark / ObjectLibrary carry no meaning.
  MapValue map;
  {
    testing::MapSetup setup(map);
    setup.Size(1, 2);
    // Stored already scrambled: taking 0x0101 out again leaves 7. The cell in row 1 is stored
    // plain as 9 and must come through unchanged.
    setup(0, 0).MiddleImage = 7 ^ 0x0101;
    setup(0, 1).MiddleImage = 9;
    setup(0, 1).FrontImage = 0x8004;
    setup(0, 1).ObjectLibrary = 9;
  }
  const auto first = dir / "first.map";
  ASSERT_TRUE(WriteMapFile(map, first));
  // The file is patched by hand because the layout needed here scrambles only row 0. The word goes
  // into bytes 23 and 24, and the sizes in bytes 21 to 22 and 25 to 26 are combined with it by
  // XOR, so that decoding gives 1 x 2 again.
  std::string bytes = ReadBytes(first);
  bytes[23] = 0x01;  // the stored word, with the width and height scrambled to match
  bytes[24] = 0x01;
  bytes[21] ^= 0x01;
  bytes[22] ^= 0x01;
  bytes[25] ^= 0x01;
  bytes[26] ^= 0x01;
  WriteBytes(first, bytes);
  const auto second = dir / "zero-width.map";
  // All zero bytes decode to a width of 0, so this file has to be skipped.
  WriteBytes(second, std::string(54, '\0'));
  const auto third = dir / "third.map";
  WriteBytes(third, bytes);

  // The unusable file stands between two good ones, so the third is converted only if the run goes
  // on after a skip.
  const CliRun run = RunTool({"convert-old", first.string(), second.string(), third.string()});
  // One skipped file is enough for exit code 1, although the other two were converted and
  // rewritten in place.
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out, first.string() + ": converted\n" + second.string() + ": skipped\n" + third.string() +
                         ": converted\n2 converted, 1 skipped\n");
  EXPECT_NE(run.err.find(second.string()), std::string::npos);

  MapValue converted;
  ASSERT_TRUE(ReadMapFile(converted, third, false));
  EXPECT_EQ(converted.XorWord(), 0x0101) << "written back with the file's own word";
  EXPECT_EQ(converted.MapGrid().At(0, 0).MiddleImage, 7);
  EXPECT_EQ(converted.MapGrid().At(0, 1).MiddleImage, 9);
  // 0x8004 loses its top bit and leaves 4, and the library number 9 is reset to 0, since neither
  // has a meaning in an old file.
  EXPECT_EQ(converted.MapGrid().At(0, 1).FrontImage, 4);
  EXPECT_EQ(converted.MapGrid().At(0, 1).ObjectLibrary, 0);

  // The first file has already been rewritten by the run above; with nothing skipped the exit code
  // is 0.
  const CliRun clean = RunTool({"convert-old", first.string()});
  EXPECT_EQ(clean.code, 0);
}

}  // namespace
}  // namespace tarnwick
