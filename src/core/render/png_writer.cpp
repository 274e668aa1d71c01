#include "core/render/png_writer.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

#include <zlib.h>

#include "core/util/file_access.h"

namespace tarnwick {

namespace {

// Deflate effort. The map pictures are large and repetitive, so a short greedy search finds
// most of what there is to find. Levels up to 3 take the first good match rather than looking
// one byte further for a better one; with these limits (unused by that search, longest match
// whose strings all go into the hash, length that ends the search, chain length) the full
// map's overview is 6.5 % larger than at level 5 in 60 % of its time, which keeps the PNG
// export close to the BMP's.
constexpr int CompressionLevel = 3;
constexpr int GoodMatch = 4, MaxInsert = 258, NiceMatch = 32, MaxChain = 12;
// Compressed bytes gathered before they go out as one IDAT chunk.
constexpr std::size_t IdatChunkBytes = std::size_t{1} << 18;
// Raw bytes a band is made from when the caller leaves it open: enough that the seams cost
// nothing measurable, few enough that the full map gives every processor many bands.
constexpr std::size_t DefaultBandBytes = std::size_t{1} << 20;
// How far back deflate looks: the part of the band before that a band is primed with.
constexpr std::size_t DeflateWindowBytes = std::size_t{1} << 15;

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

// Colours in the order they were added, up to one more than a palette holds. Looked up once a
// pixel, so an open-addressed table rather than a node-based map.
class ColourTable {
 public:
  static constexpr std::size_t PaletteSize = 256;

  ColourTable() = default;
  // Colours known before the picture is drawn, in their order. Nothing else says each pixel's
  // colour is among them, so each pixel indexed is looked for.
  explicit ColourTable(std::span<const std::uint32_t> colours) : checked_(true) {
    for (const std::uint32_t rgb : colours) Add(rgb & 0xFFFFFFu);
  }
  // The colours of rows [top, end) in the order they first appear there.
  ColourTable(const Surface& surface, int top, int end) {
    for (int y = top; y < end && FitsPalette(); ++y) {
      const std::uint32_t* pixels = surface.Row(y);
      // Every pixel is looked up: skipping runs would cost more in mispredicted branches.
      for (int x = 0; x < surface.Width() && FitsPalette(); ++x) Add(pixels[x] & 0xFFFFFFu);
    }
  }

  void Add(std::uint32_t rgb) {
    const std::size_t slot = SlotOf(rgb);
    if (keys_[slot] == (rgb | UsedKey) || !FitsPalette()) return;
    indices_[slot] = static_cast<std::uint8_t>(colours_.size());
    keys_[slot] = rgb | UsedKey;
    colours_.push_back(rgb);
  }

  bool FitsPalette() const { return colours_.size() <= PaletteSize; }
  const std::vector<std::uint32_t>& Colours() const { return colours_; }
  // For a colour of the table, when it fits a palette.
  std::uint8_t IndexOf(std::uint32_t rgb) const { return indices_[SlotOf(rgb)]; }

  // Once every colour is in: a table where each one's index is a multiply and a load away, with
  // no probing, for the tens of millions of lookups a large picture's rows make. The multiplier
  // is one under which no two colours of the palette share a slot; when none of those tried is,
  // lookups keep probing.
  void MakeDirectIndex() {
    if (!FitsPalette()) return;
    std::vector<std::uint8_t> direct(std::size_t{1} << DirectBits);
    std::vector<bool> taken(direct.size());
    for (std::uint64_t multiplier = 0x9E3779B97F4A7C15u, tries = 0; tries < 64; ++tries, multiplier += 0x3C6EF372FE94F82Au) {
      std::fill(taken.begin(), taken.end(), false);
      bool apart = true;
      for (std::size_t i = 0; i < colours_.size() && apart; ++i) {
        const std::size_t slot = DirectSlot(colours_[i], multiplier);
        apart = !taken[slot];
        taken[slot] = true;
        direct[slot] = static_cast<std::uint8_t>(i);
      }
      if (apart) {
        direct_ = std::move(direct);
        directMultiplier_ = multiplier;
        return;
      }
    }
  }

  // The palette indices of `count` pixels of the table's colours. False when a checked table
  // lacks the colour of one of them.
  bool IndexRow(const std::uint32_t* pixels, int count, std::uint8_t* out) const {
    if (direct_.empty()) {
      for (int x = 0; x < count; ++x) out[x] = IndexOf(pixels[x] & 0xFFFFFFu);
    } else {
      const std::uint8_t* direct = direct_.data();
      for (int x = 0; x < count; ++x) out[x] = direct[DirectSlot(pixels[x] & 0xFFFFFFu, directMultiplier_)];
    }
    if (!checked_) return true;
    if (colours_.empty()) return count == 0;
    // Apart from the indexing, so that both loops stay tight; one or-ed answer, no branch.
    std::uint32_t missed = 0;
    for (int x = 0; x < count; ++x) missed |= colours_[out[x]] ^ (pixels[x] & 0xFFFFFFu);
    return missed == 0;
  }

 private:
  static constexpr int DirectBits = 16;  // 256 colours among 65536 slots: most multipliers keep them apart

  static std::size_t DirectSlot(std::uint32_t rgb, std::uint64_t multiplier) {
    return static_cast<std::size_t>((std::uint64_t{rgb} * multiplier) >> (64 - DirectBits));
  }

  static constexpr std::uint32_t UsedKey = 0x1000000u;
  static constexpr int SlotBits = 10;  // four times the palette: short probes

  std::size_t SlotOf(std::uint32_t rgb) const {
    // The golden-ratio multiplier spreads the colours of a palette evenly over the slots.
    std::size_t slot = (std::uint64_t{rgb} * 0x9E3779B97F4A7C15u) >> (64 - SlotBits);
    while (keys_[slot] != 0 && keys_[slot] != (rgb | UsedKey)) slot = (slot + 1) & (keys_.size() - 1);
    return slot;
  }

  std::array<std::uint32_t, std::size_t{1} << SlotBits> keys_{};
  std::array<std::uint8_t, std::size_t{1} << SlotBits> indices_{};
  std::vector<std::uint32_t> colours_;
  std::vector<std::uint8_t> direct_;
  std::uint64_t directMultiplier_ = 0;
  bool checked_ = false;
};

// A pixel whose colour a palette given beforehand lacks.
struct ColourOutsidePalette : std::runtime_error {
  ColourOutsidePalette() : std::runtime_error("a colour outside the palette") {}
};

// Bytes a pixel takes in the stream: a palette index, or red, green and blue.
std::size_t PixelBytes(const ColourTable& colours) { return colours.FitsPalette() ? 1 : 3; }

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
template <Filter filter>
void FilterRow(const std::uint8_t* row, const std::uint8_t* previous, std::size_t size, std::size_t pixel,
               std::uint8_t* out) {
  out[0] = filter;
  for (std::size_t i = 0; i < size; ++i) {
    const int left = i >= pixel ? row[i - pixel] : 0;
    const int up = previous[i];
    int predicted = 0;
    if constexpr (filter == FilterSub) predicted = left;
    if constexpr (filter == FilterUp) predicted = up;
    if constexpr (filter == FilterAverage) predicted = (left + up) / 2;
    if constexpr (filter == FilterPaeth) predicted = Paeth(left, up, i >= pixel ? previous[i - pixel] : 0);
    out[i + 1] = static_cast<std::uint8_t>(row[i] - predicted);
  }
}

// The usual guess at which filter deflates best: the smallest sum of the bytes taken as signed.
std::uint64_t Cost(const std::uint8_t* filtered, std::size_t size) {
  std::uint64_t sum = 0;
  for (std::size_t i = 1; i <= size; ++i) sum += static_cast<std::uint64_t>(std::abs(static_cast<std::int8_t>(filtered[i])));
  return sum;
}

// The rows of the stream that is deflated, each its filter byte and its bytes, made in order
// from any row on: a filter looks at the row above.
class RowMaker {
 public:
  RowMaker(const Surface& surface, const ColourTable& colours)
      : surface_(surface),
        colours_(colours),
        indexed_(colours.FitsPalette()),
        pixel_(PixelBytes(colours)),
        rowBytes_(static_cast<std::size_t>(surface.Width()) * pixel_),
        row_(rowBytes_),
        previous_(rowBytes_) {
    for (auto& candidate : filtered_) candidate.resize(rowBytes_ + 1);
  }

  std::size_t RowSize() const { return rowBytes_ + 1; }

  void StartAt(int y) {
    next_ = y;
    if (y > 0 && !indexed_) {
      LoadRgb(y - 1, previous_.data());
    } else {
      std::fill(previous_.begin(), previous_.end(), std::uint8_t{0});
    }
  }

  // The next row, valid until the following call.
  const std::uint8_t* Next() {
    const int y = next_++;
    if (indexed_) {  // palette rows are left unfiltered, as filters seldom help indices
      std::uint8_t* out = filtered_[FilterNone].data();
      out[0] = FilterNone;
      if (!colours_.IndexRow(surface_.Row(y), surface_.Width(), out + 1)) throw ColourOutsidePalette();
      return out;
    }
    LoadRgb(y, row_.data());
    std::size_t best = FilterNone;
    FilterRow<FilterNone>(row_.data(), previous_.data(), rowBytes_, pixel_, filtered_[FilterNone].data());
    std::uint64_t bestCost = Cost(filtered_[FilterNone].data(), rowBytes_);
    const auto consider = [&](Filter filter, auto apply) {
      apply(row_.data(), previous_.data(), rowBytes_, pixel_, filtered_[filter].data());
      if (const std::uint64_t cost = Cost(filtered_[filter].data(), rowBytes_); cost < bestCost) {
        bestCost = cost;
        best = filter;
      }
    };
    consider(FilterSub, FilterRow<FilterSub>);
    consider(FilterUp, FilterRow<FilterUp>);
    consider(FilterAverage, FilterRow<FilterAverage>);
    consider(FilterPaeth, FilterRow<FilterPaeth>);
    row_.swap(previous_);
    return filtered_[best].data();
  }

 private:
  void LoadRgb(int y, std::uint8_t* out) const {
    const std::uint32_t* pixels = surface_.Row(y);
    for (int x = 0; x < surface_.Width(); ++x) {
      std::uint8_t* at = out + static_cast<std::size_t>(x) * 3;
      at[0] = static_cast<std::uint8_t>(pixels[x] >> 16);
      at[1] = static_cast<std::uint8_t>(pixels[x] >> 8);
      at[2] = static_cast<std::uint8_t>(pixels[x]);
    }
  }

  const Surface& surface_;
  const ColourTable& colours_;
  const bool indexed_;
  const std::size_t pixel_;
  const std::size_t rowBytes_;
  std::vector<std::uint8_t> row_, previous_;
  std::array<std::vector<std::uint8_t>, 5> filtered_;
  int next_ = 0;
};

// One band deflated: its compressed bytes, and the checksum and length of the rows it holds,
// which the zlib trailer needs for the whole stream.
struct DeflatedBand {
  std::string Bytes;
  uLong Adler = ::adler32(0L, nullptr, 0);
  std::size_t Length = 0;
};

// A raw deflate stream (no zlib header or trailer: the bands share one of each) writing into a
// growing string.
class RawDeflater {
 public:
  explicit RawDeflater(std::string& out) : out_(out) {
    if (::deflateInit2(&stream_, CompressionLevel, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw std::runtime_error("deflate cannot start");
    if (::deflateTune(&stream_, GoodMatch, MaxInsert, NiceMatch, MaxChain) != Z_OK) {
      ::deflateEnd(&stream_);
      throw std::runtime_error("deflate refused its limits");
    }
  }
  ~RawDeflater() { ::deflateEnd(&stream_); }
  RawDeflater(const RawDeflater&) = delete;
  RawDeflater& operator=(const RawDeflater&) = delete;

  void Prime(const std::uint8_t* bytes, std::size_t size) {
    if (::deflateSetDictionary(&stream_, bytes, static_cast<uInt>(size)) != Z_OK)
      throw std::runtime_error("deflate refused its dictionary");
  }

  // Z_SYNC_FLUSH ends on a byte boundary without ending the stream, so the next band's bytes
  // can follow; Z_FINISH ends the stream.
  void Deflate(const std::uint8_t* bytes, std::size_t size, int flush) {
    stream_.next_in = const_cast<Bytef*>(bytes);  // zlib's interface is not const
    stream_.avail_in = static_cast<uInt>(size);
    for (;;) {
      if (out_.size() - stream_.total_out < MinimumRoom) out_.resize(std::max(2 * out_.size(), out_.size() + MinimumRoom));
      stream_.next_out = reinterpret_cast<Bytef*>(out_.data()) + stream_.total_out;
      stream_.avail_out = static_cast<uInt>(out_.size() - stream_.total_out);
      const int status = ::deflate(&stream_, flush);
      if (status == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
      if (flush == Z_FINISH ? status == Z_STREAM_END : stream_.avail_in == 0 && stream_.avail_out > 0) break;
    }
    if (flush != Z_NO_FLUSH) out_.resize(stream_.total_out);
  }

 private:
  static constexpr std::size_t MinimumRoom = std::size_t{1} << 16;

  std::string& out_;
  z_stream stream_{};
};

// Rows [top, end) deflated, once they are drawn; `last` ends the whole stream.
DeflatedBand DeflateBand(const Surface& surface, const ColourTable& colours, const PngRowsDrawn& drawn, int top,
                         int end, bool last) {
  if (drawn) drawn(end);
  DeflatedBand band;
  RowMaker rows(surface, colours);
  RawDeflater deflater(band.Bytes);
  const std::size_t rowSize = rows.RowSize();
  // The inflater still holds the end of the band before: with it as the dictionary, matches
  // reach across the seam as they would in one stream, and the bands lose nothing on size.
  const int before = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(top),
                                                             (DeflateWindowBytes + rowSize - 1) / rowSize));
  rows.StartAt(top - before);
  if (before > 0) {
    std::vector<std::uint8_t> tail;
    tail.reserve(static_cast<std::size_t>(before) * rowSize);
    for (int i = 0; i < before; ++i) {
      const std::uint8_t* row = rows.Next();
      tail.insert(tail.end(), row, row + rowSize);
    }
    const std::size_t primed = std::min(tail.size(), DeflateWindowBytes);
    deflater.Prime(tail.data() + tail.size() - primed, primed);
  }
  for (int y = top; y < end; ++y) {
    const std::uint8_t* row = rows.Next();
    band.Adler = ::adler32(band.Adler, row, static_cast<uInt>(rowSize));
    deflater.Deflate(row, rowSize, Z_NO_FLUSH);
  }
  band.Length = static_cast<std::size_t>(end - top) * rowSize;
  deflater.Deflate(nullptr, 0, last ? Z_FINISH : Z_SYNC_FLUSH);
  return band;
}

// Makes bands on worker threads, at most `ahead` of the one to be taken next so that finished
// bands waiting for their turn stay few, and hands them over in order. Without workers the
// taker makes each band itself. Stops and joins its workers when it goes.
template <typename Band>
class BandPipeline {
 public:
  using Make = std::function<Band(int band)>;

  BandPipeline(int bands, int threads, Make make)
      : bands_(bands), ahead_(2 * std::max(threads, 1)), make_(std::move(make)), done_(static_cast<std::size_t>(bands)) {
    for (int i = 0; i < threads; ++i) {
      try {
        workers_.emplace_back([this] { Work(); });
      } catch (const std::system_error&) {
        break;  // fewer threads, or none: the taker makes what is left
      }
    }
  }

  ~BandPipeline() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& worker : workers_) worker.join();
  }

  BandPipeline(const BandPipeline&) = delete;
  BandPipeline& operator=(const BandPipeline&) = delete;

  // Bands are taken in order, each once. A band that failed to be made throws here.
  Band Take(int band) {
    std::unique_lock lock(mutex_);
    if (workers_.empty()) {
      lock.unlock();
      return make_(band);
    }
    changed_.wait(lock, [&] { return done_[static_cast<std::size_t>(band)] || failure_; });
    if (failure_) std::rethrow_exception(failure_);
    Band taken = std::move(*done_[static_cast<std::size_t>(band)]);
    done_[static_cast<std::size_t>(band)].reset();
    taken_ = band + 1;
    lock.unlock();
    changed_.notify_all();
    return taken;
  }

 private:
  void Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
      changed_.wait(lock, [&] { return stopping_ || failure_ || next_ >= bands_ || next_ < taken_ + ahead_; });
      if (stopping_ || failure_ || next_ >= bands_) return;
      const int band = next_++;
      lock.unlock();
      std::optional<Band> made;
      std::exception_ptr failure;
      try {
        made = make_(band);
      } catch (...) {
        failure = std::current_exception();
      }
      lock.lock();
      if (failure) failure_ = failure;
      done_[static_cast<std::size_t>(band)] = std::move(made);
      changed_.notify_all();
    }
  }

  const int bands_;
  const int ahead_;
  const Make make_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int next_ = 0;
  int taken_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::vector<std::optional<Band>> done_;
  std::vector<std::thread> workers_;
};

// Rows cut into bands, and how many threads make them.
struct Bands {
  int Rows = 1;
  int Count = 1;
  int Workers = 0;

  Bands(const PngBanding& banding, int height, std::size_t rowBytes) {
    Rows = banding.BandRows > 0 ? banding.BandRows : static_cast<int>(std::max<std::size_t>(1, DefaultBandBytes / rowBytes));
    // An empty picture still needs a stream: one empty band.
    Count = std::max(1, static_cast<int>((static_cast<std::int64_t>(height) + Rows - 1) / Rows));
    const int processors = banding.Threads > 0 ? banding.Threads : static_cast<int>(std::thread::hardware_concurrency());
    Workers = Count > 1 && processors > 1 ? std::min(processors, Count) : 0;
  }
  int Top(int band) const { return band * Rows; }
  int End(int band, int height) const { return std::min(Top(band) + Rows, height); }
};

// The picture's colours in the order they first appear, each band of rows gathered on its own:
// a colour new to a band and not in the bands before first appears there.
ColourTable CollectColours(const Surface& surface, const PngBanding& banding) {
  const Bands bands(banding, surface.Height(), static_cast<std::size_t>(surface.Width()) + 1);
  BandPipeline<ColourTable> pipeline(bands.Count, bands.Workers, [&](int band) {
    return ColourTable(surface, bands.Top(band), bands.End(band, surface.Height()));
  });
  ColourTable all;
  for (int band = 0; band < bands.Count && all.FitsPalette(); ++band) {
    const ColourTable part = pipeline.Take(band);
    for (const std::uint32_t rgb : part.Colours()) all.Add(rgb);
  }
  all.MakeDirectIndex();
  return all;
}

// Gathers the zlib stream into IDAT chunks. After a failure of the sink it takes no more and
// keeps the failure.
class IdatWriter {
 public:
  explicit IdatWriter(const ByteSink& sink) : sink_(sink) { buffer_.reserve(IdatChunkBytes); }

  void Add(std::string_view bytes) {
    while (!bytes.empty() && !Failed()) {
      const std::size_t taken = std::min(bytes.size(), IdatChunkBytes - buffer_.size());
      buffer_.append(bytes.substr(0, taken));
      bytes.remove_prefix(taken);
      if (buffer_.size() == IdatChunkBytes) Emit();
    }
  }
  Result Finish() {
    if (!buffer_.empty() && !Failed()) Emit();
    return status_;
  }
  bool Failed() const { return !status_; }

 private:
  void Emit() {
    status_ = PutChunk(sink_, "IDAT", buffer_);
    buffer_.clear();
  }

  const ByteSink& sink_;
  Result status_ = Result::Success();
  std::string buffer_;
};

// The two bytes that open a zlib stream: deflate with a 32 KiB window, the level's hint, and
// the check that makes them a multiple of 31.
std::string ZlibHeader() {
  const unsigned levelHint = CompressionLevel < 2 ? 0 : CompressionLevel < 6 ? 1 : CompressionLevel == 6 ? 2 : 3;
  unsigned header = 0x7800u | levelHint << 6;
  header += (31 - header % 31) % 31;
  return {static_cast<char>(header >> 8), static_cast<char>(header & 0xFF)};
}

Result StreamImageData(const Surface& surface, const ColourTable& colours, const PngRowsDrawn& drawn,
                       const PngBanding& banding, const ByteSink& sink) {
  const int height = surface.Height();
  const Bands bands(banding, height, static_cast<std::size_t>(surface.Width()) * PixelBytes(colours) + 1);
  IdatWriter idat(sink);
  idat.Add(ZlibHeader());
  uLong adler = ::adler32(0L, nullptr, 0);
  BandPipeline<DeflatedBand> pipeline(bands.Count, bands.Workers, [&](int band) {
    return DeflateBand(surface, colours, drawn, bands.Top(band), bands.End(band, height), band == bands.Count - 1);
  });
  for (int band = 0; band < bands.Count && !idat.Failed(); ++band) {
    const DeflatedBand deflated = pipeline.Take(band);
    idat.Add(deflated.Bytes);
    adler = ::adler32_combine(adler, deflated.Adler, static_cast<z_off_t>(deflated.Length));
  }
  std::string trailer;
  PutBig32(trailer, static_cast<std::uint32_t>(adler));
  idat.Add(trailer);
  return idat.Finish();
}

Result StreamPngWith(const Surface& surface, const ColourTable& colours, const PngRowsDrawn& drawn,
                     const ByteSink& sink, const PngBanding& banding) {
  const bool indexed = colours.FitsPalette();
  if (surface.Width() <= 0 || surface.Height() <= 0) return Result::Failure("a PNG cannot hold a picture without pixels");

  if (Result written = sink("\x89PNG\r\n\x1a\n"); !written) return written;
  std::string header;
  PutBig32(header, static_cast<std::uint32_t>(surface.Width()));
  PutBig32(header, static_cast<std::uint32_t>(surface.Height()));
  header += '\x08';                        // bit depth
  header += indexed ? '\x03' : '\x02';     // palette or RGB
  header += std::string("\0\0\0", 3);      // deflate, adaptive filtering, no interlace
  if (Result written = PutChunk(sink, "IHDR", header); !written) return written;
  if (indexed) {
    std::string plte;
    for (const std::uint32_t rgb : colours.Colours()) {
      plte.push_back(static_cast<char>(rgb >> 16));
      plte.push_back(static_cast<char>((rgb >> 8) & 0xFF));
      plte.push_back(static_cast<char>(rgb & 0xFF));
    }
    if (Result written = PutChunk(sink, "PLTE", plte); !written) return written;
  }
  if (Result written = StreamImageData(surface, colours, drawn, banding, sink); !written) return written;
  return PutChunk(sink, "IEND", "");
}

}  // namespace

Result StreamPng(const Surface& surface, const ByteSink& sink, const PngBanding& banding) {
  return StreamPngWith(surface, CollectColours(surface, banding), {}, sink, banding);
}

DrawnPngResult StreamDrawnPng(const Surface& surface, std::span<const std::uint32_t> palette,
                              const PngRowsDrawn& drawn, const ByteSink& sink, const PngBanding& banding) {
  ColourTable colours(palette);
  if (palette.empty() || !colours.FitsPalette()) {
    return {Result::Failure(ColourOutsidePalette().what()), true};
  }
  colours.MakeDirectIndex();
  try {
    return {StreamPngWith(surface, colours, drawn, sink, banding), false};
  } catch (const ColourOutsidePalette& missed) {
    return {Result::Failure(missed.what()), true};
  }
}

std::string EncodePng(const Surface& surface, const PngBanding& banding) {
  std::string out;
  const Result streamed = StreamPng(
      surface,
      [&out](std::string_view bytes) {
        out += bytes;
        return Result::Success();
      },
      banding);
  return streamed ? out : std::string();
}

Result WritePngFile(const Surface& surface, const std::filesystem::path& path, SpecialTarget special) {
  return WriteFileAtomically(path, [&surface](const ByteSink& sink) { return StreamPng(surface, sink); }, special);
}

}  // namespace tarnwick
