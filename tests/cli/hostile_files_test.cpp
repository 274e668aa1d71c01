// The command line meets files that are not what they seem: special files in place of outputs
// and inputs, damaged and enormous libraries, folders where files belong.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <memory>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "core/document/map_file.h"
#include "core/imagelib/library_writer.h"
#include "core/render/bmp_writer.h"
#include "support/cli_runner.h"
#include "support/library_fixture.h"
#include "support/png_reader.h"
#include "support/pipe_capture.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

namespace fs = std::filesystem;
using testing::CliRun;
using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

// Runs the tool against FIFOs, links, folders, locked files and damaged libraries, and checks its
// exit code, its messages and what is left on disk. SetUp gives the tests a library of one red 96
// x 64 tile and a 2 x 2 map that the tile covers, which exports as a picture of 12 x 8 pixels.
// Tests then swap or damage one of these files, or put something odd where the output or script
// belongs. Most go through RunTool; the last one spawns the real program, because it depends on
// how the process itself ends.
class HostileFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(libs);
    testing::WriteFixtureLibrary(libs / "Tiles.qbl", {testing::SolidImage(96, 64, testing::FixRed)});
    auto doc = std::make_unique<MapDocument>();
    (void)doc->Resize(2, 2);
    doc->BeginEdit("Test").SetBigTileBlock(0, 0, 1);
    ASSERT_TRUE(WriteMapFile(doc->Map(), map));
  }

  // Runs the tool while another thread reads the FIFO `path` to its end.
  CliRun RunReadingFifo(const std::vector<std::string>& args, const fs::path& path, std::string& received) {
    // Opening a FIFO waits for the other end, so the reader needs a thread of its own: on one
    // thread, the tool's open for writing would never return. The tool has to open the FIFO too,
    // or the join has nothing to end it. Only after the join may the caller look at received.
    std::thread reader([&] { received = ReadBytes(path); });
    CliRun run = RunTool(args);
    reader.join();
    return run;
  }

  // libs and map are built from dir, so it must be declared before them.
  TempDir dir;
  const fs::path libs = dir / "libs";
  const fs::path map = dir / "town.map";
};

// lstat does not follow links, so a link to a FIFO does not count as one. A path that does not
// exist gives false.
bool IsFifo(const fs::path& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0 && S_ISFIFO(status.st_mode);
}

TEST_F(HostileFilesTest, OutputsOntoAFifoStreamThroughIt) {
  const fs::path fifo = dir / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::string picture;
  const CliRun exported = RunReadingFifo({"export", map.string(), "--libs", libs.string(), "-o", fifo.string()}, fifo, picture);
  ASSERT_EQ(exported.code, 0) << exported.err;
  // Had the output been written to a new file and renamed into place, the FIFO would be gone by
  // now.
  EXPECT_TRUE(IsFifo(fifo));
  EXPECT_EQ(picture.substr(0, 2), "BM");
  // A 54-byte header and three bytes a pixel make 54 + 288 = 342. A row takes 12 * 3 = 36 bytes,
  // already a multiple of four, so no padding is added.
  EXPECT_EQ(picture.size(), 54u + 12u * 8u * 3u);

  WriteBytes(dir / "edit.txt", "tile 3\nnormal 0 0\n");
  std::string written;
  const CliRun applied =
      RunReadingFifo({"apply", map.string(), (dir / "edit.txt").string(), "-o", fifo.string()}, fifo, written);
  ASSERT_EQ(applied.code, 0) << applied.err;
  EXPECT_TRUE(IsFifo(fifo));
  MapValue read;
  ASSERT_TRUE(ReadMapBytes(read, written, false));
  EXPECT_EQ(read.GetBackImage(0, 0), 3);
  // The four entries are libs, town.map, out.fifo and edit.txt; the iterator does not go into
  // libs.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 4) << "no temporary file beside it";
}

TEST_F(HostileFilesTest, AnOutputThatIsStandardOutputGetsThePictureAlone) {
  // As "-o /dev/stdout | viewer": standard output is a pipe of the test's own for the while,
  // named through /proc as /dev/stdout names it.
  testing::PipeCapture pipe;
  // Text still buffered from before would otherwise be flushed into the pipe and mix with the
  // picture.
  std::fflush(stdout);
  const int savedOutput = ::dup(STDOUT_FILENO);
  ::dup2(pipe.WriteEnd(), STDOUT_FILENO);
  // From here descriptor 1 is the test's only writing end, so putting standard output back is what
  // lets the reader see the end of the data.
  pipe.CloseWriteEnd();
  fs::create_symlink("/proc/self/fd/1", dir / "stdout");
  // No check stands between the two switches of standard output, because a failure message would
  // go into the pipe.
  const CliRun run = RunTool({"export", map.string(), "--libs", libs.string(), "-o", (dir / "stdout").string()});
  ::dup2(savedOutput, STDOUT_FILENO);  // closes the pipe's last writing end
  ::close(savedOutput);
  const std::string& received = pipe.Finish();
  // The checks come after the old standard output is back, where their messages can be seen.
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.out, "") << "no \"Wrote\" line in the middle of the picture";
  EXPECT_EQ(received.substr(0, 2), "BM");
  EXPECT_EQ(received.size(), 54u + 12u * 8u * 3u);
}

TEST_F(HostileFilesTest, OutputsThroughALinkReplaceItsTargetAndKeepTheLink) {
  fs::create_directory(dir / "pictures");
  WriteBytes(dir / "pictures" / "town.bmp", "old picture");
  // A relative target is resolved from the folder that holds the link, not from the working
  // directory.
  fs::create_symlink("pictures/town.bmp", dir / "latest.bmp");
  const CliRun run = RunTool({"export", map.string(), "--libs", libs.string(), "-o", (dir / "latest.bmp").string()});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_TRUE(fs::is_symlink(dir / "latest.bmp"));
  EXPECT_EQ(ReadBytes(dir / "pictures" / "town.bmp").substr(0, 2), "BM");

  // convert-old writes each map back in place: through the link too.
  fs::create_symlink("town.map", dir / "link.map");
  const CliRun converted = RunTool({"convert-old", (dir / "link.map").string()});
  ASSERT_EQ(converted.code, 0) << converted.err;
  EXPECT_TRUE(fs::is_symlink(dir / "link.map"));
}

TEST_F(HostileFilesTest, OutputsOntoAFolderOrAReadOnlyFileAreRefused) {
  fs::create_directory(dir / "folder.bmp");
  // Renaming a new file over this one would need write permission only on the folder, so the
  // refusal has to come from looking at the file itself.
  WriteBytes(dir / "locked.bmp", "keep me");
  fs::permissions(dir / "locked.bmp", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  struct Case {
    std::string output;
    std::string reason;
  };
  for (const Case& c : {Case{(dir / "folder.bmp").string(), "Is a directory"},
                        Case{(dir / "locked.bmp").string(), "Permission denied"}}) {
    const CliRun run = RunTool({"export", map.string(), "--libs", libs.string(), "-o", c.output});
    EXPECT_EQ(run.code, 1) << c.output;
    // The whole message is compared, so the reason must be the system's own wording and nothing
    // else may be printed.
    EXPECT_EQ(run.err, "tarnwick-cli: " + c.output + ": " + c.reason + "\n");
  }
  EXPECT_EQ(ReadBytes(dir / "locked.bmp"), "keep me");
  EXPECT_TRUE(fs::is_empty(dir / "folder.bmp"));
}

// Neither FIFO ever gets a writer, so a plain blocking open for reading would hang the test
// instead of failing it. A useless index only costs images and the export still succeeds, while a
// useless script is an error.
TEST_F(HostileFilesTest, AFifoNamedLikeAnIndexOrAScriptIsNotWaitedOn) {
  fs::remove(libs / "Tiles.QBX");
  ASSERT_EQ(::mkfifo((libs / "Tiles.QBX").c_str(), 0600), 0);
  const CliRun exported = RunTool({"export", map.string(), "--libs", libs.string(), "-o", (dir / "o.bmp").string()});
  EXPECT_EQ(exported.code, 0) << exported.err;

  ASSERT_EQ(::mkfifo((dir / "script.fifo").c_str(), 0600), 0);
  const CliRun applied = RunTool({"apply", map.string(), (dir / "script.fifo").string(), "-o", (dir / "x.map").string()});
  EXPECT_EQ(applied.code, 1);
  EXPECT_NE(applied.err.find("script.fifo"), std::string::npos) << applied.err;
}

// With --new there is no input map to fail on, so the script is the only thing that can be
// refused. The output must not have been created by then.
TEST_F(HostileFilesTest, AFolderAsTheScriptIsAnErrorNamingIt) {
  fs::create_directory(dir / "scripts");
  const std::string out = (dir / "x.map").string();
  const CliRun run = RunTool({"apply", "--new", "5x5", (dir / "scripts").string(), "-o", out});
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "tarnwick-cli: " + (dir / "scripts").string() + ": cannot read the script: not a regular file\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(HostileFilesTest, ScriptErrorsShowControlCharactersEscaped) {
  struct Case {
    std::string text;
    std::string shown;
  };
  // Control bytes and 0x7F come out as \x and two capital hex digits, while the two bytes of the
  // accented letter pass unchanged. The first text is given its length, 10, because the string
  // would otherwise end at the zero byte. The last case also shows that a relative set name is
  // looked up in the script's folder.
  const Case cases[] = {
      {std::string("pa\0nt 1 1\n", 10), "unknown command 'pa\\x00nt'"},
      {"auto 1 1 \x1b[2J\n", "auto: unexpected '\\x1B[2J'"},
      {"fill-attribute 1 1 \x7f\n", "fill-attribute: unknown button '\\x7F'"},
      {"caf\xC3\xA9 1 1\n", "unknown command 'caf\xC3\xA9'"},
      {"sets a\x01.set\n", (dir / "a\\x01.set").string() + ": no such file"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir / "bad.txt", c.text);
    const CliRun run = RunTool({"apply", "--new", "5x5", (dir / "bad.txt").string(), "-o", (dir / "x.map").string()});
    EXPECT_EQ(run.code, 1);
    // Each script fails on its first line, hence the ":1:" after the file name.
    EXPECT_EQ(run.err, (dir / "bad.txt").string() + ":1: " + c.shown + "\n");
    EXPECT_EQ(run.err.find('\0'), std::string::npos);
  }
}

TEST_F(HostileFilesTest, ExportNamesMissingLibrariesAndFolders) {
  const std::string out = (dir / "o.bmp").string();
  struct Case {
    std::string libs;
    std::string error;
  };
  WriteBytes(dir / "plain.txt", "x");
  for (const Case& c : {Case{(dir / "nowhere").string(), "no such folder"}, Case{(dir / "plain.txt").string(), "not a folder"}}) {
    const CliRun run = RunTool({"export", map.string(), "--libs", c.libs, "-o", out});
    // A bad --libs argument ends with code 2, unlike the code 1 of files that cannot be read or
    // written, and no picture is started.
    EXPECT_EQ(run.code, 2) << c.libs;
    EXPECT_EQ(run.err, "tarnwick-cli: export: --libs " + c.libs + ": " + c.error + "\n");
    EXPECT_FALSE(fs::exists(out));
  }

  // An existing folder without the small tiles and objects the map draws from: named, and the
  // picture is made all the same. Libraries the map does not use are not mentioned.
  auto doc = std::make_unique<MapDocument>();
  // The map is read back and added to, so it still uses Tiles.qbl, which exists and must not be
  // named in the errors.
  ASSERT_TRUE(ReadMapFile(*doc, map, false));
  doc->BeginEdit("Test").SetMiddleImage(1, 1, 4);
  // Objects are numbered 65535 to a library: 5 * 65535 + 2 skips five whole libraries and falls in
  // the sixth, Objects6.qbl.
  doc->BeginEdit("Test").SetObject(0, 1, 5 * 65535 + 2);
  ASSERT_TRUE(WriteMapFile(doc->Map(), map));
  const CliRun run = RunTool({"export", map.string(), "--libs", libs.string(), "-o", out});
  EXPECT_EQ(run.code, 0);
  EXPECT_EQ(run.err, "tarnwick-cli: " + (libs / "SmTiles.Qbl").string() +
                         ": no such library; the map's images from it are left out\n"
                         "tarnwick-cli: " + (libs / "Objects6.qbl").string() +
                         ": no such library; the map's images from it are left out\n");
  EXPECT_EQ(ReadBytes(out).substr(0, 2), "BM");
}

TEST_F(HostileFilesTest, ExportNamesEveryLibraryAndImageItLeavesOutAndWritesThePicture) {
  const std::string out = (dir / "o.png").string();
  const fs::path qbl = libs / "Tiles.qbl";
  const fs::path qbx = libs / "Tiles.QBX";
  const std::string tile = "tarnwick-cli: " + qbl.string() + ": image 0 left out: ";
  const std::string index = "tarnwick-cli: " + qbx.string() + ": ";
  struct Case {
    const char* what;
    // Run on a freshly written library, just before the export.
    std::function<void()> damage;
    std::string err;
    std::uint32_t topLeft;  // of the tile, white where it was left out
  };
  const std::uint32_t red = testing::FixtureColour(testing::FixRed);
  const std::uint32_t white = 0xFFFFFFFFu;
  // Each row pairs one kind of damage with the exact error text and the colour expected at the top
  // left. In the row with the absurd count, the library is written with 0x7FFFFFFF, or 2147483647,
  // yet the message speaks of 89478395 images; the one the index lists is still drawn.
  const Case cases[] = {
      {"intact", [] {}, "", red},
      {"no index", [&] { fs::remove(qbx); }, index + "no such file; every image of Tiles.qbl is left out\n", white},
      {"a folder as the index",
       [&] {
         fs::remove(qbx);
         fs::create_directory(qbx);
       },
       index + "not a regular file; every image of Tiles.qbl is left out\n", white},
      {"pixels past the end of the file", [&] { fs::resize_file(qbl, fs::file_size(qbl) - 1); },
       tile + "its 96 x 64 pixels run past the end of the file\n", white},
      // Files of 1 GiB that are mostly holes (black pixels): they cost no disk space.
      {"an absurd image count",
       [&] { testing::WriteSparseLibrary(qbl, std::int64_t{1} << 30, 0x7FFFFFFFu, 96, 64); },
       index + "lists 1 of the 89478395 images of Tiles.qbl; the others are left out\n",
       testing::FixtureColour(testing::FixBlack)},
      {"an image too large for the game",
       [&] { testing::WriteSparseLibrary(qbl, std::int64_t{1} << 30, 1, 32767, 32767); },
       tile + "larger than 4096 pixels a side: 32767 x 32767 pixels\n", white},
  };
  for (const Case& c : cases) {
    // Writing the library anew undoes the previous row's damage, so the rows do not depend on
    // their order.
    testing::WriteFixtureLibrary(qbl, {testing::SolidImage(96, 64, testing::FixRed)});
    c.damage();
    const CliRun run = RunTool({"export", map.string(), "--libs", libs.string(), "-o", out});
    EXPECT_EQ(run.code, 0) << c.what;
    EXPECT_EQ(run.err, c.err) << c.what;
    const testing::PngPicture picture = testing::DecodePng(ReadBytes(out));
    // The picture keeps its 12 x 8 size even when its only tile is left out.
    ASSERT_EQ(picture.Pixels.size(), 12u * 8u) << c.what;
    EXPECT_EQ(picture.Pixels[0], c.topLeft) << c.what;
    // One row leaves a folder under this name, which has to go before the next row writes the
    // library again; remove_all takes a file or a folder.
    fs::remove_all(qbx);
  }
}

// What a closed pipe does to the program is decided in its main(): this runs the real one.
TEST_F(HostileFilesTest, AReaderThatClosesThePipeEndsTheExportWithAWriteError) {
  auto doc = std::make_unique<MapDocument>();
  (void)doc->Resize(200, 200);  // a picture of 1200 x 800: far more than a pipe holds
  {
    // The block ends the edit before the map is written. Steps of two fit because one big tile
    // covers 2 x 2 cells.
    MapEdit edit = doc->BeginEdit("Test");
    for (int x = 0; x < 200; x += 2)
      for (int y = 0; y < 200; y += 2) edit.SetBigTileBlock(x, y, 1);
  }
  ASSERT_TRUE(WriteMapFile(doc->Map(), map));
  const fs::path fifo = dir / "out.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened first, without waiting for a writer, and not handed on to the child.
  int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  // A copy of this descriptor in the child would count as a reader, and closing ours would then
  // not break the pipe.
  ASSERT_GE(reader, 0);

  testing::PipeCapture output;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Both output streams of the child go into one pipe, so the final comparison also proves that
  // nothing was printed on standard output.
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output.WriteEnd(), STDERR_FILENO);
  std::vector<std::string> args = {TARNWICK_CLI_PROGRAM, "export", map.string(), "--libs", libs.string(), "-o", fifo.string()};
  std::vector<char*> argv;
  // argv points into the strings of args, which must stay alive and unchanged until the spawn. The
  // list has to end with a null pointer.
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  ASSERT_EQ(::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // While the test held its own writing end, Finish could not see the end of the output.
  output.CloseWriteEnd();

  // The first bytes of the picture, then the reader goes away.
  pollfd ready{reader, POLLIN, 0};
  // The reader does not block, so reading before the child has written would return at once
  // without data; poll waits up to two minutes for the first bytes.
  EXPECT_EQ(::poll(&ready, 1, 120'000), 1) << "the export never began to write";
  char start[2] = {};
  // Only two bytes are taken. The picture has 1200 * 800 * 3 = 2880000 bytes of pixels, so the
  // child still has most of it to write when the reader closes.
  EXPECT_EQ(::read(reader, start, 2), 2);
  EXPECT_EQ(std::string(start, 2), "BM");
  ::close(reader);

  int status = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  // WNOHANG returns 0 while the child runs, which lets the loop keep a deadline. A child that
  // overruns it is killed and then waited for, so no process is left behind.
  while (::waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &status, 0);
      FAIL() << "the export did not end";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // By default a write to a pipe without a reader kills the process with SIGPIPE. The program must
  // instead see the failed write, report it and exit by itself with code 1.
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output.Finish(), "tarnwick-cli: " + fifo.string() + ": write failed: Broken pipe\n");
}

}  // namespace
}  // namespace tarnwick
