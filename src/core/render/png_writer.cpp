#include "core/render/png_writer.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/util/file_access.h"

namespace tarnwick {

namespace {

const std::array<std::uint32_t, 256>& CrcTable() {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  return table;
}

std::uint32_t Crc(const std::string& bytes, std::size_t from) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i)
    c = CrcTable()[(c ^ static_cast<std::uint8_t>(bytes[i])) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void PutChunk(std::string& out, const char* type, const std::string& data) {
  PutBig32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  PutBig32(out, Crc(out, start));
}

// A zlib stream of stored blocks.
std::string StoredZlib(const std::string& raw) {
  std::string out = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (unsigned char byte : raw) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  constexpr std::size_t MaxBlock = 65535;
  std::size_t at = 0;
  do {
    const std::size_t length = std::min(MaxBlock, raw.size() - at);
    const bool last = at + length == raw.size();
    out.push_back(last ? '\x01' : '\x00');
    out.push_back(static_cast<char>(length & 0xFF));
    out.push_back(static_cast<char>(length >> 8));
    out.push_back(static_cast<char>(~length & 0xFF));
    out.push_back(static_cast<char>((~length >> 8) & 0xFF));
    out.append(raw, at, length);
    at += length;
  } while (at < raw.size());
  PutBig32(out, (b << 16) | a);
  return out;
}

}  // namespace

std::string EncodePng(const Surface& surface) {
  const int width = surface.Width();
  const int height = surface.Height();
  std::unordered_map<std::uint32_t, std::uint8_t> colours;
  std::vector<std::uint32_t> palette;
  for (int y = 0; y < height && palette.size() <= 256; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = surface.Pixel(x, y) & 0xFFFFFFu;
      if (colours.count(rgb)) continue;
      if (palette.size() == 256) {
        palette.push_back(rgb);  // one too many: no palette
        break;
      }
      colours.emplace(rgb, static_cast<std::uint8_t>(palette.size()));
      palette.push_back(rgb);
    }
  const bool indexed = palette.size() <= 256;

  std::string raw;
  raw.reserve(static_cast<std::size_t>(height) * (1 + static_cast<std::size_t>(width) * (indexed ? 1 : 3)));
  for (int y = 0; y < height; ++y) {
    raw.push_back('\0');  // filter: none
    const std::uint32_t* row = surface.Row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = row[x] & 0xFFFFFFu;
      if (indexed) {
        raw.push_back(static_cast<char>(colours.at(rgb)));
      } else {
        raw.push_back(static_cast<char>(rgb >> 16));
        raw.push_back(static_cast<char>((rgb >> 8) & 0xFF));
        raw.push_back(static_cast<char>(rgb & 0xFF));
      }
    }
  }

  std::string out = "\x89PNG\r\n\x1a\n";
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header += '\x08';                        // bit depth
  header += indexed ? '\x03' : '\x02';     // palette or RGB
  header += std::string("\0\0\0", 3);      // deflate, adaptive filtering, no interlace
  PutChunk(out, "IHDR", header);
  if (indexed) {
    std::string plte;
    for (std::uint32_t rgb : palette) {
      plte.push_back(static_cast<char>(rgb >> 16));
      plte.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      plte.push_back(static_cast<char>(rgb & 0xFF));
    }
    PutChunk(out, "PLTE", plte);
  }
  PutChunk(out, "IDAT", StoredZlib(raw));
  PutChunk(out, "IEND", "");
  return out;
}

Result WritePngFile(const Surface& surface, const std::filesystem::path& path) {
  return WriteFileAtomically(path, EncodePng(surface));
}

}  // namespace tarnwick
