/*
 * Runs the `demo` and `export` commands and checks the files they write. One demo workspace is
 * made for the whole suite and then only read; a test that needs a damaged or moved copy makes it
 * in its own folder. The demo tests check that libraries, set files and map agree with each other,
 * since the map may only name images the libraries hold. The export tests draw that map and
 * compare pictures byte by byte or pixel by pixel. Some change the working directory, which
 * belongs to the whole process, and must put it back before going on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <sstream>

#include "cli/demo_workspace.h"
#include "core/document/map_file.h"
#include "core/imagelib/image_libraries.h"
#include "core/pixels/surface.h"
#include "support/cli_runner.h"
#include "support/png_reader.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::ReadBytes;
using testing::RunTool;
using testing::TempDir;
using testing::WriteBytes;

// The demo workspace is written once for the whole suite: drawing it takes a moment.
class DemoExportTest : public ::testing::Test {
 protected:
  // The folder has to exist before the command runs, since its path is an argument. The run's
  // result is kept instead of being checked here, so that a test can assert the exit code and show
  // the error text itself.
  static void SetUpTestSuite() {
    workspace = new TempDir;
    demoRun = new testing::CliRun(RunTool({"demo", (workspace->Path() / "ws").string()}));
  }
  // A repeated run of the suite calls SetUpTestSuite again, which assigns both pointers anew.
  static void TearDownTestSuite() {
    delete demoRun;
    delete workspace;
  }
  static std::filesystem::path Ws() { return workspace->Path() / "ws"; }

  static TempDir* workspace;
  static testing::CliRun* demoRun;
  // A folder for one test's own output, apart from the shared workspace.
  TempDir dir;
};

TempDir* DemoExportTest::workspace = nullptr;
testing::CliRun* DemoExportTest::demoRun = nullptr;

// Splits strictly at CR LF: "a\r\nb\r\n" gives "a" and "b", and an empty text gives no lines. A
// rest without its CR LF is reported as a failure and left out of the result, so a lone LF or a
// missing final line end is caught.
std::vector<std::string> SplitCrLfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      ADD_FAILURE() << "a line without CR LF: " << text.substr(at);
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

TEST_F(DemoExportTest, DemoWritesEveryFile) {
  ASSERT_EQ(demoRun->code, 0) << demoRun->err;
  // The names are checked in exactly this mixed case, which matters where the file system tells
  // upper from lower case.
  for (const char* name : {"Tiles.qbl", "Tiles.QBX", "SmTiles.Qbl", "SmTiles.QBX", "Objects.qbl", "Objects.QBX",
                           "Objects2.qbl", "Objects2.QBX", "Objects3.qbl", "Objects3.QBX", "quorv.set", "Tile.Atr",
                           "demo.map"})
    EXPECT_TRUE(std::filesystem::is_regular_file(Ws() / name)) << name;
}

TEST_F(DemoExportTest, DemoLibrariesHoldTheRolesTheToolsNeed) {
  ASSERT_EQ(demoRun->code, 0);
  ImageLibraries libraries;
  libraries.OpenAll(Ws());
  TQbImages& tiles = libraries.Tiles();
  ASSERT_GE(tiles.ImageCount(), 100);
  // Big tiles come in sets of 50, and a library may not end in the middle of one. The sample below
  // takes tiles from the first two sets and the very last image.
  EXPECT_EQ(tiles.ImageCount() % 50, 0);
  for (int n : {0, 5, 13, 23, 99, tiles.ImageCount() - 1}) {
    const DecodedImage* image = tiles.ImageBitmap(n);
    ASSERT_NE(image, nullptr) << n;
    EXPECT_EQ(image->Width, 96);
    EXPECT_EQ(image->Height, 64);
    // Big tiles are drawn opaquely: no black holes.
    EXPECT_EQ(std::count(image->Pixels.begin(), image->Pixels.end(), ColourBlack), 0) << n;
  }
  TQbImages& small = libraries.SmTiles();
  ASSERT_GE(small.ImageCount(), 60);
  // Small tiles are counted in groups of 60, and the last three images of the first group, 57 to
  // 59, are the markers.
  EXPECT_EQ(small.ImageCount() % 60, 0);
  for (int n : {57, 58, 59}) ASSERT_NE(small.ImageBitmap(n), nullptr) << "marker " << n;
  // A north edge (group 1) is clear above and filled below; a full tile is filled.
  const DecodedImage* north = small.ImageBitmap(8);
  ASSERT_NE(north, nullptr);
  // Black stands for clear in these images, so the first pixel, at the top, must be black and the
  // last, at the bottom, must not.
  EXPECT_EQ(north->Pixels.front(), ColourBlack);
  EXPECT_NE(north->Pixels.back(), ColourBlack);
  const DecodedImage* full = small.ImageBitmap(0);
  EXPECT_EQ(std::count(full->Pixels.begin(), full->Pixels.end(), ColourBlack), 0);
  int tallest = 0;
  for (int library = 0; library < 3; ++library) {
    TQbImages& objects = libraries.Objects(library);
    EXPECT_GT(objects.ImageCount(), 0) << library;
    for (int n = 0; n < objects.ImageCount(); ++n) tallest = std::max(tallest, objects.ImageBitmap(n)->Height);
  }
  EXPECT_GT(tallest, 3 * 32);  // some objects reach far above their cell
}

TEST_F(DemoExportTest, ObjectSetAndAttributeFilesFollowTheirFormat) {
  ASSERT_EQ(demoRun->code, 0);
  const std::vector<std::string> sets = SplitCrLfLines(ReadBytes(Ws() / "quorv.set"));
  ASSERT_GE(sets.size(), 3u);
  EXPECT_EQ(sets[0], "NEW");
  EXPECT_EQ(sets[1], "[0]");
  int headers = 0;
  // Starts after the "NEW" line. The counter rises with each header, so the headers must read [0],
  // [1], [2] without a gap or a repeat. Any other line is a record of 11 words that ends in a
  // space, with t or f as its eighth word.
  for (std::size_t i = 1; i < sets.size(); ++i) {
    if (sets[i].front() == '[') {
      EXPECT_EQ(sets[i], "[" + std::to_string(headers++) + "]");
      continue;
    }
    ASSERT_EQ(sets[i].back(), ' ') << sets[i];
    std::istringstream values(sets[i]);
    std::vector<std::string> words;
    for (std::string word; values >> word;) words.push_back(word);
    ASSERT_EQ(words.size(), 11u) << sets[i];
    EXPECT_TRUE(words[7] == "t" || words[7] == "f") << sets[i];
  }
  EXPECT_GE(headers, 3);

  const std::vector<std::string> attributes = SplitCrLfLines(ReadBytes(Ws() / "Tile.Atr"));
  ImageLibraries libraries;
  libraries.OpenAll(Ws());
  // One line for each set of 50 tiles: a library of 100 images needs exactly two.
  EXPECT_EQ(static_cast<int>(attributes.size()), libraries.Tiles().ImageCount() / 50);
  for (const std::string& line : attributes) EXPECT_TRUE(line == "0" || line == "1") << line;
}

TEST_F(DemoExportTest, DemoMapShowsEveryLayerWithImagesThatExist) {
  ASSERT_EQ(demoRun->code, 0);
  MapValue map;
  const Result read = ReadMapFile(map, Ws() / "demo.map", false);
  ASSERT_TRUE(read) << read.Reason();
  EXPECT_EQ(map.MapWidth(), cli::DemoMapWidth);
  EXPECT_EQ(map.MapHeight(), cli::DemoMapHeight);
  ImageLibraries libraries;
  libraries.OpenAll(Ws());
  std::set<int> bigSets;
  int small = 0, objects = 0, backMarks = 0, frontMarks = 0, lights = 0, doors = 0;
  for (int x = 0; x < map.MapWidth(); ++x)
    for (int y = 0; y < map.MapHeight(); ++y) {
      const MapCell& cell = map.MapGrid().At(x, y);
      backMarks += (cell.BackImage & BackMark) != 0;
      frontMarks += (cell.FrontImage & FrontMark) != 0;
      lights += cell.Light != 0;
      doors += cell.DoorIndex != 0;
      const int back = map.GetBackImage(x, y);
      // A big tile is placed only where both x and y are even, so the back image is looked up in
      // those cells alone. Dividing by 50 gives its set, and the set container counts how many
      // different ones the map uses.
      if (x % 2 == 0 && y % 2 == 0) {
        ASSERT_TRUE(back >= 0 && back < libraries.Tiles().ImageCount()) << x << "," << y;
        bigSets.insert(back / 50);
      }
      // A negative number means that the cell has no small tile.
      if (const int middle = map.GetMiddleImage(x, y); middle >= 0) {
        ++small;
        EXPECT_LT(middle, libraries.SmTiles().ImageCount());
      }
      // The mask drops the mark bit, so a cell that holds a mark and no image is not counted as an
      // object.
      if ((cell.FrontImage & 0x7FFF) != 0) {
        ++objects;
        const int number = map.GetObjectNumber(x, y);
        // The number combines library and image: the remainder by 65535 is the image within the
        // library that ObjectLibraryOf names.
        EXPECT_LT(number % 65535, libraries.Objects(ObjectLibraryOf(number)).ImageCount()) << x << "," << y;
      }
    }
  EXPECT_GE(bigSets.size(), 5u);
  EXPECT_GT(small, 50);
  EXPECT_GT(objects, 50);
  EXPECT_GT(backMarks, 0);
  EXPECT_GT(frontMarks, 0);
  EXPECT_GT(lights, 0);
  EXPECT_GT(doors, 0);
}

TEST_F(DemoExportTest, DemoUsageAndFailures) {
  EXPECT_EQ(RunTool({"demo"}).code, 2);
  EXPECT_EQ(RunTool({"demo", "a", "b"}).code, 2);
  // A plain file stands where the parent folder would have to be, so the workspace cannot be
  // created. This gives 1, while wrong arguments give 2, and the message must be a single line
  // with the path.
  WriteBytes(dir / "file", "x");
  const testing::CliRun blocked = RunTool({"demo", (dir / "file" / "ws").string()});
  EXPECT_EQ(blocked.code, 1);
  EXPECT_NE(blocked.err.find((dir / "file" / "ws").string()), std::string::npos) << blocked.err;
  EXPECT_EQ(std::count(blocked.err.begin(), blocked.err.end(), '\n'), 1);
}

TEST_F(DemoExportTest, ExportWritesBmpOrPng) {
  ASSERT_EQ(demoRun->code, 0);
  const std::string map = (Ws() / "demo.map").string();
  const testing::CliRun bmp = RunTool({"export", map, "--libs", Ws().string(), "-o", (dir / "o.bmp").string()});
  ASSERT_EQ(bmp.code, 0) << bmp.err;
  const std::string bytes = ReadBytes(dir / "o.bmp");
  ASSERT_GT(bytes.size(), 54u);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  // Reads the two low bytes of a little-endian number, enough for sizes below 65536. Offsets 18
  // and 22 are the width and height in a BMP header, and a map cell is drawn 6 x 4 pixels.
  const auto u32 = [&](std::size_t at) {
    return static_cast<int>(static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  EXPECT_EQ(u32(18), cli::DemoMapWidth * 6);
  EXPECT_EQ(u32(22), cli::DemoMapHeight * 4);

  const testing::CliRun png = RunTool({"export", map, "-o", (dir / "o.png").string(), "--libs", Ws().string()});
  ASSERT_EQ(png.code, 0) << png.err;
  // The PNG, inflated by zlib, shows exactly the BMP's pixels, and is much the smaller file.
  const std::string pngBytes = ReadBytes(dir / "o.png");
  const testing::PngPicture decoded = testing::DecodePng(pngBytes);
  ASSERT_EQ(decoded.Width, cli::DemoMapWidth * 6);
  ASSERT_EQ(decoded.Height, cli::DemoMapHeight * 4);
  // BMP rows are padded to a multiple of 4 bytes. A row of 6 pixels takes 18 bytes, and (18 + 3)
  // with its low two bits cleared is 20.
  const std::size_t rowBytes = (static_cast<std::size_t>(decoded.Width) * 3 + 3) & ~std::size_t{3};
  for (int y = 0; y < decoded.Height; ++y)
    for (int x = 0; x < decoded.Width; ++x) {
      // The pixels begin after 54 bytes of headers, and the rows run from bottom to top, so the
      // picture's row 0 is the last one in the file. Each pixel is stored as blue, green, red; the
      // alpha byte is set to full to match the decoded PNG.
      const std::size_t at = 54 + static_cast<std::size_t>(decoded.Height - 1 - y) * rowBytes + static_cast<std::size_t>(x) * 3;
      const std::uint32_t bmpPixel = 0xFF000000u | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 16 |
                                     static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8 |
                                     static_cast<unsigned char>(bytes[at]);
      ASSERT_EQ(decoded.Pixels[static_cast<std::size_t>(y) * decoded.Width + x], bmpPixel) << x << "," << y;
    }
  EXPECT_LT(pngBytes.size() * 2, bytes.size());

  // Without -o the picture is "map.bmp" in the working directory.
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir.Path());
  const testing::CliRun plain = RunTool({"export", map, "--libs", Ws().string()});
  // The old directory is restored before anything is checked.
  std::filesystem::current_path(previous);
  EXPECT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(ReadBytes(dir / "map.bmp"), bytes);
}

// Run from another folder, the export finds the libraries beside the map, as the editor does;
// then in the working directory; --libs overrides both. With none of the libraries the map draws
// from, it fails and names where it looked.
TEST_F(DemoExportTest, ExportLooksForTheLibrariesBesideTheMapThenInTheWorkingDirectory) {
  ASSERT_EQ(demoRun->code, 0);
  const std::filesystem::path elsewhere = dir / "elsewhere";
  const std::filesystem::path maps = dir / "maps";
  std::filesystem::create_directories(elsewhere);
  std::filesystem::create_directories(maps);
  std::filesystem::copy_file(Ws() / "demo.map", maps / "demo.map");
  const std::string reference = (dir / "reference.bmp").string();
  // The picture every successful case must match byte for byte, whichever way its libraries were
  // found.
  ASSERT_EQ(RunTool({"export", (Ws() / "demo.map").string(), "--libs", Ws().string(), "-o", reference}).code, 0);

  struct Case {
    const char* name;
    std::filesystem::path map;
    std::filesystem::path workingDirectory;
    std::vector<std::string> extra;
    int code;
    std::string named;  // in the error, for a failure
  };
  // `maps` holds a copy of the map without libraries, and `elsewhere` is empty. The last row has
  // libraries both beside the map and in the working directory, yet it must fail, because --libs
  // replaces the search instead of adding a folder to it.
  const Case cases[] = {
      {"beside the map", Ws() / "demo.map", elsewhere, {}, 0, ""},
      {"in the working directory", maps / "demo.map", Ws(), {}, 0, ""},
      {"--libs", maps / "demo.map", elsewhere, {"--libs", Ws().string()}, 0, ""},
      {"nowhere", maps / "demo.map", elsewhere, {}, 1,
       "none of the libraries it draws from (Tiles.qbl, SmTiles.Qbl, Objects.qbl, Objects2.qbl, Objects3.qbl) is in " +
           maps.string() + " or ."},
      {"not in --libs", Ws() / "demo.map", Ws(), {"--libs", elsewhere.string()}, 1, "is in " + elsewhere.string() + ";"},
  };
  const auto previous = std::filesystem::current_path();
  for (const Case& c : cases) {
    const std::string out = (dir / (std::string(c.name) + ".bmp")).string();
    std::vector<std::string> args = {"export", c.map.string(), "-o", out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    std::filesystem::current_path(c.workingDirectory);
    const testing::CliRun run = RunTool(args);
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.code, c.code) << c.name << ": " << run.err;
    if (c.code == 0) {
      EXPECT_EQ(ReadBytes(out), ReadBytes(reference)) << c.name;
    } else {
      EXPECT_NE(run.err.find(c.named), std::string::npos) << c.name << ": " << run.err;
      // A failed export may leave no picture behind, not even an empty one.
      EXPECT_FALSE(std::filesystem::exists(out)) << c.name;
    }
  }
}

TEST_F(DemoExportTest, ALibraryThatIsALoopOfLinksIsNamedAsOne) {
  ASSERT_EQ(demoRun->code, 0);
  const std::filesystem::path libs = dir / "libs";
  std::filesystem::copy(Ws(), libs);
  std::filesystem::remove(libs / "Tiles.qbl");
  // The target is relative and so is looked up in the link's own folder, which makes the link
  // point at itself. The original file has to be removed first, since a link cannot be created
  // over it.
  std::filesystem::create_symlink("Tiles.qbl", libs / "Tiles.qbl");
  const testing::CliRun run =
      RunTool({"export", (libs / "demo.map").string(), "-o", (dir / "o.bmp").string()});
  // The other libraries still open, so the picture is drawn without the big tiles and the trouble
  // is only reported. It must be described as a loop, not as a file that is absent.
  EXPECT_EQ(run.code, 0) << "the picture is still worth having";
  EXPECT_NE(run.err.find((libs / "Tiles.qbl").string() + ": a loop of symbolic links"), std::string::npos) << run.err;
  EXPECT_EQ(run.err.find("no such library"), std::string::npos) << run.err;
}

TEST_F(DemoExportTest, ExportErrors) {
  struct Case {
    std::vector<std::string> args;
    int code;
    std::string named;  // what the error line must name
  };
  const std::string missing = (dir / "missing.map").string();
  const std::string map = (Ws() / "demo.map").string();
  const std::string noFolder = (dir / "no" / "map.bmp").string();
  // The first four rows are wrong command lines and give 2. The last two are correct ones that
  // fail on a file, an absent map and an output folder that does not exist, and give 1.
  const Case cases[] = {
      {{"export"}, 2, "no map"},
      {{"export", map, "--bogus"}, 2, "--bogus"},
      {{"export", map, "-o"}, 2, "-o"},
      {{"export", map, map}, 2, "one map"},
      {{"export", missing, "-o", (dir / "x.bmp").string()}, 1, missing},
      {{"export", map, "--libs", Ws().string(), "-o", noFolder}, 1, noFolder},
  };
  for (const Case& c : cases) {
    const testing::CliRun run = RunTool(c.args);
    EXPECT_EQ(run.code, c.code) << c.named;
    EXPECT_NE(run.err.find(c.named), std::string::npos) << run.err;
    // Exactly one line per error, so a usage text or a second message after it would fail the
    // test.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "x.bmp"));
}

}  // namespace
}  // namespace tarnwick
