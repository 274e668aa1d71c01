#pragma once

#include <stop_token>

#include "core/document/cell_rect.h"
#include "core/pixels/blit.h"
#include "core/pixels/surface.h"
#include "core/render/picture_reach.h"

namespace tarnwick {

class ImageLibraries;
class MapValue;
class ScaledImageCache;

// The overview picture made small for a window that shows the whole map: each pixel is the
// mean colour of a Reduction x Reduction block of the exported picture (the last blocks of a
// row or column may be cut short). It is kept from one change to the next: announced cells
// draw again only the pixels their pictures can reach, by the export's own drawing.
class OverviewPicture {
 public:
  // The smallest reduction that fits the map's picture into width x height pixels.
  static int ReductionToFit(const CellRect& cells, int width, int height);
  // The exported picture reduced by `reduction`, as this picture shows it.
  static Surface Reduce(const Surface& full, int reduction);

  // White, for the map's cells (OverviewCells) and a reduction. `reach` is how far the
  // libraries' pictures reach at the overview's zoom (LibraryReach).
  void Reset(const CellRect& cells, int reduction, const PictureReach& reach);

  const Surface& Picture() const { return picture_; }
  const CellRect& Cells() const { return cells_; }
  int Reduction() const { return reduction_; }

  // Every pixel drawn again; misses are decoded into `cache`.
  void DrawAll(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache);
  // The same from the pictures `cache` holds alone (GatherOverviewPictures), so that it may run
  // on another thread while nobody else uses the cache. False when stopped on the way.
  bool DrawAll(const MapValue& map, const ScaledImageCache& cache, std::stop_token stop);
  // The region's cells changed: the pixels their pictures can reach are drawn again. Answers
  // the pixels drawn, as one rectangle (empty when none).
  ClipRect DrawCells(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache,
                     const CellRegion& region);

 private:
  template <typename DrawCellsAt>
  bool DrawBlocks(const ClipRect& pixels, const DrawCellsAt& draw, std::stop_token stop = {});
  void ReduceInto(const ClipRect& pixels, int fullTop);

  CellRect cells_;
  int reduction_ = 1;
  PictureReach reach_;
  Surface picture_;
  Surface scratch_;  // a band of the full-size picture, drawn then reduced
};

// Puts into `cache` every picture that the overview of the map draws. False when the cache
// could not keep them all (then drawing from it alone would leave some out).
bool GatherOverviewPictures(const MapValue& map, ImageLibraries& libraries, ScaledImageCache& cache);

}  // namespace tarnwick
