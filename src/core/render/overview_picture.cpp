/*
 * Draws the map's overview shrunk by a whole-number factor, each pixel being the mean of a square
 * block of full-size pixels. Reset fixes the cells, factor and reach that later draws rely on.
 * DrawAll and DrawCells both go through DrawBlocks, which draws one band at full size into
 * scratch_ and has ReduceInto average it into picture_. Since scratch_ is shared, one object can
 * run only one draw at a time. GatherOverviewPictures walks the same cells beforehand for the
 * drawing that has only a const cache.
 */
#include "core/render/overview_picture.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/document/map_value.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/overview_export.h"
#include "core/render/pass_walker.h"
#include "core/render/picture_gatherer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/util/map_units.h"

namespace tarnwick {

namespace {

// Full-size rows drawn at a time: enough to keep the pictures that reach over a band's edge a
// small share of the work, little enough to stay in the cache.
constexpr int BandPixelRows = 256;

// Rounds up so that a partly filled last block still gets a pixel: 13 by 4 gives 4. Expects value
// >= 0 and divisor >= 1.
int CeilDiv(int value, int divisor) { return (value + divisor - 1) / divisor; }

// Measured from column 0, not from cells.Left, as the overview's pixel positions are.
int FullWidth(const CellRect& cells) { return cells.Right * OverviewCellWidth; }
int FullHeight(const CellRect& cells) { return cells.Bottom * OverviewCellHeight; }

// Adding half the count rounds to nearest: a sum of 510 over 4 pixels gives 128, not 127. The
// count must not be 0, so each reduced pixel needs at least one source pixel.
std::uint32_t Mean(std::uint64_t red, std::uint64_t green, std::uint64_t blue, std::uint64_t count) {
  const auto channel = [count](std::uint64_t sum) { return static_cast<std::uint32_t>((sum + count / 2) / count); };
  return 0xFF000000u | channel(red) << 16 | channel(green) << 8 | channel(blue);
}

// Sums a block row of `source` (rows top..bottom-1) into per-column sums of reduced pixels.
using ChannelSums = std::array<std::uint64_t, 4>;  // red, green, blue, pixels

// Adds to what sums already holds, so callers zero it before each block row. It needs an entry for
// every started block of the source's width, and column 0 of the source must lie on a block's
// edge.
void SumRows(const Surface& source, int top, int bottom, int reduction, std::vector<ChannelSums>& sums) {
  for (int y = top; y < bottom; ++y) {
    const std::uint32_t* row = source.Row(y);
    for (int x = 0; x < source.Width(); ++x) {
      ChannelSums& sum = sums[static_cast<std::size_t>(x / reduction)];
      sum[0] += (row[x] >> 16) & 0xFFu;
      sum[1] += (row[x] >> 8) & 0xFFu;
      sum[2] += row[x] & 0xFFu;
      // Counting real pixels keeps cut-off edge blocks right: 10 columns reduced by 4 leave a last
      // block of 2 columns, divided by its own count.
      ++sum[3];
    }
  }
}

}  // namespace

int OverviewPicture::ReductionToFit(const CellRect& cells, int width, int height) {
  const int fitWidth = std::max(width, 1);
  const int fitHeight = std::max(height, 1);
  // The tighter side decides: 1200 x 400 pixels into 500 x 300 need 3 and 2, so 3, giving 400 x
  // 134. It never goes below 1, so a small map is not enlarged.
  return std::max({1, CeilDiv(FullWidth(cells), fitWidth), CeilDiv(FullHeight(cells), fitHeight)});
}

Surface OverviewPicture::Reduce(const Surface& full, int reduction) {
  reduction = std::max(reduction, 1);
  Surface reduced(CeilDiv(full.Width(), reduction), CeilDiv(full.Height(), reduction));
  std::vector<ChannelSums> sums(static_cast<std::size_t>(reduced.Width()));
  for (int y = 0; y < reduced.Height(); ++y) {
    std::fill(sums.begin(), sums.end(), ChannelSums{});
    SumRows(full, y * reduction, std::min((y + 1) * reduction, full.Height()), reduction, sums);
    std::uint32_t* out = reduced.Row(y);
    for (int x = 0; x < reduced.Width(); ++x) {
      const ChannelSums& sum = sums[static_cast<std::size_t>(x)];
      out[x] = Mean(sum[0], sum[1], sum[2], sum[3]);
    }
  }
  return reduced;
}

void OverviewPicture::Reset(const CellRect& cells, int reduction, const PictureReach& reach) {
  cells_ = cells;
  // The drawing divides by this factor, so it is kept at 1 or more.
  reduction_ = std::max(reduction, 1);
  reach_ = reach;
  picture_.Resize(CeilDiv(FullWidth(cells), reduction_), CeilDiv(FullHeight(cells), reduction_), ColourWhite);
}

// Draws the reduced pixels in bands: each band's full-size pixels are drawn white, then every
// cell that reaches them by `draw(canvasSurface, originX, originY, cells)`, then reduced.
template <typename DrawCellsAt>
bool OverviewPicture::DrawBlocks(const ClipRect& pixels, const DrawCellsAt& draw, std::stop_token stop) {
  // Counted in reduced rows: a factor of 3 gives 85, or 255 full-size rows. Factors above 256
  // still get one row, so the loop advances.
  const int bandRows = std::max(1, BandPixelRows / reduction_);
  for (int top = pixels.Top; top < pixels.Bottom; top += bandRows) {
    // Checked only between bands: after a stop the bands above are already in picture_ and the
    // rest keep their earlier pixels.
    if (stop.stop_requested()) return false;
    const ClipRect band{pixels.Left, top, pixels.Right, std::min(top + bandRows, pixels.Bottom)};
    // The last reduced column or row may stand for a partial block, so the full-size end is cut to
    // the map's edge.
    const ClipRect full{band.Left * reduction_, band.Top * reduction_,
                        std::min(band.Right * reduction_, FullWidth(cells_)),
                        std::min(band.Bottom * reduction_, FullHeight(cells_))};
    if (full.Left >= full.Right || full.Top >= full.Bottom) continue;
    scratch_.Resize(full.Right - full.Left, full.Bottom - full.Top, ColourWhite);
    draw(scratch_, full.Left, full.Top, OverviewCellsReaching(full, cells_, reach_));
    ReduceInto(band, full.Top);
  }
  return true;
}

// Bands start on a block's edge: reduced column x is made of full columns from x * reduction on.
void OverviewPicture::ReduceInto(const ClipRect& pixels, int fullTop) {
  // Unreduced pixels are copied as drawn, with no averaging.
  if (reduction_ == 1) {
    for (int y = pixels.Top; y < pixels.Bottom; ++y)
      std::copy_n(scratch_.Row(y - fullTop), pixels.Right - pixels.Left, picture_.Row(y) + pixels.Left);
    return;
  }
  std::vector<ChannelSums> sums(static_cast<std::size_t>(pixels.Right - pixels.Left));
  for (int y = pixels.Top; y < pixels.Bottom; ++y) {
    std::fill(sums.begin(), sums.end(), ChannelSums{});
    // Turns a picture row into a scratch row: with factor 4 and a band starting at full row 256,
    // reduced row 65 starts at 260 - 256 = 4.
    const int first = y * reduction_ - fullTop;
    SumRows(scratch_, first, std::min(first + reduction_, scratch_.Height()), reduction_, sums);
    std::uint32_t* out = picture_.Row(y) + pixels.Left;
    for (std::size_t x = 0; x < sums.size(); ++x) out[x] = Mean(sums[x][0], sums[x][1], sums[x][2], sums[x][3]);
  }
}

void OverviewPicture::DrawAll(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache) {
  DrawBlocks(FullClip(picture_), [&](Surface& band, int originX, int originY, const CellRect& cells) {
    SurfaceCanvas canvas(band, libraries, cache, originX, originY);
    DrawOverviewCells(map, canvas, cells);
  });
}

// Cannot add to the cache, so the pictures have to be there already. False means it was stopped
// before the last band.
bool OverviewPicture::DrawAll(const MapValue& map, const ScaledImageCache& cache, std::stop_token stop) {
  return DrawBlocks(
      FullClip(picture_),
      [&](Surface& band, int originX, int originY, const CellRect& cells) {
        SurfaceBand canvas(cache, PictureWriter{&band, FullClip(band), originX, originY});
        DrawOverviewCells(map, canvas, cells);
      },
      std::move(stop));
}

ClipRect OverviewPicture::DrawCells(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache,
                                    const CellRegion& region) {
  ClipRect drawn{};
  for (const CellRect& changed : region) {
    const CellRect cells{std::max(changed.Left, cells_.Left), std::max(changed.Top, cells_.Top),
                         std::min(changed.Right, cells_.Right), std::min(changed.Bottom, cells_.Bottom)};
    if (cells.Empty()) continue;
    // A changed cell's pictures can extend beyond the cell, so the area to redraw is what they
    // reach.
    const PixelRect full = ReachedPixels(cells, OverviewZoom, reach_);
    const auto reduced = [this](std::int64_t value, int size, bool up) {
      // Rounds outwards to whole blocks: with factor 4, full pixels 10 to 21 become reduced 2 to
      // 6, covering 8 to 24.
      const std::int64_t block = up ? (value + reduction_ - 1) / reduction_ : value / reduction_;
      return static_cast<int>(std::clamp<std::int64_t>(block, 0, size));
    };
    const ClipRect pixels{reduced(std::max<std::int64_t>(full.Left, 0), picture_.Width(), false),
                          reduced(std::max<std::int64_t>(full.Top, 0), picture_.Height(), false),
                          reduced(full.Right, picture_.Width(), true), reduced(full.Bottom, picture_.Height(), true)};
    if (pixels.Left >= pixels.Right || pixels.Top >= pixels.Bottom) continue;
    // The band starts white again, so unchanged cells that reach it are redrawn along with the
    // changed ones.
    DrawBlocks(pixels, [&](Surface& band, int originX, int originY, const CellRect& reaching) {
      SurfaceCanvas canvas(band, libraries, cache, originX, originY);
      DrawOverviewCells(map, canvas, reaching);
    });
    // An empty box must be replaced, not joined: joining 10..20 with the initial 0..0 would
    // stretch it to 0..20. The result is one box around all redrawn areas, and can include pixels
    // between them that were not redrawn.
    const bool first = drawn.Left >= drawn.Right;
    drawn = first ? pixels
                  : ClipRect{std::min(drawn.Left, pixels.Left), std::min(drawn.Top, pixels.Top),
                             std::max(drawn.Right, pixels.Right), std::max(drawn.Bottom, pixels.Bottom)};
  }
  return drawn;
}

bool GatherOverviewPictures(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache) {
  const std::uint64_t lossesBefore = cache.Losses();
  render_detail::PictureGatherer gatherer(libraries, cache);
  render_detail::KeptLayers kept;
  render_detail::WalkCells(map.MapGrid(), OverviewPlan(OverviewCells(map)), gatherer, kept);
  // A cache loss during the walk may concern a picture gathered earlier, so completeness alone is
  // not enough.
  return gatherer.Complete() && cache.Losses() == lossesBefore;
}

}  // namespace tarnwick
