#include "core/pixels/blit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace tarnwick {

namespace {

// Far beyond any surface, small enough that coordinate sums stay inside 64 bits.
constexpr double MaxScaledSize = 1e12;

void CopyRow(std::uint32_t* out, const std::uint32_t* in, std::int64_t count, BlitMode mode) {
  if (mode == BlitMode::Opaque) {
    std::memcpy(out, in, static_cast<std::size_t>(count) * sizeof(std::uint32_t));
    return;
  }
  for (std::int64_t i = 0; i < count; ++i)
    if (in[i] != TransparentKey) out[i] = in[i];
}

std::int64_t SourceIndex(std::int64_t offset, int sourceSize, std::int64_t size) {
  return ScaledSourceIndex(offset, sourceSize, size);
}

}  // namespace

// Exact in 64 bits for any size a surface can have; beyond that approximate, but never out of range.
std::int64_t ScaledSourceIndex(std::int64_t offset, int sourceSize, std::int64_t size) {
  if (size <= (std::int64_t{1} << 32)) return offset * sourceSize / size;
  const auto index = static_cast<std::int64_t>(static_cast<long double>(offset) * sourceSize / size);
  return std::clamp<std::int64_t>(index, 0, sourceSize - 1);
}

std::int64_t ScaledSize(int size, double zoom) {
  const double scaled = std::nearbyint(static_cast<double>(size) * zoom);
  if (!(scaled > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::min(scaled, MaxScaledSize));
}

void BlitScaled(Surface& target, const ClipRect& clip, std::int64_t x, std::int64_t y, const PixelView& source,
                std::int64_t width, std::int64_t height, BlitMode mode) {
  if (width <= 0 || height <= 0 || source.Width <= 0 || source.Height <= 0 || !source.Pixels) return;
  const std::int64_t left = std::max<std::int64_t>({x, clip.Left, 0});
  const std::int64_t top = std::max<std::int64_t>({y, clip.Top, 0});
  const std::int64_t right = std::min<std::int64_t>({x + width, clip.Right, target.Width()});
  const std::int64_t bottom = std::min<std::int64_t>({y + height, clip.Bottom, target.Height()});
  if (left >= right || top >= bottom) return;
  const std::int64_t count = right - left;

  if (width == source.Width && height == source.Height) {
    // At its own size every destination pixel has its source pixel at the same offset.
    const std::uint32_t* in = source.Pixels + (top - y) * source.Width + (left - x);
    for (std::int64_t d = top; d < bottom; ++d, in += source.Width)
      CopyRow(target.Row(static_cast<int>(d)) + left, in, count, mode);
    return;
  }

  if (width == source.Width) {
    for (std::int64_t d = top; d < bottom; ++d) {
      const std::uint32_t* in = source.Pixels + SourceIndex(d - y, source.Height, height) * source.Width;
      CopyRow(target.Row(static_cast<int>(d)) + left, in + (left - x), count, mode);
    }
    return;
  }

  // Stretched columns go a chunk at a time through buffers on the stack, so a blit keeps no
  // state and any number of threads may blit at once.
  constexpr std::int64_t Chunk = 256;
  std::array<std::int32_t, Chunk> columns;
  std::array<std::uint32_t, Chunk> scaledRow;
  for (std::int64_t chunkLeft = left; chunkLeft < right; chunkLeft += Chunk) {
    const std::int64_t chunkCount = std::min(Chunk, right - chunkLeft);
    for (std::int64_t i = 0; i < chunkCount; ++i)
      columns[static_cast<std::size_t>(i)] =
          static_cast<std::int32_t>(SourceIndex(chunkLeft + i - x, source.Width, width));
    std::int64_t lastSourceRow = -1;
    for (std::int64_t d = top; d < bottom; ++d) {
      const std::int64_t sourceRow = SourceIndex(d - y, source.Height, height);
      if (sourceRow != lastSourceRow) {
        const std::uint32_t* in = source.Pixels + sourceRow * source.Width;
        for (std::int64_t i = 0; i < chunkCount; ++i)
          scaledRow[static_cast<std::size_t>(i)] = in[columns[static_cast<std::size_t>(i)]];
        lastSourceRow = sourceRow;
      }
      CopyRow(target.Row(static_cast<int>(d)) + chunkLeft, scaledRow.data(), chunkCount, mode);
    }
  }
}

}  // namespace tarnwick
