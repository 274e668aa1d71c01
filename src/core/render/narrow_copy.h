#pragma once

// The copy of a small picture by its prepared rows (ScaledImage::NarrowRows), shared by the
// surface canvas and the frame drawn in bands. Only the renderer's own files include this.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/pixels/blit.h"
#include "core/render/scaled_image_cache.h"

namespace tarnwick::render_detail {

// Four pixels at once, in the compiler's portable vectors.
using PixelLanes = std::uint32_t __attribute__((vector_size(16)));
using PixelLaneMask = std::int32_t __attribute__((vector_size(16)));
inline constexpr int PixelLaneCount = 4;
// The most blocks a row takes: the picture's lanes, shifted by up to three, fit in sixteen.
inline constexpr int NarrowBlocks = 4;
static_assert(ScaledImage::NarrowPad + NarrowBlocks * PixelLaneCount <= ScaledImage::NarrowStride &&
                  ScaledImage::NarrowMaxWidth + 1 + PixelLaneCount - 1 <= NarrowBlocks * PixelLaneCount,
              "a row's blocks read inside its prepared row");

inline PixelLanes LoadPixelLanes(const std::uint32_t* from) {
  PixelLanes lanes;
  std::memcpy(&lanes, from, sizeof lanes);
  return lanes;
}

// Whether the blocks of a narrow copy from pixel `left` on stay inside a surface row of `rowWidth`:
// they reach past the picture, where they write back what they read.
inline bool NarrowBlocksFit(int left, int rowWidth) {
  return left - left % PixelLaneCount + NarrowBlocks * PixelLaneCount <= rowWidth;
}

// The prepared rows a copy reads: with `keyed`, those that leave black out.
inline const std::uint32_t* NarrowRowsFor(const ScaledImage& picture, bool keyed) {
  return keyed && !picture.NarrowKeyedRows.empty() ? picture.NarrowKeyedRows.data() : picture.NarrowRows.data();
}

// A small picture of pictureWidth x pictureHeight by its prepared rows `narrowRows` (NarrowRows or
// NarrowKeyedRows), stretched to `width` x height (each at most one more or one less), into the
// surface row `row` from pixel `left` on: with one column more the first column shows twice, with
// one row more the first row; one less leaves out the last. Written as `Blocks` blends of four
// pixels a row on the surface's grid of four, so that pictures drawn one over the other read
// exactly the blocks the last one stored, which the processor hands on at once, and the pixels
// left out cost no branch.
template <int Blocks>
inline void CopyNarrowRows(const std::uint32_t* narrowRows, int pictureWidth, int pictureHeight, std::uint32_t* row,
                           std::size_t outStride, int left, int width, int height) {
  const int phase = left % PixelLaneCount;
  std::uint32_t* out = row + (left - phase);
  const std::size_t stretch = static_cast<std::size_t>(width - pictureWidth + 1);
  const std::uint32_t* rows = narrowRows +
                              stretch * static_cast<std::size_t>(pictureHeight) * ScaledImage::NarrowStride +
                              (ScaledImage::NarrowPad - phase);
  const int leadY = height > pictureHeight ? 1 : 0;
  for (int y = 0; y < height; ++y, out += outStride) {
    const std::uint32_t* in = rows + static_cast<std::size_t>(y - (y > 0 ? leadY : 0)) * ScaledImage::NarrowStride;
    for (int block = 0; block < Blocks; ++block) {
      const PixelLanes pixels = LoadPixelLanes(in + block * PixelLaneCount);
      const PixelLanes before = LoadPixelLanes(out + block * PixelLaneCount);
      // The lanes left out hold LeaveLane, which is 0: the picture's own lanes need no masking.
      const PixelLaneMask leave = pixels == ScaledImage::LeaveLane;
      const PixelLanes blended = (before & reinterpret_cast<const PixelLanes&>(leave)) | pixels;
      std::memcpy(out + block * PixelLaneCount, &blended, sizeof blended);
    }
  }
}

// The same with as few blocks as the picture needs: stretched by one and shifted by up to three,
// each four pixels of width take one block more than two.
inline void CopyNarrow(const std::uint32_t* narrowRows, int pictureWidth, int pictureHeight, std::uint32_t* row,
                       std::size_t outStride, int left, int width, int height) {
  if (pictureWidth <= PixelLaneCount) {
    return CopyNarrowRows<2>(narrowRows, pictureWidth, pictureHeight, row, outStride, left, width, height);
  }
  if (pictureWidth <= 2 * PixelLaneCount) {
    return CopyNarrowRows<3>(narrowRows, pictureWidth, pictureHeight, row, outStride, left, width, height);
  }
  return CopyNarrowRows<NarrowBlocks>(narrowRows, pictureWidth, pictureHeight, row, outStride, left, width, height);
}

}  // namespace tarnwick::render_detail
