#include "core/render/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/png_reader.h"

namespace tarnwick {
namespace {

TEST(PngWriterTest, RoundTripsWithAndWithoutAPalette) {
  struct Case {
    int width;
    int height;
    int colours;
  };
  // 400 colours need RGB, where every filter gets its turn; 1500 x 1000 spans several IDAT chunks.
  for (const Case& c : {Case{3, 2, 4}, Case{1, 1, 1}, Case{300, 250, 256}, Case{300, 250, 400}, Case{1500, 1000, 65536}}) {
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

  const Surface empty(0, 0);
  const testing::PngPicture nothing = testing::DecodePng(EncodePng(empty));
  EXPECT_EQ(nothing.Width, 0);
  EXPECT_TRUE(nothing.Pixels.empty());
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
  const std::string whole = EncodePng(picture);
  ASSERT_GT(whole.size(), std::size_t{3} << 18) << "the test needs more than two chunks";

  int calls = 0;
  std::size_t taken = 0;
  const Result streamed = StreamPng(picture, [&](std::string_view bytes) {
    if (++calls == 4) return Result::Failure("disk full");
    taken += bytes.size();
    return Result::Success();
  });
  EXPECT_EQ(streamed.Reason(), "disk full");
  EXPECT_EQ(calls, 4) << "nothing is written after a failure";
  EXPECT_LT(taken, whole.size());
}

}  // namespace
}  // namespace tarnwick
