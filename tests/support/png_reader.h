#pragma once

// Reads back PNG files through libpng, a decoder written apart from the project's writer, so
// that what the writer gets wrong shows here. libpng checks every CRC, the zlib stream and its
// Adler-32, the palette indices and the IDAT chunks' end; its warnings and its lenient answers
// to damage it can read around are taken as errors too, and so are bytes after IEND and (which
// libpng lets pass in 8-bit rows) a palette index beyond the palette.

#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace tarnwick::testing {

struct PngPicture {
  int Width = 0;
  int Height = 0;
  std::vector<std::uint32_t> Pixels;  // 0xFFRRGGBB, rows top-down
  int ColourType = -1;
  std::vector<std::uint32_t> Palette;  // the PLTE chunk's colours in its order, 0xRRGGBB
  std::size_t IdatChunks = 0;
  std::string Error;  // what made the file unreadable; empty when it reads whole
};

// PNG stores numbers high byte first: 00 00 01 2C reads as 300. The casts to unsigned char keep a
// byte of 0x80 or more from turning negative where char is signed.
inline std::uint32_t PngBig32(const std::string& bytes, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8 |
         static_cast<unsigned char>(bytes[at + 3]);
}

namespace png_reader_detail {

struct Reading {
  const std::string& Bytes;
  std::size_t At = 0;
  std::string Error;  // the first error or warning
};

inline void ReadFromBytes(png_structp png, png_bytep out, std::size_t count) {
  auto& reading = *static_cast<Reading*>(png_get_io_ptr(png));
  if (reading.Bytes.size() - reading.At < count) png_error(png, "the file ends early");
  std::memcpy(out, reading.Bytes.data() + reading.At, count);
  reading.At += count;
}

[[noreturn]] inline void OnError(png_structp png, png_const_charp message) {
  auto& reading = *static_cast<Reading*>(png_get_error_ptr(png));
  if (reading.Error.empty()) reading.Error = message;
  png_longjmp(png, 1);
}

inline void OnWarning(png_structp png, png_const_charp message) {
  auto& reading = *static_cast<Reading*>(png_get_error_ptr(png));
  if (reading.Error.empty()) reading.Error = std::string("warning: ") + message;
}

inline std::size_t PixelBytes(const PngPicture& picture) {
  return picture.ColourType == PNG_COLOR_TYPE_PALETTE ? 1 : 3;
}

// libpng leaves this by a long jump on an error, so it holds nothing with a destructor: what it
// fills lives with the caller. The rows as stored into `rows`: a palette index or red, green and
// blue a pixel.
inline bool ReadRows(png_structp png, png_infop info, PngPicture& picture, std::vector<png_byte>& rows,
                     std::vector<png_bytep>& rowStarts) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  picture.Width = static_cast<int>(png_get_image_width(png, info));
  picture.Height = static_cast<int>(png_get_image_height(png, info));
  picture.ColourType = png_get_color_type(png, info);
  if (png_get_bit_depth(png, info) != 8) png_error(png, "not 8 bits a sample");
  if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_error(png, "interlaced");
  if (picture.ColourType == PNG_COLOR_TYPE_PALETTE) {
    png_colorp colours = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &colours, &count) != 0)
      for (int i = 0; i < count; ++i)
        picture.Palette.push_back(static_cast<std::uint32_t>(colours[i].red) << 16 |
                                  static_cast<std::uint32_t>(colours[i].green) << 8 | colours[i].blue);
  } else if (picture.ColourType != PNG_COLOR_TYPE_RGB) {
    png_error(png, "neither palette nor RGB");
  }
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  if (rowBytes != static_cast<std::size_t>(picture.Width) * PixelBytes(picture))
    png_error(png, "rows of an unexpected size");
  rows.resize(rowBytes * static_cast<std::size_t>(picture.Height));
  rowStarts.resize(static_cast<std::size_t>(picture.Height));
  for (std::size_t y = 0; y < rowStarts.size(); ++y) rowStarts[y] = rows.data() + y * rowBytes;
  png_read_image(png, rowStarts.data());
  png_read_end(png, nullptr);
  return true;
}

// The IDAT chunks of a file libpng has read whole, so that its chunks are known to be sound.
inline std::size_t CountIdatChunks(const std::string& png) {
  std::size_t chunks = 0;
  for (std::size_t at = 8; at + 12 <= png.size(); at += 12 + std::size_t{PngBig32(png, at)})
    if (png.compare(at + 4, 4, "IDAT") == 0) ++chunks;
  return chunks;
}

}  // namespace png_reader_detail

// The picture, or an Error saying why it does not read (with no pixels).
inline PngPicture ReadPng(const std::string& bytes) {
  using namespace png_reader_detail;
  PngPicture picture;
  Reading reading{bytes, 0, {}};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, OnError, OnWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (png == nullptr || info == nullptr) {
    png_destroy_read_struct(&png, &info, nullptr);
    picture.Error = "libpng cannot start";
    return picture;
  }
  png_set_read_fn(png, &reading, ReadFromBytes);
  // A damaged ancillary chunk or a lenient case is a fault of the writer like any other.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_set_benign_errors(png, 0);
  std::vector<png_byte> rows;
  std::vector<png_bytep> rowStarts;
  const bool read = ReadRows(png, info, picture, rows, rowStarts);
  png_destroy_read_struct(&png, &info, nullptr);
  if (read && reading.Error.empty() && reading.At != bytes.size()) reading.Error = "bytes after IEND";
  if (!read || !reading.Error.empty()) {
    picture.Error = reading.Error;
    return picture;
  }
  const std::size_t pixel = PixelBytes(picture);
  picture.Pixels.reserve(rows.size() / pixel);
  for (std::size_t at = 0; at + pixel <= rows.size(); at += pixel) {
    if (pixel == 3) {
      picture.Pixels.push_back(0xFF000000u | static_cast<std::uint32_t>(rows[at]) << 16 |
                               static_cast<std::uint32_t>(rows[at + 1]) << 8 | rows[at + 2]);
    } else if (rows[at] < picture.Palette.size()) {
      picture.Pixels.push_back(0xFF000000u | picture.Palette[rows[at]]);
    } else {
      picture.Pixels.clear();
      picture.Error = "a palette index beyond the palette";
      return picture;
    }
  }
  picture.IdatChunks = CountIdatChunks(bytes);
  return picture;
}

// The same, failing the test when the file does not read whole.
inline PngPicture DecodePng(const std::string& bytes) {
  PngPicture picture = ReadPng(bytes);
  EXPECT_EQ(picture.Error, "") << "libpng refused the file";
  return picture;
}

}  // namespace tarnwick::testing
