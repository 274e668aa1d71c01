/*
 * Turns a PNG held in a string into a flat list of opaque pixels. A walk over the chunks gathers
 * the sizes, the palette and the compressed data; one inflate call then unpacks the rows, and a
 * last loop undoes the filters and looks up colours. The checks are expectations, which record a
 * failure and let decoding go on, but a failed or wrong-sized inflate returns early with the sizes
 * set and no pixels.
 */
#pragma once

// Reads back the PNG files the writer makes (8-bit palette or RGB, no interlace), inflating them
// with zlib (which checks the stream's Adler-32), checking every CRC, that the stream ends where
// the image data does, and undoing each row's filter.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

namespace tarnwick::testing {

struct PngPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB, rows top-down
  // Stays -1 until an IHDR chunk is read; 3 means that the pixels were palette indices.
  int ColourType = -1;
  std::size_t IdatChunks = 0;
};

// PNG stores numbers high byte first: 00 00 01 2C reads as 300. The casts to unsigned char keep a
// byte of 0x80 or more from turning negative where char is signed.
inline std::uint32_t PngBig32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

// Empty Pixels (and a test failure) when the file does not read.
inline PngPicture DecodePng(const std::string& png) {
  PngPicture picture;
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  std::string idat, plte;
  // 12 is what a chunk takes without data: 4 bytes each for length, type and CRC. A 13-byte IHDR
  // at 8 therefore puts the next chunk at 33.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    const std::uint32_t length = PngBig32(png, at);
    // The CRC covers type and data but not the length, so the two are cut out together.
    const std::string typeAndData = png.substr(at + 4, 4 + length);
    const auto crc = static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.data()), static_cast<uInt>(typeAndData.size())));
    EXPECT_EQ(PngBig32(png, at + 8 + length), crc) << typeAndData.substr(0, 4);
    const std::string type = typeAndData.substr(0, 4);
    const std::string data = typeAndData.substr(4);
    if (type == "IHDR") {
      picture.Width = static_cast<int>(PngBig32(data, 0));
      picture.Height = static_cast<int>(PngBig32(data, 4));
      EXPECT_EQ(data[8], 8) << "bit depth";
      picture.ColourType = data[9];
      EXPECT_EQ(data[12], 0) << "no interlace";
    }
    if (type == "PLTE") plte = data;
    if (type == "IDAT") {
      // The IDAT chunks are pieces of a single zlib stream and must be joined in file order before
      // inflating.
      idat += data;
      ++picture.IdatChunks;
    }
    at += 12 + length;
  }
  // Bytes per pixel, which is also how far back the filters look for the left neighbour.
  const std::size_t pixel = picture.ColourType == 3 ? 1 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(picture.Width) * pixel;
  // Each row starts with a filter byte, so a row of 10 RGB pixels takes 31 bytes.
  std::vector<unsigned char> raw((rowBytes + 1) * static_cast<std::size_t>(picture.Height));
  uLongf rawSize = static_cast<uLongf>(raw.size());
  uLong idatSize = static_cast<uLong>(idat.size());
  // On return idatSize holds the bytes consumed, which is how leftovers after the stream show up.
  const int status = ::uncompress2(raw.data(), &rawSize, reinterpret_cast<const Bytef*>(idat.data()), &idatSize);
  EXPECT_EQ(status, Z_OK);
  EXPECT_EQ(rawSize, raw.size());
  EXPECT_EQ(idatSize, idat.size()) << "bytes after the end of the zlib stream";
  if (status != Z_OK || rawSize != raw.size()) return picture;

  // The row above the first one counts as all zeros for the filters.
  std::vector<unsigned char> previous(rowBytes, 0), row(rowBytes);
  for (int y = 0; y < picture.Height; ++y) {
    const unsigned char* in = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const int filter = in[0];
    EXPECT_LE(filter, 4);
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int left = i >= pixel ? row[i - pixel] : 0;
      const int up = previous[i];
      const int upLeft = i >= pixel ? previous[i - pixel] : 0;
      int predicted = 0;
      if (filter == 1) predicted = left;
      if (filter == 2) predicted = up;
      if (filter == 3) predicted = (left + up) / 2;
      if (filter == 4) {
        // With left 10, up 20 and upLeft 12, p is 18 and the distances are 8, 2 and 6, so up is
        // chosen. Ties go to left first, then up.
        const int p = left + up - upLeft;
        const int pa = std::abs(p - left), pb = std::abs(p - up), pc = std::abs(p - upLeft);
        predicted = (pa <= pb && pa <= pc) ? left : (pb <= pc ? up : upLeft);
      }
      // The sum wraps at 256, as the filters require: 250 + 10 gives 4.
      row[i] = static_cast<unsigned char>(in[1 + i] + predicted);
    }
    for (int x = 0; x < picture.Width; ++x) {
      const unsigned char* p = row.data() + static_cast<std::size_t>(x) * pixel;
      if (pixel == 1) p = reinterpret_cast<const unsigned char*>(plte.data()) + 3 * static_cast<std::size_t>(*p);
      picture.Pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(p[0]) << 16 |
                               static_cast<std::uint32_t>(p[1]) << 8 | p[2]);
    }
    // The next row is predicted from the restored bytes, not from the filtered ones.
    previous = row;
  }
  return picture;
}

}  // namespace tarnwick::testing
