#include "core/render/overview_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

#include "core/document/map_document.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/bmp_writer.h"
#include "core/imagelib/library_writer.h"
#include "support/library_fixture.h"
#include "support/map_fixture.h"
#include "support/png_reader.h"

namespace tarnwick {
namespace {

using namespace testing;

constexpr std::uint8_t FixLight = 200;

class OverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFixtureLibrary(dir / "Tiles.qbl", {SolidImage(96, 64, FixRed), SolidImage(96, 64, FixGrey)});
    // Left half blue, right half black: the black half is transparent.
    LibraryImage half{48, 32, {}};
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 48; ++x) half.Pixels.push_back(x < 24 ? FixBlue : FixBlack);
    WriteFixtureLibrary(dir / "SmTiles.Qbl", {half}, LibraryHeaderForm::Short56);
    WriteFixtureLibrary(dir / "Objects.qbl", {SolidImage(48, 64, FixGreen), SolidImage(48, 64, FixYellow),
                                              SolidImage(16, 96, FixNearBlack), SolidImage(96, 32, FixBlue)});
    WriteFixtureLibrary(dir / "Objects2.qbl", {SolidImage(48, 32, FixLight)});
    libraries.OpenAll(dir.Path());
    (void)doc->Resize(4, 4);
  }

  void Object(int x, int y, std::int32_t objectNumber) { edit->SetObject(x, y, objectNumber + 1); }

  TempDir dir;
  ImageLibraries libraries;
  std::unique_ptr<MapDocument> doc = std::make_unique<MapDocument>();
  testing::OpenEdit edit{*doc};
};

TEST_F(OverviewTest, CraftedMapPixelByPixel) {
  edit->SetBackImage(0, 0, 1);                   // red
  edit->CellAt(2, 0)->BackImage = BackMark | 1;  // marked: names no image
  edit->SetBackImage(2, 2, 2);                   // grey
  edit->SetBackImage(3, 2, 1);                   // odd cell: never drawn
  edit->SetMiddleImage(0, 0, 1);
  edit->SetMiddleImage(1, 0, 1);  // under an object
  edit->SetMiddleImage(3, 3, 1);
  Object(3, 0, 2);            // tall: cut at the top edge
  Object(1, 1, 0);            // over the small tile
  Object(0, 2, 3);            // wide, under the next one in its row
  Object(1, 2, 0);
  Object(2, 2, 0);            // under the one of the next row
  Object(0, 3, 65535);        // "Objects2.qbl", image 0
  Object(2, 3, 1);

  const Surface picture = RenderOverview(doc->Map(), libraries);
  ASSERT_EQ(picture.Width(), 24);
  ASSERT_EQ(picture.Height(), 16);
  const std::map<char, std::uint32_t> colours = {
      {'W', ColourWhite},           {'R', FixtureColour(FixRed)},    {'G', FixtureColour(FixGreen)},
      {'B', FixtureColour(FixBlue)}, {'Y', FixtureColour(FixYellow)}, {'K', FixtureColour(FixGrey)},
      {'N', FixtureColour(FixNearBlack)}, {'L', FixtureColour(FixLight)}};
  const char* const expected[4] = {
      "BBBRRRGGGGGGWWWWWWNNWWWW",  // rows 0-3
      "RRRRRRGGGGGGGGGGGGWWWWWW",  // rows 4-7
      "BBBBBBGGGGGGYYYYYYKKKKKK",  // rows 8-11
      "LLLLLLWWWWWWYYYYYYBBBKKK",  // rows 12-15
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 24; ++x)
      ASSERT_EQ(picture.Pixel(x, y), colours.at(expected[y / 4][x])) << "pixel " << x << "," << y;
}

TEST_F(OverviewTest, SizeFollowsTheMapAndEmptyMapsAreWhite) {
  (void)doc->Resize(200, 200);
  const Surface picture = RenderOverview(doc->Map(), libraries);
  EXPECT_EQ(picture.Width(), 1200);
  EXPECT_EQ(picture.Height(), 800);
  EXPECT_TRUE(std::all_of(picture.Data(), picture.Data() + 1200 * 800, [](std::uint32_t p) { return p == ColourWhite; }));
}

TEST_F(OverviewTest, WritesABmpThatReplacesTheOldOne) {
  edit->SetBackImage(0, 0, 1);
  const auto path = dir / "map.bmp";
  WriteBytes(path, "an older picture");
  const Result written = ExportOverview(doc->Map(), libraries, path);
  ASSERT_TRUE(written) << written.Reason();
  const std::string bytes = ReadBytes(path);
  // 24 x 16 pixels, rows of 72 bytes, bottom-up.
  ASSERT_EQ(bytes.size(), 54u + 72 * 16);
  EXPECT_EQ(bytes.substr(0, 2), "BM");
  const auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                      static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                      static_cast<unsigned char>(bytes[at + 3]) << 24);
  };
  EXPECT_EQ(u32(18), 24u);
  EXPECT_EQ(u32(22), 16u);
  EXPECT_EQ(bytes[28], 24);
  const std::size_t topLeft = 54 + 72 * 15;  // the last row stored is the top one
  EXPECT_EQ(static_cast<unsigned char>(bytes[topLeft + 2]), 0xFF);  // red
  EXPECT_EQ(static_cast<unsigned char>(bytes[topLeft + 1]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(bytes[54]), 0xFF);  // bottom-left: white
}

TEST_F(OverviewTest, AFailedWriteLeavesTheOldFileAndSaysWhy) {
  std::filesystem::create_directory(dir / "map.bmp");
  WriteBytes(dir / "map.bmp" / "keep", "x");
  const Result refused = ExportOverview(doc->Map(), libraries, dir / "map.bmp");
  EXPECT_FALSE(refused);
  EXPECT_FALSE(refused.Reason().empty());
  EXPECT_EQ(ReadBytes(dir / "map.bmp" / "keep"), "x");
  EXPECT_FALSE(ExportOverview(doc->Map(), libraries, dir / "no-folder" / "map.bmp"));
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 9);  // four libraries, their indexes and the "map.bmp" folder
}

TEST_F(OverviewTest, AMapWithoutCellsHasNoPngAndTheOldFileStays) {
  const auto path = dir / "map.png";
  WriteBytes(path, "an older picture");
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 4}, std::pair{4, 0}}) {
    (void)doc->Resize(width, height);
    const Result refused = ExportOverview(doc->Map(), libraries, path);
    EXPECT_FALSE(refused) << width << " x " << height;
    EXPECT_FALSE(refused.Reason().empty());
    EXPECT_EQ(ReadBytes(path), "an older picture");
  }
}

// A PNG is deflated while its picture is drawn, in bands of 512 rows, when the colours of the
// pictures the map draws fit a palette, and after the picture is drawn whole when they do not.
// 300 rows of cells make three bands; tall and wide objects reach over their edges.
TEST_F(OverviewTest, APngShowsTheWholeDrawingsPixelsWhetherOrNotItsColoursFitAPalette) {
  WriteFixtureLibrary(dir / "Tiles.qbl", {PatternImage(96, 64), SolidImage(96, 64, FixGrey)});
  libraries.OpenAll(dir.Path());
  (void)doc->Resize(40, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 40; ++x) {
      edit->SetBackImage(x, y, 1 + (x / 2 + y / 2) % 2);
      if ((x + y) % 3 == 0) edit->SetMiddleImage(x, y, 1);
      if ((x * 7 + y) % 4 != 0) Object(x, y, (x + y * 3) % 4);
    }
  // Other colours than the fixture palette's, beyond what a palette holds together with them.
  LibraryPalette others{};
  for (std::uint32_t k = 0; k < others.size(); ++k) others[k] = 0x400000u | k << 8 | (255 - k);
  struct Case {
    bool fits;
    const char* what;
  };
  for (const Case c : {Case{true, "one palette"}, Case{false, "too many colours"}}) {
    if (!c.fits) {
      // Blocks of 8 x 8 pixels, a colour each: at the overview's size, a pixel a colour.
      LibraryImage blocks{480, 320, {}};
      for (int y = 0; y < 320; ++y)
        for (int x = 0; x < 480; ++x) blocks.Pixels.push_back(static_cast<std::uint8_t>((x / 8 + y / 8 * 60) % 256));
      ASSERT_TRUE(WriteLibrary(dir / "Objects2.qbl", others, {blocks}, LibraryHeaderForm::Long60));
      libraries.OpenAll(dir.Path());
      for (int y = 0; y < 300; y += 3) Object(0, y, 65535);  // "Objects2.qbl", image 0
    }
    const Surface whole = RenderOverview(doc->Map(), libraries);
    const auto path = dir / "map.png";
    const Result written = ExportOverview(doc->Map(), libraries, path);
    ASSERT_TRUE(written) << c.what << ": " << written.Reason();
    const PngPicture png = DecodePng(ReadBytes(path));
    ASSERT_EQ(png.Width, whole.Width()) << c.what;
    ASSERT_EQ(png.Height, whole.Height()) << c.what;
    // Only the picture drawn whole is written in RGB: its rows show more than 256 colours.
    EXPECT_EQ(png.ColourType, c.fits ? 3 : 2) << c.what;
    const auto [differs, _] = std::mismatch(png.Pixels.begin(), png.Pixels.end(), whole.Data());
    EXPECT_EQ(differs, png.Pixels.end()) << c.what << ": first differs at pixel " << (differs - png.Pixels.begin());
  }
}

}  // namespace
}  // namespace tarnwick
