#include "core/render/bmp_writer.h"

#include <cstdint>

#include "core/util/file_access.h"

namespace tarnwick {

namespace {

void Put16(std::string& out, std::uint32_t value) {
  out.push_back(static_cast<char>(value & 0xFF));
  out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

}  // namespace

std::string EncodeBmp24(const Surface& surface) {
  const std::uint32_t width = static_cast<std::uint32_t>(surface.Width());
  const std::uint32_t height = static_cast<std::uint32_t>(surface.Height());
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
  const std::uint32_t pixelBytes = rowBytes * height;
  constexpr std::uint32_t HeadersSize = 14 + 40;
  std::string out;
  out.reserve(HeadersSize + pixelBytes);
  out += "BM";
  Put32(out, HeadersSize + pixelBytes);
  Put32(out, 0);
  Put32(out, HeadersSize);
  Put32(out, 40);
  Put32(out, width);
  Put32(out, height);  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // no compression
  Put32(out, pixelBytes);
  Put32(out, 2835);  // 72 dots per inch
  Put32(out, 2835);
  Put32(out, 0);
  Put32(out, 0);
  out.resize(HeadersSize + pixelBytes, '\0');
  char* pixels = out.data() + HeadersSize;
  for (std::uint32_t row = 0; row < height; ++row) {
    const std::uint32_t* in = surface.Row(static_cast<int>(height - 1 - row));
    char* line = pixels + static_cast<std::size_t>(row) * rowBytes;
    for (std::uint32_t x = 0; x < width; ++x) {
      line[x * 3] = static_cast<char>(in[x] & 0xFF);
      line[x * 3 + 1] = static_cast<char>((in[x] >> 8) & 0xFF);
      line[x * 3 + 2] = static_cast<char>((in[x] >> 16) & 0xFF);
    }
  }
  return out;
}

Result WriteBmpFile(const Surface& surface, const std::filesystem::path& path) {
  return WriteFileAtomically(path, EncodeBmp24(surface));
}

}  // namespace tarnwick
