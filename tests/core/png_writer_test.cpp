#include "core/render/png_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

std::uint32_t Big32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

std::uint32_t Crc(const std::string& bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return c ^ 0xFFFFFFFFu;
}

// Reads back what the writer makes (stored deflate blocks only), checking every CRC and the
// Adler sum, and answers the pixels as 0xFFRRGGBB.
std::vector<std::uint32_t> DecodeStoredPng(const std::string& png, int& width, int& height) {
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat, plte;
  int colourType = -1;
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = Big32(png, at);
    const std::string type = png.substr(at + 4, 4);
    const std::string data = png.substr(at + 8, length);
    EXPECT_EQ(Big32(png, at + 8 + length), Crc(type + data)) << type;
    if (type == "IHDR") {
      width = static_cast<int>(Big32(data, 0));
      height = static_cast<int>(Big32(data, 4));
      colourType = data[9];
    }
    if (type == "PLTE") plte = data;
    if (type == "IDAT") idat += data;
    at += 12 + length;
  }
  std::string raw;
  std::size_t at = 2;
  for (bool last = false; !last;) {
    last = idat[at] & 1;
    const std::size_t length = static_cast<unsigned char>(idat[at + 1]) | static_cast<unsigned char>(idat[at + 2]) << 8;
    raw += idat.substr(at + 5, length);
    at += 5 + length;
  }
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(Big32(idat, at), (b << 16) | a);
  std::vector<std::uint32_t> pixels;
  const int bytesPerPixel = colourType == 3 ? 1 : 3;
  for (int y = 0; y < height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * (1 + width * bytesPerPixel);
    EXPECT_EQ(raw[row], 0);
    for (int x = 0; x < width; ++x) {
      const char* p = raw.data() + row + 1 + x * bytesPerPixel;
      if (colourType == 3) p = plte.data() + 3 * static_cast<unsigned char>(*p);
      pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(static_cast<unsigned char>(p[0])) << 16 |
                       static_cast<std::uint32_t>(static_cast<unsigned char>(p[1])) << 8 |
                       static_cast<unsigned char>(p[2]));
    }
  }
  return pixels;
}

TEST(PngWriterTest, RoundTripsWithAndWithoutAPalette) {
  struct Case {
    int width;
    int height;
    int colours;
  };
  // 300 x 250 spans several stored blocks; 400 colours need RGB.
  for (const Case& c : {Case{3, 2, 4}, Case{300, 250, 256}, Case{300, 250, 400}}) {
    Surface surface(c.width, c.height);
    for (int y = 0; y < c.height; ++y)
      for (int x = 0; x < c.width; ++x)
        surface.Data()[y * c.width + x] = 0xFF000000u | static_cast<std::uint32_t>(((x + y * 7) % c.colours) * 40503u);
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = DecodeStoredPng(EncodePng(surface), width, height);
    ASSERT_EQ(width, c.width);
    ASSERT_EQ(height, c.height);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), surface.Data())) << c.colours << " colours";
  }
}

}  // namespace
}  // namespace tarnwick
