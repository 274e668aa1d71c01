/*
 * Writes small image libraries, each a library file plus a separate index, into temporary folders,
 * opens them and compares decoded or drawn pixels with colours worked out from the palette
 * indices. The tests go from single files, through drawing and the cache of decoded images, to
 * damaged libraries, and end with the set of twenty libraries and the cache of scaled pictures.
 * The cache tests depend on order: an image is looked up, the file on disk is recoloured, and a
 * second look-up shows by its colour whether the image was still held. Time comes from a clock set
 * by hand, so nothing here waits.
 */
#include "core/imagelib/tqb_images.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <sys/stat.h>
#include <utility>

#include "core/imagelib/image_libraries.h"
#include "core/pixels/blit.h"
#include "core/pixels/surface.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "support/library_fixture.h"

namespace tarnwick {
namespace {

using testing::FixtureColour;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;
using testing::WriteFixtureLibrary;

// Surfaces are filled with this before drawing, so a pixel that still holds it was not touched.
// That works only while no palette colour the tests draw equals it.
constexpr std::uint32_t ImageBackground = 0xFF123456u;

// The returned function reads the time through a pointer to this object, so a test can move the
// time of an open library by changing the field. The object must therefore outlive the library and
// stay where it is in memory.
struct FakeClock {
  std::uint32_t now = 1000;
  TickClock Clock() {
    return [this] { return now; };
  }
};

// Does the palette look-up without the library's decoder, in the order the fixture lists its
// indices, so a decoder that swaps, skews or flips rows gives a different vector.
std::vector<std::uint32_t> ExpectedPixels(const LibraryImage& image) {
  std::vector<std::uint32_t> pixels;
  for (std::uint8_t index : image.Pixels) pixels.push_back(FixtureColour(index));
  return pixels;
}

// The parameter is the header form the library is written in; the instantiation below runs the
// same checks on both.
class HeaderFormTest : public ::testing::TestWithParam<LibraryHeaderForm> {};

TEST_P(HeaderFormTest, DecodesEveryImageThroughThePalette) {
  TempDir dir;
  // Widths 5 and 7 are not multiples of 4: rows must still come out straight.
  const std::vector<LibraryImage> images = {testing::PatternImage(5, 3), testing::PatternImage(8, 2),
                                            testing::PatternImage(7, 4)};
  WriteFixtureLibrary(dir / "Tiles.qbl", images, GetParam());

  TQbImages library("QBLTiles");
  library.FileName = (dir / "Tiles.qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  ASSERT_EQ(library.ImageCount(), 3);
  for (int n = 0; n < 3; ++n) {
    const DecodedImage* decoded = library.ImageBitmap(n);
    ASSERT_NE(decoded, nullptr) << n;
    EXPECT_EQ(decoded->Width, images[n].Width);
    EXPECT_EQ(decoded->Height, images[n].Height);
    EXPECT_EQ(decoded->Pixels, ExpectedPixels(images[n])) << "image " << n;
  }
  // Three images have the numbers 0 to 2, so 3 is the first number past the end. Numbers out of
  // range give null instead of an exception.
  EXPECT_EQ(library.ImageBitmap(3), nullptr);
  EXPECT_EQ(library.ImageBitmap(-1), nullptr);
}

INSTANTIATE_TEST_SUITE_P(BothForms, HeaderFormTest,
                         ::testing::Values(LibraryHeaderForm::Short56, LibraryHeaderForm::Long60));

TEST(TQbImagesFiles, HeaderFormIsToldByTheValueAtOffset56) {
  // The same palette and image in both forms: the short form's palette starts where the long
  // form keeps its non-zero marker, and its image headers are 4 bytes shorter.
  const std::vector<LibraryImage> images = {testing::SolidImage(4, 1, testing::FixYellow)};
  const LibraryFiles shortFiles = BuildLibraryFiles(testing::FixturePalette(), images, LibraryHeaderForm::Short56);
  const LibraryFiles longFiles = BuildLibraryFiles(testing::FixturePalette(), images, LibraryHeaderForm::Long60);
  // Header 56, palette 1024, image header 8 and 4 pixel bytes for the 4 x 1 image. The long form
  // adds 4 bytes to the file header and 4 to the image header: 60 + 1024 + 12 + 4.
  EXPECT_EQ(shortFiles.Library.size(), 56u + 1024 + 8 + 4);
  EXPECT_EQ(longFiles.Library.size(), 60u + 1024 + 12 + 4);
  // An index is a header of 48 or 52 bytes followed by one 4-byte position for each image.
  EXPECT_EQ(shortFiles.Index.size(), 48u + 4);
  EXPECT_EQ(longFiles.Index.size(), 52u + 4);
  // A short-form palette starting with a non-zero value would put that value at offset 56, where a
  // reader takes it for the long form's marker. The builder refuses such a palette rather than
  // write a file that reads back as the other form.
  EXPECT_THROW(BuildLibraryFiles(LibraryPalette{0xFF}, images, LibraryHeaderForm::Short56), std::invalid_argument);
}

TEST(TQbImagesFiles, IndexNameIsTheTitlePlusQbxFoundWithoutRegardToCase) {
  struct Case {
    const char* indexName;
    bool found;
  };
  // The extension is replaced, not appended, so Objects2.qbl.QBX is not found. Letter case may
  // differ, but the title must match in full: Objects.QBX does not serve Objects2.qbl.
  for (const Case& c : {Case{"Objects2.QBX", true}, Case{"objects2.qbx", true}, Case{"Objects2.qbl.QBX", false},
                        Case{"Objects.QBX", false}}) {
    TempDir dir;
    WriteFixtureLibrary(dir / "Objects2.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
    std::filesystem::rename(dir / "Objects2.QBX", dir / c.indexName);
    TQbImages library;
    library.FileName = (dir / "Objects2.qbl").string();
    ASSERT_TRUE(library.OpenLibrary());
    // The count comes from the library's own header, so it is 1 even where the index was not
    // found; only the look-up of the image shows the difference.
    EXPECT_EQ(library.ImageCount(), 1) << c.indexName;
    EXPECT_EQ(library.ImageBitmap(0) != nullptr, c.found) << c.indexName;
  }
}

TEST(TQbImagesFiles, LibraryFileNameIsFoundWithoutRegardToCase) {
  TempDir dir;
  WriteFixtureLibrary(dir / "smtiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  TQbImages library;
  // The name differs from the one on disk in title and extension. The image look-up below shows
  // that the index is found from such a name too.
  library.FileName = (dir / "SmTiles.Qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  EXPECT_EQ(library.ImageCount(), 1);
  EXPECT_NE(library.ImageBitmap(0), nullptr);
}

TEST(TQbImagesFiles, MissingFilesRaiseNothing) {
  TempDir dir;
  TQbImages missing;
  missing.FileName = (dir / "Nothing.qbl").string();
  EXPECT_TRUE(missing.OpenLibrary()) << "a missing library is no failure";
  EXPECT_EQ(missing.ImageCount(), 0);
  EXPECT_EQ(missing.ImageBitmap(0), nullptr);

  // Without its index the header's count stands but no image can be found.
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  std::filesystem::remove(dir / "Tiles.QBX");
  TQbImages noIndex;
  noIndex.FileName = (dir / "Tiles.qbl").string();
  ASSERT_TRUE(noIndex.OpenLibrary());
  EXPECT_EQ(noIndex.ImageCount(), 1);
  EXPECT_EQ(noIndex.ImageBitmap(0), nullptr);
}

TEST(TQbImagesFiles, OpenLibraryErrors) {
  TQbImages unnamed("QBLTiles");
  try {
    (void)unnamed.OpenLibrary();
    // FAIL records the failure and returns from the test; it does not throw, so the catch below
    // sees only what OpenLibrary threw.
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "FileName not assigned..");
  }
  // The other load modes need a DirectDraw object, which nothing provides; they fail before
  // any file is looked at.
  for (TLibType type : {TLibType::ltLoadMemory, TLibType::ltLoadMunual, TLibType::ltUseCache}) {
    TQbImages library("QBLTiles");
    // In the default mode a missing file counts as success, so with this path the exception can
    // only come from the check of the mode.
    library.FileName = "/no/such/folder/Tiles.qbl";
    library.LibType = type;
    try {
      ASSERT_TRUE(library.OpenLibrary());
      FAIL() << "no error for mode " << static_cast<int>(type);
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), "DDraw not assigned..");
    }
    EXPECT_EQ(library.ImageCount(), 0);
  }
}

TEST(TQbImagesFiles, OnlyTheBitmapModeDecodesOrDraws) {
  TempDir dir;
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  TQbImages library;
  library.FileName = (dir / "Tiles.qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  // The mode is changed after opening because OpenLibrary itself throws in this mode. The library
  // thus has a good file and index, and the mode alone keeps both draws and the look-up from
  // giving anything.
  library.LibType = TLibType::ltUseCache;
  Surface surface(4, 4, ImageBackground);
  library.DrawScaled(surface, 0, 0, 0, 1.0);
  library.DrawScaledTransparent(surface, 0, 0, 0, 1.0, 1);
  EXPECT_EQ(library.ImageBitmap(0), nullptr);
  EXPECT_EQ(surface.Pixel(0, 0), ImageBackground);
}

// --- drawing -------------------------------------------------------------------------------

class DrawingTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE leaves the function with a plain return. A test calls this
  // once its images are chosen, before it draws or looks up anything.
  void Open(const std::vector<LibraryImage>& images) {
    WriteFixtureLibrary(dir / "Lib.qbl", images);
    library.FileName = (dir / "Lib.qbl").string();
    ASSERT_TRUE(library.OpenLibrary());
  }

  // Members are built in this order and destroyed in reverse. The library is given a function that
  // points into the clock, so the clock has to come before it, and the folder outlives both.
  TempDir dir;
  FakeClock clock;
  TQbImages library{"QblObjects1", clock.Clock()};
};

TEST_F(DrawingTest, BlackIsTransparentWhateverItsIndexAndShownByTheOpaqueDraw) {
  using namespace testing;
  // Two different indices hold black here, followed by a colour close to black and a red.
  // Transparency must depend on the palette colour: a test of the index would miss the second
  // black, and a tolerance would swallow the near-black.
  Open({LibraryImage{4, 1, {FixBlack, FixOtherBlack, FixNearBlack, FixRed}}});
  Surface keyed(4, 1, ImageBackground);
  // The last argument chooses the anchor: with 1 the given y is the image's top row, with 0 it is
  // the row just below the image.
  library.DrawScaledTransparent(keyed, 0, 0, 0, 1.0, 1);
  EXPECT_EQ(keyed.Pixel(0, 0), ImageBackground);
  EXPECT_EQ(keyed.Pixel(1, 0), ImageBackground);
  EXPECT_EQ(keyed.Pixel(2, 0), FixtureColour(FixNearBlack));
  EXPECT_EQ(keyed.Pixel(3, 0), FixtureColour(FixRed));

  Surface opaque(4, 1, ImageBackground);
  library.DrawScaled(opaque, 0, 0, 0, 1.0);
  EXPECT_EQ(opaque.Pixel(0, 0), ColourBlack);
  EXPECT_EQ(opaque.Pixel(1, 0), ColourBlack);
  EXPECT_EQ(opaque.Pixel(3, 0), FixtureColour(FixRed));
}

TEST_F(DrawingTest, ScaledSizesRoundHalfToEven) {
  struct Case {
    int width;
    double zoom;
    int expected;
  };
  // Exact halves go to the even neighbour: 97 x 0.5 = 48.5 gives 48, while 99 x 0.5 = 49.5 gives
  // 50. Likewise 12, 20 and 28 at 0.125 are 1.5, 2.5 and 3.5 and give 2, 2 and 4. Rounding halves
  // up would fail on 97, 101 and 20.
  const Case cases[] = {{96, 0.5, 48}, {97, 0.5, 48}, {99, 0.5, 50}, {101, 0.5, 50}, {12, 0.125, 2},
                        {20, 0.125, 2}, {28, 0.125, 4}, {3, 1.0, 3},   {5, 2.0, 10}};
  std::vector<LibraryImage> images;
  // A height of 8 leaves one row at the smallest zoom, 8 x 0.125 = 1; a smaller image could round
  // to no rows and draw nothing to measure.
  for (const Case& c : cases) images.push_back(testing::SolidImage(c.width, 8, testing::FixRed));
  Open(images);
  for (std::size_t n = 0; n < std::size(cases); ++n) {
    for (bool keyed : {false, true}) {
      Surface surface(256, 4, ImageBackground);
      if (keyed)
        library.DrawScaledTransparent(surface, 0, 0, static_cast<int>(n), cases[n].zoom, 1);
      else
        library.DrawScaled(surface, 0, 0, static_cast<int>(n), cases[n].zoom);
      // Measures the drawn width as the run of red pixels from the left edge of the top row. The
      // surface is wider than any expected result, so a picture drawn too wide shows as a larger
      // count.
      int drawn = 0;
      while (drawn < surface.Width() && surface.Pixel(drawn, 0) == FixtureColour(testing::FixRed)) ++drawn;
      EXPECT_EQ(drawn, cases[n].expected) << cases[n].width << " x " << cases[n].zoom << (keyed ? " keyed" : "");
    }
  }
}

TEST_F(DrawingTest, NearestNeighbourDropsAndRepeatsRowsAndColumns) {
  // The indices run from 8 to 15 in reading order, so the colour of a drawn pixel tells which
  // source pixel it came from.
  Open({LibraryImage{4, 2, {8, 9, 10, 11, 12, 13, 14, 15}}});
  Surface half(2, 1, ImageBackground);
  library.DrawScaled(half, 0, 0, 0, 0.5);
  // Halving takes source columns 0 and 2 of row 0, indices 8 and 10; columns 1 and 3 and the whole
  // second row are dropped, not averaged in.
  EXPECT_EQ(half.Pixel(0, 0), FixtureColour(8));
  EXPECT_EQ(half.Pixel(1, 0), FixtureColour(10));

  Surface doubled(8, 4, ImageBackground);
  // Each source pixel becomes a 2 x 2 block. Drawn pixel (7, 3) comes from source (3, 1), index 8
  // + 3 + 4 = 15.
  library.DrawScaled(doubled, 0, 0, 0, 2.0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(doubled.Pixel(x, y), FixtureColour(static_cast<std::uint8_t>(8 + x / 2 + 4 * (y / 2)))) << x << "," << y;
}

TEST_F(DrawingTest, BottomAnchoredImageEndsAboveY) {
  Open({testing::SolidImage(10, 80, testing::FixBlue)});
  Surface surface(20, 120, ImageBackground);
  // 10 x 80 at zoom 0.5 is 5 x 40. With its bottom edge at y = 100 it covers rows 60 to 99 and
  // columns 3 to 7, and the checks sit on both sides of those edges.
  library.DrawScaledTransparent(surface, 3, 100, 0, 0.5, 0);
  EXPECT_EQ(surface.Pixel(3, 59), ImageBackground);
  EXPECT_EQ(surface.Pixel(3, 60), FixtureColour(testing::FixBlue));
  EXPECT_EQ(surface.Pixel(7, 99), FixtureColour(testing::FixBlue));
  EXPECT_EQ(surface.Pixel(8, 99), ImageBackground);
  EXPECT_EQ(surface.Pixel(3, 100), ImageBackground);
}

TEST_F(DrawingTest, DrawingsAreClippedToTheSurface) {
  Open({testing::PatternImage(6, 6)});
  Surface surface(4, 4, ImageBackground);
  library.DrawScaledTransparent(surface, -2, -3, 0, 1.0, 1);
  // Surface pixel (0, 0) shows image pixel (2, 3).
  EXPECT_EQ(surface.Pixel(0, 0), FixtureColour(static_cast<std::uint8_t>(2 + 3 * 6 + 8)));
  EXPECT_EQ(surface.Pixel(3, 2), FixtureColour(static_cast<std::uint8_t>(5 + 5 * 6 + 8)));
  EXPECT_EQ(surface.Pixel(3, 3), ImageBackground);
  // At this zoom the picture is 6,000,000,000 pixels a side, more than a 32-bit integer holds, so
  // sizes and clipping have to be worked out in a wider type.
  library.DrawScaled(surface, 1'000'000, -1'000'000, 0, 1e9);  // nothing to see, nothing to break
  // A zoom that is not a number has no size to draw at. No pixel is checked afterwards; the call
  // passes by returning.
  library.DrawScaled(surface, 0, 0, 0, std::numeric_limits<double>::quiet_NaN());
}

// --- the decoded-image cache -----------------------------------------------------------------

// Overwrites the library file in place with the same layout in other colours: an image decoded
// afresh shows them, one still held does not.
class CacheTest : public DrawingTest {
 protected:
  // Both images start red and have the same size, so one recoloured file serves to check either of
  // them.
  void SetUp() override { Open({testing::SolidImage(4, 2, testing::FixRed), testing::SolidImage(4, 2, testing::FixRed)}); }

  void Recolour() { Recolour(dir / "Lib.qbl"); }
  // Static and given a path, so that a test with a library in another folder can recolour that one
  // instead of the fixture's.
  static void Recolour(const std::filesystem::path& qbl) {
    const LibraryFiles recoloured = BuildLibraryFiles(
        testing::FixturePalette(), {testing::SolidImage(4, 2, testing::FixBlue), testing::SolidImage(4, 2, testing::FixBlue)},
        LibraryHeaderForm::Long60);
    // Only the library is rewritten. The index on disk keeps its positions, so the new images must
    // have the same number, sizes and header form as the old ones.
    WriteBytes(qbl, recoloured.Library);
  }

  // Red: image n was still held; blue: it was decoded again.
  std::uint32_t LookUp(int n) {
    // A look-up is itself a use: it decodes an image that is not held and keeps it. A test that
    // checks an image's state by calling this also changes that state.
    const DecodedImage* image = library.ImageBitmap(n);
    return image ? image->Pixels.front() : 0;
  }

  const std::uint32_t red = FixtureColour(testing::FixRed);
  const std::uint32_t blue = FixtureColour(testing::FixBlue);
};

TEST_F(CacheTest, LookUpTwiceWithinTheIdleLimitDecodesOnce) {
  EXPECT_EQ(LookUp(0), red);
  Recolour();
  // The file is blue by now, so a red answer can only come from the picture decoded before.
  clock.now += 4999;
  EXPECT_EQ(LookUp(0), red);
}

TEST_F(CacheTest, DecodingAnotherImageAfterTheIdleLimitSweepsTheFirst) {
  struct Case {
    std::uint32_t start;
    std::uint32_t wait;
    bool swept;
  };
  // The tick difference is unsigned, so the counter's wrap-around is harmless.
  for (const Case& c : {Case{1000, 5000, false}, Case{1000, 5001, true}, Case{0xFFFFFF00u, 0x200, false},
                        Case{0xFFFFFF00u, 5001, true}}) {
    TempDir fresh;
    WriteFixtureLibrary(fresh / "Lib.qbl", {testing::SolidImage(4, 2, testing::FixRed), testing::SolidImage(4, 2, testing::FixRed)});
    // A new library for each case, so that no image held from the case before affects the result.
    // It shares the fixture's clock, which is set before the first look-up.
    TQbImages other("QblObjects1", clock.Clock());
    other.FileName = (fresh / "Lib.qbl").string();
    ASSERT_TRUE(other.OpenLibrary());
    const auto lookUp = [&](int n) { return other.ImageBitmap(n)->Pixels.front(); };
    clock.now = c.start;
    EXPECT_EQ(lookUp(0), red);
    Recolour(fresh / "Lib.qbl");
    clock.now = c.start + c.wait;
    // Image 1 is not held, so this call decodes it, and that is when image 0 is checked for having
    // been idle too long. Asking for image 0 straight away would leave out the step under test.
    lookUp(1);
    EXPECT_EQ(lookUp(0), c.swept ? blue : red) << c.start << " + " << c.wait;
  }
}

TEST_F(CacheTest, DrawingReleasesTheDecodedImage) {
  Surface surface(8, 8, ImageBackground);
  // Each image is looked up first so that there is something held to release. One is then drawn
  // opaque and the other transparent, as both calls have to let go of it.
  LookUp(0);
  library.DrawScaled(surface, 0, 0, 0, 1.0);
  LookUp(1);
  library.DrawScaledTransparent(surface, 0, 0, 1, 1.0, 1);
  Recolour();
  EXPECT_EQ(LookUp(0), blue);
  EXPECT_EQ(LookUp(1), blue);
}

// Neither image is looked up beforehand, so red for image 0 after the recolouring means the opaque
// draw itself decoded it and left it held, although it drew nothing. Whoever changes the early
// exits of the two draws has to keep this difference.
TEST_F(CacheTest, ZoomRoundingToZeroKeepsTheOpaqueImageButReleasesTheTransparentOne) {
  Surface surface(8, 8, ImageBackground);
  library.DrawScaled(surface, 0, 0, 0, 0.1);  // 4 x 0.1 and 2 x 0.1 round to 0
  library.DrawScaledTransparent(surface, 0, 0, 1, 0.1, 1);
  EXPECT_EQ(surface.Pixel(0, 0), ImageBackground);
  Recolour();
  EXPECT_EQ(LookUp(0), red);
  EXPECT_EQ(LookUp(1), blue);
}

// --- damaged libraries -----------------------------------------------------------------------

// What drawing named, one "image: reason" per line.
std::string NamedProblems(TQbImages& library) {
  std::string named;
  for (const ImageProblem& problem : library.TakeImageProblems())
    named += std::to_string(problem.Image) + ": " + problem.Reason + "\n";
  return named;
}

TEST(TQbImagesDamaged, BadCountsAndPositionsYieldNothingAndNeverCrash) {
  // Long form: images at 1084 (4 x 2) and 1104 (2 x 2); index entries at 52 and 56.
  const std::vector<LibraryImage> images = {testing::SolidImage(4, 2, testing::FixRed),
                                            testing::SolidImage(2, 2, testing::FixGreen)};
  // Image 0 takes 12 header and 8 pixel bytes from 1084, image 1 takes 12 and 4 from 1104, which
  // makes the file 1120 bytes long. The index has two positions after its 52-byte header, 60 bytes
  // in all. The damages below are placed by these numbers.
  const LibraryFiles good = BuildLibraryFiles(testing::FixturePalette(), images, LibraryHeaderForm::Long60);
  const std::string past = "its index entry points past the end of the file";
  // Each case damages a copy of the good files and states what must remain: the image count, which
  // of the two images can be had, and the two kinds of report.
  struct Case {
    const char* what;
    std::function<void(LibraryFiles&)> damage;
    std::int32_t count;
    bool first;
    bool second;
    std::string index;  // why the index leaves images out, at opening
    std::string named;  // the images drawing names
  };
  // Counts are cut to what the files can hold. For 0x7FFFFFFF images, (1120 - 1084) / 12 = 3
  // headers could fit, so the count is 3 while the index lists 2. An index cut to 54 bytes has 2
  // bytes after its header, not one whole position, so it lists 0. A header at 1120 - 4 = 1116
  // would end at 1128, past the file. A side of 0xFFFE is read as -2: that image still gives a
  // non-null picture and is not named.
  const Case cases[] = {
      {"intact", [](LibraryFiles&) {}, 2, true, true, "", ""},
      {"negative image count", [](LibraryFiles& f) { testing::PutInt32At(f.Library, 44, 0xFFFFFFF0u); }, 0, false, false, "", ""},
      {"absurd image count", [](LibraryFiles& f) { testing::PutInt32At(f.Library, 44, 0x7FFFFFFFu); }, 3, true, true,
       "lists 2 of the 3 images of Lib.qbl; the others are left out", ""},
      {"negative entry count", [](LibraryFiles& f) { testing::PutInt32At(f.Index, 44, 0x80000000u); }, 2, false, false,
       "lists 0 of the 2 images of Lib.qbl; the others are left out", ""},
      {"absurd entry count", [](LibraryFiles& f) { testing::PutInt32At(f.Index, 44, 0x7FFFFFFFu); }, 2, true, true, "", ""},
      {"fewer entries than images", [](LibraryFiles& f) { testing::PutInt32At(f.Index, 44, 1); }, 2, true, false,
       "lists 1 of the 2 images of Lib.qbl; the others are left out", ""},
      {"position past the end", [](LibraryFiles& f) { testing::PutInt32At(f.Index, 52, 0xFFFFFFF0u); }, 2, false, true, "",
       "0: " + past + "\n"},
      {"header runs past the end", [](LibraryFiles& f) { testing::PutInt32At(f.Index, 56, static_cast<std::uint32_t>(f.Library.size() - 4)); }, 2, true, false, "",
       "1: " + past + "\n"},
      {"pixel block past the end", [](LibraryFiles& f) { f.Library.resize(f.Library.size() - 1); }, 2, true, false, "",
       "1: its 2 x 2 pixels run past the end of the file\n"},
      {"huge size", [](LibraryFiles& f) { testing::PutInt32At(f.Library, 1084, 0x7FFF7FFFu); }, 2, false, true, "",
       "0: larger than 4096 pixels a side: 32767 x 32767 pixels\n"},
      {"negative size", [](LibraryFiles& f) { testing::PutInt32At(f.Library, 1104, 0x0002FFFEu); }, 2, true, true, "", ""},
      {"truncated index", [](LibraryFiles& f) { f.Index.resize(54); }, 2, false, false,
       "lists 0 of the 2 images of Lib.qbl; the others are left out", ""},
      {"file shorter than its header", [](LibraryFiles& f) { f.Library.resize(30); }, 0, false, false, "", ""},
      {"file shorter than its palette", [](LibraryFiles& f) { f.Library.resize(600); }, 0, false, false, "", ""},
  };
  for (const Case& c : cases) {
    TempDir dir;
    LibraryFiles files = good;
    c.damage(files);
    WriteBytes(dir / "Lib.qbl", files.Library);
    WriteBytes(dir / "Lib.QBX", files.Index);
    TQbImages library;
    library.FileName = (dir / "Lib.qbl").string();
    // Damage may make OpenLibrary report a failure, which is dropped here, but it must never
    // throw.
    ASSERT_NO_THROW((void)library.OpenLibrary()) << c.what;
    EXPECT_EQ(library.ImageCount(), c.count) << c.what;
    const std::optional<LibraryProblem> index = library.IndexProblem();
    // No report and an empty expected text compare equal, so a case with an empty text requires
    // that the index has nothing to report.
    EXPECT_EQ(index ? index->Reason : "", c.index) << c.what;
    if (index) {
      EXPECT_EQ(index->FileName, (dir / "Lib.QBX").string());
    }
    const DecodedImage* first = library.ImageBitmap(0);
    // The width is checked too, since only image 0 is 4 wide: a non-null picture of some other
    // size does not count as the first image.
    EXPECT_EQ(first != nullptr && first->Width == 4, c.first) << c.what;
    const DecodedImage* second = library.ImageBitmap(1);
    EXPECT_EQ(second != nullptr, c.second) << c.what;
    // Goes over all the images the count admits, including number 2 of the absurd count, which has
    // no index entry. That one yields null and is not named by the draws, because the index report
    // already covers it.
    for (std::int32_t n = 0; n < std::min(library.ImageCount(), 50); ++n) library.ImageBitmap(n);
    Surface surface(8, 8, ImageBackground);
    library.DrawScaled(surface, 0, 0, 0, 1.0);
    library.DrawScaledTransparent(surface, 0, 8, 1, 1.0, 0);
    // Images 0 and 1 have each been asked for several times by now, by look-up and by drawing, yet
    // one line per bad image is expected.
    EXPECT_EQ(NamedProblems(library), c.named) << c.what << ": each named once, however often drawn";
  }
}

TEST(TQbImagesDamaged, RandomlyCorruptedFilesNeverCrash) {
  const LibraryFiles good = BuildLibraryFiles(
      testing::FixturePalette(), {testing::PatternImage(5, 3), testing::PatternImage(4, 4), testing::SolidImage(1, 9, 2)},
      LibraryHeaderForm::Short56);
  // The fixed seed makes each run damage the same bytes, so a round number in a failure message
  // can be reproduced.
  std::mt19937 random(20261216);
  TempDir dir;
  for (int round = 0; round < 150; ++round) {
    LibraryFiles files = good;
    for (std::string* bytes : {&files.Library, &files.Index}) {
      const int changes = 1 + static_cast<int>(random() % 6);
      // One to six bytes are overwritten before any cut. The order matters: the cut can leave the
      // file empty, and the remainder by its size would then divide by zero.
      for (int i = 0; i < changes; ++i) (*bytes)[random() % bytes->size()] = static_cast<char>(random());
      // One file in four on average is cut to a random length; the + 1 lets the range run from
      // empty to uncut.
      if (random() % 4 == 0) bytes->resize(random() % (bytes->size() + 1));
    }
    WriteBytes(dir / "Lib.qbl", files.Library);
    WriteBytes(dir / "Lib.QBX", files.Index);
    TQbImages library;
    library.FileName = (dir / "Lib.qbl").string();
    ASSERT_NO_THROW((void)library.OpenLibrary()) << "round " << round;
    // Whatever count the damaged header claims, the accepted one must be bounded by the bytes
    // present, since an image takes several.
    ASSERT_LE(library.ImageCount(), static_cast<std::int64_t>(files.Library.size()));
    Surface surface(16, 16, ImageBackground);
    // Pixels are not compared, as damaged files have no known right answer. The offsets and zooms
    // make clipping, shrinking and enlarging run over whatever was decoded.
    for (std::int32_t n = 0; n < std::min(library.ImageCount(), 64); ++n) {
      library.DrawScaled(surface, -3, 2, n, 0.7);
      library.DrawScaledTransparent(surface, 4, 14, n, 1.6, 0);
    }
  }
}

TEST(TQbImagesDamaged, AnAbsurdImageCountCostsNothingUntilImagesAreDecoded) {
  TempDir dir;
  // 1 GiB claiming 0x7FFFFFFF images: about 89 million fit, none of them costs a slot.
  testing::WriteSparseLibrary(dir / "Tiles.qbl", std::int64_t{1} << 30, 0x7FFFFFFFu, 2, 2);
  TQbImages library;
  library.FileName = (dir / "Tiles.qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  // (1073741824 - 1084) / 12 = 89478395: as many 12-byte image headers as fit behind the file
  // header and palette.
  EXPECT_EQ(library.ImageCount(), ((std::int64_t{1} << 30) - 1084) / 12);
  EXPECT_EQ(library.DecodedCount(), 0u);
  ASSERT_NE(library.ImageBitmap(0), nullptr);
  // Number 5,000,000 is below the count and passes the range check; the missing index entry is
  // what stops it. It leaves nothing behind, so the number of held images stays 1.
  EXPECT_EQ(library.ImageBitmap(5'000'000), nullptr) << "no index entry";
  EXPECT_EQ(library.DecodedCount(), 1u);
  library.ReleaseImage(0);
  EXPECT_EQ(library.DecodedCount(), 0u);
}

// A library of one image of width x height, all index 0, the pixels a hole in the file.
void WriteOneSparseImage(const std::filesystem::path& qbl, std::uint16_t width, std::uint16_t height) {
  // The product is taken in 64 bits because two 16-bit sides would otherwise multiply as int,
  // which 65535 x 65535 overflows.
  testing::WriteSparseLibrary(qbl, 1084 + 12 + std::int64_t{width} * height, 1, width, height);
}

TEST(TQbImagesDamaged, ImagesWiderOrTallerThanTheBoundAreLeftOutAndNamedOnce) {
  struct Case {
    std::uint16_t width;
    std::uint16_t height;
    bool drawn;
  };
  // The bound applies to each side on its own and includes 4096: 4096 x 4096 is drawn, while 4097
  // x 16 is refused although it has far fewer pixels.
  for (const Case& c : {Case{4096, 16, true}, Case{16, 4096, true}, Case{4097, 16, false}, Case{16, 4097, false},
                        Case{4096, 4096, true}, Case{4097, 4097, false}, Case{32767, 32767, false}}) {
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height);
    TempDir dir;
    WriteOneSparseImage(dir / "Objects.qbl", c.width, c.height);
    TQbImages library;
    library.FileName = (dir / "Objects.qbl").string();
    ASSERT_TRUE(library.OpenLibrary());
    EXPECT_EQ(library.LargestImageSize().Width, c.drawn ? c.width : 0) << size << ": the drawing's reach ignores it";
    Surface surface(8, 8, ImageBackground);
    // Two rounds with both ways of drawing ask for a refused image four times, and still one line
    // may be named. At these zooms a side of 16 comes to 2 and 1 pixels, so an accepted image
    // never rounds away to nothing.
    for (int round = 0; round < 2; ++round) {
      library.DrawScaled(surface, 0, 0, 0, 0.125);
      DecodedImage scaled;
      library.DecodeScaled(0, 0.05, scaled);
      EXPECT_EQ(scaled.Width > 0, c.drawn) << size;
    }
    EXPECT_EQ(surface.Pixel(0, 0), c.drawn ? FixtureColour(testing::FixBlack) : ImageBackground) << size;
    EXPECT_EQ(NamedProblems(library),
              c.drawn ? "" : "0: larger than 4096 pixels a side: " + size + " pixels\n") << size;
  }
}

TEST(TQbImagesDamaged, AnImageLeftOutIsNotReadAgainUntilTheLibraryIsReopened) {
  TempDir dir;
  WriteOneSparseImage(dir / "Objects.qbl", 32767, 32767);
  TQbImages library;
  library.FileName = (dir / "Objects.qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  // The first request refuses the image and names it. The draw and look-up further down must not
  // name it again.
  EXPECT_EQ(library.ImageBitmap(0), nullptr);

  // The same file, its image now 2 x 2: the library does not look at it again...
  {
    // Opened for reading and writing so the file is changed in place and not emptied. The block
    // closes the stream, which gets the bytes into the file before the library could read them.
    std::fstream file(dir / "Objects.qbl", std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(1084);
    // Two 16-bit sizes of 2, low byte first, at the start of image 0's header. The length is given
    // because the text contains zero bytes.
    file.write("\x02\x00\x02\x00", 4);
  }
  Surface surface(4, 4, ImageBackground);
  library.DrawScaled(surface, 0, 0, 0, 1.0);
  EXPECT_EQ(library.ImageBitmap(0), nullptr);
  EXPECT_EQ(surface.Pixel(0, 0), ImageBackground);
  EXPECT_EQ(NamedProblems(library), "0: larger than 4096 pixels a side: 32767 x 32767 pixels\n");
  // ...until it is opened again.
  ASSERT_TRUE(library.OpenLibrary());
  // Opening again forgets both the refusal and the old problem, so the image is read afresh and
  // the list of problems stays empty.
  ASSERT_NE(library.ImageBitmap(0), nullptr);
  EXPECT_EQ(library.ImageBitmap(0)->Width, 2);
  EXPECT_EQ(NamedProblems(library), "");
}

TEST(TQbImagesDamaged, AnImageAtTheBoundIsDrawnSmallWithoutItsFullSizeInMemory) {
  TempDir dir;
  // 4096 x 4096: 16 Mi pixels, 64 MiB decoded; at zoom 3 a picture too large to hold.
  WriteOneSparseImage(dir / "Objects.qbl", 4096, 4096);
  TQbImages library("QblObjects1");
  library.FileName = (dir / "Objects.qbl").string();
  ASSERT_TRUE(library.OpenLibrary());
  const std::uint32_t black = testing::FixtureColour(testing::FixBlack);

  DecodedImage small;
  library.DecodeScaled(0, 0.05, small);
  // 4096 x 0.05 = 204.8, which rounds to 205.
  ASSERT_EQ(small.Width, 205);
  EXPECT_EQ(small.Height, 205);
  ASSERT_EQ(small.Pixels.size(), 205u * 205u);
  EXPECT_EQ(small.Pixels.back(), black);
  EXPECT_TRUE(library.TakeImageProblems().empty());

  // At zoom 3 the picture does not fit: none, and one problem however often it is asked.
  for (int round = 0; round < 2; ++round) {
    DecodedImage large;
    // 4096 x 3 = 12288 a side, at 4 bytes a pixel 576 MiB. The image itself is within the bound,
    // so the refusal is about this zoom, and the problem names the scaled size. A width of 0 tells
    // the caller there is no picture.
    library.DecodeScaled(0, 3.0, large);
    EXPECT_EQ(large.Width, 0);
  }
  const std::vector<ImageProblem> problems = library.TakeImageProblems();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].FileName, library.FileName);
  EXPECT_EQ(problems[0].Image, 0);
  EXPECT_EQ(problems[0].Reason, "too large to decode: 12288 x 12288 pixels");

  // Drawn onto a surface, only the part that shows is decoded, at any zoom: nothing to name.
  TQbImages fresh("QblObjects1");
  fresh.FileName = library.FileName;
  ASSERT_TRUE(fresh.OpenLibrary());
  for (const double zoom : {3.0, 1.0, 0.5}) {
    Surface surface(16, 8, ImageBackground);
    fresh.DrawScaled(surface, -100, -50, 0, zoom);
    // With the image at (-100, -50) this is scaled pixel (115, 57), inside the picture at each of
    // the three zooms.
    EXPECT_EQ(surface.Pixel(15, 7), black) << zoom;
    Surface keyed(16, 8, ImageBackground);
    fresh.DrawScaledTransparent(keyed, 3, 8, 0, zoom, 0);
    EXPECT_EQ(keyed.Pixel(10, 7), ImageBackground) << "black is transparent";
    // At zoom 0.5 the last drawn row, 2047, comes from image row 4094, so the bottom image row
    // 4095 with its red pixel is skipped. From zoom 1 up that row is drawn.
    if (zoom >= 1.0) {
      EXPECT_EQ(keyed.Pixel(3, 7), testing::FixtureColour(testing::FixRed)) << "the bottom row's first pixel";
    }
  }
  EXPECT_TRUE(fresh.TakeImageProblems().empty());
  EXPECT_EQ(fresh.DecodedCount(), 0u);
}

TEST(TQbImagesFiles, AFifoInPlaceOfAFileIsNeverWaitedOn) {
  TempDir dir;
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  std::filesystem::remove(dir / "Tiles.QBX");
  // Opening a FIFO for reading normally blocks until a writer appears, and none ever does here:
  // code that opened it that way would hang this test, not fail it. The real index is removed
  // first because mkfifo does not replace an existing file.
  ASSERT_EQ(::mkfifo((dir / "Tiles.QBX").c_str(), 0600), 0);
  TQbImages library;
  library.FileName = (dir / "Tiles.qbl").string();
  ASSERT_TRUE(library.OpenLibrary()) << "an unusable index leaves the library without images";
  EXPECT_EQ(library.ImageCount(), 1);
  EXPECT_EQ(library.ImageBitmap(0), nullptr);

  ASSERT_EQ(::mkfifo((dir / "Objects.qbl").c_str(), 0600), 0);
  TQbImages fifo;
  fifo.FileName = (dir / "Objects.qbl").string();
  const Result opened = fifo.OpenLibrary();
  // Unlike a missing file, which opens as an empty library, something there that cannot be used is
  // a failure with a reason, and FileMissing stays false.
  EXPECT_FALSE(opened);
  EXPECT_EQ(opened.Reason(), "not a regular file");
  EXPECT_FALSE(fifo.FileMissing());
}

// Drawing decodes only the visible part, straight at its drawn size: it must give exactly what
// scaling the whole decoded image gives.
TEST_F(DrawingTest, DrawingThePartThatShowsEqualsScalingTheWholeImage) {
  const std::vector<LibraryImage> images = {testing::PatternImage(37, 53), testing::PatternImage(96, 64),
                                            testing::PatternImage(5, 3)};
  Open(images);
  // The reference reads its own copy of the files through a separate library. Its full-size
  // decoding therefore leaves the tested library's held images alone, which the last check relies
  // on.
  TempDir other;
  WriteFixtureLibrary(other / "Lib.qbl", images);
  TQbImages reference;
  reference.FileName = (other / "Lib.qbl").string();
  ASSERT_TRUE(reference.OpenLibrary());
  for (int n = 0; n < 3; ++n) {
    // Copied, so that the comparison does not depend on how long the reference library keeps its
    // decoded image.
    const DecodedImage whole = *reference.ImageBitmap(n);
    for (const double zoom : {0.05, 0.125, 0.4, 0.5, 1.0, 1.5, 2.0, 3.3}) {
      DecodedImage scaled;
      library.DecodeScaled(n, zoom, scaled);
      const std::int64_t width = ScaledSize(whole.Width, zoom), height = ScaledSize(whole.Height, zoom);
      // 5 x 3 at 0.125 gives 0.625 and 0.375, so a width of 1 but a height of 0: one side rounding
      // to 0 is enough for no picture. The draws are skipped too, since an opaque draw of zero
      // size leaves its image held and would upset the final count.
      if (width == 0 || height == 0) {
        EXPECT_EQ(scaled.Width, 0) << n << " at " << zoom;
        EXPECT_TRUE(scaled.Pixels.empty());
        continue;
      }
      Surface expected(static_cast<int>(width), static_cast<int>(height), 0);
      BlitScaled(expected, FullClip(expected), 0, 0, {whole.Width, whole.Height, whole.Pixels.data()}, width, height,
                 BlitMode::Opaque);
      ASSERT_EQ(scaled.Width, expected.Width()) << n << " at " << zoom;
      ASSERT_TRUE(std::equal(scaled.Pixels.begin(), scaled.Pixels.end(), expected.Data())) << n << " at " << zoom;

      // On the 50 x 70 surface these start at the corner, cut the picture off on the left, cut it
      // off at the top, and leave just a 5 x 10 corner for it.
      for (const auto& [x, y] : {std::pair{0, 0}, std::pair{-13, 7}, std::pair{20, -9}, std::pair{45, 60}}) {
        // Mode 0 is the opaque draw, 1 the transparent draw anchored at the top and 2 the one
        // anchored at the bottom. For mode 2 the plain blit gets its top row as y minus the scaled
        // height.
        for (int mode = 0; mode < 3; ++mode) {
          Surface direct(50, 70, ImageBackground), plain(50, 70, ImageBackground);
          const std::int64_t top = mode == 2 ? std::int64_t{y} - height : y;
          BlitScaled(plain, FullClip(plain), x, top, {whole.Width, whole.Height, whole.Pixels.data()}, width, height,
                     mode == 0 ? BlitMode::Opaque : BlitMode::Keyed);
          if (mode == 0)
            library.DrawScaled(direct, x, y, n, zoom);
          else
            library.DrawScaledTransparent(direct, x, y, n, zoom, mode == 1 ? 1 : 0);
          // The whole surface is compared, so a direct draw that also touches pixels outside the
          // picture is caught.
          ASSERT_TRUE(std::equal(direct.Data(), direct.Data() + 50 * 70, plain.Data()))
              << n << " at " << zoom << " (" << x << "," << y << ") mode " << mode;
        }
      }
    }
  }
  // All these draws went straight from the file to the surface and left no full-size image behind.
  EXPECT_EQ(library.DecodedCount(), 0u);
}

// --- the twenty libraries --------------------------------------------------------------------

TEST(ImageLibrariesTest, NamesAndOpeningInOrder) {
  EXPECT_STREQ(ImageLibraries::FileNameOf(LibraryTiles), "Tiles.qbl");
  EXPECT_STREQ(ImageLibraries::ComponentNameOf(LibraryTiles), "QBLTiles");
  EXPECT_STREQ(ImageLibraries::FileNameOf(LibrarySmTiles), "SmTiles.Qbl");
  EXPECT_STREQ(ImageLibraries::ComponentNameOf(LibrarySmTiles), "QblSmTiles");
  // The first object library's file has no number although its component ends in 1. From the
  // second on both carry the id plus one: id 17 is Objects18.qbl and QblObjects18.
  EXPECT_STREQ(ImageLibraries::FileNameOf(ObjectLibraryId(0)), "Objects.qbl");
  EXPECT_STREQ(ImageLibraries::ComponentNameOf(ObjectLibraryId(0)), "QblObjects1");
  EXPECT_STREQ(ImageLibraries::FileNameOf(ObjectLibraryId(1)), "Objects2.qbl");
  EXPECT_STREQ(ImageLibraries::FileNameOf(ObjectLibraryId(17)), "Objects18.qbl");
  EXPECT_STREQ(ImageLibraries::ComponentNameOf(ObjectLibraryId(17)), "QblObjects18");

  TempDir dir;
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  // Written in the short form beside a long-form neighbour: the form is found for each file, not
  // once for the folder.
  WriteFixtureLibrary(dir / "Objects2.qbl", {testing::SolidImage(2, 2, testing::FixRed), testing::SolidImage(1, 1, 5)},
                      LibraryHeaderForm::Short56);
  ImageLibraries libraries;
  EXPECT_TRUE(libraries.OpenAll(dir.Path()).empty()) << "missing libraries are no problem";
  EXPECT_EQ(libraries.Tiles().ImageCount(), 1);
  EXPECT_EQ(libraries.SmTiles().ImageCount(), 0);
  EXPECT_EQ(libraries.Objects(1).ImageCount(), 2);
  EXPECT_EQ(libraries.Objects(1).Name, "QblObjects2");
  EXPECT_EQ(libraries.Objects(17).ImageCount(), 0);
}

TEST(ImageLibrariesTest, NamesTheLibrariesThatAreThereButUnusable) {
  TempDir dir;
  // 22 bytes, fewer than the 56 of the shorter header form.
  WriteBytes(dir / "SmTiles.Qbl", "too short for a header");
  std::filesystem::create_directory(dir / "Objects3.qbl");
  WriteFixtureLibrary(dir / "Objects4.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
  ImageLibraries libraries;
  const std::vector<LibraryProblem> problems = libraries.OpenAll(dir.Path());
  // Seventeen more files are simply absent and must not appear. The two that do come in the order
  // the libraries are opened, SmTiles before the objects.
  ASSERT_EQ(problems.size(), 2u);
  EXPECT_EQ(problems[0].FileName, (dir / "SmTiles.Qbl").string());
  EXPECT_EQ(problems[0].Reason, "the file is shorter than a library header");
  EXPECT_EQ(problems[1].FileName, (dir / "Objects3.qbl").string());
  EXPECT_EQ(problems[1].Reason, "not a regular file");
  EXPECT_EQ(libraries.Objects(3).ImageCount(), 1) << "the others still open";
}

TEST(ImageLibrariesTest, IndexesThatLeaveImagesOutAreNamedAtOpening) {
  struct Case {
    const char* what;
    std::function<void(const std::filesystem::path& index)> damage;
    std::string reason;  // empty: nothing to name
  };
  // The reason names the cause first and then what it costs: with the whole index unusable, no
  // image of the library can be found.
  const std::string all = "; every image of Tiles.qbl is left out";
  const Case cases[] = {
      {"intact", [](const std::filesystem::path&) {}, ""},
      {"missing", [](const std::filesystem::path& index) { std::filesystem::remove(index); }, "no such file" + all},
      {"a folder",
       [](const std::filesystem::path& index) {
         std::filesystem::remove(index);
         std::filesystem::create_directory(index);
       },
       "not a regular file" + all},
      {"shorter than its header", [](const std::filesystem::path& index) { WriteBytes(index, "QBX"); },
       "the file is shorter than an index header" + all},
  };
  for (const Case& c : cases) {
    TempDir dir;
    WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(2, 2, testing::FixRed)});
    WriteFixtureLibrary(dir / "Objects.qbl", {});  // no images: its index has nothing to give
    // A second library without an index, but one that has no images. The single problem expected
    // below shows that an index is reported only when images are lost by its absence.
    std::filesystem::remove(dir / "Objects.QBX");
    c.damage(dir / "Tiles.QBX");
    ImageLibraries libraries;
    const std::vector<LibraryProblem> problems = libraries.OpenAll(dir.Path());
    if (c.reason.empty()) {
      EXPECT_TRUE(problems.empty()) << c.what;
      continue;
    }
    ASSERT_EQ(problems.size(), 1u) << c.what;
    EXPECT_EQ(problems[0].FileName, (dir / "Tiles.QBX").string()) << c.what;
    EXPECT_EQ(problems[0].Reason, c.reason) << c.what;
    // A bad index does not close its library: the count from the library's header still stands.
    EXPECT_EQ(libraries.Tiles().ImageCount(), 1) << "the library itself stays open";
  }
}

TEST(ImageLibrariesTest, ImagesTooLargeForTheGameAreLeftOutAndNamedOnceEach) {
  // What a repaint or the overview does with 32767 x 32767 objects: the pictures are left out
  // at every zoom, the session hears which images of which file, and drawing goes on.
  TempDir dir;
  LibraryFiles huge = BuildLibraryFiles(testing::FixturePalette(),
                                        {testing::SolidImage(1, 1, testing::FixRed), testing::SolidImage(1, 1, testing::FixRed)},
                                        LibraryHeaderForm::Long60);
  testing::PutInt32At(huge.Library, 1084, 0x7FFF7FFFu);
  // Each 1 x 1 image takes 12 + 1 = 13 bytes, so the second header starts 13 bytes after the
  // first.
  testing::PutInt32At(huge.Library, 1084 + 13, 0x7FFF7FFFu);
  WriteBytes(dir / "Objects.qbl", huge.Library);
  WriteBytes(dir / "Objects.QBX", huge.Index);
  // The file is stretched until the second image's claimed pixels fit as well. Without that the
  // images would be refused for running past the end, not for their size.
  std::filesystem::resize_file(dir / "Objects.qbl", 1084 + 13 + 12 + std::uintmax_t{32767} * 32767);
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::SolidImage(96, 64, testing::FixRed)});
  ImageLibraries libraries;
  // Opening reports nothing about the two huge images; single images are named only once something
  // asks for them.
  ASSERT_TRUE(libraries.OpenAll(dir.Path()).empty());
  ScaledImageCache cache;
  Surface surface(100, 80, ImageBackground);
  SurfaceCanvas canvas(surface, libraries, cache);
  for (const double zoom : {1.0, 0.4, 0.125, 0.05, 1.0}) {
    // Image 1 is drawn before image 0, so the ascending order checked below cannot come from the
    // order of drawing.
    for (int image = 1; image >= 0; --image) canvas.DrawScaledTransparent(ObjectLibraryId(0), 0, 80, image, zoom, false);
    canvas.DrawScaled(LibraryTiles, 0, 0, 0, 1.0);
  }
  EXPECT_EQ(surface.Pixel(95, 63), testing::FixtureColour(testing::FixRed)) << "the rest is drawn";
  EXPECT_EQ(surface.Pixel(99, 79), ImageBackground);
  // The tile is drawn five times at the same zoom from one decode, and the refused objects add
  // none, although they were asked for at each zoom.
  EXPECT_EQ(cache.Decodes(), 1u) << "only the tile was decoded";
  const std::vector<ImageProblem> problems = libraries.TakeImageProblems();
  ASSERT_EQ(problems.size(), 2u);
  for (std::int32_t image = 0; image < 2; ++image) {
    EXPECT_EQ(problems[image].FileName, (dir / "Objects.qbl").string());
    EXPECT_EQ(problems[image].Image, image) << "in the library's order";
    EXPECT_EQ(problems[image].Reason, "larger than 4096 pixels a side: 32767 x 32767 pixels");
  }
  EXPECT_TRUE(libraries.TakeImageProblems().empty());
}

TEST(ScaledImageCacheTest, APictureLargerThanTheBudgetAskedForAgainIsNotDecodedAgain) {
  TempDir dir;
  WriteFixtureLibrary(dir / "Tiles.qbl", {testing::PatternImage(96, 64), testing::PatternImage(48, 32)});
  ImageLibraries libraries;
  ASSERT_TRUE(libraries.OpenAll(dir.Path()).empty());
  // The budget is 16384 bytes. At 4 bytes a pixel 96 x 64 needs 24576 and 48 x 32 needs 6144.
  ScaledImageCache cache(16 * 1024);  // below the 96 x 64 picture, above the 48 x 32 one
  for (int round = 0; round < 3; ++round) {
    const ScaledImage& large = cache.Get(libraries, LibraryTiles, 0, 1.0);
    ASSERT_EQ(large.Width, 96);
    // Pixel 5 of the pattern's top row has index 5 + 8 = 13. Checking it each round shows that the
    // picture handed back without decoding still has its content.
    EXPECT_EQ(large.Pixels[5], FixtureColour(13));
  }
  EXPECT_EQ(cache.Decodes(), 1u);
  // A picture over the budget is held apart from the kept ones: Get returns it again, but Find
  // does not see it.
  EXPECT_EQ(cache.Find(LibraryTiles, 0, 1.0), nullptr) << "not among the pictures kept";
  // Another one takes its place.
  EXPECT_EQ(cache.Get(libraries, LibraryTiles, 0, 2.0).Width, 192);
  EXPECT_EQ(cache.Get(libraries, LibraryTiles, 0, 1.0).Width, 96);
  // There is room for one oversized picture. Zoom 2 displaced the one at zoom 1, which then had to
  // be decoded again: 1 + 1 + 1 = 3.
  EXPECT_EQ(cache.Decodes(), 3u);
  EXPECT_EQ(cache.Get(libraries, LibraryTiles, 1, 1.0).Width, 48);
  // The small picture fits the budget and so joins the kept ones, where Find sees it.
  EXPECT_NE(cache.Find(LibraryTiles, 1, 1.0), nullptr);
}

}  // namespace
}  // namespace tarnwick
