#include "core/render/png_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "support/png_reader.h"

namespace tarnwick {
namespace {

TEST(PngWriterTest, RoundTripsWithAndWithoutAPalette) {
  struct Case {
    int width;
    int height;
    int colours;
    std::size_t leastIdatChunks;
  };
  // 256 colours are the most a palette holds, 257 the fewest that need RGB; with 400 every RGB
  // filter gets its turn. 900 x 600 in many colours spans two IDAT chunks and two bands of the
  // size the export uses: larger adds nothing.
  for (const Case& c : {Case{3, 2, 4, 1}, Case{1, 1, 1, 1}, Case{300, 250, 256, 1}, Case{300, 250, 257, 1},
                        Case{300, 250, 400, 1}, Case{900, 600, 65536, 2}}) {
    Surface surface(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        surface.Data()[y * c.width + x] =
            0xFF000000u | (static_cast<std::uint32_t>(((x * x + y * 7) % c.colours) * 40503u) & 0xFFFFFFu);
    const testing::PngPicture png = testing::DecodePng(EncodePng(surface));
    ASSERT_EQ(png.Width, c.width);
    ASSERT_EQ(png.Height, c.height);
    EXPECT_EQ(png.ColourType, c.colours <= 256 ? 3 : 2);
    ASSERT_EQ(png.Pixels.size(), static_cast<std::size_t>(c.width) * c.height);
    EXPECT_TRUE(std::equal(png.Pixels.begin(), png.Pixels.end(), surface.Data())) << c.colours << " colours";
    EXPECT_GE(png.IdatChunks, c.leastIdatChunks) << c.width << " x " << c.height;
  }
}

// Rows of `width` pixels that repeat every few rows, in `colours` colours: deflate finds most
// of a row again in the rows before it, so the matches cross band seams.
Surface Stripes(int width, int height, int colours) {
  Surface surface(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      surface.Row(y)[x] = 0xFF000000u | (static_cast<std::uint32_t>((x * 7 + (y % 5) * 3) % colours) * 40503u & 0xFFFFFFu);
  return surface;
}

TEST(PngWriterTest, BandsDeflatedApartJoinIntoOneStreamOfTheSamePixels) {
  struct Case {
    int width;
    int height;
    int colours;
    int bandRows;
    const char* what;
  };
  // Deflate looks back 32 KiB: each band is primed with that much of the rows before it, which
  // may be part of one row, several rows, or reach over several bands.
  const Case cases[] = {
      {200, 64, 300, 64, "one band, exactly full"},
      {200, 65, 300, 64, "a second band of one row"},
      {200, 128, 300, 64, "two full bands"},
      {200, 129, 300, 64, "two full bands and one row"},
      {100, 40, 300, 1, "a band a row: the priming reaches over many bands"},
      {90, 30, 200, 3, "palette rows of 91 bytes, bands of three"},
      {12000, 5, 300, 2, "rows longer than the window: the priming is the end of one row"},
      {33000, 4, 200, 1, "palette rows longer than the window"},
      {5, 7, 3, 100, "fewer rows than a band"},
  };
  for (const Case& c : cases) {
    const Surface surface = Stripes(c.width, c.height, c.colours);
    const std::string png = EncodePng(surface, PngBanding{c.bandRows, 2});
    const testing::PngPicture read = testing::DecodePng(png);
    ASSERT_EQ(read.Pixels.size(), static_cast<std::size_t>(c.width) * c.height) << c.what;
    EXPECT_TRUE(std::equal(read.Pixels.begin(), read.Pixels.end(), surface.Data())) << c.what;
    EXPECT_EQ(read.ColourType, c.colours <= 256 ? 3 : 2) << c.what;
    // However many threads make the bands, the file is the same.
    EXPECT_EQ(EncodePng(surface, PngBanding{c.bandRows, 1}), png) << c.what;
    EXPECT_EQ(EncodePng(surface, PngBanding{c.bandRows, 5}), png) << c.what;
  }
}

TEST(PngWriterTest, ColoursGatheredBandByBandAreThePicturesInTheOrderTheyFirstAppear) {
  // The top half counts up through its colours, the bottom half down through another set and
  // back through some of the top's: each band's colours are few, but the whole picture's may
  // not fit a palette, and a colour seen in an earlier band keeps its place.
  constexpr int Width = 30, Height = 40;
  struct Case {
    int topColours;
    int bottomColours;
    bool fitsPalette;
  };
  for (const Case& c : {Case{100, 121, true}, Case{128, 128, true}, Case{150, 160, false}}) {
    Surface surface(Width, Height);
    for (int y = 0; y < Height; ++y)
      for (int x = 0; x < Width; ++x) {
        const int n = y * Width + x;
        const std::uint32_t rgb = y < Height / 2 ? static_cast<std::uint32_t>(n % c.topColours) * 40503u
                                                 : 0x800000u + static_cast<std::uint32_t>(c.bottomColours - 1 - n % c.bottomColours) * 97u;
        // Every third pixel of the bottom repeats a colour of the top.
        surface.Row(y)[x] = 0xFF000000u | (y >= Height / 2 && x % 3 == 0 ? static_cast<std::uint32_t>(x % c.topColours) * 40503u : rgb);
      }
    std::vector<std::uint32_t> firstSeen;
    for (int i = 0; i < Width * Height; ++i)
      if (const std::uint32_t rgb = surface.Data()[i] & 0xFFFFFFu; std::find(firstSeen.begin(), firstSeen.end(), rgb) == firstSeen.end())
        firstSeen.push_back(rgb);
    ASSERT_EQ(firstSeen.size() <= 256, c.fitsPalette) << firstSeen.size() << " colours";
    for (const int bandRows : {1, 7, Height / 2, Height}) {
      const std::string png = EncodePng(surface, PngBanding{bandRows, 2});
      const testing::PngPicture read = testing::DecodePng(png);
      EXPECT_EQ(read.ColourType, c.fitsPalette ? 3 : 2) << bandRows << " rows a band";
      EXPECT_EQ(read.Palette, c.fitsPalette ? firstSeen : std::vector<std::uint32_t>{}) << bandRows << " rows a band";
      ASSERT_EQ(read.Pixels.size(), static_cast<std::size_t>(Width) * Height);
      EXPECT_TRUE(std::equal(read.Pixels.begin(), read.Pixels.end(), surface.Data())) << bandRows << " rows a band";
    }
  }
}

TEST(PngWriterTest, BandsPrimedWithTheRowsBeforeThemCostNoMoreThanTheirSeams) {
  // The rows repeat every five: in one stream each row is a few matches. A band that did not
  // see the rows before it would have to spell its first row out again.
  constexpr int Rows = 120;
  for (const int colours : {200, 300}) {
    const Surface surface = Stripes(600, Rows, colours);
    const std::size_t whole = EncodePng(surface, PngBanding{Rows, 1}).size();
    const std::size_t banded = EncodePng(surface, PngBanding{1, 2}).size();
    // A seam costs the end of a deflate block, the empty block that ends a band on a byte
    // boundary and the code tables of the next block: tens of bytes, where spelling a row out
    // again costs hundreds.
    EXPECT_LE(banded, whole + (Rows - 1) * 32) << colours << " colours: " << whole << " bytes in one band";
  }
}

TEST(PngWriterTest, PicturesAreReallyCompressed) {
  // Few colours in large areas, as map pictures have them: a small fraction of the raw bytes.
  Surface areas(1200, 800, 0xFF336699u);
  for (int y = 200; y < 600; ++y)
    for (int x = 0; x < 1200; ++x) areas.Data()[y * 1200 + x] = 0xFF000000u | static_cast<std::uint32_t>(x * 13);
  const std::string png = EncodePng(areas);
  EXPECT_LT(png.size(), 1200u * 800u * 3u / 50u);
  const testing::PngPicture read = testing::DecodePng(png);
  ASSERT_EQ(read.Pixels.size(), 1200u * 800u);
  EXPECT_TRUE(std::equal(read.Pixels.begin(), read.Pixels.end(), areas.Data()));
}

TEST(PngWriterTest, APictureWithoutPixelsIsRefusedAndNothingIsWritten) {
  // A PNG holds at least one pixel: a map 0 cells wide or high has no picture to write.
  for (const auto& [width, height] : {std::pair{0, 0}, std::pair{0, 3}, std::pair{5, 0}}) {
    const Surface empty(width, height);
    bool wrote = false;
    const ByteSink sink = [&wrote](std::string_view) {
      wrote = true;
      return Result::Success();
    };
    const Result streamed = StreamPng(empty, sink);
    EXPECT_FALSE(streamed) << width << " x " << height;
    EXPECT_FALSE(streamed.Reason().empty());
    const std::uint32_t white = 0xFFFFFFu;
    EXPECT_FALSE(StreamDrawnPng(empty, {&white, 1}, {}, sink).Written) << width << " x " << height;
    EXPECT_FALSE(wrote) << width << " x " << height;
    EXPECT_EQ(EncodePng(empty), "");
  }
}

TEST(PngWriterTest, AFailingSinkStopsTheWritingAndItsFailureIsTheAnswer) {
  // Many colours and noisy rows: several IDAT chunks.
  Surface picture(700, 700, 0);
  std::uint32_t seed = 1;
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      seed = seed * 1664525u + 1013904223u;
      picture.Row(y)[x] = 0xFF000000u | (seed >> 8);
    }
  // In one band, and in many made by threads that must stop and be joined when the sink fails.
  for (const PngBanding banding : {PngBanding{700, 1}, PngBanding{64, 2}}) {
    const std::string whole = EncodePng(picture, banding);
    ASSERT_GT(whole.size(), std::size_t{3} << 18) << "the test needs more than two chunks";

    int calls = 0;
    std::size_t taken = 0;
    const Result streamed = StreamPng(
        picture,
        [&](std::string_view bytes) {
          if (++calls == 4) return Result::Failure("disk full");
          taken += bytes.size();
          return Result::Success();
        },
        banding);
    EXPECT_EQ(streamed.Reason(), "disk full");
    EXPECT_EQ(calls, 4) << "nothing is written after a failure";
    EXPECT_LT(taken, whole.size());
  }
}

// A picture drawn while it is written: rows are drawn only when the writer asks for them, so
// that a band read before its rows were said to be drawn would show the colour they start in,
// which the palette lacks.
TEST(PngWriterTest, DrawnPngWaitsForItsRowsAndShowsThePicture) {
  constexpr std::uint32_t Undrawn = 0xFF123456u;
  const Surface finished = Stripes(300, 97, 40);
  std::vector<std::uint32_t> palette;
  for (int y = 0; y < finished.Height(); ++y)
    for (int x = 0; x < finished.Width(); ++x)
      if (std::find(palette.begin(), palette.end(), finished.Row(y)[x] & 0xFFFFFFu) == palette.end())
        palette.push_back(finished.Row(y)[x] & 0xFFFFFFu);
  std::reverse(palette.begin(), palette.end());  // any order will do
  for (const PngBanding banding : {PngBanding{10, 1}, PngBanding{7, 3}, PngBanding{200, 2}}) {
    Surface picture(finished.Width(), finished.Height(), Undrawn);
    std::mutex drawing;
    int drawnRows = 0;
    std::vector<int> asked;
    const PngRowsDrawn drawUpTo = [&](int end) {
      const std::lock_guard lock(drawing);
      asked.push_back(end);
      for (; drawnRows < end; ++drawnRows)
        std::copy_n(finished.Row(drawnRows), finished.Width(), picture.Row(drawnRows));
    };
    std::string png;
    const DrawnPngResult written = StreamDrawnPng(
        picture, palette, drawUpTo,
        [&png](std::string_view bytes) {
          png += bytes;
          return Result::Success();
        },
        banding);
    ASSERT_TRUE(written.Written) << written.Written.Reason();
    EXPECT_FALSE(written.OutsidePalette);
    const testing::PngPicture read = testing::DecodePng(png);
    ASSERT_EQ(read.Pixels.size(), static_cast<std::size_t>(finished.Width()) * finished.Height());
    EXPECT_TRUE(std::equal(read.Pixels.begin(), read.Pixels.end(), finished.Data())) << banding.BandRows;
    EXPECT_EQ(read.Palette, palette) << "the palette as given";
    EXPECT_EQ(*std::max_element(asked.begin(), asked.end()), finished.Height());
  }
}

TEST(PngWriterTest, DrawnPngRefusesAPaletteThatLacksAColour) {
  const Surface picture = Stripes(64, 40, 30);
  std::vector<std::uint32_t> all;
  for (int x = 0; x < 30; ++x) all.push_back(picture.Row(0)[x] & 0xFFFFFFu);
  const auto stream = [&](const std::vector<std::uint32_t>& palette, int bandRows, bool& wrote) {
    wrote = false;
    return StreamDrawnPng(
        picture, palette, {},
        [&wrote](std::string_view) {
          wrote = true;
          return Result::Success();
        },
        PngBanding{bandRows, 2});
  };
  bool wrote = false;
  ASSERT_TRUE(stream(all, 8, wrote).Written);

  // One colour short, first met in the last band or in the first; no palette; too many colours.
  std::vector<std::uint32_t> lacking = all;
  lacking.erase(lacking.begin() + 7);
  std::vector<std::uint32_t> tooMany = all;
  for (std::uint32_t extra = 0; tooMany.size() <= 256; ++extra) tooMany.push_back(0xABC000u + extra);
  struct Case {
    std::vector<std::uint32_t> palette;
    int bandRows;
    bool writesNothing;
    const char* what;
  };
  for (const Case& c : {Case{lacking, 8, false, "a colour short"}, Case{lacking, 40, false, "one band"},
                        Case{{}, 8, true, "no palette"}, Case{tooMany, 8, true, "more than 256 colours"}}) {
    const DrawnPngResult refused = stream(c.palette, c.bandRows, wrote);
    EXPECT_FALSE(refused.Written) << c.what;
    EXPECT_TRUE(refused.OutsidePalette) << c.what;
    if (c.writesNothing) {
      EXPECT_FALSE(wrote) << c.what;
    }
  }
}

}  // namespace
}  // namespace tarnwick
