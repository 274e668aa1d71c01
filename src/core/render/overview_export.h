#pragma once

#include <filesystem>
#include <string>

#include "core/document/cell_rect.h"
#include "core/pixels/blit.h"
#include "core/pixels/surface.h"
#include "core/render/cell_drawing.h"
#include "core/render/picture_reach.h"
#include "core/render/png_writer.h"
#include "core/util/file_access.h"
#include "core/util/result.h"

namespace tarnwick {

class ImageLibraries;
class MapValue;
class SurfaceBand;
class SurfaceCanvas;

// Each cell at an eighth of its size.
inline constexpr double OverviewZoom = 0.125;
inline constexpr int OverviewCellWidth = 6;
inline constexpr int OverviewCellHeight = 4;

// The cells the overview shows: the whole map, cut to the largest size.
CellRect OverviewCells(const MapValue& map);

// The overview's drawing of `cells`: the view's rules (cell_pictures.h) with the overview's
// switches (every picture layer, no marks), at 1/8 of the size.
DrawingPlan OverviewPlan(const CellRect& cells);

// The cells of `map` whose pictures can reach the overview's pixels `pixels`, at the reach of
// LibraryReach at OverviewZoom.
CellRect OverviewCellsReaching(const ClipRect& pixels, const CellRect& map, const PictureReach& reach);

// The overview's drawing of some of its cells, in the same order as the whole picture's, onto
// a canvas whose pixels are the picture's (cell (x, y) at 6x, 4y). Drawing every cell whose
// pictures reach a clip gives the pixels inside it that the whole picture has. The band draws
// only pictures its cache already holds.
void DrawOverviewCells(const MapValue& map, SurfaceCanvas& canvas, const CellRect& cells);
void DrawOverviewCells(const MapValue& map, SurfaceBand& canvas, const CellRect& cells);

// The overview picture: every cell drawn at 1/8 of its size (6 x 4 pixels) on white, big
// tiles, then small tiles, then objects bottom-anchored on their cell, each layer over the
// whole map before the next.
Surface RenderOverview(const MapValue& map, ImageLibraries& libraries);
// The same into a picture that is resized and reused (no fresh memory for repeated exports).
void RenderOverview(const MapValue& map, ImageLibraries& libraries, Surface& picture);

// Renders and writes the picture ("map.bmp" by the editor): PNG when the name ends in ".png",
// otherwise a 24-bit BMP, through a temporary file and a rename, so a failure leaves an earlier
// file intact. A PNG is deflated while the picture is drawn, band by band, when the colours of
// the pictures the map draws fit a palette; it shows the same pixels as WritePicture's. A FIFO or
// a device as the target is refused, or written straight through (as BMP or PNG, drawn whole
// first), as `special` says.
Result ExportOverview(const MapValue& map, ImageLibraries& libraries, const std::filesystem::path& path,
                      SpecialTarget special = SpecialTarget::Refuse);

// A writer of a picture still being drawn, of StreamDrawnPng's form.
using DrawnPngWriter = std::function<DrawnPngResult(const Surface&, std::span<const std::uint32_t>, const PngRowsDrawn&,
                                                    const ByteSink&)>;
// ExportOverview's PNG path to a file: the picture drawn on a thread of its own while `writer`
// (StreamDrawnPng for the export; another one to measure against it) writes the rows drawn.
Result ExportOverviewPng(const MapValue& map, ImageLibraries& libraries, const std::filesystem::path& path,
                         const DrawnPngWriter& writer);

// Writes a rendered picture the same way.
Result WritePicture(const Surface& picture, const std::filesystem::path& path,
                    SpecialTarget special = SpecialTarget::Refuse);

}  // namespace tarnwick
