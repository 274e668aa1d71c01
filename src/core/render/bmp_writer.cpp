/*
 * Turns a surface into BMP bytes along one path: StreamBmp24 builds the headers, then the rows in
 * bands, and passes each to a sink. The other two functions only choose that sink, a string or a
 * file, so both give the same bytes.
 */
#include "core/render/bmp_writer.h"

#include <algorithm>
#include <cstdint>

namespace tarnwick {

namespace {

// Rows converted and handed on at a time: large enough for few writes, small beside the picture.
constexpr std::uint32_t RowsPerWrite = 64;

// Low byte first whatever the machine's own order, as BMP fields are stored.
void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

Result StreamBmp24(const Surface& surface, const ByteSink& sink) {
  const std::uint32_t width = static_cast<std::uint32_t>(surface.Width());
  const std::uint32_t height = static_cast<std::uint32_t>(surface.Height());
  // Rounded up to a multiple of 4: a width of 5 has 15 bytes of pixels and takes 16.
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * height;
  constexpr std::uint32_t HeadersSize = 14 + 40;
  std::string headers;
  headers += "BM";
  Put32(headers, HeadersSize + pixelBytes);
  Put32(headers, 0);
  Put32(headers, HeadersSize);
  Put32(headers, 40);
  Put32(headers, width);
  Put32(headers, height);  // positive: bottom-up
  Put16(headers, 1);
  Put16(headers, 24);
  Put32(headers, 0);  // no compression
  Put32(headers, pixelBytes);
  Put32(headers, 2835);  // 72 dots per inch
  Put32(headers, 2835);
  Put32(headers, 0);
  Put32(headers, 0);
  if (Result written = sink(headers); !written) return written;

  std::string band;
  for (std::uint32_t first = 0; first < height; first += RowsPerWrite) {
    const std::uint32_t rows = std::min(RowsPerWrite, height - first);
    // Zeroed for each band, so the padding after a row's last pixel is 0. The last band may be
    // shorter: 100 rows go out as 64 and 36.
    band.assign(static_cast<std::size_t>(rows) * rowBytes, '\0');
    for (std::uint32_t row = 0; row < rows; ++row) {
      // The lowest surface row goes first: at height 100, the first row written is 99.
      const std::uint32_t* in = surface.Row(static_cast<int>(height - 1 - (first + row)));
      char* line = band.data() + static_cast<std::size_t>(row) * rowBytes;
      for (std::uint32_t x = 0; x < width; ++x) {
        // Stored as blue, green, red; the pixel's top byte is dropped.
        line[x * 3] = static_cast<char>(in[x] & 0xFF);
        line[x * 3 + 1] = static_cast<char>((in[x] >> 8) & 0xFF);
        line[x * 3 + 2] = static_cast<char>((in[x] >> 16) & 0xFF);
      }
    }
    // The next band reuses this buffer, so a sink must finish with the bytes before it returns.
    if (Result written = sink(band); !written) return written;
  }
  return Result::Success();
}

std::string EncodeBmp24(const Surface& surface) {
  std::string out;
  out.reserve(54 + static_cast<std::size_t>((surface.Width() * 3 + 3) & ~3) * static_cast<std::size_t>(surface.Height()));
  // Appending to a string cannot fail.
  (void)StreamBmp24(surface, [&out](std::string_view bytes) {
    out += bytes;
    return Result::Success();
  });
  return out;
}

Result WriteBmpFile(const Surface& surface, const std::filesystem::path& path, SpecialTarget special) {
  return WriteFileAtomically(path, [&surface](const ByteSink& sink) { return StreamBmp24(surface, sink); }, special);
}

}  // namespace tarnwick
