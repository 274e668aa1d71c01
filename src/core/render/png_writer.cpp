#include "core/render/png_writer.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <zlib.h>

#include "core/util/file_access.h"

namespace tarnwick {

namespace {

// Deflate effort: the map pictures are large and repetitive, so a middle level already finds
// most of what there is to find at a fraction of the time of the highest.
constexpr int CompressionLevel = 6;
// Compressed bytes gathered before they go out as one IDAT chunk.
constexpr std::size_t IdatChunkBytes = std::size_t{1} << 18;

void PutBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// One chunk: its length, its type and data, and their checksum.
Result PutChunk(const ByteSink& sink, const char* type, const std::uint8_t* data, std::size_t size) {
  std::string out;
  out.reserve(12 + size);
  PutBig32(out, static_cast<std::uint32_t>(size));
  out.append(type, 4);
  out.append(reinterpret_cast<const char*>(data), size);
  const auto* typed = reinterpret_cast<const Bytef*>(out.data() + 4);
  PutBig32(out, static_cast<std::uint32_t>(::crc32(0L, typed, static_cast<uInt>(4 + size))));
  return sink(out);
}

Result PutChunk(const ByteSink& sink, const char* type, const std::string& data) {
  return PutChunk(sink, type, reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
}

enum Filter : std::uint8_t { FilterNone = 0, FilterSub = 1, FilterUp = 2, FilterAverage = 3, FilterPaeth = 4 };

std::uint8_t Paeth(int left, int up, int upLeft) {
  const int estimate = left + up - upLeft;
  const int toLeft = std::abs(estimate - left);
  const int toUp = std::abs(estimate - up);
  const int toUpLeft = std::abs(estimate - upLeft);
  if (toLeft <= toUp && toLeft <= toUpLeft) return static_cast<std::uint8_t>(left);
  return static_cast<std::uint8_t>(toUp <= toUpLeft ? up : upLeft);
}

// One row under one filter, into `out` (the filter byte first).
void FilterRow(Filter filter, const std::uint8_t* row, const std::uint8_t* previous, std::size_t size, std::size_t pixel,
               std::uint8_t* out) {
  out[0] = filter;
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= pixel ? row[i - pixel] : 0;
    const int up = previous[i];
    const int upLeft = i >= pixel ? previous[i - pixel] : 0;
    int predicted = 0;
    switch (filter) {
      case FilterNone: predicted = 0; break;
      case FilterSub: predicted = left; break;
      case FilterUp: predicted = up; break;
      case FilterAverage: predicted = (left + up) / 2; break;
      case FilterPaeth: predicted = Paeth(left, up, upLeft); break;
    }
    out[i + 1] = static_cast<std::uint8_t>(row[i] - predicted);
  }
}

// The usual guess at which filter deflates best: the smallest sum of the bytes taken as signed.
std::uint64_t Cost(const std::uint8_t* filtered, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i <= size; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(filtered[i])));
  return sum;
}

// Feeds rows to deflate and hands what comes out on as IDAT chunks. After a failure of the
// sink it takes no more and keeps the failure.
class IdatWriter {
 public:
  explicit IdatWriter(const ByteSink& sink) : sink_(sink), buffer_(IdatChunkBytes) {
    if (::deflateInit(&stream_, CompressionLevel) != Z_OK) throw std::runtime_error("deflate cannot start");
    stream_.next_out = buffer_.data();
    stream_.avail_out = static_cast<uInt>(buffer_.size());
  }
  ~IdatWriter() { ::deflateEnd(&stream_); }
  IdatWriter(const IdatWriter&) = delete;
  IdatWriter& operator=(const IdatWriter&) = delete;

  void Add(const std::uint8_t* bytes, std::size_t size) { Deflate(bytes, size, Z_NO_FLUSH); }
  Result Finish() {
    Deflate(nullptr, 0, Z_FINISH);
    return status_;
  }
  bool Failed() const { return !status_; }

 private:
  void Deflate(const std::uint8_t* bytes, std::size_t size, int flush) {
    if (Failed()) return;
    stream_.next_in = const_cast<Bytef*>(bytes);  // zlib's interface is not const
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      const int status = ::deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
      if (stream_.avail_out == 0 || (flush == Z_FINISH && status == Z_STREAM_END)) Emit();
      if (Failed()) return;
      if (flush == Z_FINISH ? status == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out > 0) return;
    }
  }

  void Emit() {
    const std::size_t filled = buffer_.size() - stream_.avail_out;
    if (filled > 0) status_ = PutChunk(sink_, "IDAT", buffer_.data(), filled);
    stream_.next_out = buffer_.data();
    stream_.avail_out = static_cast<uInt>(buffer_.size());
  }

  const ByteSink& sink_;
  Result status_ = Result::Success();
  std::vector<std::uint8_t> buffer_;
  z_stream stream_{};
};

}  // namespace

Result StreamPng(const Surface& surface, const ByteSink& sink) {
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

  if (Result written = sink("\x89PNG\r\n\x1a\n"); !written) return written;
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(width));
  PutBig32(header, static_cast<std::uint32_t>(height));
  header += '\x08';                        // bit depth
  header += indexed ? '\x03' : '\x02';     // palette or RGB
  header += std::string("\0\0\0", 3);      // deflate, adaptive filtering, no interlace
  if (Result written = PutChunk(sink, "IHDR", header); !written) return written;
  if (indexed) {
    std::string plte;
    for (std::uint32_t rgb : palette) {
      plte.push_back(static_cast<char>(rgb >> 16));
      plte.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      plte.push_back(static_cast<char>(rgb & 0xFF));
    }
    if (Result written = PutChunk(sink, "PLTE", plte); !written) return written;
  }

  // Row by row: raw bytes, each filter tried (palette rows are left unfiltered, as filters
  // seldom help indices), the cheapest one deflated.
  const std::size_t pixel = indexed ? 1 : 3;
  const std::size_t rowBytes = static_cast<std::size_t>(width) * pixel;
  std::vector<std::uint8_t> row(rowBytes), previous(rowBytes, 0);
  std::array<std::vector<std::uint8_t>, 5> filtered;
  for (auto& candidate : filtered) candidate.resize(rowBytes + 1);
  IdatWriter idat(sink);
  for (int y = 0; y < height && !idat.Failed(); ++y) {
    const std::uint32_t* pixels = surface.Row(y);
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgb = pixels[x] & 0xFFFFFFu;
      if (indexed) {
        row[static_cast<std::size_t>(x)] = colours.at(rgb);
      } else {
        std::uint8_t* at = row.data() + static_cast<std::size_t>(x) * 3;
        at[0] = static_cast<std::uint8_t>(rgb >> 16);
        at[1] = static_cast<std::uint8_t>((rgb >> 8) & 0xFF);
        at[2] = static_cast<std::uint8_t>(rgb & 0xFF);
      }
    }
    std::size_t best = FilterNone;
    FilterRow(FilterNone, row.data(), previous.data(), rowBytes, pixel, filtered[FilterNone].data());
    if (!indexed) {
      std::uint64_t bestCost = Cost(filtered[FilterNone].data(), rowBytes);
      for (const Filter filter : {FilterSub, FilterUp, FilterAverage, FilterPaeth}) {
        FilterRow(filter, row.data(), previous.data(), rowBytes, pixel, filtered[filter].data());
        const std::uint64_t cost = Cost(filtered[filter].data(), rowBytes);
        if (cost < bestCost) {
          bestCost = cost;
          best = filter;
        }
      }
    }
    idat.Add(filtered[best].data(), rowBytes + 1);
    row.swap(previous);
  }
  if (Result written = idat.Finish(); !written) return written;
  return PutChunk(sink, "IEND", "");
}

std::string EncodePng(const Surface& surface) {
  std::string out;
  // Appending to a string cannot fail.
  (void)StreamPng(surface, [&out](std::string_view bytes) {
    out += bytes;
    return Result::Success();
  });
  return out;
}

Result WritePngFile(const Surface& surface, const std::filesystem::path& path) {
  return WriteFileAtomically(path, [&surface](const ByteSink& sink) { return StreamPng(surface, sink); });
}

}  // namespace tarnwick
