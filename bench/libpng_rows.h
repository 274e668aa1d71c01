#pragma once

// Pictures written through libpng's row interface with the project writer's choices: the given
// zlib level with the default strategy, palette rows unfiltered and RGB rows under libpng's
// guess among the five filters, IDAT chunks of 256 KiB. For measuring the two writers against
// each other; a failure aborts.

#include <png.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "core/pixels/surface.h"
#include "core/render/png_writer.h"
#include "core/util/file_access.h"

namespace tarnwick::bench {

// Each colour's place in a palette, a load away: a table of every 24-bit colour, of which only
// the pages the palette's colours fall on are ever touched.
class PaletteIndex {
 public:
  explicit PaletteIndex(std::span<const std::uint32_t> palette)
      : palette_(palette.begin(), palette.end()),
        slots_(static_cast<std::uint16_t*>(std::calloc(std::size_t{1} << 24, sizeof(std::uint16_t)))) {
    if (!slots_) std::abort();
    for (std::size_t i = 0; i < palette_.size(); ++i)
      slots_[palette_[i] & 0xFFFFFFu] = static_cast<std::uint16_t>(i + 1);
  }
  // False when a pixel's colour is not in the palette.
  bool IndexRow(const std::uint32_t* pixels, int count, std::uint8_t* out) const {
    std::uint32_t missed = 0;
    for (int x = 0; x < count; ++x) {
      const std::uint16_t slot = slots_[pixels[x] & 0xFFFFFFu];
      missed |= slot == 0;
      out[x] = static_cast<std::uint8_t>(slot - 1);
    }
    return missed == 0;
  }

 private:
  struct Free {
    void operator()(std::uint16_t* slots) const { std::free(slots); }
  };
  std::vector<std::uint32_t> palette_;
  std::unique_ptr<std::uint16_t[], Free> slots_;
};

// The picture's colours in the order met, or none when they are more than a palette holds.
inline std::vector<std::uint32_t> GatherPalette(const Surface& picture) {
  std::vector<std::uint32_t> colours;
  std::unique_ptr<bool[]> seen(new bool[std::size_t{1} << 24]());
  for (int y = 0; y < picture.Height(); ++y)
    for (int x = 0; x < picture.Width(); ++x) {
      const std::uint32_t rgb = picture.Row(y)[x] & 0xFFFFFFu;
      if (seen[rgb]) continue;
      if (colours.size() == 256) return {};
      seen[rgb] = true;
      colours.push_back(rgb);
    }
  return colours;
}

class LibpngRowWriter {
 public:
  // An empty palette writes RGB.
  LibpngRowWriter(const ByteSink& sink, int width, int height, std::span<const std::uint32_t> palette, int level)
      : sink_(sink), width_(width), indexed_(!palette.empty()), index_(palette), row_(static_cast<std::size_t>(width)) {
    png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, nullptr);
    info_ = png_ ? png_create_info_struct(png_) : nullptr;
    if (!info_) std::abort();
    png_set_write_fn(png_, this, Write, Flush);
    png_set_compression_level(png_, level);
    png_set_compression_strategy(png_, Z_DEFAULT_STRATEGY);
    png_set_compression_buffer_size(png_, std::size_t{1} << 18);
    png_set_filter(png_, 0, indexed_ ? PNG_FILTER_NONE : PNG_ALL_FILTERS);
    png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 indexed_ ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (indexed_) {
      std::vector<png_color> colours;
      for (const std::uint32_t rgb : palette)
        colours.push_back(
            {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8), static_cast<png_byte>(rgb)});
      png_set_PLTE(png_, info_, colours.data(), static_cast<int>(colours.size()));
    }
    png_write_info(png_, info_);
    if (!indexed_) {
      // 0xFFRRGGBB in memory is blue, green, red and a byte to leave out.
      png_set_bgr(png_);
      png_set_filler(png_, 0, PNG_FILLER_AFTER);
    }
  }
  ~LibpngRowWriter() { png_destroy_write_struct(&png_, &info_); }
  LibpngRowWriter(const LibpngRowWriter&) = delete;
  LibpngRowWriter& operator=(const LibpngRowWriter&) = delete;

  void WriteRow(const std::uint32_t* pixels) {
    if (!indexed_) {
      png_write_row(png_, reinterpret_cast<png_const_bytep>(pixels));
      return;
    }
    if (!index_.IndexRow(pixels, width_, row_.data())) std::abort();
    png_write_row(png_, row_.data());
  }
  void Finish() { png_write_end(png_, nullptr); }

 private:
  static void Write(png_structp png, png_bytep bytes, std::size_t size) {
    auto& writer = *static_cast<LibpngRowWriter*>(png_get_io_ptr(png));
    if (!writer.sink_({reinterpret_cast<const char*>(bytes), size})) std::abort();
  }
  static void Flush(png_structp) {}
  [[noreturn]] static void Fail(png_structp, png_const_charp message) {
    std::fprintf(stderr, "libpng: %s\n", message);
    std::abort();
  }

  const ByteSink& sink_;
  const int width_;
  const bool indexed_;
  PaletteIndex index_;
  std::vector<std::uint8_t> row_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// A picture drawn whole: its colours gathered, then its rows written.
inline Result LibpngStreamPng(const Surface& picture, const ByteSink& sink, int level) {
  const std::vector<std::uint32_t> palette = GatherPalette(picture);
  LibpngRowWriter writer(sink, picture.Width(), picture.Height(), palette, level);
  for (int y = 0; y < picture.Height(); ++y) writer.WriteRow(picture.Row(y));
  writer.Finish();
  return Result::Success();
}

// A picture still being drawn, in StreamDrawnPng's place: each row written once it is drawn.
inline DrawnPngResult LibpngStreamDrawnPng(const Surface& picture, std::span<const std::uint32_t> palette,
                                           const PngRowsDrawn& drawn, const ByteSink& sink, int level) {
  LibpngRowWriter writer(sink, picture.Width(), picture.Height(), palette, level);
  for (int y = 0; y < picture.Height(); ++y) {
    drawn(y + 1);
    writer.WriteRow(picture.Row(y));
  }
  writer.Finish();
  return {Result::Success(), false};
}

}  // namespace tarnwick::bench
