#include "core/render/overview_export.h"

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <mutex>
#include <unordered_set>
#include <vector>

#include "core/document/map_value.h"
#include "core/imagelib/image_libraries.h"
#include "core/render/bmp_writer.h"
#include "core/render/cell_drawing.h"
#include "core/render/pass_walker.h"
#include "core/render/png_writer.h"
#include "core/render/scaled_image_cache.h"
#include "core/render/surface_canvas.h"
#include "core/util/file_access.h"
#include "core/util/run_beside.h"

namespace tarnwick {

namespace {

bool EndsWithPng(const std::filesystem::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png";
}

using render_detail::KeptLayers;
using render_detail::WalkCells;

// A white picture of the overview's size for `cells`.
void ClearOverviewPicture(Surface& picture, const CellRect& cells) {
  picture.Resize(cells.Right * OverviewCellWidth, cells.Bottom * OverviewCellHeight, ColourWhite);
}

// The whole overview drawn at once, its pictures taken from `cache`.
void DrawWholeOverview(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache, Surface& picture) {
  const CellRect cells = OverviewCells(map);
  ClearOverviewPicture(picture, cells);
  SurfaceCanvas canvas(picture, libraries, cache);
  DrawOverviewCells(map, canvas, cells);
}

// Full-size rows a PNG export draws at a time while the rows above are deflated: few enough
// bands that the pictures reaching over their edges, drawn once a band, stay a small share.
constexpr int DrawnBandRows = 512;

// The colours the overview's drawing can copy: white, and those of each picture its cells draw,
// in the order met. A pass of the drawing's own walk over the map that draws nothing.
class OverviewColours {
 public:
  OverviewColours(ImageLibraries& libraries, ScaledImageCache& cache) : libraries_(libraries), cache_(cache) {
    Add(ColourWhite);
  }

  // As the walker draws on a target.
  void DrawOnMap(int library, MapPoint, int, int, int image, double zoom, bool, bool) { Take(library, image, zoom); }
  void DrawText(int, int, const std::string&) {}

  // Empty when they are more than a palette holds.
  std::vector<std::uint32_t> Palette() const { return colours_.size() <= PaletteSize ? colours_ : std::vector<std::uint32_t>{}; }

 private:
  static constexpr std::size_t PaletteSize = 256;

  void Take(int library, int image, double zoom) {
    if (library < 0 || image < 0 || colours_.size() > PaletteSize) return;
    if (static_cast<std::size_t>(library) >= taken_.size()) taken_.resize(static_cast<std::size_t>(library) + 1);
    std::vector<bool>& taken = taken_[static_cast<std::size_t>(library)];
    if (static_cast<std::size_t>(image) >= taken.size()) taken.resize(static_cast<std::size_t>(image) + 1);
    if (taken[static_cast<std::size_t>(image)]) return;
    taken[static_cast<std::size_t>(image)] = true;
    for (const std::uint32_t pixel : cache_.Get(libraries_, library, image, zoom).Pixels) Add(pixel);
  }

  void Add(std::uint32_t pixel) {
    const std::uint32_t rgb = pixel & 0xFFFFFFu;
    if (colours_.size() <= PaletteSize && known_.insert(rgb).second) colours_.push_back(rgb);
  }

  ImageLibraries& libraries_;
  ScaledImageCache& cache_;
  std::vector<std::vector<bool>> taken_;  // by library, then image
  std::unordered_set<std::uint32_t> known_;
  std::vector<std::uint32_t> colours_;
};

// How far down a picture being drawn is final, for those waiting on it.
class DrawnRows {
 public:
  void Reach(int end) {
    {
      const std::lock_guard lock(mutex_);
      end_ = std::max(end_, end);
    }
    changed_.notify_all();
  }
  void WaitFor(int end) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return end_ >= end; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int end_ = 0;
};

// A pipe or a terminal takes the bytes as they come: a PNG that had to be written again could
// not be, so only files are written while the picture is drawn.
bool RewritableTarget(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return !std::filesystem::is_fifo(status) && !std::filesystem::is_character_file(status);
}

}  // namespace

// The overview as a PNG whose bands are deflated as soon as they are drawn: the drawing, on a
// thread of its own, and the deflating share the processors instead of taking turns.
Result ExportOverviewPng(const MapValue& map, ImageLibraries& libraries, const std::filesystem::path& path,
                         const DrawnPngWriter& writer) {
  const CellRect cells = OverviewCells(map);
  ScaledImageCache cache;
  OverviewColours colours(libraries, cache);
  KeptLayers kept;
  WalkCells(map.MapGrid(), OverviewPlan(cells), colours, kept);
  const std::vector<std::uint32_t> palette = colours.Palette();
  Surface picture;
  if (palette.empty()) {
    // Drawn from the pictures the colour pass has just decoded.
    DrawWholeOverview(map, libraries, cache, picture);
    return WritePngFile(picture, path);
  }

  ClearOverviewPicture(picture, cells);
  const PictureReach reach = LibraryReach(libraries, OverviewZoom);
  DrawnRows drawn;
  std::exception_ptr drawingFailed;
  // Each band gets the pixels the whole picture has there: every cell whose pictures reach it is
  // drawn, clipped to it, in the whole drawing's order.
  const auto drawBands = [&] {
    try {
      SurfaceCanvas canvas(picture, libraries, cache);
      for (int top = 0; top < picture.Height(); top += DrawnBandRows) {
        const ClipRect band{0, top, picture.Width(), std::min(top + DrawnBandRows, picture.Height())};
        canvas.SetClip(band);
        DrawOverviewCells(map, canvas, OverviewCellsReaching(band, cells, reach));
        drawn.Reach(band.Bottom);
      }
    } catch (...) {
      drawingFailed = std::current_exception();
    }
    drawn.Reach(picture.Height());  // nobody waits for rows that will not come
  };
  bool outsidePalette = false;
  Result written = Result::Success();
  RunBeside(drawBands, [&] {
    written = WriteFileAtomically(path, [&](const ByteSink& sink) {
      DrawnPngResult png = writer(picture, palette, [&](int end) { drawn.WaitFor(end); }, sink);
      outsidePalette = png.OutsidePalette;
      if (png.Written) drawn.WaitFor(picture.Height());  // nothing is kept of a picture drawn wrong
      if (png.Written && drawingFailed) return Result::Failure("the picture could not be drawn");
      return png.Written;
    });
  });
  if (drawingFailed) std::rethrow_exception(drawingFailed);
  // Cannot happen while the palette holds every colour the pictures have; if it does, the
  // picture drawn whole is written the usual way.
  if (outsidePalette) return WritePngFile(picture, path);
  return written;
}


DrawingPlan OverviewPlan(const CellRect& cells) {
  DrawingPlan plan;
  plan.Cells = {cells.Left, std::int64_t{cells.Right} - 1, cells.Top, std::int64_t{cells.Bottom} - 1};
  plan.TileLastRow = plan.Cells.LastRow;
  plan.Switches = LayerSwitches::Overview();
  plan.Zoom = OverviewZoom;
  plan.WithText = false;
  return plan;
}

CellRect OverviewCellsReaching(const ClipRect& pixels, const CellRect& map, const PictureReach& reach) {
  const CellRange range = ReachingCells({pixels.Left, pixels.Top, pixels.Right, pixels.Bottom}, OverviewZoom, reach);
  const auto cut = [](std::int64_t value, std::int32_t low, std::int32_t high) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, low, high));
  };
  return {cut(range.FirstCol, map.Left, map.Right), cut(range.FirstRow, map.Top, map.Bottom),
          cut(range.LastCol + 1, map.Left, map.Right), cut(range.LastRow + 1, map.Top, map.Bottom)};
}

CellRect OverviewCells(const MapValue& map) {
  return {0, 0, std::clamp(map.MapWidth(), 0, MapValue::MaxMapSize),
          std::clamp(map.MapHeight(), 0, MapValue::MaxMapSize)};
}

void DrawOverviewCells(const MapValue& map, SurfaceCanvas& canvas, const CellRect& cells) {
  DrawingMemory memory;
  DrawCells(map.MapGrid(), OverviewPlan(cells), canvas, memory);
}

void DrawOverviewCells(const MapValue& map, SurfaceBand& canvas, const CellRect& cells) {
  DrawingMemory memory;
  DrawCells(map.MapGrid(), OverviewPlan(cells), canvas, memory);
}

Surface RenderOverview(const MapValue& map, ImageLibraries& libraries) {
  Surface picture;
  RenderOverview(map, libraries, picture);
  return picture;
}

void RenderOverview(const MapValue& map, ImageLibraries& libraries, Surface& picture) {
  // The cache holds each image once, scaled: the libraries keep nothing decoded.
  ScaledImageCache cache;
  DrawWholeOverview(map, libraries, cache, picture);
}

Result WritePicture(const Surface& picture, const std::filesystem::path& path, SpecialTarget special) {
  return EndsWithPng(path) ? WritePngFile(picture, path, special) : WriteBmpFile(picture, path, special);
}

Result ExportOverview(const MapValue& map, ImageLibraries& libraries, const std::filesystem::path& path,
                      SpecialTarget special) {
  if (EndsWithPng(path) && RewritableTarget(path)) {
    return ExportOverviewPng(map, libraries, path,
                             [](const Surface& picture, std::span<const std::uint32_t> palette,
                                const PngRowsDrawn& drawn, const ByteSink& sink) {
                               return StreamDrawnPng(picture, palette, drawn, sink);
                             });
  }
  return WritePicture(RenderOverview(map, libraries), path, special);
}

}  // namespace tarnwick
